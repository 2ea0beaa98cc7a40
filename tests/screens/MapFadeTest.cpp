// The fade between map layers: its timing on the engine's frame time, the
// taps it drops, and a world dropped while it runs.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MapSteps.h"
#include "engine/binding/NotificationLog.h"
#include "game/QelGame.h"

namespace {

using namespace mapfixture;

TEST(MapFade, SelectsAtTheDarkestMomentAndEndsAfterFourTenths) {
    MapFixture map;
    auto& world = map.World();
    // Attached before the tap, so it records the writes made as the fade starts.
    engine::binding::NotificationLog log(world);
    ASSERT_TRUE(map.Invoke("ActiveWorld.Continents.0.OnOpenBreadCrumb"));
    // The blackout is raised by the tap itself, before any frame, while the open layer changes
    // only later.
    EXPECT_TRUE(world.Blackout.Get());
    EXPECT_EQ(map.OpenLayer(), "");

    struct Seen {
        float Alpha;
        bool Blackout;
        std::string Layer;
    };
    // Frames of 0.05 s: black by 0.15 s, the selection then, black until
    // 0.25 s, clear again at 0.4 s.
    const std::vector<Seen> expected = {
        {1.0f / 3, true, ""},
        {2.0f / 3, true, ""},
        {1.0f, true, "World0_Region0"},
        {1.0f, true, "World0_Region0"},
        {1.0f, true, "World0_Region0"},
        {2.0f / 3, true, "World0_Region0"},
        {1.0f / 3, true, "World0_Region0"},
        {0.0f, false, "World0_Region0"},
    };
    // Entry i is the state after frame i + 1. Frame 1 is at 0.05 s of the 0.15 s darkening, so
    // alpha is 1/3; frame 6 is 0.05 s into the clearing that starts at 0.25 s, so it is 2/3.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        map.Frames.Step(1, FrameTime);
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_NEAR(world.BlackoutAlpha.Get(), expected[i].Alpha, 1e-4);
        EXPECT_EQ(world.Blackout.Get(), expected[i].Blackout);
        EXPECT_EQ(map.OpenLayer(), expected[i].Layer);
    }
    // The fade's tweens are registered under the world, and none may be left once the fade is
    // over.
    EXPECT_EQ(map.Frames.Engine().Tweens().Count(&world), 0u);
    // The scroll toggle is pulsed as the fade starts (it rests at true).
    EXPECT_EQ(log.ValuesOf("ToggleScroll"), (std::vector<std::string>{"true"}));
    // From the first fade on the toggle rests at true, so the next pulse shows both the drop to
    // false and the return, where the first one showed only true.
    log.Clear();
    Tap(map, "ActiveWorld.OnOpenBreadCrumb");
    EXPECT_EQ(log.ValuesOf("ToggleScroll"), (std::vector<std::string>{"false", "true"}));
    EXPECT_EQ(map.OpenLayer(), "");
}

struct SecondTap {
    std::string Name;
    // At 0.2 s, with the first tap's region open and the fade still black.
    std::function<void(MapFixture&)> Tap;
    // The layer expected to be open once every fade has ended.
    std::string Opened;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const SecondTap& c, std::ostream* os) { *os << c.Name; }


class MapFadeSecondTap : public ::testing::TestWithParam<SecondTap> {};

TEST_P(MapFadeSecondTap, IsDroppedWhileTheFadeRuns) {
    const auto& c = GetParam();
    MapFixture map;
    // A locked target would answer with a popup and open nothing, and the case would then pass for
    // the wrong reason.
    map.Game.UnlockEverything();
    map.World().ForceUpdateAll();
    ASSERT_TRUE(map.Invoke("ActiveWorld.Continents.0.OnOpenBreadCrumb"));
    // Four frames make 0.2 s: after the selection at 0.15 s and before the clearing starts at 0.25
    // s.
    map.Frames.Step(4, FrameTime);
    ASSERT_EQ(map.OpenLayer(), "World0_Region0");
    ASSERT_TRUE(map.World().Blackout.Get());
    c.Tap(map);
    // One second covers the rest of the first fade and also a whole new one of 0.4 s, should the
    // second tap start it.
    map.Frames.Step(20, FrameTime);
    EXPECT_EQ(map.OpenLayer(), c.Opened);
    EXPECT_FALSE(map.World().Blackout.Get());
}

