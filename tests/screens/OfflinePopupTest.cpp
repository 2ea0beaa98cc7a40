// The offline-earnings popup in the running game: the rows of what was
// earned, and collecting it x1, x2 (after a rewarded video from the ad SDK,
// or at once with the removal of ads bought) and x3 for premium, each paid
// out exactly once.
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "AdsGame.h"
#include "framework/GenericPopupContext.h"
#include "framework/LocaHelper.h"
#include "framework/VideoRewardManager.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/TutorialEnum.h"
#include "support/ScriptedReply.h"

namespace {

using adsgame::AdsGame;
using qel::display::OfflineContext;
using testsupport::ReplyMode;

// Shared set-up and probes. A test calls Away first, then compares the currency, the pending
// income and the tracked payouts with the income stored there.
class OfflinePopup : public ::testing::Test {
protected:
    // Running, away for 200 s with the lumberjack at work, popup open.
    void Away(bool waitForAd = true) {
        // Tests that hold back ad loading pass false, since waiting for an ad that never arrives
        // could not succeed. They must script the loader before calling Away.
        ASSERT_TRUE(g.Start(waitForAd));
        g.StartLumberjack();
        g.BeAway(200.0f);
        ASSERT_TRUE(g.G.Game().OfflineIncome());
        // Copied now because collecting clears the game's pending income, and the tests need the
        // amount afterwards.
        income = g.G.Game().OfflineIncome()->At("Money");
        // With an income of zero, the single, double and triple payouts would all look the same.
        ASSERT_GT(income, 0);
        ASSERT_TRUE(g.OpenOfflinePopup());
    }
    OfflineContext& Popup() { return *g.Root().Offline.Get(); }
    // Tells whether there is still income to collect. This is separate from Open, as the popup can
    // be closed while the income remains.
    bool Pending() { return g.G.Game().OfflineIncome().has_value(); }
    bool Open() { return g.G.H.Popups.IsAnyPopup(OfflineContext::PopupName); }
    // Other messages share the "Generic" popup, so the title decides. The cast gives null when
    // there is no such context, or one of another type, and the result is then false.
    bool NoAdPopupOpen() {
        auto model =
            std::dynamic_pointer_cast<pryl::GenericPopupContext>(g.G.H.Popups.PopupContext("Generic"));
        return model && model->Title.Get() == "GenericNoAdAvailableTitle";
    }
    // Counts payouts by their tracking event, for example "ApplyOfflineIncomeWithMultiplierX2" for
    // a doubled one, so a repeated payout shows up even where the currency is compared loosely.
    int Payouts(int multiplier) { return g.Tracked("ApplyOfflineIncomeWithMultiplierX" + std::to_string(multiplier)); }
    // What the running game earns over `seconds` of play besides the payout.
    double Play(double seconds) { return g.G.Save().SimulationResult->Worlds.At("World0").CurrenciesPerSecond.At("Money") * seconds + 1; }

