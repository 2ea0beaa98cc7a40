// Continents, regions and zones on the map: the breadcrumb of every layer,
// locks from the save, new-content marks.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MapSteps.h"
#include "engine/Log.h"
#include "game/QelGame.h"

namespace {

using namespace mapfixture;
using Ids = std::vector<std::string>;

// The trailing underscore keeps the name apart from the function Back, which the using directive
// brings in.
constexpr const char* Back_ = "back";

// One walk through the map: how the world is set up, what is tapped, and which layer and bar must
// result.
struct CrumbCase {
    std::string Name;
    // Replaces the design table so that Continent0 holds two regions and opens as a layer of its
    // own instead of passing on to its only region.
    bool TwoRegions;
    bool EventWorld;
    // Command paths tapped in turn (each followed by its fade); "back" presses the back key.
    std::vector<std::string> Taps;
    std::string Open;
    Ids Crumbs;
};
void PrintTo(const CrumbCase& c, std::ostream* os) { *os << c.Name; }

class Breadcrumb : public ::testing::TestWithParam<CrumbCase> {};

TEST_P(Breadcrumb, ListsTheNodesDownToTheOpenLayer) {
    const auto& c = GetParam();
    // The table has to be swapped through the constructor, because it must be in place before the
    // game starts. The empty function is spelled out so that both branches have one type.
    MapFixture map(c.TwoRegions ? UseTwoRegionContinent : std::function<void()>{});
    map.Game.UnlockEverything();
    if (c.EventWorld) map.Root->ActiveWorld = map.AddEventWorld();
    // The contexts show the new locks only after a refresh, and a node still locked would answer
    // its tap with a popup.
    map.World().ForceUpdateAll();
    for (const auto& tap : c.Taps) {
        if (tap == Back_) Back(map);
        else Tap(map, tap);
    }
    EXPECT_EQ(map.OpenLayer(), c.Open);
    EXPECT_EQ(map.Crumbs(), c.Crumbs);
    const auto& world = map.World();
    // The views' flags must agree with the active pointers in every case, including the world map,
    // where all three are off.
    EXPECT_EQ(world.ContinentDisplayed.Get(), world.ActiveContinent.Get() != nullptr);
    EXPECT_EQ(world.RegionDisplayed.Get(), world.ActiveRegion.Get() != nullptr);
    EXPECT_EQ(world.ZoneDisplayed.Get(), world.ActiveZone.Get() != nullptr);
}

// These paths are resolved at the moment of the tap, so one path can reach different nodes. Zone0
// opens World0_Region0_Zone0 after Continent0 alone, but World0_Region1_Zone4 once the continent's
// second region is open.
const char* const Continent0 = "ActiveWorld.Continents.0.OnOpenBreadCrumb";
const char* const Zone0 = "ActiveWorld.ActiveRegion.Zones.0.OnOpenBreadCrumb";
const char* const Crumb0 = "BreadCrumb.BreadCrumbs.0.OnOpenBreadCrumb";
const char* const Crumb1 = "BreadCrumb.BreadCrumbs.1.OnOpenBreadCrumb";

// Crumb1 shows the difference between the two tables. From a zone with one region per continent
// the bar is world, region, zone, so it leads to the region. With two regions the bar is world,
// continent, region, zone, so it leads to the continent.
INSTANTIATE_TEST_SUITE_P(
    Layers, Breadcrumb,
    ::testing::Values(
        CrumbCase{"WorldMap", false, false, {}, "", {"World0"}},
        // A continent with one region opens it and keeps itself in the bar.
        CrumbCase{"RedirectContinent", false, false, {Continent0}, "World0_Region0", {"World0", "World0_Continent0"}},
        CrumbCase{"RedirectZone", false, false, {Continent0, Zone0}, "World0_Region0_Zone0",
                  {"World0", "World0_Region0", "World0_Region0_Zone0"}},
        // The region's own selection leaves the redirecting continent out.
        CrumbCase{"RedirectRegionFromZone", false, false, {Continent0, Zone0, Back_}, "World0_Region0",
                  {"World0", "World0_Region0"}},
        CrumbCase{"RedirectRegionCrumb", false, false, {Continent0, Zone0, Crumb1}, "World0_Region0",
                  {"World0", "World0_Region0"}},
        CrumbCase{"WorldCrumbFromZone", false, false, {Continent0, Zone0, Crumb0}, "", {"World0"}},
        CrumbCase{"BackFromRegion", false, false, {Continent0, Back_}, "", {"World0"}},
        CrumbCase{"Continent", true, false, {Continent0}, "World0_Continent0", {"World0", "World0_Continent0"}},
        CrumbCase{"RegionOfContinent", true, false, {Continent0, "ActiveWorld.ActiveContinent.Regions.1.OnOpenBreadCrumb"},
                  "World0_Region1", {"World0", "World0_Continent0", "World0_Region1"}},
        CrumbCase{"ZoneOfContinent", true, false,
                  {Continent0, "ActiveWorld.ActiveContinent.Regions.1.OnOpenBreadCrumb", Zone0},
                  "World0_Region1_Zone4", {"World0", "World0_Continent0", "World0_Region1", "World0_Region1_Zone4"}},
        CrumbCase{"ContinentCrumbFromZone", true, false,
                  {Continent0, "ActiveWorld.ActiveContinent.Regions.1.OnOpenBreadCrumb", Zone0, Crumb1},
                  "World0_Continent0", {"World0", "World0_Continent0"}},
        // Back from a continent's own layer: the world map, and the bar follows.
        CrumbCase{"BackFromContinent", true, false, {Continent0, Back_}, "", {"World0"}},
        CrumbCase{"EventContinent", false, true, {Continent0}, "Event0_Region0", {"Event0_Continent0"}},
        CrumbCase{"EventZone", false, true, {Continent0, Zone0}, "Event0_Region0_Zone0",
                  {"Event0_Region0", "Event0_Region0_Zone0"}}),
    [](const auto& info) { return info.param.Name; });

TEST(MapNodes, TheEventWorldsEntryOpensTheEventButtonInsteadOfTheWorldMap) {
    MapFixture map;
    // The event world becomes active without being switched to, so no layer of it is open yet.
    map.Root->ActiveWorld = map.AddEventWorld();
    Tap(map, Continent0);
    // Called on the world directly, because an event world has no entry of its own in the bar to
    // tap.
    map.World().OnOpenBreadCrumb(false);
    EXPECT_EQ(map.Root->EventButtonTaps, 1);
    EXPECT_FALSE(map.World().Blackout.Get());
    // The region stays open: the call goes to the root's event button and leaves the layers alone.
    EXPECT_EQ(map.OpenLayer(), "Event0_Region0");
    // Nothing open: nothing at all, unless forced.
    map.World().SwitchToWorld(true);
    map.World().OnOpenBreadCrumb(false);
    EXPECT_EQ(map.Root->EventButtonTaps, 1);
    map.World().OnOpenBreadCrumb(true);
    EXPECT_EQ(map.Root->EventButtonTaps, 2);
}

TEST(MapNodes, ContinentsAndRegionsTakeTheirLocksFromTheSavedZones) {
    MapFixture map;
    auto& world = map.World();
    // A new game: only the forest zone of the first region is unlocked.
    EXPECT_FALSE(map.Continent(0).IsLocked.Get());
    EXPECT_EQ(map.Continent(0).Image.Get(), map.Continent(0).UnlockedImage.Get());
    // Region(i) is the first region of continent i, so each pass checks a continent together with
    // its own region.
    for (std::size_t i : {1u, 2u}) {
        EXPECT_TRUE(map.Continent(i).IsLocked.Get()) << i;
        EXPECT_EQ(map.Continent(i).Image.Get(), map.Continent(i).LockedImage.Get()) << i;
        EXPECT_FALSE(map.Region(i).Unlocked.Get()) << i;
    }
    EXPECT_TRUE(map.Zone("World0_Region0_Zone1").IsLocked.Get());

    // One unlocked zone unlocks its region and continent.
    SetZoneUnlocked(map, "World0_Region1_Zone5", true);
    // This was the only unlocked zone of the new game, so locking it must close its region and
    // continent again: locks follow the save in both directions.
    SetZoneUnlocked(map, "World0_Region0_Zone0", false);
    // The refresh reaches the zones after their parents; the next frame's
    // tick carries their state up.
    world.ForceUpdateAll();
    map.Frames.Step(1, FrameTime);
    EXPECT_TRUE(map.Region(1).Unlocked.Get());
    EXPECT_FALSE(map.Continent(1).IsLocked.Get());
    EXPECT_EQ(map.Continent(1).Image.Get(), "Continent_World0_Continent1");
    EXPECT_FALSE(map.Region(0).Unlocked.Get());
    EXPECT_TRUE(map.Continent(0).IsLocked.Get());
    EXPECT_EQ(map.Continent(0).Image.Get(), "Continent_World0_Continent0_Locked");
}

TEST(MapNodes, ALockedContinentOrZoneAnswersWithTheLockedPopupOnly) {
    MapFixture map;
    // The command is found and runs, hence true, but a locked node opens a popup where an open one
    // would start the fade.
    EXPECT_TRUE(map.Invoke("ActiveWorld.Continents.1.OnOpenBreadCrumb"));
    EXPECT_FALSE(map.World().Blackout.Get());
    EXPECT_EQ(map.Popups.OpenPopups(), (Ids{"Generic"}));
    auto popup = std::dynamic_pointer_cast<pryl::GenericPopupContext>(map.Popups.PopupContext("Generic"));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Title.Get(), "GenericLockedTitle");
    map.Popups.CloseAllPopups();