// Force alone does not get a tap through: the forced zone and region are dropped like the plain
// taps. Only the forced continent opens something, and as Continent1 has a single region, that is
// World0_Region1.
INSTANTIATE_TEST_SUITE_P(
    Taps, MapFadeSecondTap,
    ::testing::Values(
        SecondTap{"Zone", [](MapFixture& m) { m.Invoke("ActiveWorld.ActiveRegion.Zones.1.OnOpenBreadCrumb"); },
                  "World0_Region0"},
        SecondTap{"ZoneForced", [](MapFixture& m) { m.World().ActiveRegion.Get()->Zones[1]->OnOpenBreadCrumb(true); },
                  "World0_Region0"},
        SecondTap{"Continent", [](MapFixture& m) { m.Invoke("ActiveWorld.Continents.1.OnOpenBreadCrumb"); },
                  "World0_Region0"},
        SecondTap{"Region", [](MapFixture& m) { m.Invoke("ActiveWorld.Continents.1.Regions.0.OnOpenBreadCrumb"); },
                  "World0_Region0"},
        SecondTap{"RegionForced", [](MapFixture& m) { m.Region(1).OnOpenBreadCrumb(true); }, "World0_Region0"},
        SecondTap{"World", [](MapFixture& m) { m.Invoke("BreadCrumb.BreadCrumbs.0.OnOpenBreadCrumb"); },
                  "World0_Region0"},
        // A forced continent replaces the running fade with its own.
        SecondTap{"ContinentForced", [](MapFixture& m) { m.Continent(1).OnOpenBreadCrumb(true); },
                  "World0_Region1"}),
    [](const auto& info) { return info.param.Name; });

TEST(MapFade, OfTwoQuickZoneTapsOnlyTheFirstOpensAndBothCountAsVisits) {
    MapFixture map;
    map.Game.UnlockEverything();
    map.World().ForceUpdateAll();
    Tap(map, "ActiveWorld.Continents.0.OnOpenBreadCrumb");
    ASSERT_TRUE(map.Invoke("ActiveWorld.ActiveRegion.Zones.0.OnOpenBreadCrumb"));
    // At 0.05 s the first zone is chosen but not yet selected, so the second tap arrives while
    // nothing new is open. It must still lose.
    map.Frames.Step(1, FrameTime);
    ASSERT_TRUE(map.Invoke("ActiveWorld.ActiveRegion.Zones.2.OnOpenBreadCrumb"));
    map.FinishFade();
    EXPECT_EQ(map.OpenLayer(), "World0_Region0_Zone0");
    // The visit is reported by the tap and not by the selection, which is why the dropped zone has
    // its event too.
    const auto calls = map.Tracking.Provider->Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Event EnteredZone_World0_Region0_Zone0"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Event EnteredZone_World0_Region0_Zone2"), 1);
}

TEST(MapFade, TappingTheOpenLayerAgainDoesNothing) {
    MapFixture map;
    Tap(map, "ActiveWorld.Continents.0.OnOpenBreadCrumb");
    Tap(map, "ActiveWorld.ActiveRegion.Zones.0.OnOpenBreadCrumb");
    // The root counts each SetBreadCrumb call, so an unchanged count shows that no selection ran.
    const int writes = map.Root->BreadCrumbWrites;
    // The same zone is reached in two ways, through the world and as third entry of the bar after
    // world and region. Invoke returns true because the command exists, even though it has no
    // effect.
    for (const char* path : {"ActiveWorld.ActiveZone.OnOpenBreadCrumb", "BreadCrumb.BreadCrumbs.2.OnOpenBreadCrumb"})
        EXPECT_TRUE(map.Invoke(path));
    EXPECT_FALSE(map.World().Blackout.Get());
    // Half a second outlasts a fade, so a selection that came late would show in the count.
    map.Frames.Step(10, FrameTime);
    EXPECT_EQ(map.Root->BreadCrumbWrites, writes);

    Back(map);  // to the region
    ASSERT_EQ(map.OpenLayer(), "World0_Region0");
    EXPECT_TRUE(map.Invoke("ActiveWorld.ActiveRegion.OnOpenBreadCrumb"));
    EXPECT_FALSE(map.World().Blackout.Get());
}

