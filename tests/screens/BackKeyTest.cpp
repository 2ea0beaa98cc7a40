// The back key on the world map: closing popups and layers, the exit hint
// and its 2 s, the save and quit.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MapSteps.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "game/QelGame.h"

namespace {

using namespace mapfixture;
namespace fs = std::filesystem;

// Each press undoes one level. The zone gives way to its region, the region to the bare map, the
// bare map to the hint, and a press while the hint is up saves and quits. The checks after a press
// also make sure that it did not do the next step's work as well.
TEST(BackKey, LeavesZoneThenRegionThenShowsTheHintThenSavesAndQuits) {
    MapFixture map;
    Tap(map, "ActiveWorld.Continents.0.OnOpenBreadCrumb");
    Tap(map, "ActiveWorld.ActiveRegion.Zones.0.OnOpenBreadCrumb");
    ASSERT_EQ(map.OpenLayer(), "World0_Region0_Zone0");

    // Zone to its region at once: no fade.
    Back(map);
    EXPECT_EQ(map.OpenLayer(), "World0_Region0");
    EXPECT_FALSE(map.World().Blackout.Get());
    EXPECT_EQ(map.Crumbs(), (std::vector<std::string>{"World0", "World0_Region0"}));

    // Leaving the region ends on the map itself: the layer name is empty while the world's own
    // crumb stays. The hint must wait for a further press.
    Back(map);
    EXPECT_EQ(map.OpenLayer(), "");
    EXPECT_EQ(map.Crumbs(), (std::vector<std::string>{"World0"}));
    EXPECT_FALSE(map.World().EscapeDisplayed.Get());

    // Nothing is left to close, so this press raises the hint. It must neither request the quit
    // nor write the file yet.
    Back(map);
    EXPECT_TRUE(map.World().EscapeDisplayed.Get());
    EXPECT_FALSE(engine::Application::QuitRequested());
    EXPECT_FALSE(fs::exists(SaveFile()));

    // Ten frames of 0.05 s are 0.5 s, well inside the 2 s in which the hint is up.
    map.Frames.Step(10, FrameTime);
    Back(map);
    EXPECT_TRUE(engine::Application::QuitRequested());
    EXPECT_TRUE(fs::exists(SaveFile()));
}

TEST(BackKey, APressIsActedOnByOneFrameOnly) {
    MapFixture map;
    Tap(map, "ActiveWorld.Continents.0.OnOpenBreadCrumb");
    Tap(map, "ActiveWorld.ActiveRegion.Zones.0.OnOpenBreadCrumb");
    Back(map);
    map.Frames.Step(5, FrameTime);
    // Five more frames have passed since the press and the map is still one level up. A press that
    // stayed pending would have closed the region too.
    EXPECT_EQ(map.OpenLayer(), "World0_Region0");
    // The command of the view acts only in a frame in which the key went down.
    map.Invoke("ActiveWorld.handleBackButton");
    EXPECT_EQ(map.OpenLayer(), "World0_Region0");
}

// The second press comes this long after the first.
struct Cooldown {
    // Seconds from the first press to the second.
    double SecondPressAfter;
    // One flag for three outcomes: the hint is still up before the second press, the quit is
    // requested, and the save file exists.
    bool Quits;
};
// GoogleTest finds this overload through the argument's namespace and prints a failing case as
// "1.95 s" instead of raw bytes.
void PrintTo(const Cooldown& c, std::ostream* os) { *os << c.SecondPressAfter << " s"; }


class BackKeyCooldown : public ::testing::TestWithParam<Cooldown> {};

TEST_P(BackKeyCooldown, ASecondPressWithinTwoSecondsQuits) {
    const auto c = GetParam();
    MapFixture map;
    Back(map);
    ASSERT_TRUE(map.World().EscapeDisplayed.Get());
    // Steps one frame less than the delay and leaves the last one to the second press. For 2.1
    // that is 2.05 s, after which the hint must be gone.
    map.Frames.Seconds(c.SecondPressAfter - FrameTime, FrameTime);
    EXPECT_EQ(map.World().EscapeDisplayed.Get(), c.Quits);
    Back(map);
    EXPECT_EQ(engine::Application::QuitRequested(), c.Quits);
    EXPECT_EQ(fs::exists(SaveFile()), c.Quits);
    // Too late: the hint is up again for a new 2 s.
    EXPECT_TRUE(map.World().EscapeDisplayed.Get() || c.Quits);
}

// The cases lie on both sides of the limit, 1.95 and 2.1. None sits on 2.0 itself, where rounding
// in the summed frame times could decide the result.
INSTANTIATE_TEST_SUITE_P(Presses, BackKeyCooldown,
                         ::testing::Values(Cooldown{0.05, true}, Cooldown{1.0, true}, Cooldown{1.95, true},
                                           Cooldown{2.1, false}, Cooldown{3.0, false}));

TEST(BackKey, TheHintHidesAfterTwoSecondsOfElapsedTime) {
    MapFixture map;
    Back(map);
    map.Frames.Step(39, FrameTime);  // 1.95 s
    EXPECT_TRUE(map.World().EscapeDisplayed.Get());
    map.Frames.Step(2, FrameTime);  // 2.05 s
    EXPECT_FALSE(map.World().EscapeDisplayed.Get());
    // Counted in the elapsed seconds the root gives, however few the frames.
    Back(map);
    map.Root->Update(2.5f);
    EXPECT_FALSE(map.World().EscapeDisplayed.Get());
}

struct PopupCase {
    // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    std::string Name;
    // Opened in this order, so the last entry is the top popup when the key is pressed.
    std::vector<std::string> Open;
    std::vector<std::string> LeftOpen;
};
void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.Name; }