    AdsGame g;
    double income = 0;
};

TEST_F(OfflinePopup, ShowsTheTimeAwayAndOneRowPerCurrencyInEachList) {
    Away();
    auto& popup = Popup();
    EXPECT_EQ(popup.ElapsedTime.Get(),
              pryl::LocaHelper::AsTimeString(static_cast<float>(g.G.Game().OfflineTime()), true, false, false));
    // The list sizes are asserted before the rows are indexed. One row is expected in each, and an
    // income of 100 must read 100, 200 and 300 across the three lists.
    ASSERT_EQ(popup.Income.size(), 1u);
    ASSERT_EQ(popup.DoubleIncome.size(), 1u);
    ASSERT_EQ(popup.TripleIncome.size(), 1u);
    EXPECT_EQ(popup.Income[0]->Name.Get(), "Money");
    EXPECT_DOUBLE_EQ(popup.Income[0]->Amount.Get(), income);
    EXPECT_DOUBLE_EQ(popup.DoubleIncome[0]->Amount.Get(), 2 * income);
    EXPECT_DOUBLE_EQ(popup.TripleIncome[0]->Amount.Get(), 3 * income);
}

// Synchronous collects: each pays exactly its multiple once; the second tap
// (the popup's button pressed twice) pays nothing and costs nothing.
struct CollectCase {
    const char* Name;
    const char* Command;
    int Multiplier;
    bool AdsRemoved;
    // Zero means the case does not use premium and skips that set-up and those checks.
    int PremiumCost;
};

void PrintTo(const CollectCase& c, std::ostream* os) { *os << c.Name; }

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class Collect : public OfflinePopup, public ::testing::WithParamInterface<CollectCase> {};

TEST_P(Collect, PaysItsMultipleOnceAndTheSecondTapNothing) {
    const auto& c = GetParam();
    Away();
    if (c.AdsRemoved) g.Root().TurnOffAds.Get()->Bought = true;
    if (c.PremiumCost > 0) {
        // The finished tutorial is written both to the root's tutorial context and to the save
        // before the frames run.
        g.Root().Tutorial.Get()->SetTutorialStep(qel::TutorialEnum::FTUE_FINISHED, false);
        g.G.Save().TutorialEnumStep = qel::TutorialEnum::FTUE_FINISHED;
        g.G.H.Step(2);  // the root sees the finished tutorial, the popup a frame later
        ASSERT_TRUE(Popup().X3Available.Get());
        g.G.SetItem("Premium", 50);
    }
    // No frame runs between here and the comparison, so ordinary earnings cannot creep in and the
    // payout can be checked exactly.
    const double before = g.Currency();
    ASSERT_TRUE(g.Root().InvokeCommand(std::string("Offline.") + c.Command));
    EXPECT_DOUBLE_EQ(g.Currency(), before + c.Multiplier * income);
    EXPECT_FALSE(Pending());
    EXPECT_FALSE(Open());
    EXPECT_FALSE(Popup().isOpen);
    EXPECT_TRUE(g.Ads.Fake->Shows().empty()) << "no video for this way of collecting";
    if (c.PremiumCost > 0) {
        EXPECT_EQ(g.G.Data().GetItemAmount("Premium"), 50 - c.PremiumCost);
    }

    // All three ways of collecting are tried again, not just the one used. They are called on the
    // model directly because the popup has closed, and with nothing pending each must leave
    // currency and premium alone.
    const double after = g.Currency();
    Popup().OnNormalIncome();
    Popup().OnDoubleIncome();
    Popup().OnTripleIncome();
    EXPECT_DOUBLE_EQ(g.Currency(), after);
    EXPECT_EQ(Payouts(c.Multiplier), 1);
    if (c.PremiumCost > 0) {
        // 50 less the cost of 20 leaves 30; a second charge would leave 10.
        EXPECT_EQ(g.G.Data().GetItemAmount("Premium"), 50 - c.PremiumCost) << "charged once";
    }
    EXPECT_TRUE(g.Ads.Fake->Shows().empty());
}

INSTANTIATE_TEST_SUITE_P(Offline, Collect,
                         ::testing::Values(CollectCase{"Free", "OnNormalIncome", 1, false, 0},
                                           CollectCase{"DoubleAdsRemoved", "OnDoubleIncome", 2, true, 0},
                                           CollectCase{"TripleForPremium", "OnTripleIncome", 3, false, 20}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(OfflinePopup, DoubleAfterAVideoPaysTwiceTheIncomeOnce) {
    Away();
    g.Ads.Fake->OnShow = AdsGame::Watched();
    const double before = g.Currency();
    ASSERT_TRUE(g.Root().InvokeCommand("Offline.OnDoubleIncome"));
    // Checked straight after the tap: Away waited for a loaded ad, so the video must start without
    // another frame.
    ASSERT_EQ(g.Ads.Fake->Shows().size(), 1u);
    EXPECT_EQ(g.Ads.Fake->Shows()[0].Placement, std::optional<std::string>("Startup"));
    ASSERT_TRUE(g.SettleUntil([&] { return !Pending(); }));
    // Frames have run by now, so ordinary earnings are allowed for. At 5 a second, Play(6) would
    // permit a difference of 5 * 6 + 1 = 31.
    EXPECT_NEAR(g.Currency() - before, 2 * income, Play(6));
    EXPECT_EQ(Payouts(2), 1);
    EXPECT_EQ(Payouts(1), 0);
    EXPECT_FALSE(Open());
    EXPECT_EQ(g.G.Data().GetItemAmount("AdsViewed"), 1) << "the video is counted";

    // Tapped again (and a late second answer): nothing more.
    const double after = g.Currency();
    Popup().OnAfterVideo(true);
    g.G.H.Step(1);
    EXPECT_NEAR(g.Currency(), after, Play(1));
    EXPECT_EQ(Payouts(2), 1);
}

TEST_F(OfflinePopup, FailedVideoLeavesTheChoicesAndASecondTapTriesAgain) {
    Away();
    g.Ads.Fake->OnShow = AdsGame::Broken();
    Popup().OnDoubleIncome();
    ASSERT_TRUE(g.SettleUntil([&] { return !pryl::VideoRewardManager::Instance()->VideoInProgress(); }));
    g.G.H.Step(3);
    EXPECT_TRUE(Pending());
    EXPECT_TRUE(g.G.H.Popups.IsAnyPopup(OfflineContext::PopupName));
    EXPECT_EQ(Payouts(2), 0);

    // A second ad has to be ready first, because the count of two shows is checked right after the
    // next tap.
    ASSERT_TRUE(g.SettleUntil([&] { return g.AdReady("Startup"); }));
    g.Ads.Fake->OnShow = AdsGame::Watched();
    g.G.H.Popups.CloseAllPopups();  // the video-failed info, if it came
    // Closing all popups takes the offline popup down as well, so the test waits until it is
    // showing again before tapping.
    ASSERT_TRUE(g.SettleUntil([&] { return Open(); }));
    Popup().OnDoubleIncome();
    EXPECT_EQ(g.Ads.Fake->Shows().size(), 2u);
    ASSERT_TRUE(g.SettleUntil([&] { return !Pending(); }));
    EXPECT_EQ(Payouts(2), 1);
}

TEST_F(OfflinePopup, DoubleWithoutAVideoWaitsTenSecondsThenSaysSoAndCollectsNothing) {
    g.Ads.Fake->Load.Script(ReplyMode::Later);  // no ad ever loads
    Away(false);
    Popup().OnDoubleIncome();
    EXPECT_TRUE(g.Root().IsLoading.Get()) << "the loading indicator while it waits";
    // Nine one-second frames stay under the ten-second limit; the two after them reach eleven and
    // pass it.
    g.G.H.Step(9, 1.0f);
    EXPECT_FALSE(NoAdPopupOpen());
    g.G.H.Step(2, 1.0f);
    EXPECT_TRUE(NoAdPopupOpen());
    EXPECT_FALSE(g.Root().IsLoading.Get());
    EXPECT_TRUE(Pending());
    EXPECT_TRUE(g.Ads.Fake->Shows().empty());
    EXPECT_EQ(Payouts(2), 0);
}

TEST_F(OfflinePopup, CollectingWhileWaitingForAVideoEndsTheWait) {
    g.Ads.Fake->Load.Script(ReplyMode::Later);
    Away(false);
    Popup().OnDoubleIncome();
    ASSERT_TRUE(g.Root().IsLoading.Get());
    Popup().OnNormalIncome();
    EXPECT_FALSE(g.Root().IsLoading.Get()) << "nobody ticks the closed popup: the indicator would stay on";
    // The wait itself must be cancelled along with its indicator, or the ad delivered below could
    // still start a video.
    EXPECT_FALSE(Popup().VideoLoading()->waitForVideoAvailable);

    // The ad that comes now plays for nobody.
    g.Ads.Fake->Load.DeliverAll();
    // Twelve seconds go past the ten-second limit, so neither a late video nor the no-ad message
    // may turn up.
    g.G.H.Step(12, 1.0f);
    EXPECT_TRUE(g.Ads.Fake->Shows().empty());
    EXPECT_FALSE(NoAdPopupOpen());
    EXPECT_EQ(Payouts(1), 1);
    EXPECT_EQ(Payouts(2), 0);
}

TEST_F(OfflinePopup, AnAdThatLoadsWhileWaitingIsPlayedAndPays) {
    g.Ads.Fake->Load.Script(ReplyMode::Later);
    Away(false);
    g.Ads.Fake->OnShow = AdsGame::Watched();
    Popup().OnDoubleIncome();
    // Three seconds are well inside the wait, so the tap is still pending when the ad arrives.
    g.G.H.Step(3, 1.0f);
    EXPECT_TRUE(g.Ads.Fake->Shows().empty());
    // Switched before the held replies are delivered, so that loads requested from then on are
    // answered at once.
    g.Ads.Fake->Load.Script(ReplyMode::Now);
    g.Ads.Fake->Load.DeliverAll();
    ASSERT_TRUE(g.SettleUntil([&] { return !Pending(); }));
    EXPECT_EQ(g.Ads.Fake->Shows().size(), 1u);
    EXPECT_EQ(Payouts(2), 1);
    EXPECT_FALSE(g.Root().IsLoading.Get());
}

TEST_F(OfflinePopup, X2FollowsTheRootsCurrentRemoveAdsState) {
    Away();
    // A prestige gives the root a new remove-ads state; it is bought after.
    g.Root().TurnOffAds = std::make_shared<qel::display::TurnOffAdsContext>();
    // Set on the replacement object. If the popup had kept the state from when it was opened, it
    // would see ads as not removed and go for a video instead of paying at once.
    g.Root().TurnOffAds.Get()->Bought = true;
    const double before = g.Currency();
    Popup().OnDoubleIncome();
    EXPECT_DOUBLE_EQ(g.Currency(), before + 2 * income);
    EXPECT_TRUE(g.Ads.Fake->Shows().empty());
}

}  // namespace
