// The factory rows of the building panel: upgrade and buy buttons over real
// money, the progress bar, the goods of an ended cycle, the manual factory's
// start and taps, and the product rows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BuildingPanelFixture.h"
#include "engine/Assets.h"
#include "engine/Json.h"
#include "framework/TextFormat.h"
#include "game/Definitions.h"
#include "game/QelBonusManager.h"
#include "support/GameHarness.h"

namespace {

using namespace buildingpanel;
using qel::display::BuildingContext;
using qel::display::FactoryContext;

// Checks the rows by writing levels and times left into the save, refreshing the panel with Update
// and reading the row's bound values. Update(0) refreshes without passing time; Frame is the step
// used where the game's own frame loop has to run, as for the delayed first tap of a manual start.
// No test waits for a cycle to end: a bar that drops between two updates counts as one. Many tests
// therefore update once or twice to set a baseline before they write the time that causes the
// drop.
constexpr float Frame = 0.05f;

// The order in Factories is the slot order: index 0 is the small lumberjack and index 1 the big
// one.
FactoryContext& Small(BuildingContext& panel) { return *panel.Factories[0]; }
FactoryContext& Big(BuildingContext& panel) { return *panel.Factories[1]; }
// The manual factory is held apart from Factories, so going through that list does not reach it.
FactoryContext& Manual(BuildingContext& panel) { return *panel.ManualFactory.Get(); }

// Whole lines are compared, so an event with a different slot or level at its end is not counted.
int Count(const std::vector<std::string>& calls, const std::string& line) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), line));
}

TEST(FactoryUpgrade, ButtonFollowsTheMoney) {
    PanelFixture f;
    const auto panel = f.Panel();
    f.SetFactory(SmallLumberjack, 1, 4);
    // The price is 10 times 1.07 to the power of the level. Level 1 gives 10.7, and the money
    // starts one hundredth short of it.
    const double price = 10 * 1.07;
    f.SetMoney(price - 0.01);
    panel->Update(0);
    EXPECT_NEAR(Small(*panel).UpgradeCost.Get(), price, 1e-9);
    EXPECT_FALSE(Small(*panel).CanUpgrade.Get());
    EXPECT_EQ(Small(*panel).Level.Get(), 1);
    EXPECT_TRUE(Small(*panel).IsUnlocked.Get());

    int pulses = 0;
    engine::Connection watch = Small(*panel).Changed.Connect([&](const engine::binding::Member& member) {
        // Members are told apart by address, so only this row's own trigger is counted.
        if (&member == &Small(*panel).TriggerUpgradeAnim) ++pulses;
    });
    Small(*panel).Upgrade();
    EXPECT_EQ(f.Saved().FactoryLevels.At(SmallLumberjack), 1) << "unaffordable: refused";
    // One click sets the trigger and resets it, which makes two notifications and leaves it false,
    // ready for the next click.
    EXPECT_EQ(pulses, 2) << "the button still animates";
    EXPECT_FALSE(Small(*panel).TriggerUpgradeAnim.Get());

    f.SetMoney(price);
    // CanUpgrade is brought up to date by Update, so the new balance shows only after a refresh.
    // Money equal to the price is enough.
    panel->Update(0);
    EXPECT_TRUE(Small(*panel).CanUpgrade.Get());
    Small(*panel).Upgrade();
    EXPECT_EQ(f.Saved().FactoryLevels.At(SmallLumberjack), 2);
    EXPECT_NEAR(f.map.Game.Money(), 0, 1e-9);
    panel->Update(0);
    EXPECT_EQ(Small(*panel).Level.Get(), 2);
    // Level 2 costs 10 * 1.07 * 1.07 = 11.449, which the emptied purse cannot pay.
    EXPECT_NEAR(Small(*panel).UpgradeCost.Get(), 10 * 1.07 * 1.07, 1e-9);
    EXPECT_FALSE(Small(*panel).CanUpgrade.Get());
}