class BackKeyPopups : public ::testing::TestWithParam<PopupCase> {};

// A region is open beneath the popups, so a press that fell through would show: the layer would
// change or the hint would appear. This holds for the popups that refuse to close as well, which
// swallow the press.
TEST_P(BackKeyPopups, ClosesOnlyTheTopPopupAndNeverTheOfflineOrQuestPopup) {
    const auto& c = GetParam();
    MapFixture map;
    Tap(map, "ActiveWorld.Continents.0.OnOpenBreadCrumb");
    for (const auto& popup : c.Open) {
        if (popup == "Generic") OpenGeneric(map);
        else map.Popups.OpenPopup(popup, nullptr);
    }
    Back(map);
    EXPECT_EQ(map.Popups.OpenPopups(), c.LeftOpen);
    EXPECT_EQ(map.OpenLayer(), "World0_Region0");
    EXPECT_FALSE(map.World().EscapeDisplayed.Get());
}

// In GenericOverOffline one press takes the generic popup away and stops at the offline popup
// below it.
INSTANTIATE_TEST_SUITE_P(
    Popups, BackKeyPopups,
    ::testing::Values(PopupCase{"Generic", {"Generic"}, {}},
                      PopupCase{"GenericOverShop", {"IapShop", "Generic"}, {"IapShop"}},
                      PopupCase{"Offline", {"OfflinePopup"}, {"OfflinePopup"}},
                      PopupCase{"Quest", {"QuestPopup"}, {"QuestPopup"}},
                      PopupCase{"GenericOverOffline", {"OfflinePopup", "Generic"}, {"OfflinePopup"}}),
    [](const auto& info) { return info.param.Name; });

TEST(BackKey, OnlyTheActiveWorldAnswers) {
    MapFixture map;
    auto event = map.AddEventWorld();
    // Called directly on a world that was added but not made active. Neither that world nor the
    // active one may react.
    event->CloseTopMapLayer();
    EXPECT_FALSE(event->EscapeDisplayed.Get());
    EXPECT_FALSE(map.World().EscapeDisplayed.Get());
}

// Unlike in the main world, the region here is the lowest layer: the second press leaves it open
// and raises the hint over it.
TEST(BackKey, InAnEventWorldARegionGoesStraightToTheHint) {
    MapFixture map;
    auto event = map.AddEventWorld();
    // The paths tapped below start at ActiveWorld, so the switch has to come before them.
    map.Root->ActiveWorld = event;
    Tap(map, "ActiveWorld.Continents.0.OnOpenBreadCrumb");
    ASSERT_EQ(map.OpenLayer(), "Event0_Region0");
    Tap(map, "ActiveWorld.ActiveRegion.Zones.0.OnOpenBreadCrumb");
    ASSERT_EQ(map.OpenLayer(), "Event0_Region0_Zone0");

    Back(map);
    EXPECT_EQ(map.OpenLayer(), "Event0_Region0");
    Back(map);
    EXPECT_EQ(map.OpenLayer(), "Event0_Region0");
    EXPECT_TRUE(event->EscapeDisplayed.Get());
}

TEST(BackKey, QuitsWithoutWritingTheSaveWhileOfflineIncomeIsPending) {
    // Declared before the map so that it also captures what the fixture logs and outlives it.
    engine::CapturingLogSink log;
    MapFixture map;
    map.Game.UnlockEverything();
    // One step of 600 s counts as an absence, and its income is held back instead of paid.
    map.Game.Game->Update(600.0f);
    ASSERT_TRUE(map.Game.Game->OfflineIncome());
    Back(map);
    Back(map);
    EXPECT_TRUE(engine::Application::QuitRequested());
    // The file keeps the time before the absence: the next start pays it again.
    EXPECT_FALSE(fs::exists(SaveFile()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "offline income is still pending"));
}

}  // namespace
