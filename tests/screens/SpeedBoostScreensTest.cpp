// The speed-boost displays in the running game: a world's ladder of
// rewarded videos (each step replaces the running boost, the ladder starts
// again once it has run out), its rungs and preview, the texts of the
// configuration it is built from, and the premium boost indicator.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsGame.h"
#include "framework/LocaHelper.h"
#include "framework/VideoRewardManager.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/GlobalSpeedBoostArrowContext.h"
#include "game/screens/GlobalSpeedBoostContext.h"
#include "game/screens/WorldContext.h"
#include "support/GameHarness.h"

namespace {

using adsgame::AdsGame;
using qel::display::GlobalSpeedBoostContext;

// Expected texts go through the same helper and flags, so the comparisons check which time is
// shown and do not depend on how it is written.
std::string TimeText(double seconds) {
    return pryl::LocaHelper::AsTimeString(static_cast<float>(seconds), true, false, false);
}

// Every test here starts from its own running game in World0 with a ladder of three rungs: factor
// 2 for 600, factor 3 for 900 and factor 5 for 1200. The saved step counts the rungs bought so
// far, so step 1 means that rung 0 is the active one.
class SpeedBoost : public ::testing::Test {
protected:
    // The lumberjack is there because the income tests need a rate above zero before any boost. A
    // fatal assertion here keeps the test body from running, so the tests may use Ladder() without
    // checking that it is available.
    void SetUp() override {
        ASSERT_TRUE(g.Start());
        ASSERT_TRUE(Ladder().GlobalSpeedBoostAvailable.Get());
        g.StartLumberjack();
        g.G.H.Step(2);
        g.Ads.Fake->OnShow = AdsGame::Watched();
    }
    qel::display::WorldContext& World() { return *g.Root().ActiveWorld.Get(); }
    GlobalSpeedBoostContext& Ladder() { return *World().GlobalSpeedBoost.Get(); }
    qel::QelGameSave& Save() { return g.G.Save(); }
    double Timer() { return Save().GlobalSpeedBoostTimer.Get("World0", 0.0); }
    double Factor() { return Save().GlobalSpeedBoostFactor.Get("World0", 0.0); }
    // The default of -1 tells a world without an entry from one saved at step 0.
    int SavedStep() { return Save().GlobalSpeedBoostStep.Get("World0", -1); }
    // One video of the ladder, watched to its end.
    void Watch() {
        // Both counts are taken before the tap and compared as differences, so Watch can be called
        // several times in one test.
        const auto shows = g.Ads.Fake->Shows().size();
        const int step = Ladder().BoostStep();
        ASSERT_TRUE(g.SettleUntil([&] { return g.AdReady("GlobalSpeedBoost"); }));
        // The tap goes through the world's command path rather than a direct PlayAd call, so the
        // binding of the button is covered too.
        ASSERT_TRUE(World().InvokeCommand("GlobalSpeedBoost.PlayAd"));
        ASSERT_EQ(g.Ads.Fake->Shows().size(), shows + 1);
        EXPECT_EQ(g.Ads.Fake->Shows().back().Placement, std::optional<std::string>("GlobalSpeedBoost"));
        // The reward may arrive some frames after the show, so the wait is for the step itself. A
        // fatal assertion in this helper leaves only Watch, and the calling test carries on.
        ASSERT_TRUE(g.SettleUntil([&] { return Ladder().BoostStep() == step + 1; }));
    }
    // Lists the rungs bottom first. The active flag is looked at first, and a rung with neither
    // flag set reads as "upper".
    std::vector<std::string> Rungs() {
        std::vector<std::string> out;
        for (const auto& rung : Ladder().BoostArrows)
            out.push_back(rung->BoostActive.Get() ? "active" : rung->BoostUnderActive.Get() ? "under" : "upper");
        return out;
    }

