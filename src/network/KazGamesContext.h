#pragma once
// The hub's games tab: the maker's other games for a network user.
//
// Least form, until the games tab comes: it keeps the user it was made for
// (the hub makes it once, with its first user) and has nothing to show.
#include <memory>

#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace kaz {

struct KazUser;

class KazGamesContext : public pryl::UpdatedContext {
public:
    explicit KazGamesContext(std::shared_ptr<KazUser> user) : user(std::move(user)) {}

    const std::shared_ptr<KazUser>& User() const { return user; }
    void Update(float) override {}

private:
    std::shared_ptr<KazUser> user;
};

}  // namespace kaz
