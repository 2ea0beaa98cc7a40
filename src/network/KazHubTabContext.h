#pragma once
// A tab of the hub made for one network user: it keeps its user and its hub
// (the hub makes a new one for every user). The saves and VIP tabs start from it.
#include <memory>

#include "framework/UpdatedContext.h"
#include "network/KazHubLink.h"

namespace kaz {

struct KazUser;

class KazHubTabContext : public pryl::UpdatedContext {
public:
    KazHubTabContext(std::shared_ptr<KazUser> user, KazHubLink hub) : user(std::move(user)), hub(std::move(hub)) {}

    const std::shared_ptr<KazUser>& User() const { return user; }
    void Update(float) override {}

protected:
    const KazHubLink& Hub() const { return hub; }
    void StoreUser(std::shared_ptr<KazUser> value) { user = std::move(value); }

private:
    std::shared_ptr<KazUser> user;
    KazHubLink hub;
};

}  // namespace kaz
