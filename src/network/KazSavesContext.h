#pragma once
// The cloud-save slots of the hub's accounts tab for one network user.
//
// Least form, until the slots screen comes: it keeps its user and hub (the
// hub makes a new one for every user) and lists nothing. The hub's
// SaveInProgress is the flag the slot save will raise and clear.
#include <memory>

#include "framework/UpdatedContext.h"
#include "network/KazHubLink.h"

namespace kaz {

struct KazUser;

class KazSavesContext : public pryl::UpdatedContext {
public:
    KazSavesContext(std::shared_ptr<KazUser> user, KazHubLink hub) : user(std::move(user)), hub(std::move(hub)) {}

    const std::shared_ptr<KazUser>& User() const { return user; }
    void Update(float) override {}

private:
    std::shared_ptr<KazUser> user;
    KazHubLink hub;
};

}  // namespace kaz
