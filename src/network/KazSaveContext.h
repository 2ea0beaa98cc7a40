#pragma once
// One cloud-save slot of the network user in this game: when it was last used
// (UTC, the display culture's short date and time; empty when the slot's time
// is not a whole number), its descriptive pairs, and whether it is the game
// identity running now.
//
// Load: another slot first saves the running game to the cloud, then switches
// the game to the slot's identity and closes every popup. When that save did
// not reach the cloud, the switch would lose the running game's unsaved
// progress: the player is asked first ("GenericConfirm" on the hub's popup
// manager, "KazLoadUnsavedTitle"/"KazLoadUnsavedText") and the switch happens
// only after a yes. Delete asks for a confirmation, with a warning of its own
// for the running slot ("KazDeleteCurrentSavegameTitle"/"...Text"). Save now
// shows the hub's loading state and then the outcome.
//
// The answers of load and delete do not need the row: a new user record
// rebuilds the list while a load's cloud save runs, and the load still ends.
#include <memory>
#include <string>

#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "network/KazHubLink.h"
#include "network/KazSaveMetaContext.h"

namespace pryl {
class PopupManager;
}

namespace kaz {

struct KazGame;

class KazSaveContext : public pryl::UpdatedContext {
public:
    KazSaveContext(const KazGame& slot, KazHubLink hub);

    engine::binding::Property<std::string> SaveTime{this, "SaveTime"};
    engine::binding::Collection<std::shared_ptr<KazSaveMetaContext>> Meta{this, "Meta"};
    engine::binding::Property<bool> IsCurrentSavegame{this, "IsCurrentSavegame", false};

    engine::binding::Command OnLoad{this, "OnLoad", [this] { load(); }};
    engine::binding::Command OnDelete{this, "OnDelete", [this] { remove(); }};
    engine::binding::Command OnSave{this, "OnSave", [this] { save(); }};

    const std::string& Id() const { return id; }
    void Update(float) override {}

private:
    void load();
    void remove();
    void save();
    // Switches the game to the slot's identity and closes every popup.
    static void switchToSlot(const std::string& id, const std::string& authToken);
    // The hub's popup manager, or null.
    pryl::PopupManager* hubPopups() const;

    KazHubLink hub;
    std::string id;
    std::string authToken;
};

}  // namespace kaz
