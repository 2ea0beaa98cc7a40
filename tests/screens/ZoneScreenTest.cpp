// The zone screen: its trading post, storage, route, commands and tutorial
// highlights, over the game on the shipped content.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MapSteps.h"
#include "engine/Log.h"
#include "engine/binding/NotificationLog.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/Zone.h"
#include "game/ZoneManager.h"
#include "support/WorldIds.h"
#include "widgets/PopupViewHost.h"

namespace {

using namespace mapfixture;
using qel::display::ZoneContext;

using testsupport::worldids::Forest;
// Two zones of World0 in different regions, both with a trading post once everything is unlocked.
// Town2 shows that levels count across regions.
constexpr const char* Town1 = "World0_Region0_Zone3";
constexpr const char* Town2 = "World0_Region1_Zone5";

// The zone made the open layer at once (no fade), then one frame.
ZoneContext& Open(MapFixture& map, const std::string& zoneId) {
    auto& zone = map.Zone(zoneId);
    zone.OnSelectZone(true);
    // The screen's fields are copies that are refreshed when the open zone is ticked. Without this
    // frame they would not yet show the saved state.
    map.Frames.Step(1, FrameTime);
    return zone;
}

// A reference into the save, so a test can write the balance directly. Screens see the change only
// with their next tick.
double& Money(MapFixture& map) { return map.Game.Save->Currencies.At("Money"); }

// Unlocking leaves the post at level 2. At 0.2 a level that makes a multiplier of 0.4, and the
// total is 1 + 0.4 own + 0.0 from other towns = 1.4.
TEST(ZoneScreen, TheTradingPostShowsItsFactorsAndTheNextLevelsPrice) {
    MapFixture map;
    map.Game.UnlockEverything(5, 3, 2);
    auto& town1 = Open(map, Town1);
    EXPECT_TRUE(town1.HasTradepost.Get());
    EXPECT_EQ(town1.TradepostLevel.Get(), 2);
    EXPECT_DOUBLE_EQ(town1.TradepostMultiplier.Get(), 0.4);
    EXPECT_DOUBLE_EQ(town1.TradepostExternalMultiplier.Get(), 0.0);
    EXPECT_DOUBLE_EQ(town1.TradepostTotalMultiplier.Get(), 1.4);
    EXPECT_DOUBLE_EQ(town1.TradepostUpgradeChange.Get(), 0.2);
    // The price grows by the factor 1.42 for each level already reached: at level 2 the step to
    // level 3 costs the base price times 1.42 squared, which is 2.0164.
    const double price = qel::Definitions::ZONES.At("World0").At(Town1).TradepostBasePrice * std::pow(1.42, 2);
    EXPECT_NEAR(town1.TradepostUpgradeCost.Get(), price, 1e-6);
    const auto& tradepost = qel::Definitions::BUILDINGS.At(qel::Definitions::ZONES.At("World0").At(Town1).Tradepost);
    EXPECT_EQ(town1.TradepostTitle.Get(), tradepost.LocaKey);
    EXPECT_EQ(town1.TradepostImage.Get(), tradepost.Image);

    // The second town adds the first town's levels.
    auto& town2 = Open(map, Town2);
    // Town1's 0.4 now counts as external, so the total is 1 + 0.4 own + 0.4 external = 1.8.
    EXPECT_DOUBLE_EQ(town2.TradepostExternalMultiplier.Get(), 0.4);
    EXPECT_DOUBLE_EQ(town2.TradepostTotalMultiplier.Get(), 1.8);
}

// The balance is written behind the screen's back, so the flag can only change through Update. A
// time step of 0 is enough, as the check does not depend on time passing.
TEST(ZoneScreen, CanUpgradeFollowsTheMoneyEachFrame) {
    MapFixture map;
    map.Game.UnlockEverything(5, 3, 2);
    auto& town1 = Open(map, Town1);
    const double price = town1.TradepostUpgradeCost.Get();
    // Exactly the price is the edge case: it must count as affordable, while one percent less must
    // not.
    Money(map) = price;
    town1.Update(0);
    EXPECT_TRUE(town1.CanUpgradeTradepost.Get());
    Money(map) = price * 0.99;
    town1.Update(0);
    EXPECT_FALSE(town1.CanUpgradeTradepost.Get());
}

// One upgrade attempt: Affordable puts the balance 10 above or 10 below the price, and the
// tutorial step is given before and after the command.
struct UpgradeCase {
    const char* Name;
    bool Affordable;
    int Step;
    int LevelAfter;
    int StepAfter;
};
// The suite has no name generator, so its cases are only numbered; this puts the readable name
// into gtest's output.
void PrintTo(const UpgradeCase& c, std::ostream* os) { *os << c.Name; }

class TradepostUpgrade : public ::testing::TestWithParam<UpgradeCase> {};

// The animation pulse and the move from step 18 to 19 happen whether or not the money suffices;
// only the level and the balance depend on it.
TEST_P(TradepostUpgrade, PulsesBuysWhenAffordableAndMovesStep18On) {
    const auto& c = GetParam();
    MapFixture map;
    map.Game.UnlockEverything(5, 3, 2);
    auto& town1 = Open(map, Town1);
    // Set after the zone was opened, so the case starts from this step whatever opening does to
    // the tutorial.
    map.SetTutorialStep(c.Step);
    const double price = town1.TradepostUpgradeCost.Get();
    // Leaving exactly 10 after a purchase shows that the full price and nothing more was taken.
    Money(map) = c.Affordable ? price + 10 : price - 10;
    // Created last before the command, so the log holds none of the notifications from the
    // preparation.
    engine::binding::NotificationLog log(town1);

    // Goes through the binding path, as a view's button would. The answer is true even when the
    // money is short, so success has to be read from the level.
    EXPECT_TRUE(map.Invoke("ActiveWorld.ActiveZone.UpgradeTradepost"));
    // The trigger goes on and off again within the one call, so the next upgrade can raise it
    // anew.
    EXPECT_EQ(log.ValuesOf("TriggerTradepostUpgradeAnim"), (std::vector<std::string>{"true", "false"}));
    // The saved level moves at once, while the screen's copy is compared only after the frame
    // below.
    EXPECT_EQ(map.Game.World().Zones.At(Town1)->TradepostLevel, c.LevelAfter);
    EXPECT_EQ(map.TutorialStep(), c.StepAfter);
    if (c.Affordable) EXPECT_NEAR(Money(map), 10.0, 1e-6);
    else EXPECT_NEAR(Money(map), price - 10, 1e-6);

    map.Frames.Step(1, FrameTime);
    EXPECT_EQ(town1.TradepostLevel.Get(), c.LevelAfter);
}

// The row short_at_step_18 is the telling one: the level stays 2, yet the step goes to 19. Step 17
// stays put even after a purchase, so only step 18 is moved on.
INSTANTIATE_TEST_SUITE_P(Cases, TradepostUpgrade,
                         ::testing::Values(UpgradeCase{"affordable", true, 30, 3, 30},
                                           UpgradeCase{"short_of_money", false, 30, 2, 30},
                                           UpgradeCase{"affordable_at_step_18", true, 18, 3, 19},
                                           UpgradeCase{"short_at_step_18", false, 18, 2, 19},
                                           UpgradeCase{"affordable_at_step_17", true, 17, 3, 17}));

TEST(ZoneScreen, AZoneWithoutTradingPostKeepsItsFactorsAndIsNeverHighlighted) {
    MapFixture map;
    auto& forest = Open(map, Forest);
    // Step 17 lights the trading post in a zone that has one, so the forest staying dark is down
    // to the missing post.
    map.SetTutorialStep(17);
    map.Frames.Step(1, FrameTime);
    EXPECT_FALSE(forest.HasTradepost.Get());
    EXPECT_DOUBLE_EQ(forest.TradepostTotalMultiplier.Get(), 0.0);
    EXPECT_FALSE(forest.TutorialTradepostHighlight.Get());
    EXPECT_FALSE(forest.CanUpgradeTradepost.Get());

    // A trading post that falls back to level 0 keeps the last figures.
    map.Game.UnlockEverything(5, 3, 2);
    auto& town1 = Open(map, Town1);
    EXPECT_DOUBLE_EQ(town1.TradepostTotalMultiplier.Get(), 1.4);
    EXPECT_TRUE(town1.TutorialTradepostHighlight.Get());
    // Losing the post clears HasTradepost but skips the refresh of the figures, so the level still
    // reads 2 and the total 1.4.
    map.Game.World().Zones.At(Town1)->TradepostLevel = 0;
    map.Frames.Step(1, FrameTime);
    EXPECT_FALSE(town1.HasTradepost.Get());
    EXPECT_EQ(town1.TradepostLevel.Get(), 2);
    EXPECT_DOUBLE_EQ(town1.TradepostTotalMultiplier.Get(), 1.4);
}

// The flags expected at one tutorial step. They are all bools filled by position, so a changed
// order here would silently shift the columns of the table below.
struct Highlights {
    int Step;
    bool Grind, Building, Storage, Tradepost, Hunter, TradepostClose;
};
void PrintTo(const Highlights& c, std::ostream* os) { *os << "step " << c.Step; }

class ZoneHighlights : public ::testing::TestWithParam<Highlights> {};

// Five of the highlights need both the right step and the zone being open; the close highlight
// looks at the step alone.
TEST_P(ZoneHighlights, FollowTheStepInTheOpenZoneOnly) {
    const auto& c = GetParam();
    MapFixture map;
    map.Game.UnlockEverything(5, 3, 2);
    auto& town1 = Open(map, Town1);
    map.SetTutorialStep(c.Step);
    // The highlights are worked out during the tick, so the new step shows only after a frame.
    map.Frames.Step(1, FrameTime);
    EXPECT_EQ(town1.TutorialGrindHighlight.Get(), c.Grind);
    EXPECT_EQ(town1.TutorialBuildingHighlight.Get(), c.Building);
    EXPECT_EQ(town1.TutorialStorageHighlight.Get(), c.Storage);
    EXPECT_EQ(town1.TutorialTradepostHighlight.Get(), c.Tradepost);
    EXPECT_EQ(town1.TutorialHunterHighlight.Get(), c.Hunter);
    EXPECT_EQ(town1.TutorialTradepostCloseHighlight.Get(), c.TradepostClose);

    // A zone that is not open lights only the step-21 close highlight.
    auto& forest = map.Zone(Forest);
    // Ticked by hand, because the frames leave a closed zone alone and its flags would otherwise
    // prove nothing.
    forest.Update(0);
    EXPECT_FALSE(forest.TutorialGrindHighlight.Get() || forest.TutorialBuildingHighlight.Get() ||
                 forest.TutorialStorageHighlight.Get() || forest.TutorialTradepostHighlight.Get() ||
                 forest.TutorialHunterHighlight.Get());
    EXPECT_EQ(forest.TutorialTradepostCloseHighlight.Get(), c.TradepostClose);
}

// Some highlights span two steps: 4 and 5 light the building, 15 and 16 the storage, 17 and 18 the
// trading post. Steps 2 and 30 light nothing.
INSTANTIATE_TEST_SUITE_P(Steps, ZoneHighlights,
                         ::testing::Values(Highlights{2, false, false, false, false, false, false},
                                           Highlights{3, true, false, false, false, false, false},
                                           Highlights{4, false, true, false, false, false, false},
                                           Highlights{5, false, true, false, false, false, false},
                                           Highlights{15, false, false, true, false, false, false},
                                           Highlights{16, false, false, true, false, false, false},
                                           Highlights{17, false, false, false, true, false, false},
                                           Highlights{18, false, false, false, true, false, false},
                                           Highlights{21, false, false, false, false, false, true},
                                           Highlights{25, false, false, false, false, true, false},
                                           Highlights{30, false, false, false, false, false, false}));

// The tutorial step before and after closing the popups; equal numbers mean that the step has to
// stay.
struct CloseCase {
    int Step;
    int StepAfter;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << "step " << c.Step; }

class ZoneClosePopups : public ::testing::TestWithParam<CloseCase> {};

// Two popups are opened, so closing just the topmost one would leave the stack filled and fail.
TEST_P(ZoneClosePopups, ClosesEveryPopupAndSendsTheStorageStepsBack) {
    const auto& c = GetParam();
    MapFixture map;
    auto& forest = Open(map, Forest);
    map.SetTutorialStep(c.Step);
    OpenGeneric(map);
    OpenGeneric(map);
    forest.ClosePopups();
    EXPECT_TRUE(map.Popups.IsStackEmpty());
    EXPECT_EQ(map.TutorialStep(), c.StepAfter);
}

// Only 16 moves, back to 15. Its neighbours 15 and 17 are listed to show that the rule does not
// reach beyond that one step.
INSTANTIATE_TEST_SUITE_P(Steps, ZoneClosePopups,
                         ::testing::Values(CloseCase{16, 15}, CloseCase{29, 29}, CloseCase{15, 15}, CloseCase{17, 17},
                                           CloseCase{30, 30}));

// The parameter is the saved zone's TradePostUnlocked flag.
class ZoneTradepostPopup : public ::testing::TestWithParam<bool> {};

// A locked post makes the command do nothing: no popup opens, and the tutorial waits at step 17
// instead of going to 18.
TEST_P(ZoneTradepostPopup, OpensOnlyOnceTheTradingPostIsUnlocked) {
    const bool unlocked = GetParam();
    MapFixture map;
    // The popup has to be registered under its name before it can be opened. Its model is the zone
    // itself, which the frames already tick while it is open.
    pryl::PopupViewHost::AddPopup(map.Popups, {.Name = ZoneContext::TradepostPopupName,
                                               .Path = ZoneContext::TradepostPopupName, .TickModel = false});
    map.Game.UnlockEverything(5, 3, 2);
    // Written after UnlockEverything, so this value is the one that stands. It is separate from
    // the post's level.
    map.Game.World().Zones.At(Town1)->TradePostUnlocked = unlocked;
    auto& town1 = Open(map, Town1);
    map.SetTutorialStep(17);
    // The command answers true in both cases, so only the popup stack and the step tell whether it
    // opened.
    EXPECT_TRUE(map.Invoke("ActiveWorld.ActiveZone.OpenTadepostPopup"));
    if (unlocked) {
        EXPECT_EQ(map.Popups.OpenPopups(), std::vector<std::string>{"TradepostPopup"});
        // Compares addresses: the popup works on the very zone that is open, not on a context of
        // its own.
        EXPECT_EQ(map.Popups.PopupContext("TradepostPopup").get(), &town1);
        EXPECT_EQ(map.TutorialStep(), 18);
    } else {
        EXPECT_TRUE(map.Popups.IsStackEmpty());
        EXPECT_EQ(map.TutorialStep(), 17);
    }
}

INSTANTIATE_TEST_SUITE_P(Unlocked, ZoneTradepostPopup, ::testing::Bool());

// The command writes to the save only. The screen's value is a copy taken at the tick, so it lags
// by up to one frame.
TEST(ZoneScreen, AutoSellTogglesTheSavedZoneAndTheCopyFollowsNextFrame) {
    MapFixture map;
    auto& forest = Open(map, Forest);
    auto& saved = *map.Game.World().Zones.At(Forest);
    const bool before = saved.SellAutomatically;
    EXPECT_EQ(forest.SellAutomatically.Get(), before);
    EXPECT_TRUE(map.Invoke("ActiveWorld.ActiveZone.ToggleAutoSell"));
    EXPECT_EQ(saved.SellAutomatically, !before);
    // No frame has passed since the command, so the copy still holds the old value.
    EXPECT_EQ(forest.SellAutomatically.Get(), before);
    map.Frames.Step(1, FrameTime);
    EXPECT_EQ(forest.SellAutomatically.Get(), !before);
    EXPECT_TRUE(map.Invoke("ActiveWorld.ActiveZone.ToggleAutoSell"));
    EXPECT_EQ(saved.SellAutomatically, before);
}

// The same address means that there is no copy to refresh: what is written to the save can be read
// through the screen without a frame.
TEST(ZoneScreen, TheStorageIsTheSavedZonesOwnMap) {
    MapFixture map;
    auto& forest = Open(map, Forest);
    auto& saved = *map.Game.World().Zones.At(Forest);
    EXPECT_EQ(&forest.LocalStorage(), &saved.ProductStorage);
    saved.ProductStorage.Set("Wood", 7.0);
    EXPECT_DOUBLE_EQ(forest.LocalStorage().Get("Wood", 0.0), 7.0);
}

// The step is held in the save and in the root's tutorial, and the storage lock must read the
// save's.
TEST(ZoneScreen, TheStorageLockFollowsTheSavesStepNotTheTutorials) {
    MapFixture map;
    auto& forest = Open(map, Forest);
    map.SetTutorialStep(20);
    // Written after SetTutorialStep, so the save holds this step when the frame runs, whatever the
    // setter may have stored.
    map.Game.Save->TutorialEnumStep = qel::TutorialEnum::FTUE_CLOSE_TRANSPORT;
    map.Frames.Step(1, FrameTime);
    EXPECT_TRUE(forest.IsStorageLocked.Get());
    // Assigned straight to the field, without the setter, so that the save keeps a step of its
    // own. The lock then opens with the save's step.
    map.Root->Tutorial.Get()->TutorialStep = qel::TutorialEnum::FTUE_REGION_CLICK;
    map.Game.Save->TutorialEnumStep = qel::TutorialEnum::FTUE_OPEN_STORAGE;
    map.Frames.Step(1, FrameTime);
    EXPECT_FALSE(forest.IsStorageLocked.Get());
}

// The closed town's saved flag is flipped and a frame run: its copy must still be the old one,
// which shows that it was not ticked.
TEST(ZoneScreen, OnlyTheOpenZoneIsTickedAndClosingEndsIt) {
    MapFixture map;
    auto& forest = Open(map, Forest);
    auto& town1 = map.Zone(Town1);
    auto& saved = *map.Game.World().Zones.At(Town1);
    saved.SellAutomatically = !saved.SellAutomatically;
    map.Frames.Step(1, FrameTime);
    EXPECT_NE(town1.SellAutomatically.Get(), saved.SellAutomatically);
    EXPECT_TRUE(map.Invoke("ActiveWorld.ActiveZone.OnClose"));
    EXPECT_EQ(map.World().ActiveZone.Get(), nullptr);
    forest.OnZoneSell("other");
    // The log starts after one foreign sale has already been reported. The two calls that follow
    // must leave a single on and off pulse; a pulse for each would give four entries.
    engine::binding::NotificationLog log(forest);
    forest.OnZoneSell("other");
    forest.OnZoneSell(Forest);
    EXPECT_EQ(log.ValuesOf("PlaySellAnim"), (std::vector<std::string>{"true", "false"}));
}

// Closing clears three things together: the open layer, the popup whose model is the zone, and the
// breadcrumbs below the world.
TEST(ZoneScreen, ClosingTheZoneTakesItsTradingPostPopupAndBreadcrumbWithIt) {
    MapFixture map;
    map.Game.UnlockEverything(5, 3, 2);
    auto& town1 = Open(map, Town1);
    // The zone was opened directly, yet the region's crumb is there as well. Closing later removes
    // both and leaves World0.
    ASSERT_EQ(map.Crumbs(), (std::vector<std::string>{"World0", "World0_Region0", Town1}));
    pryl::PopupViewHost::AddPopup(map.Popups, {.Name = "TradepostPopup", .Path = "TradepostPopup", .TickModel = false});
    map.Game.World().Zones.At(Town1)->TradePostUnlocked = true;
    town1.OpenTadepostPopup();
    ASSERT_TRUE(map.Popups.IsAnyPopup(ZoneContext::TradepostPopupName));
    // The popup's model is the zone: its close button closes the zone too.
    EXPECT_TRUE(map.Invoke("ActiveWorld.ActiveZone.OnClose"));
    EXPECT_EQ(map.OpenLayer(), "");
    EXPECT_FALSE(map.Popups.IsAnyPopup(ZoneContext::TradepostPopupName));
    EXPECT_EQ(map.Crumbs(), (std::vector<std::string>{"World0"}));

    // A popup of another model stays; a zone that is not open changes nothing.
    map.Popups.OpenPopup("Generic", std::make_shared<pryl::GenericPopupContext>(&map.Popups, "T", "X"));
    town1.OnClose();
    EXPECT_TRUE(map.Popups.IsAnyPopup("Generic"));
    EXPECT_EQ(map.Crumbs(), (std::vector<std::string>{"World0"}));
}

// Contexts are built from the definitions, so a world can have zones on screen that have no saved
// state behind them. Everything on such a zone has to cope with a null saved zone.
TEST(ZoneScreen, AZoneOfAWorldTheSaveLacksIsInert) {
    MapFixture map;
    auto world = std::make_shared<qel::display::WorldContext>(*map.Root, "Event0");
    // Asserted because the first element is taken right after; indexing an empty list would be
    // undefined behaviour.
    ASSERT_FALSE(world->Continents.empty());
    auto& region = *world->Continents[0]->Regions[0];
    ASSERT_FALSE(region.Zones.empty());
    auto& zone = *region.Zones[0];
    EXPECT_EQ(zone.Zone(), nullptr);
    EXPECT_EQ(zone.TransportRoute.Get(), nullptr);
    // Callers get an empty map here rather than a null, so they can read the storage without
    // asking first.
    EXPECT_TRUE(zone.LocalStorage().empty());
    // Called directly on the zone, as it is not in the active world. Each call has to return
    // without touching saved state or opening a popup.
    zone.Update(1);
    zone.UpgradeTradepost();
    zone.ToggleAutoSell();
    zone.OpenTadepostPopup();
    EXPECT_TRUE(map.Popups.IsStackEmpty());
    EXPECT_FALSE(zone.HasTradepost.Get());
}

TEST(ZoneScreen, TheRouteScreenIsTheLastRouteOfTheZonesList) {
    // The change is handed to the fixture's constructor, so that the altered definitions are in
    // place before the map's screens are built.
    MapFixture map([] {
        auto zones = engine::json::Parse(engine::Assets::LoadText("Definitions/Zones").value_or("{}"));
        ASSERT_TRUE(zones);
        (*zones)["World0"]["World0_Region0_Zone0"]["TransportRoutes"] = engine::Json::array({"World0_Route1", "World0_Route0"});
        engine::Assets::Override("Definitions/Zones", engine::json::Dump(*zones));
    });
    auto& forest = map.Zone(Forest);
    ASSERT_NE(forest.TransportRoute.Get(), nullptr);
    // The list was given as World0_Route1, World0_Route0, so taking the last entry yields
    // World0_Route0.
    EXPECT_EQ(forest.TransportRoute.Get()->RouteId.Get(), "World0_Route0");
    EXPECT_TRUE(forest.HasTransportRoute.Get());
    // A zone without routes gets a null route screen, and the flag agrees with it.
    EXPECT_EQ(map.Zone(Town1).TransportRoute.Get(), nullptr);
    EXPECT_FALSE(map.Zone(Town1).HasTransportRoute.Get());
}

// The panels must match the definition's building list in order as well as in content, since the
// two id lists are compared as vectors.
TEST(ZoneScreen, BuildsAPanelPerBuildingOfTheDesignAndTheTransportOverItsRoute) {
    MapFixture map;
    auto& forest = map.Zone(Forest);
    std::vector<std::string> ids;
    for (const auto& building : forest.Buildings) ids.push_back(building->BuildingId.Get());
    EXPECT_EQ(ids, qel::Definitions::ZONES.At("World0").At(Forest).Buildings);
    const auto transport = forest.Transport.Get();
    ASSERT_NE(transport, nullptr);
    EXPECT_EQ(transport->Route.Get(), forest.TransportRoute.Get());
    // Both sides are the same object, so a priority changed in the transport popup is the zone's
    // own.
    EXPECT_EQ(transport->Priority.Get().get(), forest.TransportPriority());
    // A town without route still has its transport popup, without a route.
    ASSERT_NE(map.Zone(Town1).Transport.Get(), nullptr);
    EXPECT_EQ(map.Zone(Town1).Transport.Get()->Route.Get(), nullptr);
}

TEST(ZoneScreen, ABuildingTheSaveLacksIsLeftOutWithAWarning) {
    MapFixture map;
    // Removed before the worlds are built again, because the panels are made at that point and not
    // during a tick.
    map.Game.World().Zones.At(Forest)->Buildings.Remove("World0_Region0_Hunter");
    engine::CapturingLogSink log;
    // Builds the screens anew with the log sink already listening. The zone is fetched only
    // afterwards, so that it comes from the new world.
    map.BuildWorlds();
    auto& forest = map.Zone(Forest);
    // The forest's design lists two buildings; with the hunter gone only the lumberjack's panel
    // remains.
    ASSERT_EQ(forest.Buildings.size(), 1u);
    EXPECT_EQ(forest.Buildings[0]->BuildingId.Get(), "World0_Region0_Lumberjack");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "World0_Region0_Hunter"));
}

