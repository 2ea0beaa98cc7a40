#pragma once
// A region of the world map and the screen of its zones.
//
// A region is never locked for navigation; Unlocked (at least one zone is
// unlocked) only decides its continent's lock and sprite. A tap during a
// fade is dropped, forced or not.
#include <memory>
#include <string>

#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "game/screens/MapInteractableContext.h"
#include "game/screens/TransportRouteContext.h"
#include "game/screens/ZoneContext.h"

namespace qel::display {

class ContinentContext;
class WorldContext;

class RegionContext : public MapInteractableContext {
public:
    RegionContext(std::string regionId, WorldContext* world, ContinentContext* parentContext);
    ~RegionContext() override;

    engine::binding::Property<std::string> RegionId{this, "RegionId"};
    engine::binding::Collection<std::shared_ptr<ZoneContext>> Zones{this, "Zones"};
    // Bound for the view; nothing in the game sets it.
    engine::binding::Property<bool> HasContinent{this, "HasContinent", false};
    // The route screens of the zones that have one, in zone order.
    engine::binding::Collection<std::shared_ptr<TransportRouteContext>> TransportRoutes{this, "TransportRoutes"};
    engine::binding::Property<bool> Unlocked{this, "Unlocked", false};
    engine::binding::Property<bool> TownZoneHighlightDisplayed{this, "TownZoneHighlightDisplayed", false};
    engine::binding::Property<bool> ForestZoneHighlightDisplayed{this, "ForestZoneHighlightDisplayed", false};

    // The close button of the region screen.
    engine::binding::Command OnCloseCommand{this, "OnClose", [this] { OnClose(); }};

    // The design record's IsEventRegion.
    bool IsEventRegion() const { return isEventRegion; }

    // The tap: nothing when already open or while a fade runs; else the fade
    // into OnSelectRegion.
    void OnOpenBreadCrumb(bool force) override;
    // Unlocked, then the tutorial highlights, the new-content and the quest
    // markers. The zones are not ticked here.
    void Update(float elapsed) override;
    void initBreadCrumb() override;
    void checkForNewContent() override;
    // Step 17 to 19 points at the town zone, every other step before the end
    // at the forest zone; the breadcrumb entry lights while another zone is open.
    void updateTutorialState() override;
    void UpdateQuestState();
    // Makes this region the only open layer (the selection inside the fade;
    // the back key calls it directly to leave a zone).
    void OnSelectRegion(bool force);
    void OnClose();
    ContinentContext* GetContinent() const { return continentContext; }
    WorldContext* World() const { return worldContext; }
    // The world is being dropped: this node and its zones stop acting.
    void Detach();

private:
    WorldContext* worldContext;
    ContinentContext* continentContext;
    std::string regionIdStore;
    bool isEventRegion = false;
};

}  // namespace qel::display