TEST(MapFade, AWorldDroppedDuringItsFadeIsNeverCalledBack) {
    MapFixture map;
    // Held weakly, since a shared pointer here would itself keep the world alive.
    std::weak_ptr<qel::display::WorldContext> dropped = map.Root->ActiveWorld.Get();
    ASSERT_TRUE(map.Invoke("ActiveWorld.Continents.0.OnOpenBreadCrumb"));
    // At 0.05 s the selection due at 0.15 s is still pending, which is the call that must not
    // reach the dropped world.
    map.Frames.Step(1, FrameTime);
    // The root rebuilds its worlds (a prestige) in the middle of the fade.
    map.Root->BreadCrumb = nullptr;
    map.BuildWorlds();
    ASSERT_TRUE(dropped.expired());
    // Read only now, because opening the new world writes its own bar.
    const int writes = map.Root->BreadCrumbWrites;
    map.Frames.Step(10, FrameTime);
    EXPECT_EQ(map.Root->BreadCrumbWrites, writes);
    // Without an owner the count covers the whole engine, so this also finds tweens left behind by
    // the old world.
    EXPECT_EQ(map.Frames.Engine().Tweens().Count(), 0u);
    EXPECT_EQ(map.OpenLayer(), "");
    EXPECT_FALSE(map.World().Blackout.Get());
}

TEST(MapFade, NodesKeptByAnOldBreadcrumbDoNothingOnceTheirWorldIsGone) {
    MapFixture map;
    auto event = map.AddEventWorld();
    map.Root->ActiveWorld = event;
    Tap(map, "ActiveWorld.Continents.0.OnOpenBreadCrumb");
    Tap(map, "ActiveWorld.ActiveRegion.Zones.0.OnOpenBreadCrumb");
    // An event world's bar does not hold the world itself.
    ASSERT_EQ(map.Crumbs(), (std::vector<std::string>{"Event0_Region0", "Event0_Region0_Zone0"}));
    // Keeps the region and zone nodes alive on purpose, while their world goes away below.
    auto oldBar = map.Root->BreadCrumb.Get();
    std::weak_ptr<qel::display::WorldContext> gone = event;
    // The world has three owners to release: the active world, the list, where it sits at index 1
    // behind World0, and the local pointer.
    map.Root->ActiveWorld = map.Root->Worlds[0];
    map.Root->Worlds.RemoveAt(1);
    event.reset();
    // The rest would prove nothing if the world were still alive.
    ASSERT_TRUE(gone.expired());

    const int writes = map.Root->BreadCrumbWrites;
    for (const char* path : {"BreadCrumbs.0.OnOpenBreadCrumb", "BreadCrumbs.1.OnOpenBreadCrumb",
                             "BreadCrumbs.0.OnClose", "BreadCrumbs.1.ClosePopups"})
        EXPECT_TRUE(oldBar->InvokeCommand(path)) << path;
    // Ticking an orphaned node must be as harmless as tapping it.
    for (const auto& node : oldBar->BreadCrumbs) node->Update(0);
    map.Frames.Step(10, FrameTime);
    EXPECT_EQ(map.Root->BreadCrumbWrites, writes);
    EXPECT_EQ(map.Frames.Engine().Tweens().Count(), 0u);
}

}  // namespace
