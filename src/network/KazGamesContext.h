#pragma once
// The hub's games tab: one row per cross-promotion of the network user, in
// the user's order. The hub makes it once, with its first user.
#include <memory>

#include "engine/binding/Collection.h"
#include "framework/UpdatedContext.h"
#include "network/KazGameContext.h"

namespace kaz {

struct KazUser;

class KazGamesContext : public pryl::UpdatedContext {
public:
    explicit KazGamesContext(std::shared_ptr<KazUser> user);

    engine::binding::Collection<std::shared_ptr<KazGameContext>> Games{this, "Games"};

    const std::shared_ptr<KazUser>& User() const { return user; }
    void Update(float) override {}

private:
    std::shared_ptr<KazUser> user;
};

}  // namespace kaz