    AdsGame g{{{"GlobalSpeedBoost", "true"}, {"GlobalSpeedBoostFactors", "\"2,3,5\""},
               {"GlobalSpeedBoostTimes", "\"600,900,1200\""}}};
};

TEST_F(SpeedBoost, TheLadderIsBuiltBottomFirstWithItsTexts) {
    auto& ladder = Ladder();
    ASSERT_EQ(ladder.BoostArrows.size(), 3u);
    const std::vector<std::string> factors{"2", "3", "5"};
    const std::vector<double> times{600, 900, 1200};
    // Each rung has exactly one of the three position flags: with three rungs, 0 is the start, 1
    // the middle and 2 the end.
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& rung = *ladder.BoostArrows[i];
        EXPECT_EQ(rung.BoostFactor.Get(), factors[i]);
        EXPECT_EQ(rung.BoostTime.Get(), TimeText(times[i]));
        EXPECT_EQ(rung.IsStart.Get(), i == 0);
        EXPECT_EQ(rung.IsEnd.Get(), i == 2);
        EXPECT_EQ(rung.IsMid.Get(), i == 1);
        EXPECT_EQ(rung.GlobalSpeedBoost.Get(), &ladder);
    }
    EXPECT_EQ(ladder.DescriptionTextTime.Get(), TimeText(600));
    EXPECT_EQ(Rungs(), (std::vector<std::string>{"upper", "upper", "upper"}));
    EXPECT_TRUE(ladder.Upgradeable.Get());
    // SavedStep() would give -1 for a missing entry, so 0 proves that one was written before any
    // video was watched.
    EXPECT_EQ(SavedStep(), 0) << "the entry is made for the world";
}

TEST_F(SpeedBoost, EachVideoReplacesTheBoostWithTheNextStepUpToTheTop) {
    // The baseline has to be read before the first video, since the rate is compared with twice
    // this value later.
    const double unboosted = World().MoneyPerSecond.Get();
    ASSERT_GT(unboosted, 0);

    Watch();
    EXPECT_DOUBLE_EQ(Timer(), 600);
    EXPECT_DOUBLE_EQ(Factor(), 2);
    EXPECT_EQ(SavedStep(), 1);
    // The event carries the step held before the purchase, so it is one behind the saved step:
    // Step0 is sent while the save moves from 0 to 1.
    EXPECT_EQ(g.Tracked("GlobalSpeedBoost_Step0"), 1) << "the first video sends step 0";
    EXPECT_EQ(Rungs(), (std::vector<std::string>{"active", "upper", "upper"}));
    // The timer is compared before these frames because a running boost counts down. The income is
    // compared after them because it has to be simulated again with the new factor.
    g.G.H.Step(2);
    EXPECT_TRUE(Ladder().GlobalSpeedBoostActive.Get());
    EXPECT_NEAR(World().MoneyPerSecond.Get(), 2 * unboosted, 1e-9 * unboosted) << "simulated again, boosted";

    Watch();
    EXPECT_DOUBLE_EQ(Timer(), 900) << "replaced, not 600 + 900";
    EXPECT_DOUBLE_EQ(Factor(), 3);
    EXPECT_EQ(g.Tracked("GlobalSpeedBoost_Step1"), 1);
    // The rung just bought becomes the active one and those below it turn to "under": at step 2
    // that is rung 1 active and rung 0 under it.
    EXPECT_EQ(Rungs(), (std::vector<std::string>{"under", "active", "upper"}));

    Watch();
    EXPECT_DOUBLE_EQ(Timer(), 1200);
    EXPECT_DOUBLE_EQ(Factor(), 5);
    EXPECT_EQ(SavedStep(), 3);
    EXPECT_FALSE(Ladder().Upgradeable.Get());
    EXPECT_EQ(Rungs(), (std::vector<std::string>{"under", "under", "active"}));

    // At the top no video is offered, and a late answer buys nothing.
    const auto shows = g.Ads.Fake->Shows().size();
    Ladder().PlayAd();
    // The success is reported by hand, as if a video had ended after the top was reached. A fourth
    // purchase would raise the step to 4 and send Step3, so both are checked.
    Ladder().OnAfterVideo(true);
    EXPECT_EQ(g.Ads.Fake->Shows().size(), shows);
    EXPECT_EQ(SavedStep(), 3);
    EXPECT_EQ(g.Tracked("GlobalSpeedBoost_Step3"), 0);
}

TEST_F(SpeedBoost, TheLadderStartsAgainAtTheBottomOnceTheBoostHasRunOut) {
    Watch();
    Watch();
    g.G.H.Step(1);
    // Read while the boost is still running, to be compared with the text after it has ended.
    const std::string running = Ladder().BoostTime.Get();
    EXPECT_FALSE(running.empty());
    // The boost runs out (the game counts the timer down).
    g.G.Game().Update(1000.0f);
    g.G.Game().DiscardOfflineIncome();
    g.G.H.Step(2);
    EXPECT_FALSE(Ladder().GlobalSpeedBoostActive.Get());
    EXPECT_EQ(Ladder().BoostStep(), 0);
    EXPECT_EQ(SavedStep(), 0);
    EXPECT_TRUE(Ladder().Upgradeable.Get());
    EXPECT_EQ(Rungs(), (std::vector<std::string>{"upper", "upper", "upper"}));
    EXPECT_EQ(Ladder().BoostTime.Get(), running) << "the text keeps its last value";

    Watch();
    EXPECT_DOUBLE_EQ(Timer(), 600) << "from the bottom step again";
    EXPECT_DOUBLE_EQ(Factor(), 2);
    // The count covers the whole run: one Step0 from the first ladder and one from the restarted
    // ladder.
    EXPECT_EQ(g.Tracked("GlobalSpeedBoost_Step0"), 2);
}