    Tap(map, Continent0);
    // Two taps are needed to tell the two effects apart: the popup comes each time, the visit is
    // counted once.
    for (int i = 0; i < 2; ++i) {
        // Without this the second pass would still see the popup of the first and pass even if the
        // tap did nothing.
        map.Popups.CloseAllPopups();
        EXPECT_TRUE(map.Invoke("ActiveWorld.ActiveRegion.Zones.1.OnOpenBreadCrumb"));
        EXPECT_FALSE(map.World().Blackout.Get());
        EXPECT_EQ(map.Popups.OpenPopups(), (Ids{"Generic"}));
    }
    EXPECT_EQ(map.OpenLayer(), "World0_Region0");
    // The first tap of the run counts as a visit, locked or not.
    const auto calls = map.Tracking.Provider->Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Event EnteredZone_World0_Region0_Zone1"), 1);
    // Forced, a locked zone opens.
    map.Zone("World0_Region0_Zone1").OnSelectZone(true);
    EXPECT_EQ(map.OpenLayer(), "World0_Region0_Zone1");
}

TEST(MapNodes, AContinentOfTwoRegionsTakesItsLockFromTheFirst) {
    MapFixture map(UseTwoRegionContinent);
    auto& continent = map.Continent(0);
    ASSERT_EQ(continent.Regions.size(), 2u);
    EXPECT_FALSE(continent.HasRegionRedirect);
    // With two regions there is no single one to pass on to, so a caller must be ready for null.
    EXPECT_EQ(continent.GetRegionRedirect(), nullptr);
    // The first region is now fully locked and the second has an open zone. If any open region
    // were enough, the continent would be unlocked, so this setup separates the two rules.
    SetZoneUnlocked(map, "World0_Region0_Zone0", false);
    SetZoneUnlocked(map, "World0_Region1_Zone4", true);
    map.World().ForceUpdateAll();
    // The first pass updates the zones after their parents have already been read; the second lets
    // region and continent take over what the zones now hold.
    map.World().ForceUpdateAll();
    EXPECT_TRUE(map.Region(0, 1).Unlocked.Get());
    EXPECT_TRUE(continent.IsLocked.Get());
}