TEST(FactoryUpgrade, BuyingAFactoryInTheTutorialIsTracked) {
    PanelFixture f;
    const auto panel = f.Panel();
    // Level 0 with a time of -1 is a factory that was not bought and has never run. Its first
    // level costs the plain 10.
    f.SetFactory(SmallLumberjack, 0, -1);
    f.SetMoney(10);
    f.map.SetTutorialStep(7);
    panel->Update(0);
    EXPECT_FALSE(Small(*panel).IsUnlocked.Get());
    EXPECT_TRUE(Small(*panel).CanUpgrade.Get());

    Small(*panel).Upgrade();
    EXPECT_EQ(f.Saved().FactoryLevels.At(SmallLumberjack), 1);
    // Buying replaces the -1 with a full cycle of 4 seconds, so the factory starts at the
    // beginning of its bar.
    EXPECT_DOUBLE_EQ(f.Saved().FactoryProgress.At(SmallLumberjack), 4);
    // The event name carries the slot counted from 1 and the level that is being bought.
    EXPECT_EQ(Count(f.map.Tracking.Provider->Calls(), "Event BuildingWorld0_Region0_LumberjackSlot1Upgrade1"), 1);
    panel->Update(0);
    EXPECT_TRUE(Small(*panel).IsUnlocked.Get());

    // After the tutorial the slot event is not sent.
    f.map.SetTutorialStep(30);
    f.SetMoney(100);
    // No panel update comes between setting the money and this call, so the purchase does not
    // depend on a freshly shown CanUpgrade.
    Small(*panel).Upgrade();
    EXPECT_EQ(f.Saved().FactoryLevels.At(SmallLumberjack), 2);
    EXPECT_EQ(Count(f.map.Tracking.Provider->Calls(), "Event BuildingWorld0_Region0_LumberjackSlot1Upgrade2"), 0);
}

TEST(FactoryUpgrade, TutorialStepsOfTheUpgrades) {
    PanelFixture f;
    const auto panel = f.Panel();
    f.SetFactory(SmallLumberjack, 1, 4);
    f.SetFactory(BigLumberjack, 0, -1);

    // The upgrade lesson: the step moves on and pays 23, even when the upgrade is refused.
    f.SetMoney(0);
    f.map.SetTutorialStep(5);
    // The money is 0, so the upgrade itself fails and the level stays 0. The step change, the
    // payment of 23 and the tracking event come regardless.
    Big(*panel).Upgrade();
    EXPECT_EQ(f.map.TutorialStep(), 6);
    EXPECT_DOUBLE_EQ(f.map.Game.Money(), 23);
    EXPECT_EQ(f.Saved().FactoryLevels.At(BigLumberjack), 0);
    EXPECT_EQ(Count(f.map.Tracking.Provider->Calls(), "Event BuildingWorld0_Region0_LumberjackSlot2Upgrade1"), 1);

    // The manual-tap lesson ends with the first affordable upgrade.
    f.map.SetTutorialStep(3);
    // 5 is below the small factory's price of 10.7 and 11 is above it. The step moves in the
    // panel's Update, without any click.
    f.SetMoney(5);
    panel->Update(0);
    EXPECT_EQ(f.map.TutorialStep(), 3);
    f.SetMoney(11);
    panel->Update(0);
    EXPECT_EQ(f.map.TutorialStep(), 4);
}

// timeLeft is in seconds of the small lumberjack's 4 second cycle, with -1 for a factory that has
// never run. The name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
struct ProgressCase {
    const char* name;
    double timeLeft;
    bool working;
    double progress;
};

class FactoryProgress : public testing::TestWithParam<ProgressCase> {};

TEST_P(FactoryProgress, BarFollowsTheTimeLeft) {
    const auto& c = GetParam();
    PanelFixture f;
    const auto panel = f.Panel();
    f.SetFactory(SmallLumberjack, 1, c.timeLeft);
    if (c.working) f.Working(SmallLumberjack);
    panel->Update(0);
    // The bar is 1 - timeLeft / 4, so 1 second left gives 0.75. Two cases leave the formula: -1
    // shows an empty bar, and a factory that is not working shows a full one whatever its time.
    EXPECT_DOUBLE_EQ(Small(*panel).Progress.Get(), c.progress);
    EXPECT_EQ(Small(*panel).NotWorking.Get(), !c.working);
}

