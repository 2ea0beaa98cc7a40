// What the world map shows and does at each tutorial step.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MapSteps.h"
#include "game/Definitions.h"
#include "game/QelGame.h"

namespace {

using namespace mapfixture;

// One row of the world table: the tutorial step to set, then the four display flags the world must
// show after one frame at that step.
struct WorldFlags {
    int Step;
    bool Quest;
    bool Transport;
    bool BottomIcons;
    bool Highlight;
};
// GoogleTest finds this overload by argument-dependent lookup and prints a failing row as "step 7"
// instead of as raw bytes.
void PrintTo(const WorldFlags& c, std::ostream* os) { *os << "step " << c.Step; }

class WorldTutorialFlags : public ::testing::TestWithParam<WorldFlags> {};

TEST_P(WorldTutorialFlags, FollowTheStep) {
    const auto& c = GetParam();
    MapFixture map;
    // The step is set before the single frame, so the flags read below come from a world that has
    // ticked with it.
    map.SetTutorialStep(c.Step);
    map.Frames.Step(1, FrameTime);
    const auto& world = map.World();
    EXPECT_EQ(world.QuestDisplayed.Get(), c.Quest);
    EXPECT_EQ(world.TransportDisplayed.Get(), c.Transport);
    EXPECT_EQ(world.BottomIconsDisplayed.Get(), c.BottomIcons);
    EXPECT_EQ(world.TutorialHighlightDisplayed.Get(), c.Highlight);

    // The map highlight is off while a region or a zone is open.
    Tap(map, "ActiveWorld.Continents.0.OnOpenBreadCrumb");
    EXPECT_FALSE(world.TutorialHighlightDisplayed.Get());
    // The quest bar hides under the offline popup.
    map.Popups.OpenPopup("OfflinePopup", nullptr);
    map.Frames.Step(1, FrameTime);
    // Says something new only for rows from step 7 up, where the bar was showing before the popup
    // opened; in the earlier rows it was already hidden.
    EXPECT_FALSE(world.QuestDisplayed.Get());
}

// The rows stand in pairs around each switch: 0/1 turns the highlight on, 6/7 the quest bar, 10/11
// the transport, 21/22 the bottom icons, and 29/30 turns the highlight off again.
INSTANTIATE_TEST_SUITE_P(Steps, WorldTutorialFlags,
                         ::testing::Values(WorldFlags{0, false, false, false, false},
                                           WorldFlags{1, false, false, false, true},
                                           WorldFlags{6, false, false, false, true},
                                           WorldFlags{7, true, false, false, true},
                                           WorldFlags{10, true, false, false, true},
                                           WorldFlags{11, true, true, false, true},
                                           WorldFlags{21, true, true, false, true},
                                           WorldFlags{22, true, true, true, true},
                                           WorldFlags{29, true, true, true, true},
                                           WorldFlags{30, true, true, true, false}));

TEST(WorldTutorial, TheQuestBarHidesAtTheLastQuest) {
    MapFixture map;
    map.SetTutorialStep(30);
    // Puts the world on the last index of its unlock steps; with 40 entries that would be 39. At
    // tutorial step 30 the bar otherwise shows, as the table's last row expects, so its absence
    // here comes from the quest position alone.
    map.Game.World().UnlockStep = static_cast<int>(qel::Definitions::UNLOCKSTEPS.At("World0").size()) - 1;
    // Updated by hand, so the quest has already run once with the new UnlockStep when the frame
    // comes.
    map.World().Quest.Get()->Update(0);
    map.Frames.Step(1, FrameTime);
    EXPECT_FALSE(map.World().QuestDisplayed.Get());
}

struct RegionFlags {
    int Step;
    // The zone open in the active world, or "".
    std::string OpenZone;
    bool Town;
    bool Forest;
    bool Crumb;
};
// The zone is printed too, because steps 17 and 30 both occur twice in the table and the step
// alone would not tell those rows apart.
void PrintTo(const RegionFlags& c, std::ostream* os) { *os << "step " << c.Step << " in '" << c.OpenZone << "'"; }

class RegionTutorialFlags : public ::testing::TestWithParam<RegionFlags> {};

TEST_P(RegionTutorialFlags, PointAtTheZoneOfTheStep) {
    const auto& c = GetParam();
    MapFixture map;
    map.SetTutorialStep(c.Step);
    if (!c.OpenZone.empty()) map.Zone(c.OpenZone).OnSelectZone(true);
    // Opening a zone can move the tutorial on: ForestAtStep21 below goes from 21 to 22. Without
    // this second call such a row would be checked against the flags of the wrong step.
    map.SetTutorialStep(c.Step);  // whatever opening the zone did to it
    map.Frames.Step(1, FrameTime);
    // Every region answers alike, the open one or not.
    for (const auto& continent : map.World().Continents) {
        // Looks at the first region of the continent, so the tables must give each continent at
        // least one.
        const auto& region = *continent->Regions[0];
        SCOPED_TRACE(region.RegionId.Get());
        EXPECT_EQ(region.TownZoneHighlightDisplayed.Get(), c.Town);
        EXPECT_EQ(region.ForestZoneHighlightDisplayed.Get(), c.Forest);
        EXPECT_EQ(region.HasBreadCrumbHighlight.Get(), c.Crumb);
    }
}

// The crumb is expected when a zone is open, a highlight is due, and the open zone is not the one
// pointed at. At step 18 the town is due while Zone0 is open, so it is true; at step 19 Zone3 is
// open and it is false.
INSTANTIATE_TEST_SUITE_P(
    Steps, RegionTutorialFlags,
    ::testing::Values(RegionFlags{2, "", false, true, false},
                      RegionFlags{3, "World0_Region0_Zone0", false, true, false},
                      RegionFlags{15, "World0_Region0_Zone3", false, true, true},
                      RegionFlags{16, "World0_Region1_Zone4", false, true, true},
                      RegionFlags{17, "", true, false, false},
                      RegionFlags{17, "World0_Region0_Zone3", true, false, false},
                      RegionFlags{18, "World0_Region0_Zone0", true, false, true},
                      RegionFlags{19, "World0_Region0_Zone3", true, false, false},
                      RegionFlags{20, "World0_Region0_Zone3", false, true, true},
                      RegionFlags{21, "World0_Region0_Zone0", false, true, false},
                      RegionFlags{30, "", false, false, false},
                      RegionFlags{30, "World0_Region0_Zone1", false, false, false}));

TEST(RegionTutorial, SelectingARegionClearsItsZoneHighlightsUntilTheNextTick) {
    MapFixture map;
    map.SetTutorialStep(17);
    map.Frames.Step(1, FrameTime);
    auto& region = map.Region(0);
    ASSERT_TRUE(region.TownZoneHighlightDisplayed.Get());
    // No frame runs between this call and the check, so the highlight must be cleared by the
    // selection itself. The step is still 17, which is why the next frame brings it back.
    region.OnSelectRegion(false);
    EXPECT_FALSE(region.TownZoneHighlightDisplayed.Get());
    map.Frames.Step(1, FrameTime);
    EXPECT_TRUE(region.TownZoneHighlightDisplayed.Get());
}

struct Advance {
    // Also becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string Name;
    int Step;
    // Command paths tapped in turn, each followed by its fade.
    std::vector<std::string> Taps;
    int StepAfter;
};
void PrintTo(const Advance& c, std::ostream* os) { *os << c.Name; }

class TutorialAdvance : public ::testing::TestWithParam<Advance> {};

TEST_P(TutorialAdvance, OpeningTheTutorialsNodeTakesTheNextStep) {
    const auto& c = GetParam();
    MapFixture map;
    // Unlocking comes first so that no locked node on the path stops a tap. No frame runs before
    // the first tap, hence the forced update, and the starting step is set last.
    map.Game.UnlockEverything();
    map.World().ForceUpdateAll();
    map.SetTutorialStep(c.Step);
    for (const auto& tap : c.Taps) Tap(map, tap);
    EXPECT_EQ(map.TutorialStep(), c.StepAfter);
}

// Constant-initialized, so these paths are ready when the table below is built during static
// initialization.
const char* const OpenContinent0 = "ActiveWorld.Continents.0.OnOpenBreadCrumb";
const char* const Continent1 = "ActiveWorld.Continents.1.OnOpenBreadCrumb";

// A node advances the tutorial only at its own step: the first continent takes 1 to 2, the forest
// 2 to 3 and 21 to 22. The other rows tap the wrong node, or the right one at step 5, and must
// leave the step alone.
INSTANTIATE_TEST_SUITE_P(
    Steps, TutorialAdvance,
    ::testing::Values(Advance{"FirstContinentAtStep1", 1, {OpenContinent0}, 2},
                      Advance{"FirstContinentTwice", 1, {OpenContinent0, "BreadCrumb.BreadCrumbs.1.OnOpenBreadCrumb"}, 2},
                      Advance{"OtherContinentAtStep1", 1, {Continent1}, 1},
                      Advance{"FirstContinentAtStep5", 5, {OpenContinent0}, 5},
                      Advance{"ForestAtStep2", 2, {OpenContinent0, "ActiveWorld.ActiveRegion.Zones.0.OnOpenBreadCrumb"}, 3},
                      Advance{"ForestAtStep21", 21, {OpenContinent0, "ActiveWorld.ActiveRegion.Zones.0.OnOpenBreadCrumb"}, 22},
                      Advance{"TownAtStep2", 2, {OpenContinent0, "ActiveWorld.ActiveRegion.Zones.3.OnOpenBreadCrumb"}, 2},
                      Advance{"TownAtStep21", 21, {OpenContinent0, "ActiveWorld.ActiveRegion.Zones.3.OnOpenBreadCrumb"}, 21},
                      Advance{"ForestAtStep5", 5, {OpenContinent0, "ActiveWorld.ActiveRegion.Zones.0.OnOpenBreadCrumb"}, 5}),
    [](const auto& info) { return info.param.Name; });

TEST(WorldTutorial, OpeningTheInventoryAtTheGuildChestStepTakesTheNextStep) {
    // Step 22 is tried with both neighbours, on a fresh fixture each time: 22 becomes 23, while 21
    // and 23 stay. The shop holder must be set in all three cases.
    for (const int step : {21, 22, 23}) {
        MapFixture map;
        map.SetTutorialStep(step);
        EXPECT_TRUE(map.Invoke("ActiveWorld.OpenInventory"));
        EXPECT_EQ(map.TutorialStep(), step == 22 ? 23 : step) << step;
        EXPECT_NE(map.Root->ShopHolder.Get(), nullptr);
    }
}

}  // namespace
