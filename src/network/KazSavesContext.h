#pragma once
// The cloud-save slots of the hub's accounts tab for one network user: one
// row per slot of this game (the remote "GamePrefix" in lower case), in the
// user's order; none when the user has no slot of this game. The hub makes a
// new one for every new user record.
#include <memory>

#include "engine/binding/Collection.h"
#include "network/KazHubTabContext.h"
#include "network/KazSaveContext.h"

namespace kaz {

class KazSavesContext : public KazHubTabContext {
public:
    KazSavesContext(std::shared_ptr<KazUser> user, KazHubLink hub);

    engine::binding::Collection<std::shared_ptr<KazSaveContext>> Saves{this, "Saves"};

    void RebuildSaves();
    // Stores the user and rebuilds.
    void UpdateUser(std::shared_ptr<KazUser> user);
};

}  // namespace kaz
