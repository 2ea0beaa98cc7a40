#pragma once
// The hub's VIP tab for one network user.
//
// Least form, until the VIP screens come: it keeps its user and hub (the hub
// makes a new one for every user) and shows nothing.
#include <memory>

#include "framework/UpdatedContext.h"
#include "network/KazHubLink.h"

namespace kaz {

struct KazUser;

class KazVIPContext : public pryl::UpdatedContext {
public:
    KazVIPContext(std::shared_ptr<KazUser> user, KazHubLink hub) : user(std::move(user)), hub(std::move(hub)) {}

    const std::shared_ptr<KazUser>& User() const { return user; }
    void Update(float) override {}

private:
    std::shared_ptr<KazUser> user;
    KazHubLink hub;
};

}  // namespace kaz
