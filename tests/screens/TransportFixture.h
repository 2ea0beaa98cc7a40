#pragma once
// The transport popup of a zone over the game's root screen model (RootFixture):
// the zone is the active world's open zone, so each engine frame ticks the
// game model, then the root, which ticks the zone, its route and its popup
// model, as the running game does.
//
//   TransportFixture f;                       // the forest, route World0_Route0
//   f.UnlockRoute();                          // its end town unlocked
//   f.Route().Vessels[0]->Upgrade();
//   f.Step(20, 0.5f);
//   f.Route().TransportedPerMinute.Get()
#include <memory>
#include <string>

#include "RootFixture.h"
#include "game/TransportRoute.h"
#include "game/Zone.h"
#include "game/screens/TransportContext.h"
#include "game/screens/TransportPriorityContext.h"
#include "game/screens/TransportRouteContext.h"
#include "game/screens/ZoneContext.h"
#include "support/WorldIds.h"

namespace transportfixture {

using testsupport::worldids::Forest;
constexpr const char* Town = "World0_Region0_Zone3";
constexpr const char* ForestRoute = "World0_Route0";

class TransportFixture {
public:
    explicit TransportFixture(testsupport::GameHarness::Values consts = {}, const std::string& zoneId = Forest);

    qel::display::ZoneContext& Zone() const { return *zone; }
    qel::display::TransportContext& Transport() const { return *zone->Transport.Get(); }
    qel::display::TransportRouteContext& Route() const { return *zone->TransportRoute.Get(); }
    qel::Zone& SavedZone(const std::string& zoneId = Forest) { return *F.Game.World().Zones.At(zoneId); }
    qel::TransportRoute& SavedRoute(const std::string& routeId = ForestRoute) {
        return *F.Game.World().TransportRoutes.At(routeId);
    }

    // Engine frames: game model, then root (and so the open zone).
    void Step(int frames = 1, float dt = 0.05f) { F.Frames.Step(frames, dt); }
    // The route's end town unlocked (the route counts as unlocked from then).
    void UnlockRoute() { SavedZone(Town).Unlocked = true; }
    void SetMoney(double money) { F.Game.Save->Currencies.Set("Money", money); }
    double Money() const { return F.Game.Money(); }
    void SetTutorialStep(int step) { F.SetTutorialStep(step); }
    int TutorialStep() const { return static_cast<int>(F.Game.Save->TutorialEnumStep); }
    // The names of the open popups, oldest first.
    std::vector<std::string> OpenPopups() const { return F.Popups.OpenPopups(); }
    // The text key of the open "Generic" popup, or "" when none is open.
    std::string GenericText() const;

    rootfixture::RootFixture F;

private:
    std::shared_ptr<qel::display::ZoneContext> zone;
};

}  // namespace transportfixture
