#pragma once
// The character tab of a building panel or of the transport popup: the
// character who works at the tab's target (AssignedCharacter) and every other
// unlocked character (Characters), level first, then by localised name.
//
// The target is a saved Building or a saved TransportRoute: given a building,
// the building (even when a route is given too); else the route; with
// neither there is no target and every unlocked character is listed. The
// owner builds a new one each time the tab opens and ticks it (Update) while
// the tab is shown. Assign and unassign rebuild every card (RefreshCharacters);
// cards are never reused across a refresh.
//
// The target is a non-owning link: the owner's save object, which must
// outlive this model. Main thread only.
#include <memory>
#include <vector>

#include "engine/binding/Collection.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/screens/BuildingCharacterContext.h"

namespace qel {
class Building;
class TransportRoute;
}  // namespace qel

namespace qel::display {

class CharacterSelectionContext : public pryl::UpdatedContext {
public:
    // The building panel passes (its building, nullptr), the transport popup
    // (nullptr, its saved route).
    // root: the root of the map whose panel opens the tab; may be null.
    CharacterSelectionContext(WorldMapRoot* root, Building* building, TransportRoute* transport);

    // ---- bound, in declaration order ------------------------------------------
    engine::binding::Property<bool> CharacterAssignedHere{this, "CharacterAssignedHere", false};
    engine::binding::Property<std::shared_ptr<BuildingCharacterContext>> AssignedCharacter{this, "AssignedCharacter"};
    engine::binding::Collection<std::shared_ptr<BuildingCharacterContext>> Characters{this, "Characters"};

    // Rebuilds both lists from the save's characters (LOCKED ones never show).
    void RefreshCharacters();
    // Every card of Characters, then AssignedCharacter.
    void Update(float elapsed) override;

    // The tab's target: at most one of them is set.
    Building* TargetBuilding() const { return isBuilding ? building : nullptr; }
    TransportRoute* TargetRoute() const { return isTransport ? transport : nullptr; }

    WorldMapRoot* Root() const { return root; }

private:
    WorldMapRoot* root;
    Building* building;
    TransportRoute* transport;
    bool isBuilding;
    bool isTransport;
    // The cards of the last refresh, kept until the next frame: a card's own
    // assign button refreshes the tab while the card's command still runs.
    std::vector<std::shared_ptr<BuildingCharacterContext>> retired;
};

}  // namespace qel::display