// Names the newly unlocked node and the two marks its continent must show.
struct NewCase {
    std::string Name;
    bool TwoRegions;
    // Empty means that nothing is new, which is a different case from an id that matches no node.
    std::optional<std::string> NewId;
    // The continent's own mark, set when it is itself the new node or copies its only region.
    bool ContinentNew;
    // The mark shown on the map, which can also come from something below the continent.
    bool ContinentMarked;
};
void PrintTo(const NewCase& c, std::ostream* os) { *os << c.Name; }

class NewContent : public ::testing::TestWithParam<NewCase> {};

TEST_P(NewContent, MarksFollowTheNewlyUnlockedNode) {
    const auto& c = GetParam();
    MapFixture map(c.TwoRegions ? UseTwoRegionContinent : std::function<void()>{});
    auto& world = map.World();
    world.SetIsNewUpdate(c.NewId);
    world.ForceUpdateAll();
    // A few frames give a mark time to climb from a zone through its region to the continent.
    map.Frames.Step(3, FrameTime);
    auto& continent = map.Continent(0);
    EXPECT_EQ(continent.IsNew, c.ContinentNew);
    EXPECT_EQ(continent.HasNewContent.Get(), c.ContinentMarked);
    // Counts the marks on regions and zones only. Continents are left out because one with a
    // single region copies that region's mark, which would then count twice.
    int marked = 0;
    for (const auto& cont : world.Continents)
        for (const auto& region : cont->Regions) {
            marked += region->IsNew;
            for (const auto& zone : region->Zones) marked += zone->IsNew;
        }
    // The condition takes in the whole chain before the question mark. A new region or zone gives
    // exactly 1: for World0_Region1_Zone5 the zone is marked, but its region's own IsNew stays
    // false.
    EXPECT_EQ(marked, c.NewId && *c.NewId != "World0_Continent0" && *c.NewId != "Nothing" ? 1 : 0);
}

