#pragma once
// A zone of the world map and the screen of its buildings.
//
// This build has the zone's place on the map: its id, name, icon, lock,
// new mark, storage lock and opening it (first-visit analytics, the locked
// popup, the fade, the tutorial steps of the forest zone, the breadcrumb).
// The building panels, the trading post, the route and transport screens
// and the zone's tutorial highlights come with the zone screen; until then
// the zone has no buildings and no route screen, and its quest marker is off.
#include <memory>
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "game/screens/MapInteractableContext.h"
#include "game/screens/TransportRouteContext.h"

namespace qel {
class Zone;
}

namespace qel::display {

class RegionContext;
class WorldContext;

class ZoneContext : public MapInteractableContext {
public:
    ZoneContext(std::string zoneId, WorldContext* world, RegionContext* region);
    ~ZoneContext() override;

    engine::binding::Property<std::string> ZoneId{this, "ZoneId"};
    // The zone's outgoing route; none until the route screens come.
    engine::binding::Property<std::shared_ptr<TransportRouteContext>> TransportRoute{this, "TransportRoute"};
    engine::binding::Property<bool> SellAutomatically{this, "SellAutomatically", false};
    engine::binding::Property<std::string> Icon{this, "Icon"};
    // The saved zone is not unlocked.
    engine::binding::Property<bool> IsLocked{this, "IsLocked", false};
    // The save's tutorial step is below FTUE_OPEN_STORAGE.
    engine::binding::Property<bool> IsStorageLocked{this, "IsStorageLocked", false};
    // Copy of IsNew.
    engine::binding::Property<bool> IsNewContent{this, "IsNewContent", false};
    engine::binding::Property<bool> HasTransportRoute{this, "HasTransportRoute", false};

    engine::binding::Command OnCloseCommand{this, "OnClose", [this] { OnClose(); }};
    engine::binding::Command ClosePopupsCommand{this, "ClosePopups", [this] { ClosePopups(); }};

    // The design record's IsEventZone.
    bool IsEventZone() const { return isEventZone; }
    // The saved zone; null when the save has no such world or zone.
    qel::Zone* Zone() const { return zone.get(); }

    // Opens the zone: nothing when it is open; on the first visit of the run
    // the analytics event "EnteredZone_" + Title; a locked zone shows the
    // locked popup; IsNew is cleared; nothing while a fade runs; else the
    // fade into OnSelectZone.
    void OnOpenBreadCrumb(bool force) override;
    void Update(float elapsed) override;
    void initBreadCrumb() override;
    // Makes the zone the only open layer (a locked zone only when forced).
    void OnSelectZone(bool force);
    void UpdateQuestState();
    void OnClose();
    // Steps 16 and 29 go back to 15; then every popup closes.
    void ClosePopups();
    RegionContext* GetRegion() const { return parentContext; }
    WorldContext* GetWorld() const { return worldContext; }
    // The world is being dropped: the zone stops acting.
    void Detach();

private:
    std::shared_ptr<qel::Zone> zone;
    WorldContext* worldContext;
    RegionContext* parentContext;
    std::string zoneIdStore;
    std::string ownWorldId;
    bool isEventZone = false;
};

}  // namespace qel::display
