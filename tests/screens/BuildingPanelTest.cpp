// The building panel: its factories, hints, finished-goods feedback, the
// video cycle boost, opening and closing with the tutorial, the character
// tab and the quest marker.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AdsGame.h"
#include "BuildingPanelFixture.h"
#include "MapSteps.h"
#include "RootFixture.h"
#include "engine/Log.h"
#include "framework/GenericPopupContext.h"
#include "framework/LocaHelper.h"
#include "game/Definitions.h"
#include "game/screens/CharacterSelectionContext.h"
#include "game/screens/QuestContext.h"
#include "platform/VideoLoadingAnimationHelper.h"

namespace {

using namespace buildingpanel;
using qel::display::BuildingContext;
using qel::display::ResourceContext;

// The building has three factories, but the list holds just the two regular ones; the manual one
// has its own field. Code that numbers slots from the list's index therefore has to add one for
// it.
TEST(BuildingPanel, KeepsTheManualFactoryApartAndCountsItsSlot) {
    PanelFixture f;
    const auto panel = f.Panel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->ManualFactory.Get());
    EXPECT_EQ(panel->ManualFactory.Get()->FactoryId, ManualLumberjack);
    ASSERT_EQ(panel->Factories.size(), 2u);
    EXPECT_EQ(panel->Factories[0]->FactoryId, SmallLumberjack);
    EXPECT_EQ(panel->Factories[1]->FactoryId, BigLumberjack);
    EXPECT_EQ(panel->Title.Get(), Lumberjack);
    EXPECT_EQ(panel->Image.Get(), "Building_Lumberjack");
    EXPECT_TRUE(panel->BuildingOpened.Get());
    // The reward and the placement carry the building's id, so a boost is tied to one building.
    EXPECT_EQ(panel->RewardId(), "BuildingVideoReward_World0_Region0_Lumberjack");
    EXPECT_EQ(panel->Placement(), "DoubleSpeed_World0_Region0_Lumberjack");
    EXPECT_EQ(panel->MaxBoostTime.Get(), pryl::LocaHelper::AsTimeString(1800, true, false, false));
    EXPECT_DOUBLE_EQ(f.Panel(Hunter)->PanelOffset.Get(), 40.0);

    panel->Update(0);
    EXPECT_TRUE(panel->HasManualFactory.Get());
    // The slot number of the first regular factory counts the manual one before it.
    f.map.SetTutorialStep(7);
    f.SetMoney(1000);
    // Buys level 1 of the first listed factory. The event says Slot1, as slot 0 belongs to the
    // manual factory, and Upgrade1 for the level reached. It must also be the last call tracked.
    panel->Factories[0]->Upgrade();
    EXPECT_EQ(f.map.Tracking.Provider->Calls().back(), "Event BuildingWorld0_Region0_LumberjackSlot1Upgrade1");
}

TEST(BuildingPanel, LockedBuildingRefreshesOnlyItsLock) {
    PanelFixture f;
    const auto panel = f.Panel(Hunter);
    ASSERT_FALSE(f.Saved(Hunter).Unlocked);
    // Level 3 is saved although the building is locked. A panel that refreshed its factories
    // anyway would show 3 instead of 0.
    f.SetFactory("World0_Region0_Hunter_2", 3, 2, Hunter);
    // Enough money for an upgrade, so the missing upgrade flag and hints come from the lock and
    // not from the price.
    f.SetMoney(1e9);
    f.map.SetTutorialStep(17);

    panel->Update(0.1f);
    EXPECT_TRUE(panel->IsLocked.Get());
    EXPECT_FALSE(panel->HasManualFactory.Get());
    EXPECT_EQ(panel->Factories[0]->Level.Get(), 0);
    EXPECT_FALSE(panel->Factories[0]->CanUpgrade.Get());
    EXPECT_FALSE(panel->UpgradeHintDisplayed.Get());
    EXPECT_FALSE(panel->BuyHintDisplayed.Get());
    EXPECT_FALSE(panel->TutorialCloseHighlight.Get());
    // The panel's update must not even create the timer entry while locked. The first update after
    // unlocking does, as checked at the end.
    EXPECT_FALSE(f.Save().Bonus.BuildingBoostTimer.Contains(Hunter));

    // Nothing else changes from here on. One update has to bring in the level, the manual factory,
    // the tutorial highlight and the boost timer.
    f.Saved(Hunter).Unlocked = true;
    panel->Update(0.1f);
    EXPECT_FALSE(panel->IsLocked.Get());
    EXPECT_TRUE(panel->HasManualFactory.Get());
    EXPECT_EQ(panel->Factories[0]->Level.Get(), 3);
    EXPECT_TRUE(panel->TutorialCloseHighlight.Get());
    EXPECT_TRUE(f.Save().Bonus.BuildingBoostTimer.Contains(Hunter));
}