// The preview must not multiply the boosted income by the next factor directly. With an unboosted
// income of 10 it shows 20; after the first video the income is 20 and the preview is 20 / 2 * 3 =
// 30, not 60.
TEST_F(SpeedBoost, ThePreviewTakesTheIncomeBackToUnboostedTimesTheNextFactor) {
    auto& ladder = Ladder();
    g.G.H.Step(1);
    const double income = ladder.CurrentMoneyPerSecond.Get();
    ASSERT_GT(income, 0);
    EXPECT_DOUBLE_EQ(ladder.MoneyPerSecondPreview.Get(), income * 2);
    Watch();
    g.G.H.Step(1);
    const double boosted = ladder.CurrentMoneyPerSecond.Get();
    EXPECT_DOUBLE_EQ(boosted, World().MoneyPerSecond.Get());
    EXPECT_DOUBLE_EQ(ladder.MoneyPerSecondPreview.Get(), boosted / 2 * 3);
}

// No frame is stepped between PlayAd and the checks, so the step has to be granted inside the call
// itself, without any show.
TEST_F(SpeedBoost, WithAdsRemovedTheStepIsBoughtAtOnce) {
    g.Root().TurnOffAds.Get()->Bought = true;
    Ladder().PlayAd();
    EXPECT_EQ(Ladder().BoostStep(), 1);
    EXPECT_DOUBLE_EQ(Timer(), 600);
    EXPECT_TRUE(g.Ads.Fake->Shows().empty());
}

TEST_F(SpeedBoost, AFailedVideoBuysNoStep) {
    // Replaces the watched answer that SetUp installed.
    g.Ads.Fake->OnShow = AdsGame::Broken();
    Ladder().PlayAd();
    // Waiting for the video to end keeps the test from passing merely because the answer is still
    // on its way. The frames after it give a wrongly granted reward time to appear.
    ASSERT_TRUE(g.SettleUntil([&] { return !pryl::VideoRewardManager::Instance()->VideoInProgress(); }));
    g.G.H.Step(3);
    EXPECT_EQ(Ladder().BoostStep(), 0);
    EXPECT_DOUBLE_EQ(Timer(), 0);
    EXPECT_EQ(g.Tracked("GlobalSpeedBoost_Step0"), 0);
}

TEST_F(SpeedBoost, TheRewardReachesTheWorldWhoseButtonWasTapped) {
    // A second world's ladder, built later, offers under the same reward id.
    auto other = std::make_shared<qel::display::WorldContext>(g.Root(), "Event0");
    ASSERT_TRUE(other->GlobalSpeedBoost.Get()->GlobalSpeedBoostAvailable.Get());
    Watch();
    EXPECT_EQ(SavedStep(), 1);
    EXPECT_DOUBLE_EQ(Timer(), 600);
    EXPECT_EQ(other->GlobalSpeedBoost.Get()->BoostStep(), 0);
    EXPECT_DOUBLE_EQ(Save().GlobalSpeedBoostTimer.Get("Event0", 0.0), 0);
}

// ---- the ladder's configuration and saved step ------------------------------------------

struct LadderCase {
    const char* Name;
    const char* Factors;
    const char* Times;
    int SavedStep;
    int Steps;
    int Step;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const LadderCase& c, std::ostream* os) { *os << c.Name; }

class LadderTexts : public ::testing::TestWithParam<LadderCase> {};