// A panel's lock is a copy of the saved state, refreshed through its zone's tick, so it stands
// still while the zone is closed.
TEST(ZoneScreen, TheBuildingsAreTickedWithTheOpenZoneOnly) {
    MapFixture map;
    auto& forest = map.Zone(Forest);
    auto& hunter = *map.Game.World().Zones.At(Forest)->Buildings.At("World0_Region0_Hunter");
    // The forest's second panel belongs to the hunter, the building whose saved flag is changed
    // below.
    const auto panel = forest.Buildings[1];
    const bool locked = panel->IsLocked.Get();
    // A panel that reads locked = true gets Unlocked = true in the save, so its next refresh must
    // turn it to false.
    hunter.Unlocked = locked;  // the other way round
    map.Frames.Step(1, FrameTime);
    EXPECT_EQ(panel->IsLocked.Get(), locked) << "closed zone: not ticked";
    // Open also steps one frame, and that is the tick which brings the panel up to date.
    Open(map, Forest);
    EXPECT_EQ(panel->IsLocked.Get(), !locked);
}

// Both flags are gathered from the panels when their method is called; neither needs the zone to
// be open.
TEST(ZoneScreen, NewContentAndTheQuestMarkerComeFromTheBuildings) {
    MapFixture map;
    auto& forest = map.Zone(Forest);
    forest.checkForNewContent();
    EXPECT_FALSE(forest.HasNewContent.Get());
    // One panel with something new is enough to mark the whole zone.
    forest.Buildings[1]->IsNew = true;
    forest.checkForNewContent();
    EXPECT_TRUE(forest.HasNewContent.Get());

    forest.UpdateQuestState();
    bool any = false;
    // The expected value is worked out from the panels instead of being fixed, so the check holds
    // whichever quest is active.
    for (const auto& building : forest.Buildings) any = any || building->HasQuestItem.Get();
    EXPECT_EQ(forest.HasQuestItem.Get(), any);
}

}  // namespace