// Level 0 means not bought yet and can raise the buy hint; a higher level can raise the upgrade
// hint. The money decides which of the two factories counts.
struct HintCase {
    const char* name;
    int smallLevel;  // price 10 x 1.07^level
    int bigLevel;    // price 1800 x 1.07^level
    double money;
    bool upgrade;
    bool buy;
};

class BuildingHints : public testing::TestWithParam<HintCase> {};

// The hints exclude each other: if one factory can be bought and another upgraded, only the buy
// hint shows, whichever of the two comes first in the list.
TEST_P(BuildingHints, BuyWinsOverUpgrade) {
    const auto& c = GetParam();
    PanelFixture f;
    const auto panel = f.Panel();
    f.SetFactory(SmallLumberjack, c.smallLevel, -1);
    f.SetFactory(BigLumberjack, c.bigLevel, -1);
    f.SetMoney(c.money);
    panel->Update(0);
    EXPECT_EQ(panel->UpgradeHintDisplayed.Get(), c.upgrade);
    EXPECT_EQ(panel->BuyHintDisplayed.Get(), c.buy);
}

// At level 3 the small factory costs about 12.25 and the big one about 2205. With 5000 both are
// affordable in the first two cases and buying wins. With 100 the small upgrade is affordable but
// the big factory at 1800 is not. With 5 neither is.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildingHints,
    testing::Values(HintCase{"BoughtThenBuyable", 3, 0, 5000, false, true},
                    HintCase{"BuyableThenBought", 0, 3, 5000, false, true},
                    HintCase{"OnlyBoughtAffordable", 3, 0, 100, true, false},
                    HintCase{"BothBoughtAffordable", 3, 3, 5000, true, false},
                    HintCase{"OnlyBuyableAffordable", 0, 0, 100, false, true},
                    HintCase{"NothingAffordable", 3, 0, 5, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Both regular lumberjacks run; the panel sees them mid-cycle, then at the
// start of a new cycle (their bars went back).
void FinishBothCycles(PanelFixture& f, BuildingContext& panel, int smallLevel, int bigLevel,
                      const std::function<void()>& primed = {}) {
    // Both factories must be listed as working, or their bars would not follow the saved times set
    // below.
    f.Working(SmallLumberjack);
    f.Working(BigLumberjack);
    f.SetFactory(SmallLumberjack, smallLevel, 2);
    f.SetFactory(BigLumberjack, bigLevel, 5);
    // Stopped factories show a full bar: the first look at a running one is a drop.
    panel.Update(0.1f);
    // The first update sees the bars fall from full and takes that for finished cycles. The second
    // finds no drop and clears the feedback again, which the check after it relies on.
    panel.Update(0.1f);
    EXPECT_FALSE(panel.Feedback.Get());
    // Runs after the false start and before the real one, so a test can throw away what it has
    // recorded so far.
    if (primed) primed();
    // The time left goes up, from 2 to 4 s and from 5 to 10 s. A cycle can only have more time
    // left than before if a new one began, and both do so before the same update.
    f.SetFactory(SmallLumberjack, smallLevel, 4);
    f.SetFactory(BigLumberjack, bigLevel, 10);
    panel.Update(0.1f);
}

TEST(BuildingPanelFeedback, SumsTheGoodsOfOneFrameIntoOneRow) {
    PanelFixture f;
    const auto panel = f.Panel();
    // Without an entry for the zone no product counts as sold, so all goods go to storage.
    f.Zones().ZoneTransportMaxReached.Remove(Forest);

    FinishBothCycles(f, *panel, 2, 1);
    const auto feedback = panel->Feedback.Get();
    ASSERT_TRUE(feedback);
    ASSERT_EQ(feedback->Products.size(), 1u);
    EXPECT_EQ(feedback->Products[0]->ProductId, "Wood");
    // Level 2 of the small factory gives 2 x 2 and level 1 of the big one 30 x 1, together 34 wood
    // in a single row.
    EXPECT_DOUBLE_EQ(feedback->Products[0]->Amount.Get(), 2 * 2 + 30 * 1);
    EXPECT_FALSE(feedback->AnySold.Get());

    panel->Update(0.1f);
    EXPECT_FALSE(panel->Feedback.Get()) << "only the frame in which the cycles ended";
}

// Records each change of the money feedback, since the pulse is set and taken back within one
// update and could not be seen by reading the field afterwards.
TEST(BuildingPanelFeedback, GoodsThatGoToSalePulseTheCurrencyInstead) {
    PanelFixture f;
    const auto panel = f.Panel();
    std::vector<std::shared_ptr<ResourceContext>> pulses;
    // The signal reports changes of any member, so the address picks out the one of interest.
    engine::Connection watch = panel->Changed.Connect([&](const engine::binding::Member& member) {
        if (&member == &panel->MoneyFeedback) pulses.push_back(panel->MoneyFeedback.Get());
    });
    // The zone's route carries nothing of it yet: the product counts as sold.
    f.Zones().ZoneTransportMaxReached.Set(Forest, {});

    FinishBothCycles(f, *panel, 1, 1, [&] { pulses.clear(); });
    EXPECT_FALSE(panel->Feedback.Get());
    // Two changes, not four: the currency and then null. Two factories finish, but they share one
    // pulse.
    ASSERT_EQ(pulses.size(), 2u);
    ASSERT_TRUE(pulses[0]);
    EXPECT_EQ(pulses[0]->Icon.Get(), qel::Definitions::RESOURCES.At("Money").FontIcon);
    EXPECT_FALSE(pulses[0]->AmountIsDisplayed.Get());
    EXPECT_FALSE(pulses[1]);
    // The product missing from the zone's entry has been written into it as reached.
    EXPECT_TRUE(f.Zones().ZoneTransportMaxReached.At(Forest).At("Wood"));

    // Stock below what the route loads: the goods are shown flying to storage.
    f.Zones().ZoneTransportMaxReached.At(Forest).Set("Wood", false);
    FinishBothCycles(f, *panel, 1, 1, [&] { pulses.clear(); });
    EXPECT_TRUE(pulses.empty());
    EXPECT_TRUE(panel->Feedback.Get());
}

// The method can only raise the caller's flag. It stays as it was without a zone entry or for a
// product marked false, and turns true for a product that the entry lacks.
TEST(BuildingPanelFeedback, MaxContainsProductLeavesTheFlagWithoutZoneEntry) {
    PanelFixture f;
    auto& zones = f.Zones();
    zones.ZoneTransportMaxReached.Remove(Forest);
    bool reached = false;
    BuildingContext::MaxContainsProduct(reached, Forest, "Wood", &zones);
    EXPECT_FALSE(reached);
    // The lookup must not leave an empty entry behind, because an empty entry makes products count
    // as sold.
    EXPECT_FALSE(zones.ZoneTransportMaxReached.Contains(Forest));

    zones.ZoneTransportMaxReached.Set(Forest, {});
    zones.ZoneTransportMaxReached.At(Forest).Set("Meat", false);
    BuildingContext::MaxContainsProduct(reached, Forest, "Meat", &zones);
    EXPECT_FALSE(reached);
    BuildingContext::MaxContainsProduct(reached, Forest, "Wood", &zones);
    EXPECT_TRUE(reached);
    // Once set, a later product that is not sold does not clear it.
    BuildingContext::MaxContainsProduct(reached, Forest, "Meat", &zones);
    EXPECT_TRUE(reached);
    // Without a manager the call does nothing, so the flag keeps its earlier value.
    BuildingContext::MaxContainsProduct(reached, Forest, "Wood", nullptr);
    EXPECT_TRUE(reached);
}

struct TutorialCase {
    const char* name;
    const char* building;
    // Tutorial step just before the building is opened or closed.
    int step;
    bool open;  // else close
    // Step expected afterwards; equal to the one before when the action must not count.
    int after;
};

class BuildingTutorial : public testing::TestWithParam<TutorialCase> {};

TEST_P(BuildingTutorial, OpeningAndClosingMoveTheSteps) {
    const auto& c = GetParam();
    PanelFixture f;
    // A locked hunter would show a message instead of its panel and move no step.
    f.Saved(Hunter).Unlocked = true;
    const auto panel = f.Panel(c.building);
    // Lets the panel take in the lock state first. The step is set afterwards, so that opening or
    // closing is the only thing left to move it.
    panel->Update(0);
    f.map.SetTutorialStep(c.step);
    if (c.open) panel->OnOpenBuilding();
    else panel->OnClose();
    EXPECT_EQ(f.map.TutorialStep(), c.after);
}

// Steps 4 and 6 belong to the lumberjack, 25 and 26 to the hunter. Closing the hunter at 26 goes
// back to 25, so that the player is led to open it again. The cases where the step stays use the
// other building.
INSTANTIATE_TEST_SUITE_P(Cases, BuildingTutorial,
                         testing::Values(TutorialCase{"OpenLumberjackAt4", Lumberjack, 4, true, 5},
                                         TutorialCase{"OpenHunterAt4", Hunter, 4, true, 4},
                                         TutorialCase{"CloseLumberjackAt6", Lumberjack, 6, false, 7},
                                         TutorialCase{"OpenHunterAt25", Hunter, 25, true, 26},
                                         TutorialCase{"CloseHunterAt26", Hunter, 26, false, 25},
                                         TutorialCase{"CloseLumberjackAt26", Lumberjack, 26, false, 26}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuildingPanelPopup, OpensItselfAndClosesEveryPopup) {
    PanelFixture f;
    const auto panel = f.Panel();
    panel->Update(0);
    // Leaves the panel on the character tab, so that the check for the factory tab shows that
    // opening resets it.
    panel->OpenCharacterSelectionTab();
    panel->OnOpenBuilding();
    EXPECT_EQ(f.map.Popups.OpenPopups(), std::vector<std::string>{"BuildingPopup"});
    // The panel is itself the popup's model. Raw pointers are compared because the two shared
    // pointers have different types.
    EXPECT_EQ(f.map.Popups.PopupContext("BuildingPopup").get(), panel.get());
    EXPECT_TRUE(panel->BuildingOpened.Get()) << "opens on the factory tab";
    EXPECT_TRUE(panel->DisplayCharacterSelection.Get());

    // Puts a second popup on top and turns to the character tab again. Closing must clear both
    // popups and also return to the factory tab.
    mapfixture::OpenGeneric(f.map);
    panel->OpenCharacterSelectionTab();
    panel->OnClose();
    EXPECT_TRUE(f.map.Popups.OpenPopups().empty());
    EXPECT_TRUE(panel->BuildingOpened.Get());
    EXPECT_FALSE(panel->CharacterSelectionOpened.Get());
}

TEST(BuildingPanelPopup, LockedBuildingShowsTheLockedMessage) {
    PanelFixture f;
    const auto panel = f.Panel(Hunter);
    panel->Update(0);
    // At this step opening an unlocked hunter would move on to 26, so staying at 25 means
    // something.
    f.map.SetTutorialStep(25);
    panel->OnOpenBuilding();
    EXPECT_EQ(f.map.Popups.OpenPopups(), std::vector<std::string>{"Generic"});
    const auto message = std::dynamic_pointer_cast<pryl::GenericPopupContext>(f.map.Popups.PopupContext("Generic"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Title.Get(), "GenericLockedTitle");
    EXPECT_EQ(f.map.TutorialStep(), 25) << "a locked building moves no step";
}

TEST(BuildingPanelPopup, EventWorldHidesTheCharacterTab) {
    PanelFixture f;
    const auto panel = f.Panel();
    panel->Update(0);
    // Only the root's active world changes; the panel still belongs to the main world. What counts
    // is the world shown at the moment of opening.
    f.map.Root->ActiveWorld = f.map.AddEventWorld();
    panel->OnOpenBuilding();
    EXPECT_FALSE(panel->DisplayCharacterSelection.Get());
}

TEST(BuildingPanelCharacters, EachOpeningOfTheTabMakesANewSelection) {
    PanelFixture f;
    const auto panel = f.Panel();
    f.map.SetTutorialStep(26);
    panel->Update(0);
    EXPECT_TRUE(panel->TutorialCharacterHighlight.Get());

    panel->OpenCharacterSelectionTab();
    const auto first = panel->CharacterSelection.Get();
    ASSERT_TRUE(first);
    // The same object as in the save, not a copy, so a choice made in the tab acts on the saved
    // building.
    EXPECT_EQ(first->TargetBuilding(), &f.Saved());
    EXPECT_TRUE(panel->CharacterSelectionOpened.Get());
    EXPECT_FALSE(panel->BuildingOpened.Get());
    // The highlight is worked out in the update, so it goes out with the first one after the tab
    // was opened.
    panel->Update(0);
    EXPECT_FALSE(panel->TutorialCharacterHighlight.Get());

    panel->OpenBuildingTab();
    panel->OpenCharacterSelectionTab();
    // The first selection is still held here, so a new one cannot happen to get the same address.
    EXPECT_NE(panel->CharacterSelection.Get(), first);
}

TEST(BuildingPanelQuest, MarksTheBuildingThatMakesTheQuestProduct) {
    PanelFixture f;
    const auto quest = f.map.World().Quest.Get();
    // The checks below rest on the shipped quest asking for wood, which the lumberjack makes and
    // the hunter does not.
    ASSERT_TRUE(quest && quest->ProductId());
    ASSERT_EQ(*quest->ProductId(), "Wood");
    const auto lumberjack = f.Panel();
    const auto hunter = f.Panel(Hunter);
    lumberjack->Update(0);
    hunter->Update(0);
    // Set by hand as a trace: it survives if the update of the quest state skips the locked hunter
    // and disappears if it is computed.
    hunter->HasQuestItem = true;

    lumberjack->UpdateQuestState();
    hunter->UpdateQuestState();
    EXPECT_TRUE(lumberjack->HasQuestItem.Get());
    EXPECT_TRUE(hunter->HasQuestItem.Get()) << "a locked building keeps its marker";

    f.Saved(Hunter).Unlocked = true;
    // The panel has to notice the unlocking before the quest state is computed; then the marker
    // goes.
    hunter->Update(0);
    hunter->UpdateQuestState();
    EXPECT_FALSE(hunter->HasQuestItem.Get());
}

// A popup or a tween can keep a panel alive after its zone is gone. Once detached, its commands
// must run without effect on the save or the popups.
TEST(BuildingPanelPopup, PanelThatOutlivesItsZoneDoesNothing) {
    PanelFixture f;
    const auto panel = f.Panel();
    panel->Update(0);
    panel->OnOpenBuilding();
    // Enough for the upgrade, which costs about 10.70 at level 1. If the level stays at 1, it is
    // because of the detachment.
    f.SetMoney(1000);
    f.SetFactory(SmallLumberjack, 1, 4);
    panel->Detach();

    panel->Update(0.1f);
    panel->Factories[0]->Upgrade();
    panel->ManualFactory.Get()->StartManual();
    f.map.Frames.Step(2, 0.05f);
    panel->OnClose();
    EXPECT_EQ(f.Saved().FactoryLevels.At(SmallLumberjack), 1);
    EXPECT_EQ(f.Saved().FactoryLevels.Get(ManualLumberjack, 0), 0);
    EXPECT_EQ(f.map.Popups.OpenPopups(), std::vector<std::string>{"BuildingPopup"}) << "it reaches no popup manager";
}

TEST(BuildingPanelPopup, ADetachedZoneDetachesItsPanels) {
    PanelFixture f;
    const auto panel = f.Panel();
    f.SetMoney(1000);
    f.SetFactory(SmallLumberjack, 1, 4);
    // Detaching the zone has to reach its panels too. The test still holds this one, so it lives
    // on and its factories can be called.
    f.Zone().Detach();

    panel->Factories[0]->Upgrade();
    EXPECT_EQ(panel->GetZone(), nullptr);
    EXPECT_EQ(f.Saved().FactoryLevels.At(SmallLumberjack), 1);
}

// ---- the video cycle boost ------------------------------------------------------

std::shared_ptr<BuildingContext> ForestPanel(qel::display::QelGameContext& root, const std::string& buildingId) {
    // Searches just the world that is active now, so it has to be called while the main world is
    // shown.
    for (const auto& continent : root.ActiveWorld.Get()->Continents)
        for (const auto& region : continent->Regions)
            for (const auto& zone : region->Zones)
                if (zone->ObjectId == Forest)
                    for (const auto& panel : zone->Buildings)
                        if (panel->BuildingId.Get() == buildingId) return panel;
    // Null when the zone or the building is not there, which the callers assert before using the
    // result.
    return nullptr;
}

TEST(BuildingPanelBoost, AdsRemovedGrantsTheFullBoostAtOnceAndRerunsTheRates) {
    rootfixture::RootFixture f({{"GlobalSpeedBoost", "false"}});
    f.SetTutorialStep(30);
    f.StartLumberjack();
    const auto panel = ForestPanel(*f.Root, Lumberjack);
    ASSERT_TRUE(panel);
    // With ads removed the command grants its reward directly, so the test needs no ad SDK and no
    // waiting.
    f.Root->TurnOffAds.Get()->Bought = true;
    // Taken before the boost, as the comparison needs the plain rate.
    const double rate = f.Game.MoneyRate();
    ASSERT_GT(rate, 0);

    panel->OnVideo();
    auto& timers = f.Game.Save->Bonus.BuildingBoostTimer;
    EXPECT_DOUBLE_EQ(timers.At(Lumberjack), 1800);
    EXPECT_GT(f.Game.MoneyRate(), rate) << "the boosted rates are simulated at once";
    panel->Update(0);
    EXPECT_TRUE(panel->IsAdRunning.Get());
    // Both are formatted texts; they are equal because all of the 1800 s are still left.
    EXPECT_EQ(panel->BoostTimeLeft.Get(), panel->MaxBoostTime.Get());

    // A second video restarts the boost; it does not add up.
    timers.Set(Lumberjack, 600);
    // From 600 s left the timer goes back to 1800, not up to 2400.
    panel->OnVideo();
    EXPECT_DOUBLE_EQ(timers.At(Lumberjack), 1800);
    // A video that failed grants nothing, but it does not take away the boost already running
    // either.
    panel->OnAfterVideo(false);
    EXPECT_DOUBLE_EQ(timers.At(Lumberjack), 1800);
}

TEST(BuildingPanelBoost, NoVideoShowsTheNoAdMessageAfterTenSeconds) {
    rootfixture::RootFixture f({{"GlobalSpeedBoost", "false"}});
    f.SetTutorialStep(30);
    const auto panel = ForestPanel(*f.Root, Lumberjack);
    ASSERT_TRUE(panel);
    panel->Update(0);
    EXPECT_TRUE(panel->AdUnlocked.Get());

    panel->OnVideo();
    // No video is available, so the command waits and the root shows its loading state meanwhile.
    EXPECT_TRUE(panel->VideoLoading()->waitForVideoAvailable);
    EXPECT_TRUE(f.Root->IsLoading.Get());
    // 19 rounds of 0.5 s make 9.5 s, just below the limit of ten.
    for (int i = 0; i < 19; ++i) {
        f.Frames.Step(1, 0.5f);
        panel->Update(0.5f);
    }
    // (The root's notification question may be open meanwhile.)
    EXPECT_FALSE(f.Popups.IsAnyPopup("Generic")) << "still waiting at 9.5 s";
    // Three more rounds reach 11 s, past the limit, so the result does not hang on the round that
    // lands on 10 s.
    for (int i = 0; i < 3; ++i) {
        f.Frames.Step(1, 0.5f);
        panel->Update(0.5f);
    }
    const auto message = std::dynamic_pointer_cast<pryl::GenericPopupContext>(f.Popups.PopupContext("Generic"));
    ASSERT_TRUE(message);
    EXPECT_TRUE(f.Popups.IsAnyPopup("Generic"));
    EXPECT_EQ(message->Title.Get(), "GenericNoAdAvailableTitle");
    EXPECT_FALSE(f.Root->IsLoading.Get());
    EXPECT_FALSE(panel->VideoLoading()->waitForVideoAvailable);
    // The default of 0 covers both a missing entry and one without time: giving up grants no
    // boost.
    EXPECT_DOUBLE_EQ(f.Game.Save->Bonus.BuildingBoostTimer.Get(Lumberjack, 0.0), 0.0);
}

TEST(BuildingPanelBoost, AWatchedVideoStartsTheBoost) {
    adsgame::AdsGame g({{"GlobalSpeedBoost", "false"}});
    // Also waits until the first ad has loaded; otherwise the command could start by waiting for a
    // video.
    ASSERT_TRUE(g.Start());
    g.Ads.Fake->OnShow = adsgame::AdsGame::Watched();
    const auto panel = ForestPanel(g.Root(), Lumberjack);
    ASSERT_TRUE(panel);
    panel->OnVideo();
    // The fake SDK works with threads of its own, so the reward is not there when the command
    // returns. Frames run until it is, and the default of 0 covers the time before the entry
    // exists.
    ASSERT_TRUE(g.SettleUntil([&] { return g.G.Save().Bonus.BuildingBoostTimer.Get(Lumberjack, 0.0) > 0; }));
    // The frames run while waiting may already have used up a little of the boost, hence the
    // margin of 5 s.
    EXPECT_NEAR(g.G.Save().Bonus.BuildingBoostTimer.At(Lumberjack), 1800, 5);
}

}  // namespace