TEST_P(LadderTexts, AreReadUpToTheirFirstBadPieceAndTheStepStaysOnTheLadder) {
    const auto& c = GetParam();
    AdsGame g{{{"GlobalSpeedBoost", "true"}}};
    ASSERT_TRUE(g.Start(false));
    // The texts and the saved entries must be in place before the ladder below is constructed,
    // because its length and step are checked straight after construction.
    testsupport::GameHarness::Pin("GlobalSpeedBoostFactors", c.Factors);
    testsupport::GameHarness::Pin("GlobalSpeedBoostTimes", c.Times);
    auto& save = g.G.Save();
    save.GlobalSpeedBoostStep.Set("World0", c.SavedStep);
    // A boost that is still running, because a ladder whose boost has run out starts again at step
    // 0 and the saved step would be lost.
    save.GlobalSpeedBoostTimer.Set("World0", 100);
    auto& world = *g.Root().ActiveWorld.Get();
    GlobalSpeedBoostContext ladder(&world, &save);
    EXPECT_EQ(ladder.Steps(), c.Steps);
    EXPECT_EQ(static_cast<int>(ladder.BoostArrows.size()), c.Steps);
    EXPECT_EQ(ladder.BoostStep(), c.Step);
    // The corrected step is written back to the save as well: a saved 7 on three rungs becomes 3,
    // and -2 becomes 0.
    EXPECT_EQ(save.GlobalSpeedBoostStep.At("World0"), c.Step);
    // Every step can be bought without reading past a list.
    g.Root().TurnOffAds.Get()->Bought = true;
    // Five rounds are more than the longest ladder has steps, so the last calls meet a full
    // ladder. On an empty one the step stays 0, which equals Steps.
    for (int i = 0; i < 5; ++i) {
        ladder.Update(0.1f);
        ladder.PlayAd();
    }
    EXPECT_EQ(ladder.BoostStep(), c.Steps);
    EXPECT_FALSE(ladder.Upgradeable.Get());
}

// Reading stops at the first bad piece and keeps what came before: "2,x,5" leaves one step and
// "0,3" none. With three factors and two times the shorter list decides, giving two steps. The
// names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Speed, LadderTexts,
    ::testing::Values(LadderCase{"WellFormed", "2,3,5", "600,900,1200", 1, 3, 1},
                      LadderCase{"Decimals", "1.5,2.5", "60,120", 0, 2, 0},
                      LadderCase{"FewerTimesThanFactors", "2,3,5", "600,900", 0, 2, 0},
                      LadderCase{"NotANumber", "2,x,5", "600,900,1200", 0, 1, 0},
                      LadderCase{"EmptyPiece", "2,,5", "600,900,1200", 0, 1, 0},
                      LadderCase{"ZeroFactor", "0,3", "600,900", 0, 0, 0},
                      LadderCase{"EmptyText", "", "", 0, 0, 0},
                      LadderCase{"SavedStepAboveTheTop", "2,3,5", "600,900,1200", 7, 3, 3},
                      LadderCase{"NegativeSavedStep", "2,3,5", "600,900,1200", -2, 3, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SpeedBoostOff, TheLadderIsEmptyAndDoesNothing) {
    AdsGame g{{{"GlobalSpeedBoost", "false"}}};
    ASSERT_TRUE(g.Start());
    auto& ladder = *g.Root().ActiveWorld.Get()->GlobalSpeedBoost.Get();
    EXPECT_FALSE(ladder.GlobalSpeedBoostAvailable.Get());
    EXPECT_TRUE(ladder.BoostArrows.empty());
    ladder.PlayAd();
    ladder.OnAfterVideo(true);
    ladder.Update(1.0f);
    EXPECT_TRUE(g.Ads.Fake->Shows().empty());
    // Contains is used because Get with a default could not tell a missing entry from a stored
    // zero.
    EXPECT_FALSE(g.G.Save().GlobalSpeedBoostTimer.Contains("World0"));
    EXPECT_FALSE(g.G.Save().GlobalSpeedBoostStep.Contains("World0"));
}

// ---- the premium boost indicator ------------------------------------------------------------

TEST(PremiumBoost, ShowsTheBoughtBoostsTimeLeftAndKeepsTheTextWhenItEnds) {
    AdsGame g;
    ASSERT_TRUE(g.Start(false));
    auto& indicator = *g.Root().BoostContext();
    g.G.SetItem("MoneyBoostEffect", 90);
    // An update of zero time refreshes the indicator without using up any of the 90.
    indicator.Update(0);
    EXPECT_TRUE(indicator.PremiumBoostActive.Get());
    EXPECT_EQ(indicator.PremiumBoostTime.Get(), TimeText(90));

    g.G.SetItem("MoneyBoostEffect", 0);
    indicator.Update(0);
    EXPECT_FALSE(indicator.PremiumBoostActive.Get());
    // The item is at 0 by now, so the text still showing 90 means it is not rewritten once the
    // boost is inactive.
    EXPECT_EQ(indicator.PremiumBoostTime.Get(), TimeText(90));
}

}  // namespace
