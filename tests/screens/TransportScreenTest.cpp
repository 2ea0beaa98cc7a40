// The transport popup and its route tab over the running game: figures from a
// real route, vessel purchases with money, the video boost, tabs and the
// tutorial steps of the transport.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapFixture.h"
#include "TransportFixture.h"
#include "engine/Assets.h"
#include "engine/Json.h"
#include "framework/LocaHelper.h"
#include "game/Definitions.h"
#include "game/QelGameSave.h"
#include "game/TutorialEnum.h"
#include "game/screens/CharacterSelectionContext.h"
#include "game/screens/TransportVesselContext.h"

namespace {

using transportfixture::ForestRoute;
using transportfixture::TransportFixture;

// Returns the vessel purchase events in the order they were tracked. The provider logs calls as
// plain strings, so "Event TransportUpgrade_X_1" comes back as "TransportUpgrade_X_1"; other calls
// and events are skipped.
std::vector<std::string> upgradeEvents(const TransportFixture& f) {
    std::vector<std::string> events;
    constexpr std::string_view prefix = "Event ";
    for (const auto& call : f.F.Tracking.Provider->Calls())
        if (call.rfind("Event TransportUpgrade_", 0) == 0) events.emplace_back(std::string_view(call).substr(prefix.size()));
    return events;
}

// Seconds left of the forest route's boost, read from the save and not from the panel. The -1
// default keeps a missing entry apart from one that exists and has run out at 0.
double boostTimer(TransportFixture& f) { return f.F.Game.Save->Bonus.TransportRouteBoostTimer.Get(ForestRoute, -1.0); }

// A route can be unlocked and still carry nothing: with no vessel the capacity is 0, and the
// figures must come out as plain zeros. That zero capacity is also what lights the transport
// button while its popup is closed.
TEST(TransportRouteScreen, RouteWithoutVesselsShowsNothingAndIsHighlightedWhileThePopupIsClosed) {
    TransportFixture f;
    f.UnlockRoute();
    f.Step();
    auto& route = f.Route();
    EXPECT_TRUE(route.IsUnlocked.Get());
    EXPECT_EQ(route.Capacity.Get(), 0.0);
    EXPECT_EQ(route.TransportedPerMinute.Get(), 0.0);
    EXPECT_EQ(route.TransportedPercent.Get(), 0.0);
    EXPECT_TRUE(f.Transport().HighlightTransport.Get());

    f.Transport().OpenTransportPopup();
    f.Step();
    EXPECT_FALSE(f.Transport().HighlightTransport.Get()) << "no highlight while a tab is shown";
}

TEST(TransportRouteScreen, FiguresFollowARunningRoute) {
    TransportFixture f;
    f.UnlockRoute();
    f.F.StartLumberjack();  // World0_Region0_Lumberjack_2 at level 3: 6 wood a cycle
    f.SetMoney(1000);
    f.Step();
    // The first vessel brings the capacity from 0 to 10, so from here on the route makes trips.
    // The purchase costs 800 of the 1000 set above.
    f.Route().Vessels[0]->Upgrade();
    f.Step(60, 0.5f);  // 30 s: three trips of 10 s

    auto& route = f.Route();
    const auto& saved = f.SavedRoute();
    EXPECT_EQ(route.Capacity.Get(), 10.0);
    // 10 goods a trip and 10 s a trip make 1 a second, shown as 60 a minute. CycleTime is half the
    // trip, 5 s.
    EXPECT_DOUBLE_EQ(route.TransportedPerMinute.Get(), 10.0 / 10.0 * 60.0);
    EXPECT_DOUBLE_EQ(route.CycleTime, 10.0 / 2.0);
    ASSERT_FALSE(route.Definition() == nullptr);
    // The save counts the progress in seconds of the 10 s trip, while the panel shows a fraction:
    // 2.5 s saved would read 0.25. The transport button's own progress must follow the same
    // fraction.
    EXPECT_DOUBLE_EQ(route.Progress.Get(), saved.Progress / 10.0);
    EXPECT_GE(route.Progress.Get(), 0.0);
    EXPECT_LE(route.Progress.Get(), 1.0);
    EXPECT_DOUBLE_EQ(f.Transport().TransportProgress.Get(), route.Progress.Get());
    EXPECT_FALSE(saved.LastTransportProducts.empty()) << "a trip has loaded goods";

    // Production: the building panels' unlocked factories, 0.25 cycles a second.
    double perCycle = 0;
    // Adds up the outputs of the unlocked factories as the building panels show them. The sum of 6
    // proves that the lumberjack is the sole producer here, which the two figures below depend on.
    for (const auto& building : f.Zone().Buildings)
        for (const auto& factory : building->Factories)
            if (factory->IsUnlocked.Get())
                for (const auto& output : factory->Outputs) perCycle += output->Amount.Get();
    ASSERT_FALSE(f.Zone().Buildings.empty()) << "the zone builds its building panels";
    EXPECT_DOUBLE_EQ(perCycle, 6.0);
    // 6 a cycle at 0.25 cycles a second is 1.5 a second, or 90 a minute. The vessel moves 60 of
    // those 90, so the transported share is about 0.67.
    EXPECT_DOUBLE_EQ(route.ProducedPerMinute.Get(), 6.0 * 0.25 * 60.0);
    EXPECT_DOUBLE_EQ(route.TransportedPercent.Get(), 60.0 / 90.0);
}

TEST(TransportRouteScreen, BuildingBoostRaisesOnlyItsOwnFactoriesOutput) {
    // Boost mode is set before the fixture is built, as in the other tests here that compare
    // boosted with plain figures.
    testsupport::GameHarness::SetBoostMode(false);
    TransportFixture f;
    f.UnlockRoute();
    f.F.StartLumberjack();  // 6 wood a cycle
    auto& hunter = *f.SavedZone().Buildings.At("World0_Region0_Hunter");
    // The hunter is unlocked straight in the save, without paying, so that a second building
    // produces next to the lumberjack. Its 2 meat and 1 leather count together as 3 a cycle.
    hunter.Unlocked = true;
    hunter.FactoryLevels.Set("World0_Region0_Hunter_2", 1);  // 2 meat, 1 leather
    f.Step(2);
    ASSERT_FALSE(f.Zone().Buildings.empty()) << "the zone builds its building panels";
    // The factor 15 is 0.25 cycles a second times 60 seconds, so 9 goods a cycle give 135 a minute
    // before the boost.
    EXPECT_DOUBLE_EQ(f.Route().ProducedPerMinute.Get(), (6.0 + 3.0) * 15.0);
    EXPECT_FALSE(f.Route().IsBuildingAdRunning.Get());

    // The boost is stored under the building's id, and just the lumberjack gets one. Its 6 doubles
    // to 12 and the hunter's 3 stays, which gives 15 * 15 = 225 a minute; doubling the whole route
    // would give 270.
    f.F.Game.Save->Bonus.BuildingBoostTimer.Set("World0_Region0_Lumberjack", 100);
    f.Step();
    EXPECT_TRUE(f.Route().IsBuildingAdRunning.Get());
    EXPECT_DOUBLE_EQ(f.Route().ProducedPerMinute.Get(), (2 * 6.0 + 3.0) * 15.0);
}

TEST(TransportRouteScreen, VesselPurchasePaysInTheWorldCurrencyAndRaisesTheCapacity) {
    TransportFixture f;
    f.UnlockRoute();
    f.SetMoney(1000);
    f.Step();
    auto& cart = *f.Route().Vessels[0];
    // The numbers are chosen so that one purchase fits and a second does not: 1000 - 800 leaves
    // 200, and the next level costs 800 * 1.05 = 840.
    EXPECT_EQ(cart.UpgradeCost.Get(), 800.0);
    EXPECT_TRUE(cart.CanUpgrade.Get());
    EXPECT_EQ(f.Route().Vessels[1]->CanUpgrade.Get(), false) << "the wagon costs 30000";

    cart.Upgrade();
    f.Step();
    EXPECT_DOUBLE_EQ(f.Money(), 200.0);
    EXPECT_EQ(cart.Level.Get(), 1);
    EXPECT_EQ(f.Route().Capacity.Get(), 10.0);
    EXPECT_DOUBLE_EQ(cart.UpgradeCost.Get(), 800.0 * 1.05);
    EXPECT_FALSE(cart.CanUpgrade.Get());

    // Not affordable: nothing changes in the save.
    cart.Upgrade();
    // The second Upgrade was called although CanUpgrade is false, so the purchase itself has to
    // check the money and must not rely on a disabled button. Money, level and saved capacity all
    // stay as they were.
    f.Step();
    EXPECT_DOUBLE_EQ(f.Money(), 200.0);
    EXPECT_EQ(cart.Level.Get(), 1);
    EXPECT_EQ(f.SavedRoute().Capacity, 10.0);
}

// The event name ends in the level being bought. Levels 1 and 101 are reported and the 99 levels
// between them are not, which keeps a long series of purchases from flooding the tracking.
TEST(TransportRouteScreen, EveryHundredthLevelIsTracked) {
    TransportFixture f;
    f.UnlockRoute();
    // More than enough for 101 levels: a price that starts at 800 and grows by 5% a level adds up
    // to roughly 2.2 million.
    f.SetMoney(1e12);
    f.Step();
    auto& cart = *f.Route().Vessels[0];
    cart.Upgrade();  // 0 -> 1
    // Buys levels 2 to 100 with a frame before each purchase. The check for exactly 100 below
    // matters, because the next purchase has to be the one from 100 to 101.
    for (int level = 1; level < 100; ++level) {
        f.Step();
        cart.Upgrade();
    }
    f.Step();
    ASSERT_EQ(cart.Level.Get(), 100);
    cart.Upgrade();  // 100 -> 101
    f.Step();
    EXPECT_EQ(cart.Level.Get(), 101);
    EXPECT_EQ(upgradeEvents(f), (std::vector<std::string>{"TransportUpgrade_World0_Region0_Zone0_Slot0_1",
                                                           "TransportUpgrade_World0_Region0_Zone0_Slot0_101"}));
}

// Tracking reports the attempt, not the success: with no money the level stays 0, yet the event
// goes out with the level asked for, 1. It also carries the index of the vessel's slot, here 1 for
// the second vessel.
TEST(TransportRouteScreen, UnaffordableFirstPurchaseIsStillTrackedWithItsSlot) {
    TransportFixture f;
    f.UnlockRoute();
    f.SetMoney(0);
    f.Step();
    f.Route().Vessels[1]->Upgrade();
    f.Step();
    EXPECT_EQ(f.Route().Vessels[1]->Level.Get(), 0);
    EXPECT_EQ(upgradeEvents(f), (std::vector<std::string>{"TransportUpgrade_World0_Region0_Zone0_Slot1_1"}));
}

TEST(TransportRouteScreen, VideoBoostWithAdsRemovedDoublesTheThroughputAtOnce) {
    testsupport::GameHarness::SetBoostMode(false);
    TransportFixture f;
    f.UnlockRoute();
    f.SetMoney(1000);
    f.Step();
    f.Route().Vessels[0]->Upgrade();
    f.Step();
    EXPECT_FALSE(f.Route().IsAdRunning.Get());
    const double plain = f.Route().TransportedPerMinute.Get();

    // With ads removed there is no video to wait for, so the command grants the boost within the
    // call. The timer is compared before the next frame, while it still holds the full BoostTime.
    f.F.Root->TurnOffAds.Get()->Bought = true;
    ASSERT_TRUE(f.Route().InvokeCommand("OnVideo"));
    EXPECT_DOUBLE_EQ(boostTimer(f), f.Route().BoostTime());
    f.Step();
    EXPECT_TRUE(f.Route().IsAdRunning.Get());
    // The boost doubles the goods per minute but leaves CycleTime at 5 s, so anything driven by
    // the cycle time keeps its pace.
    EXPECT_DOUBLE_EQ(f.Route().TransportedPerMinute.Get(), 2 * plain);
    EXPECT_DOUBLE_EQ(f.Route().CycleTime, 10.0 / 2.0);
    EXPECT_FALSE(f.Route().BoostTimeLeft.Get().empty());

    // A second video restarts the boost at its full length, it does not add.
    f.Step(20, 0.5f);
    // After 10 s the timer is below its full length. The second OnVideo must bring it back to
    // exactly BoostTime; adding the two would give more than that.
    EXPECT_LT(boostTimer(f), f.Route().BoostTime());
    f.Route().OnVideo();
    EXPECT_DOUBLE_EQ(boostTimer(f), f.Route().BoostTime());
}

TEST(TransportRouteScreen, FailedVideoGrantsNothing) {
    TransportFixture f;
    f.UnlockRoute();
    f.Step();
    // Calls the handler for the end of a video directly with a failure. The timer entry from the
    // first frame must stay at 0, so a cancelled or broken video never starts a boost.
    f.Route().OnAfterVideo(false);
    EXPECT_DOUBLE_EQ(boostTimer(f), 0.0) << "the tick creates the entry with 0";
    f.Step();
    EXPECT_FALSE(f.Route().IsAdRunning.Get());
}

TEST(TransportRouteScreen, NoVideoGivesUpWithTheNoAdMessageAfterTenSeconds) {
    testsupport::GameHarness::SetBoostMode(false);
    TransportFixture f;
    f.UnlockRoute();
    f.Step();
    f.Route().OnVideo();
    // Ads are not removed in this test, so the request starts waiting for a video, and the wait
    // runs on the game's frames.
    ASSERT_TRUE(f.Route().VideoLoading()->waitForVideoAvailable);
    f.Step(19, 0.5f);
    EXPECT_TRUE(f.OpenPopups().empty()) << "still waiting at 9.5 s";
    // 19 frames of 0.5 s end at 9.5 s, just under the limit; three more reach 11 s and pass it.
    // Giving up also clears the waiting flag and leaves the boost timer at 0.
    f.Step(3, 0.5f);
    EXPECT_EQ(f.OpenPopups(), (std::vector<std::string>{"Generic"}));
    EXPECT_EQ(f.GenericText(), pryl::LocaHelper::TranslateOrKey("GenericNoAdAvailableText"));
    EXPECT_FALSE(f.Route().VideoLoading()->waitForVideoAvailable);
    EXPECT_DOUBLE_EQ(boostTimer(f), 0.0);
}

// The reward and placement names come from a fixed prefix and the route id, so they are there
// without an unlocked route or a single frame. The offer has no transaction id and does not wait
// for a confirmation.
TEST(TransportRouteScreen, VideoOfferIsNamedAfterTheRoute) {
    TransportFixture f;
    EXPECT_EQ(f.Route().RewardId(), "TransportVideoReward_World0_Route0");
    EXPECT_EQ(f.Route().Placement(), "DoubleSpeed_World0_Route0");
    EXPECT_FALSE(f.Route().TransactionId().has_value());
    EXPECT_FALSE(f.Route().WaitForConfirmation());
}

TEST(TransportRouteScreen, ZonesOfTheSameNameShowTheirRegions) {
    // The lambda overrides two definition files for this map. The route now ends in another
    // region, in a zone that is given the start zone's name, so both ends would read the same on
    // the panel.
    mapfixture::MapFixture map([] {
        auto zones = engine::json::Parse(engine::Assets::LoadText("Definitions/Zones").value_or("{}"));
        auto routes = engine::json::Parse(engine::Assets::LoadText("Definitions/TransportRoutes").value_or("{}"));
        ASSERT_TRUE(zones && routes);
        (*routes)["World0"]["World0_Route0"]["EndZone"] = "World0_Region1_Zone4";
        (*zones)["World0"]["World0_Region1_Zone4"]["LocaKey"] = (*zones)["World0"]["World0_Region0_Zone0"]["LocaKey"];
        engine::Assets::Override("Definitions/Zones", engine::json::Dump(*zones));
        engine::Assets::Override("Definitions/TransportRoutes", engine::json::Dump(*routes));
    });
    auto route = map.Zone(transportfixture::Forest).TransportRoute.Get();
    ASSERT_TRUE(route);
    const auto& regions = qel::Definitions::REGIONS.At("World0");
    // When the two zone names are equal the panel shows the names of their regions, which differ.
    // Just the text is replaced: the icon still belongs to the start zone itself.
    EXPECT_EQ(route->StartZone.Get(), regions.At("World0_Region0").LocaKey);
    EXPECT_EQ(route->EndZone.Get(), regions.At("World0_Region1").LocaKey);
    EXPECT_EQ(route->StartZoneIcon.Get(), qel::Definitions::ZONES.At("World0").At("World0_Region0_Zone0").Icon);
}

// ---- the popup and its tabs -------------------------------------------------------

struct Tabs {
    // The order matters, because the tests fill the struct by position: {true, false, false} means
    // that the route tab is shown.
    bool Route, Priority, Character;
    // Lets EXPECT_EQ compare all three flags at once, so a tab left open beside the expected one
    // fails the check too.
    bool operator==(const Tabs&) const = default;
};

Tabs tabs(const TransportFixture& f) {
    const auto& t = f.Transport();
    return {t.TransportRouteDisplayed.Get(), t.PriorityViewDisplayed.Get(), t.CharacterSelectionDisplayed.Get()};
}

TEST(TransportPopup, TabButtonsShowOneTabAtATime) {
    TransportFixture f;
    f.UnlockRoute();
    f.Step();
    auto& t = f.Transport();
    // The commands are invoked by name, so the test also fails when a name is no longer bound to
    // its method.
    ASSERT_TRUE(t.InvokeCommand("OpenTransportPopup"));
    EXPECT_EQ(f.OpenPopups(), (std::vector<std::string>{"TransportPopup"}));
    EXPECT_EQ(f.F.Popups.PopupContext("TransportPopup"), f.Zone().Transport.Get());
    EXPECT_EQ(tabs(f), (Tabs{true, false, false}));
    EXPECT_TRUE(t.DisplayCharacterSelection.Get());

    ASSERT_TRUE(t.InvokeCommand("DisplayPriorityView"));
    EXPECT_EQ(tabs(f), (Tabs{false, true, false}));

    ASSERT_TRUE(t.InvokeCommand("OpenCharacterSelectionTab"));
    EXPECT_EQ(tabs(f), (Tabs{false, false, true}));
    const auto first = t.CharacterSelection.Get();
    ASSERT_TRUE(first);
    // The tab is aimed at the saved route and at no building, so a character chosen here goes to
    // the transport.
    EXPECT_EQ(first->TargetRoute(), &f.SavedRoute());
    EXPECT_EQ(first->TargetBuilding(), nullptr);
    f.Step();

    ASSERT_TRUE(t.InvokeCommand("DisplayTransportRoute"));
    EXPECT_EQ(tabs(f), (Tabs{true, false, false}));
    t.OpenCharacterSelectionTab();
    EXPECT_NE(t.CharacterSelection.Get(), first) << "each opening builds a new tab model";

    ASSERT_TRUE(t.InvokeCommand("OnClose"));
    EXPECT_EQ(tabs(f), (Tabs{false, false, false}));
    EXPECT_TRUE(f.OpenPopups().empty());
}

TEST(TransportPopup, LockedRouteOpensTheLockedMessage) {
    struct Case {
        int step;
        const char* text;
    };
    // Without UnlockRoute the popup never opens and a message takes its place. The text depends on
    // the tutorial: at 29 the feature is still locked, at 30, the final step, the general locked
    // text is shown. No tab flag may be left on.
    for (const Case c : {Case{29, "GenericFeatureLockedText"}, Case{30, "GenericLockedText"}}) {
        TransportFixture f;
        f.SetTutorialStep(c.step);
        f.Step();
        f.Transport().OpenTransportPopup();
        EXPECT_EQ(f.OpenPopups(), (std::vector<std::string>{"Generic"})) << c.step;
        EXPECT_EQ(f.GenericText(), pryl::LocaHelper::TranslateOrKey(c.text)) << c.step;
        EXPECT_EQ(tabs(f), (Tabs{false, false, false}));
    }
}

TEST(TransportPopup, TabsTheTutorialHasNotReachedAreLocked) {
    struct Case {
        int step;
        bool priorityOpens;
        bool characterOpens;
    };
    // Both tabs open from step 15 on, so 14 and 15 test the two sides of the limit. On a refusal
    // the character tab must not build a model either, and the generic message ends up on top.
    for (const Case c : {Case{13, false, false}, Case{14, false, false}, Case{15, true, true}, Case{20, true, true}}) {
        TransportFixture f;
        f.UnlockRoute();
        f.SetTutorialStep(c.step);
        f.Step();
        auto& t = f.Transport();
        t.DisplayPriorityView(&f.Zone());
        EXPECT_EQ(t.PriorityViewDisplayed.Get(), c.priorityOpens) << c.step;
        t.OpenCharacterSelectionTab();
        EXPECT_EQ(t.CharacterSelectionDisplayed.Get(), c.characterOpens) << c.step;
        EXPECT_EQ(t.CharacterSelection.Get() != nullptr, c.characterOpens) << c.step;
        if (!c.priorityOpens) {
            EXPECT_EQ(f.OpenPopups().back(), "Generic") << c.step;
            EXPECT_EQ(f.GenericText(), pryl::LocaHelper::TranslateOrKey("GenericFeatureLockedText"));
        }
    }
}

TEST(TransportPopup, RouteTabOfALockedRouteIsRefused) {
    TransportFixture f;
    f.Step();
    // The tab command is called without opening the popup first, so it has to check the lock
    // itself and answer with the generic message.
    f.Transport().DisplayTransportRoute();
    EXPECT_FALSE(f.Transport().TransportRouteDisplayed.Get());
    EXPECT_EQ(f.OpenPopups(), (std::vector<std::string>{"Generic"}));
}

TEST(TransportPopup, TutorialStepsOfTheTransport) {
    using T = qel::TutorialEnum;
    // The fixture handles tutorial steps as plain integers, and a scoped enum does not convert by
    // itself.
    const auto s = [](T e) { return static_cast<int>(e); };
    TransportFixture f;
    f.UnlockRoute();
    f.SetMoney(1000);
    f.SetTutorialStep(s(T::FTUE_OPEN_TRANSPORT));
    f.Step();
    EXPECT_TRUE(f.Transport().HighlightTransport.Get());
    f.Transport().OpenTransportPopup();
    // Opening the popup moves step 11 to 12 within the call, with no frame in between. The video
    // offer stays hidden at this step and is unlocked by step 15.
    EXPECT_EQ(f.TutorialStep(), s(T::FTUE_UPGRADE_TRANSPORT));
    f.Step();
    EXPECT_TRUE(f.Route().HighlightUpgrade.Get());
    EXPECT_FALSE(f.Route().AdUnlocked.Get());

    // Closing before the upgrade goes back to opening the popup.
    f.Transport().OnClose();
    EXPECT_EQ(f.TutorialStep(), s(T::FTUE_OPEN_TRANSPORT));

    f.Transport().OpenTransportPopup();
    f.Route().Vessels[0]->Upgrade();
    EXPECT_EQ(f.TutorialStep(), s(T::FTUE_TRANSPORT_EXPLAINATION));
    f.Step();
    EXPECT_TRUE(f.Route().HighlightStats.Get());
    // The vessel now has level 1 and another frame has passed. The rule that skips step 12 for an
    // owned vessel must not fire at 13, or the explanation would be gone before it is read.
    // Closing at 13 leads back to 11.
    EXPECT_EQ(f.TutorialStep(), s(T::FTUE_TRANSPORT_EXPLAINATION)) << "a bought vessel moves step 12 only";
    f.Transport().OnClose();
    EXPECT_EQ(f.TutorialStep(), s(T::FTUE_OPEN_TRANSPORT));

    // A vessel already above level 0 moves step 12 on by itself.
    f.Transport().OpenTransportPopup();
    f.Step();
    EXPECT_EQ(f.TutorialStep(), s(T::FTUE_TRANSPORT_EXPLAINATION));

    // Step 14 is the one where closing is the wanted action, so OnClose goes forward to 15 here
    // instead of back to 11.
    f.SetTutorialStep(s(T::FTUE_CLOSE_TRANSPORT));
    f.Transport().OnClose();
    EXPECT_EQ(f.TutorialStep(), s(T::FTUE_OPEN_STORAGE));
    f.Step();
    EXPECT_TRUE(f.Route().AdUnlocked.Get());
    EXPECT_TRUE(f.Transport().HighlightPriority.Get());
    EXPECT_TRUE(f.Transport().TutorialPriorityEnabled.Get());
    // Opening the priority tab moves 15 to 16. The call passes no zone, so the method has to cope
    // with null.
    f.Transport().DisplayPriorityView(nullptr);
    EXPECT_EQ(f.TutorialStep(), s(T::FTUE_STORAGE_EXPLAINATION));
    f.Step();
    EXPECT_FALSE(f.Transport().HighlightPriority.Get()) << "not while the priority tab is shown";
}

TEST(TransportPopup, TutorialHighlightsTheTransportButtonFromStepElevenToSixteen) {
    TransportFixture f;
    f.SetMoney(1000);
    f.UnlockRoute();
    f.Step();
    f.Route().Vessels[0]->Upgrade();  // the capacity rule alone would not highlight
    // The list holds both edges of the range, 11 and 16, with a step outside on either side, 10
    // and 17. The popup stays closed throughout, since an open tab would turn the highlight off.
    for (int step : {10, 11, 13, 16, 17, 30}) {
        f.SetTutorialStep(step);
        f.Step();
        EXPECT_EQ(f.Transport().HighlightTransport.Get(), step >= 11 && step <= 16) << step;
    }
}

TEST(TransportPopup, EventWorldHasNoCharacterTab) {
    TransportFixture f;
    f.UnlockRoute();
    f.Step();
    EXPECT_TRUE(f.Transport().CharacterSelectionAvailable.Get());
    f.F.Root->ActiveWorld.Get()->IsEventWorld = true;
    // DisplayCharacterSelection is decided when the popup opens, so it is checked before any
    // frame. CharacterSelectionAvailable changes with the next frame and is checked after one.
    f.Transport().OpenTransportPopup();
    EXPECT_FALSE(f.Transport().DisplayCharacterSelection.Get());
    f.Step();
    EXPECT_FALSE(f.Transport().CharacterSelectionAvailable.Get());
}

}  // namespace