INSTANTIATE_TEST_SUITE_P(Cases, FactoryProgress,
                         testing::Values(ProgressCase{"CycleJustStarted", 4, true, 0},
                                         ProgressCase{"CycleDone", 0, true, 1},
                                         ProgressCase{"HalfWay", 1, true, 0.75},
                                         ProgressCase{"NeverRun", -1, true, 0},
                                         ProgressCase{"NotWorking", 1, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The small lumberjack makes 2 wood per level in a cycle, and level 0 is counted as 1: level 3
// gives 6 and level 0 gives 2.
struct EarnedCase {
    const char* name;
    int level;
    double wood;
};

class FactoryEarned : public testing::TestWithParam<EarnedCase> {};

// The goods are present only for the one update that sees the bar drop; the next update clears
// them. Without that, one cycle would be credited again on every frame.
TEST_P(FactoryEarned, CycleEndCreditsForOneFrame) {
    const auto& c = GetParam();
    PanelFixture f;
    const auto panel = f.Panel();
    auto& small = Small(*panel);
    f.Working(SmallLumberjack);
    // 1 of 4 seconds left puts the bar at 0.75, below the full bar the row held while stopped.
    f.SetFactory(SmallLumberjack, c.level, 1);
    // The zone's panel has seen the stopped factory's full bar: running again is a drop.
    panel->Update(0);
    EXPECT_FALSE(small.ProductsEarned.empty());
    panel->Update(0);
    EXPECT_TRUE(small.ProductsEarned.empty());
    // With 4 seconds left the bar falls from 0.75 to 0, which is how the row recognises that a new
    // cycle has begun.
    f.SetFactory(SmallLumberjack, c.level, 4);
    panel->Update(0);
    ASSERT_EQ(small.ProductsEarned.size(), 1u);
    EXPECT_DOUBLE_EQ(small.ProductsEarned.At("Wood"), c.wood);
    panel->Update(0);
    EXPECT_TRUE(small.ProductsEarned.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FactoryEarned,
                         testing::Values(EarnedCase{"LevelThree", 3, 6}, EarnedCase{"LevelZeroCountsAsOne", 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stopping lifts the bar from 0.5 to 1. That is a rise and not a drop, so no cycle has ended and
// the goods of the first update are cleared.
TEST(FactoryEarnedStop, StoppingEarnsNothing) {
    PanelFixture f;
    const auto panel = f.Panel();
    f.Working(SmallLumberjack);
    f.SetFactory(SmallLumberjack, 2, 2);
    panel->Update(0);
    f.Zones().WorkingFactories.clear();
    panel->Update(0);
    EXPECT_DOUBLE_EQ(Small(*panel).Progress.Get(), 1);
    EXPECT_TRUE(Small(*panel).ProductsEarned.empty());
}

// ---- the manual factory ------------------------------------------------------------

struct ManualCase {
    const char* name;
    // The multiplier is text because it is pinned as a configuration value.
    const char* multiplier;
    int firstLevel;
    double wood;
};

class ManualEarned : public testing::TestWithParam<ManualCase> {};

// The output is the first regular factory's 2 wood per level, with at least level 1, times the
// multiplier, and never below 1. Level 1 at 0.25 gives 0.5, raised to 1; level 10 at 0.25 gives 5;
// level 0 at 1 gives 2.
TEST_P(ManualEarned, EarnsTheFirstRegularFactorysOutputTimesTheTapMultiplier) {
    const auto& c = GetParam();
    PanelFixture f;
    testsupport::GameHarness::Pin("ManualTapMultiplier", c.multiplier);
    // A panel made after the pin reads the value.
    const auto panel = std::make_shared<BuildingContext>(Lumberjack, &f.Zone(), f.SavedZone().Buildings.At(Lumberjack));
    auto& manual = Manual(*panel);
    f.SetFactory(SmallLumberjack, c.firstLevel, 4);
    f.Working(ManualLumberjack);
    // An entry for the zone here would send the goods to sale, and the row would show money
    // feedback in place of the wood.
    f.Zones().ZoneTransportMaxReached.Remove(Forest);

    f.SetFactory(ManualLumberjack, 1, 1);
    panel->Update(0);
    EXPECT_TRUE(manual.ProductsEarned.empty()) << "a new row's first frame never ends a cycle";
    // The manual cycle lasts 3 seconds, so going from 1 second left to 3 drops the bar from two
    // thirds to 0.
    f.SetFactory(ManualLumberjack, 1, 3);
    panel->Update(0);
    ASSERT_EQ(manual.ProductsEarned.size(), 1u);
    EXPECT_DOUBLE_EQ(manual.ProductsEarned.At("Wood"), c.wood);
    ASSERT_TRUE(manual.Feedback.Get());
    EXPECT_DOUBLE_EQ(manual.Feedback.Get()->Products[0]->Amount.Get(), c.wood);
    EXPECT_FALSE(panel->Feedback.Get()) << "the manual factory shows its own feedback";
    // Like the earned goods, the feedback lasts for one update.
    panel->Update(0);
    EXPECT_FALSE(manual.Feedback.Get());
}

INSTANTIATE_TEST_SUITE_P(Cases, ManualEarned,
                         testing::Values(ManualCase{"AtLeastOne", "0.25", 1, 1}, ManualCase{"Floored", "0.25", 10, 5},
                                         ManualCase{"FirstLevelZeroCountsAsOne", "1", 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ManualFactory, GoodsThatGoToSalePulseMoneyFeedback) {
    PanelFixture f;
    const auto panel = f.Panel();
    auto& manual = Manual(*panel);
    int pulses = 0;
    engine::Connection watch = manual.Changed.Connect([&](const engine::binding::Member& member) {
        if (&member == &manual.MoneyFeedback) ++pulses;
    });
    f.Working(ManualLumberjack);
    // The mere presence of the zone's entry, even an empty one, makes the finished goods go to
    // sale.
    f.Zones().ZoneTransportMaxReached.Set(Forest, {});
    f.SetFactory(ManualLumberjack, 1, 1);
    // Stopped factories show a full bar: the first look at a running one is a drop.
    panel->Update(0);
    panel->Update(0);
    // The first look at the running factory already counted as a drop and may have pulsed, so the
    // count starts afresh before the cycle end under test.
    pulses = 0;
    f.SetFactory(ManualLumberjack, 1, 3);
    panel->Update(0);
    // One cycle end sets MoneyFeedback and resets it, which makes two notifications.
    EXPECT_EQ(pulses, 2);
    EXPECT_FALSE(manual.Feedback.Get());
}

// Builds the text a tap is expected to show: a minus sign, two decimals and an "s", so 1.25 gives
// "-1.25s".
std::string TapText(double seconds) {
    std::string text(1, '-');
    return text.append(pryl::TextFormat::Format("{0:0.00}", {seconds})).append("s");
}

TEST(ManualFactory, StartComesWithAFirstTapOneFrameLater) {
    PanelFixture f;
    const auto panel = f.Panel();
    auto& manual = Manual(*panel);
    panel->Update(0);
    ASSERT_EQ(f.Saved().FactoryLevels.Get(ManualLumberjack, 0), 0);
    ASSERT_TRUE(manual.CanStartManual.Get());

    manual.StartManual();
    EXPECT_EQ(f.Saved().FactoryLevels.At(ManualLumberjack), 1);
    EXPECT_FALSE(manual.ManualFactoryFeedback.Get()) << "the tap comes a frame after the start";
    // The start has queued its first tap, and only the game's frame loop carries it out; a panel
    // Update would not do.
    f.map.Frames.Step(1, Frame);
    const auto first = manual.ManualFactoryFeedback.Get();
    ASSERT_TRUE(first);
    EXPECT_EQ(f.Zones().FactoryTaps.Get(ManualLumberjack, 0), 1);
    // The tap took half of what was left: as much as is left now.
    const double left = f.Saved().FactoryProgress.At(ManualLumberjack);
    // Half of the 3 second cycle is 1.5. The small margin allows for rounding, while time that
    // passes in the frame can only make the rest smaller.
    EXPECT_LT(left, 1.5 + 1e-9);
    EXPECT_EQ(first->Text.Get(), TapText(std::ceil(left * 100) / 100));

    f.Working(ManualLumberjack);
    panel->Update(Frame);
    EXPECT_FALSE(manual.CanStartManual.Get()) << "a cycle runs";
    // On a running factory StartManual does not start anything: it taps in the same call, so the
    // count is 2 without another frame.
    manual.StartManual();
    EXPECT_EQ(f.Zones().FactoryTaps.Get(ManualLumberjack, 0), 2) << "a running factory is tapped at once";
    // Each tap makes a new feedback object, so it can be told from the previous one even when the
    // text is the same.
    EXPECT_NE(manual.ManualFactoryFeedback.Get(), first);
}

struct TapCase {
    const char* name;
    int level;
    double timeLeft;
    const char* text;
};

class ManualTap : public testing::TestWithParam<TapCase> {};

// A tap takes half of the time left and shows it rounded up: 0.246 gives 0.123, shown as 0.13.
// Half of 0.14 is 0.07, which becomes slightly more than 7 when multiplied by 100 in binary, so a
// bare ceil would show 0.08. A stopped factory has nothing to take but still shows a signed zero.
TEST_P(ManualTap, ShowsTheTimeTakenRoundedUpToHundredths) {
    const auto& c = GetParam();
    PanelFixture f;
    const auto panel = f.Panel();
    f.SetFactory(ManualLumberjack, c.level, c.timeLeft);
    Manual(*panel).TapManualFactorty();
    ASSERT_TRUE(Manual(*panel).ManualFactoryFeedback.Get());
    EXPECT_EQ(Manual(*panel).ManualFactoryFeedback.Get()->Text.Get(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ManualTap,
                         testing::Values(TapCase{"RoundsUp", 1, 0.246, "-0.13s"},
                                         TapCase{"Exact", 1, 2.5, "-1.25s"},
                                         TapCase{"ExactButInexactInBinary", 1, 0.14, "-0.07s"},
                                         TapCase{"Stopped", 0, -1, "-0.00s"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The forest's manual lumberjack takes 2 stone per cycle.
void ManualWithInputs() {
    auto factories = engine::json::Parse(engine::Assets::LoadText("Definitions/Factories").value_or("{}"));
    ASSERT_TRUE(factories);
    (*factories)[ManualLumberjack]["Input"] = engine::Json::object({{"Stone", 2}});
    // The override replaces the whole text of the definitions, so the full document is written
    // back and not just the changed entry.
    engine::Assets::Override("Definitions/Factories", engine::json::Dump(*factories));
}

TEST(ManualFactory, StartNeedsTheInputsInStorage) {
    // The change is handed to the fixture's constructor so that it is applied during setup, before
    // the panel is made from the definitions.
    PanelFixture f(ManualWithInputs);
    const auto panel = f.Panel();
    auto& manual = Manual(*panel);
    ASSERT_TRUE(manual.DisplayInputs.Get());
    auto& storage = f.SavedZone().ProductStorage;

    storage.Set("Stone", 1);
    panel->Update(0);
    EXPECT_FALSE(manual.CanStartManual.Get());
    // Short of inputs a start is only a tap: nothing starts.
    manual.StartManual();
    // A start would bring its tap one frame later, so two frames are run to show that nothing was
    // queued.
    f.map.Frames.Step(2, Frame);
    EXPECT_EQ(f.Saved().FactoryLevels.Get(ManualLumberjack, 0), 0);
    EXPECT_DOUBLE_EQ(storage.At("Stone"), 1);

    storage.Set("Stone", 2);
    panel->Update(0);
    EXPECT_TRUE(manual.CanStartManual.Get());
    manual.StartManual();
    f.map.Frames.Step(2, Frame);
    EXPECT_EQ(f.Saved().FactoryLevels.At(ManualLumberjack), 1);
    // The start takes its 2 stone from the storage at once: 2 - 2 leaves 0.
    EXPECT_DOUBLE_EQ(storage.Get("Stone", 0.0), 0);

    // Running with the inputs stored again: no new start.
    storage.Set("Stone", 5);
    f.Working(ManualLumberjack);
    panel->Update(0);
    // The first tap has shortened the cycle, so the bar stands strictly between empty and full,
    // which marks it as running even though 5 stone would pay for another start.
    EXPECT_GT(manual.Progress.Get(), 0);
    EXPECT_LT(manual.Progress.Get(), 1);
    EXPECT_FALSE(manual.CanStartManual.Get());
}

// ---- product rows ------------------------------------------------------------------

TEST(FactoryProducts, RowsShowLevelAmountsPricesAndShortage) {
    PanelFixture f;
    const std::string town = "World0_Region0_Zone3";
    const auto sawmill = f.Panel("World0_Region0_Sawmill", town);
    ASSERT_TRUE(sawmill);
    auto& planks = Small(*sawmill);  // Wood 2 -> Planks 1
    f.Saved("World0_Region0_Sawmill", town).FactoryLevels.Set("World0_Region0_Sawmill_1", 3);
    f.SavedZone(town).MissingProducts = {"Wood"};
    // The rows read the level of the factory's previous tick.
    planks.Update(0);
    planks.Update(0);

    ASSERT_EQ(planks.Inputs.size(), 1u);
    ASSERT_EQ(planks.Outputs.size(), 1u);
    // These references are kept across the later Update, so they also show that the rows are
    // refreshed in place and not rebuilt.
    const auto& wood = *planks.Inputs[0];
    const auto& plank = *planks.Outputs[0];
    EXPECT_TRUE(wood.IsInput());
    EXPECT_DOUBLE_EQ(wood.BaseValue.Get(), 2);
    // Amounts are the base value times the level of 3: wood 2 * 3 = 6 and planks 1 * 3 = 3.
    EXPECT_DOUBLE_EQ(wood.Amount.Get(), 6);
    EXPECT_DOUBLE_EQ(plank.Amount.Get(), 3);
    // The shortage mark follows the zone's list of missing products, which names wood but not
    // planks.
    EXPECT_TRUE(wood.ShortageDisplayed.Get());
    EXPECT_FALSE(plank.ShortageDisplayed.Get());
    EXPECT_FALSE(wood.ToolTipDisplayed.Get());
    const double factor = f.map.Game.Game->BonusManager()->GetCumulativeBonusMultiplier("Money");
    // The sell value is compared with the bonus manager's current money multiplier and not with a
    // fixed number, so changed bonuses do not break the check.
    EXPECT_DOUBLE_EQ(plank.BoostedSellValue.Get(), factor * plank.Price.Get());
    EXPECT_GT(plank.Price.Get(), 0);

    f.SavedZone(town).MissingProducts.clear();
    planks.Update(0);
    EXPECT_FALSE(wood.ShortageDisplayed.Get());

    // A manual factory's level stays 0, so its rows show 0.
    const auto lumberjack = f.Panel();
    f.SetFactory(ManualLumberjack, 1, 2);
    lumberjack->Update(0);
    EXPECT_EQ(Manual(*lumberjack).Level.Get(), 0);
    EXPECT_DOUBLE_EQ(Manual(*lumberjack).Outputs[0]->Amount.Get(), 0);
    // The manual button takes its icon from the factory's first output.
    EXPECT_EQ(Manual(*lumberjack).ManualIcon.Get(), Manual(*lumberjack).Outputs[0]->Icon.Get());
    EXPECT_EQ(Manual(*lumberjack).GrindButtonOffset.Get(), (qel::Vector2{-120, 60}));
}

}  // namespace