// A new zone reaches the continent only when it has two regions: Zone5 of the second region sets
// the shown mark, while Zone2 under the redirecting continent sets neither.
INSTANTIATE_TEST_SUITE_P(
    Marks, NewContent,
    ::testing::Values(NewCase{"UnknownId", false, "Nothing", false, false},
                      NewCase{"NoId", false, std::nullopt, false, false},
                      // One region: the continent copies the region's mark.
                      NewCase{"RedirectRegion", false, "World0_Region0", true, true},
                      NewCase{"ZoneOfRedirect", false, "World0_Region0_Zone2", false, false},
                      // Two regions: the continent keeps its own mark and shows its regions'.
                      NewCase{"SecondRegion", true, "World0_Region1", false, true},
                      NewCase{"ZoneOfSecondRegion", true, "World0_Region1_Zone5", false, true},
                      NewCase{"TheContinent", true, "World0_Continent0", true, true},
                      NewCase{"TwoRegionsUnknownId", true, "Nothing", false, false}),
    [](const auto& info) { return info.param.Name; });

TEST(MapNodes, OpeningANewContinentClearsItsMarks) {
    MapFixture map;
    map.World().SetIsNewUpdate(std::string("World0_Region0"));
    map.World().ForceUpdateAll();
    // The id names the region, so this mark is the copy the continent took from it.
    ASSERT_TRUE(map.Continent(0).IsNew);
    // Opening the continent opens its only region. That clears the region's mark, and the
    // continent's copy must go with it.
    Tap(map, Continent0);
    EXPECT_FALSE(map.Region(0).IsNew);
    EXPECT_FALSE(map.Continent(0).IsNew);
    EXPECT_FALSE(map.Continent(0).HasNewContent.Get());
}

TEST(MapNodes, AWorldWithoutARateForItsCurrencyShowsItsMoneyAndNothingElse) {
    MapFixture map;
    map.SetTutorialStep(30);
    // One frame of the game model produces the simulation result that the test then edits.
    map.Frames.Step(1, FrameTime);
    auto& world = map.World();
    ASSERT_TRUE(map.Game.Save->SimulationResult);
    // Set to false by hand, so that a later true can only come from the world's own update.
    world.BottomIconsDisplayed = false;
    map.Game.Save->Currencies.Set("Money", 1234.0);
    // Removed after the simulation has run. The world is then updated directly, because a whole
    // frame would tick the model first and write the rate again.
    map.Game.Save->SimulationResult->Worlds.At("World0").CurrenciesPerSecond.Remove("Money");
    world.Update(0.1f);
    EXPECT_EQ(world.Money.Get(), 1234.0);
    // Money is taken over before the rate is looked up, and the update goes no further without
    // one.
    EXPECT_FALSE(world.BottomIconsDisplayed.Get());
    // The next simulation writes the rate: the world moves again.
    map.Frames.Step(1, FrameTime);
    EXPECT_TRUE(world.BottomIconsDisplayed.Get());
}

TEST(MapNodes, AWorldMissingFromTheDesignIsInert) {
    // Created before the world below, so that its warning is caught.
    engine::CapturingLogSink log;
    MapFixture map;
    // Built on a working root but not added to its worlds, so the frames do not tick it and the
    // test calls it by hand.
    auto ghost = std::make_shared<qel::display::WorldContext>(*map.Root, "World9");
    EXPECT_TRUE(ghost->Continents.empty());
    // With no continents and no design behind it, both calls must return without touching the
    // save.
    ghost->Update(1.0f);
    ghost->ForceUpdateAll();
    EXPECT_FALSE(map.Game.Save->Currencies.Contains(""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "World World9 is not in the design"));
}

}  // namespace
