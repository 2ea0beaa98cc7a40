// The running state and the frame loop: the game's elapsed time from the
// trusted clock, the rules for a clock that goes back, saving allowed, the
// revenue reports, the sync-required info and pause and focus.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/Engine.h"
#include "engine/Settings.h"
#include "framework/DataManager.h"
#include "framework/SerializedSaveType.h"
#include "framework/TembricTime.h"
#include "platform/TenjinSetup.h"
#include "sdk/ConsentSdk.h"
#include "support/StartupHarness.h"

namespace {

using pryl::GameLoadingState;
using testsupport::StartupHarness;

// Matching on the start lets a caller stop the prefix before a value that varies, or inside it: a
// prefix that ends in "Timediff\":-" counts just the events whose difference is negative.
int CountStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
}

class Running : public ::testing::Test {
protected:
    // The harness's default frame is 1/30 s, so the three extra frames add 0.1 s of play. A failed
    // ASSERT leaves this helper alone and the calling test goes on, which is why the checks after
    // it can fail as well.
    void Start() {
        h.Network.SetReady(true);
        h.StartMain();
        ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
        h.Step(3);
    }
    // Looked up at each call, and valid once the start has made a game. Don't keep the reference
    // across a new game.
    testsupport::TestGame& Game() { return *h.Main().LastGame(); }
    pryl::SerializedSaveType& Save() { return *h.Main().DataManager()->CurrentData->Savedata; }
    // Sums the seconds given to the game from update number `from` onwards. Take `from` as
    // Updates.size() before the frames of interest; if no update follows, the range is empty and
    // the sum is 0.
    double Credited(std::size_t from) {
        const auto& u = Game().Updates;
        return std::accumulate(u.begin() + static_cast<std::ptrdiff_t>(from), u.end(), 0.0);
    }

    StartupHarness h;
};

TEST_F(Running, TheTimeTheGameWasClosedArrivesInTheFirstRunningFrame) {
    h.Network.SetReady(true);
    h.StartMain();
    // In this state the save is loaded but no running frame has passed, so its time can still be
    // changed before the game counts from it.
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::INIT_VIEW));
    // The save was last advanced at 10,000 s; the clock now reads 13,600 s
    // (to the whole second it keeps its corrections in).
    h.Main().DataManager()->CurrentData->Savedata->SetLastUpdateTime(10000);
    pryl::TembricTime::Instance().SetTime(13600);
    // The expected credit is worked out from the reading itself. The clock may be up to a second
    // off 13,600, while the checks below allow just 0.1 s.
    const double now = h.TrustedNow();
    ASSERT_NEAR(now, 13600.0, 1.0);
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
    ASSERT_FALSE(Game().Updates.empty());
    // The closed time comes in one piece: 13,600 - 10,000 gives about 3,600 s in the very first
    // update.
    EXPECT_NEAR(Game().Updates[0], now - 10000.0, 0.1);
    EXPECT_NEAR(Save().LastUpdateTime(), now, 0.1);
    EXPECT_TRUE(h.Log.Contains("lastUpdateTime 10000"));
    // The root screen model gets the same seconds.
    EXPECT_NEAR(h.Main().Root()->Updates.back(), Game().Updates.back(), 1e-6);
}

TEST_F(Running, ASaveNeverAdvancedStartsCountingFromTheCurrentReading) {
    Start();
    ASSERT_GE(Game().Updates.size(), 2u);
    EXPECT_EQ(Game().Updates[0], 0.0f);
    h.Step(30, 0.1f);
    // Index 1 leaves out the first update, which is 0. The rest is three frames of 1/30 s from
    // Start and 30 frames of 0.1 s: 0.1 + 3.0 = 3.1 s.
    EXPECT_NEAR(Credited(1), 3 * 1.0 / 30 + 3.0, 0.01);
}

TEST_F(Running, TheEngineTimeScaleNeverChangesTheGamesProgress) {
    Start();
    const std::size_t from = Game().Updates.size();
    // With a scale of 0 any scaled frame time would be 0, so the 10 x 0.5 = 5 s credited below
    // must come from the clock.
    h.Frames.Engine().SetTimeScale(0.0f);
    h.Step(10, 0.5f);
    EXPECT_NEAR(Credited(from), 5.0, 0.01);
}

// One case of a clock that goes back. Jump is in seconds, negative for backwards; CloudSave and
// Waiting set the scene, and NegativePath is the expected outcome, not an input to the game.
struct BackwardStep {
    const char* Name;
    double Jump;
    bool CloudSave;
    bool Waiting;  // logged transactions wait for a cloud save
    bool NegativePath;
};

class BackwardSteps : public Running, public ::testing::WithParamInterface<BackwardStep> {};

TEST_P(BackwardSteps, GiveTheGameNothingAndMoveOnAsTheRulesSay) {
    const auto& c = GetParam();
    h.Remote.CloudSave = c.CloudSave;
    Start();
    h.Step(60, 1.0f);  // a minute of play
    if (c.Waiting) {
        ASSERT_TRUE(h.Main().DataManager()->ExecuteTransaction("Coin", true, false, 1));
        ASSERT_TRUE(h.Main().DataManager()->IsWaitingForSave());  // no trusted network time: no upload
    }
    const double saved = Save().LastUpdateTime();
    // Taken before the jump, so the sums below include the 0.01 s frame that meets it as well as
    // the ten short frames after it.
    const std::size_t from = Game().Updates.size();
    h.JumpTrustedClock(c.Jump);
    h.Step(1, 0.01f);
    EXPECT_EQ(Game().Updates.back(), 0.0f);
    EXPECT_GE(Save().LastUpdateTime(), saved);  // never lowered

    const auto calls = h.Tracking.Provider->Calls();
    if (c.NegativePath) {
        EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Warning, "Negative time step: -"));
        ASSERT_EQ(CountStartingWith(calls, "Event negative_time {\"Timediff\":-"), 1);
        // The clock reads the save's time again, and a cloud save was asked for.
        EXPECT_NEAR(h.TrustedNow(), saved, 1.5);
        EXPECT_TRUE(h.Log.Contains("Saving savegame and 0 transactions to cloud"));
    } else {
        EXPECT_EQ(CountStartingWith(calls, "Event negative_time"), 0);
    }

    // Short frames: the step stays beyond the limit for a while.
    h.Step(10, 0.05f);
    // The frames after the jump last 0.01 + 10 x 0.05 = 0.51 s, hence the upper bound of 0.52. In
    // the last branch the first frame gives 0, so about 0.50 is credited, which the tolerance of
    // 0.011 around 0.51 still admits.
    if (c.NegativePath) {
        // Set back to the save's time (to the whole second the clock keeps):
        // at most the frames' own time is given.
        EXPECT_GE(Credited(from), 0.0);
        EXPECT_LE(Credited(from), 0.52);
    } else if (c.Waiting) {
        // Held while the transactions wait: nothing is given.
        EXPECT_EQ(Credited(from), 0.0);
    } else {
        // The game goes on from the new reading: the jump is neither given
        // nor taken back.
        EXPECT_NEAR(Credited(from), 0.51, 0.011);
    }
    // Without trusted network time the upload is skipped: the player is told.
    EXPECT_EQ(CountStartingWith(h.Tracking.Provider->Calls(), R"(Event cloud_sync_required {"arg0":"NegativeTimeStep"})"),
              c.NegativePath ? 1 : 0);
}

// A step beyond the limit takes the negative path when cloud save is on and no transaction waits;
// each other row changes one of these conditions. The last argument turns Name into part of the
// test's name, so names must be unique and use letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Clock, BackwardSteps,
    ::testing::Values(BackwardStep{"TenSeconds", -10, true, false, false},
                      BackwardStep{"BeyondLimitWithoutCloudSave", -901, false, false, false},
                      BackwardStep{"BeyondLimitWithCloudSave", -901, true, false, true},
                      BackwardStep{"BeyondLimitWhileTransactionsWait", -901, true, true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Running, WaitingTransactionsHoldABigStepBackUntilTheyAreSavedThenTheClockIsSetBack) {
    h.UseTimeServer();
    h.Remote.CloudSave = true;
    // Uploads stay open until AnswerUpload is called, so the test picks the frame in which the
    // transactions count as saved.
    h.Remote.HoldUploads = true;
    h.Platform.Register("u1", "token1");
    Start();
    ASSERT_TRUE(h.WaitForTrustedClock());
    // The condition also does work: on each check it answers the uploads held so far, until no
    // save is running or waiting. That clears the start's own uploads, so the single pending one
    // further down belongs to the new transaction.
    ASSERT_TRUE(h.StepUntil(
        [&] {
            while (h.Remote.AnswerUpload()) {
            }
            return !h.Main().DataManager()->SaveInProgress() && !h.Main().DataManager()->IsWaitingForSave();
        },
        300));
    h.Step(60, 1.0f);
    ASSERT_TRUE(h.Main().DataManager()->ExecuteTransaction("Coin", true, false, 1));
    ASSERT_TRUE(h.StepUntil([&] { return h.Remote.PendingUploads() == 1; }, 60));
    const double saved = Save().LastUpdateTime();
    const std::size_t from = Game().Updates.size();
    // The 20 frames that follow last 1 s together, far too little to make up 1,000 s, so the step
    // is still beyond the limit when the upload is answered.
    h.JumpTrustedClock(-1000);
    h.Step(20, 0.05f);
    EXPECT_EQ(Credited(from), 0.0);
    EXPECT_EQ(CountStartingWith(h.Tracking.Provider->Calls(), "Event negative_time"), 0);

    ASSERT_TRUE(h.Remote.AnswerUpload());  // the transactions are confirmed
    h.Step(1, 0.05f);
    EXPECT_EQ(CountStartingWith(h.Tracking.Provider->Calls(), "Event negative_time {\"Timediff\":-"), 1);
    EXPECT_NEAR(h.TrustedNow(), saved, 1.5);
}

TEST_F(Running, AnImpossibleSaveTimeFromAWrappedClockIsBroughtBack) {
    h.Network.SetReady(true);
    h.StartMain();
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::INIT_VIEW));
    // This is 2 to the power of 64, about what a small negative number becomes in an unsigned
    // 64-bit integer. It is set after loading and before the first running frame, which has to
    // bring it back.
    h.Main().DataManager()->CurrentData->Savedata->SetLastUpdateTime(1.8446744073709552e19);
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Warning, "The save's last update time 1.8446744073709552E+19 is impossible"));
    h.Step(10, 1.0f);
    EXPECT_NEAR(Save().LastUpdateTime(), h.TrustedNow(), 0.01);
    EXPECT_NEAR(Game().Elapsed(), 10.0, 0.1);
}

TEST_F(Running, AnImplausibleReadingIsNeitherCreditedNorSaved) {
    Start();
    h.Step(10, 1.0f);
    const double saved = Save().LastUpdateTime();
    const std::size_t from = Game().Updates.size();
    pryl::TembricTime::Instance().SetTime(1e12);  // thirty thousand years ahead
    h.Step(3, 1.0f);
    EXPECT_EQ(Credited(from), 0.0);
    // Three frames of 1 s can add about 3 s, so the margin of 10 is ample, while a stored reading
    // would be near 1e12.
    EXPECT_LT(Save().LastUpdateTime(), saved + 10);
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Warning, "Implausible trusted time step: "));
}

TEST_F(Running, ReconfirmingPrivacyPassesThroughPrivacyAtTheNextFrameAndKeepsTheGame) {
    sdk::ConsentSdk::StoreChoice(false, "");  // no consent rules here: attribution runs
    Start();
    const std::size_t entered = h.Entered.size();
    h.Main().ReConfirmPrivacy();
    // The form opens within the call itself, but the state changes in the next frame, which passes
    // through PRIVACY and back to RUNNING in one step.
    EXPECT_EQ(h.Sdks.Consent->FormsShown(), 1);
    EXPECT_EQ(h.Main().LoadingState(), GameLoadingState::RUNNING);
    h.Step();
    ASSERT_EQ(h.Entered.size(), entered + 2);
    EXPECT_EQ(h.Entered[entered], GameLoadingState::PRIVACY);
    EXPECT_EQ(h.Entered[entered + 1], GameLoadingState::RUNNING);
    // Still one game model and one root context: the detour must not rebuild the game. The
    // attribution session, in contrast, is started a second time.
    EXPECT_EQ(h.Main().GameModelsMade, 1);
    EXPECT_EQ(h.Main().RootContextsMade, 1);
    EXPECT_EQ(h.App.GetComponent<pryl::TenjinSetup>()->Sessions(), 2);
}

TEST_F(Running, TheTimeSinceTheFirstStartIsTheSavesTime) {
    h.Network.SetReady(true);
    auto& main = h.StartMain();
    // Before a save is loaded the answer is -1, which callers must tell apart from a real time.
    EXPECT_EQ(main.TimeSinceFirstStart(), -1);
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
    h.Step(5, 1.0f);
    EXPECT_EQ(main.TimeSinceFirstStart(), Save().LastUpdateTime());
    EXPECT_GT(main.TimeSinceFirstStart(), 4.0);
}

TEST_F(Running, ASmallStepBackThenALargeOneCreditsNothingExtra) {
    h.Remote.CloudSave = true;
    Start();
    h.Step(600, 1.0f);
    const std::size_t from = Game().Updates.size();
    // With T as the time reached, the clock now reads about T - 500 and play goes on from there,
    // while the save keeps T. The second jump leads to about T - 1,500, and the clock is set back
    // to T. Counting on from T - 500 would then give 500 s twice.
    h.JumpTrustedClock(-500);
    h.Step(1, 1.0f);
    h.JumpTrustedClock(-1000);
    h.Step(1, 1.0f);
    ASSERT_TRUE(h.Log.Contains(engine::LogLevel::Warning, "Negative time step: "));
    h.Step(10, 1.0f);
    // Only the frames' own time: the 500 s already played are not given again.
    EXPECT_NEAR(Credited(from), 10.0, 1.5);
}

TEST_F(Running, AfterANewGameTheClockStartsAFreshScaleAndTheGameAdvances) {
    Start();
    h.Step(120, 1.0f);
    pryl::TembricTime::Instance().SetTime(20);  // a correction of about 100 s
    h.Step(1, 1.0f);
    h.Main().CreateNewGame();
    h.Step();  // acted on at the frame boundary
    ASSERT_EQ(h.Main().LoadingState(), GameLoadingState::WAIT_FOR_LOAD);
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
    h.Step(10, 1.0f);
    // A correction of about -100 s carried over to a clock that starts again near 0 would make it
    // read below zero.
    EXPECT_GE(h.TrustedNow(), 0.0);
    EXPECT_EQ(pryl::TembricTime::Instance().timeCorrection(), 0);
    EXPECT_NEAR(Game().Elapsed(), 10.0, 1.5);
}

TEST_F(Running, SavingIsAllowedOnlyWhileRunning) {
    h.Network.SetReady(true);
    auto& main = h.StartMain();
    // The frame limit ends the loop if the game never gets to RUNNING; the check after the loop
    // then fails instead of the test hanging.
    while (main.LoadingState() != GameLoadingState::RUNNING && h.Frames.Engine().FrameCount() < 600) {
        h.Step();
        // There is no data manager in the first frames. From the moment it exists, the rule is
        // checked after every frame.
        if (main.DataManager()) {
            EXPECT_EQ(main.DataManager()->ReadyForSave(), main.LoadingState() == GameLoadingState::RUNNING);
        }
    }
    h.Step();
    EXPECT_TRUE(main.DataManager()->ReadyForSave());
}

TEST(FrameLoop, ReportsPendingRevenueOneSecondAfterTheStartThenEveryHalfSecond) {
    StartupHarness h;
    engine::Settings::Main().SetInt("TenCentRevenue", 3);
    h.StartMain();
    std::vector<int> reportsAfterFrame;
    for (int frame = 1; frame <= 14; ++frame) {
        h.Step(1, 0.25f);
        // The counts are running totals, so each rise in the list marks the frame in which a
        // report went out.
        reportsAfterFrame.push_back(CountStartingWith(h.Tracking.Provider->Calls(), "Event TenCentRevenue"));
    }
    // Frames of 0.25 s: due after frame 5 (1 s passed), 8 and 11; then none is left.
    EXPECT_EQ(reportsAfterFrame, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3}));
    // The default of -1 tells a setting that is missing from one counted down to 0.
    EXPECT_EQ(engine::Settings::Main().GetInt("TenCentRevenue", -1), 0);
}

TEST_F(Running, APauseAndAFocusLossAreOneSuspension) {
    Start();
    // The start fetches configuration too, so the resume is measured against this count.
    const int fetches = h.RemoteConfig.Fake->Fetch.Calls();
    auto& engine = h.Frames.Engine();
    engine.SendApplicationPause(true);
    engine.SendApplicationFocus(false);
    engine.SendApplicationFocus(true);
    engine.SendApplicationPause(false);
    // The two signals overlap, and handling each by itself would give true, true, false, false.
    // The root must see one suspend and one resume, with a single fetch.
    EXPECT_EQ(h.Main().Root()->Suspends, (std::vector<bool>{true, false}));
    EXPECT_EQ(h.RemoteConfig.Fake->Fetch.Calls(), fetches + 1);
    EXPECT_FALSE(h.Main().IsSuspended);
}

TEST(FrameLoop, ResumingBeforeTheGameRunsRefreshesNoConfiguration) {
    StartupHarness h;
    auto& main = h.StartMain();
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::KAZ_LOGIN));
    const int fetches = h.RemoteConfig.Fake->Fetch.Calls();
    h.Frames.Engine().SendApplicationPause(true);
    h.Frames.Engine().SendApplicationPause(false);
    EXPECT_EQ(h.RemoteConfig.Fake->Fetch.Calls(), fetches);
    EXPECT_FALSE(main.IsSuspended);
}

class SyncRequired : public Running {
protected:
    // Runs after the harness is built and before the test body calls Start, so the start already
    // finds these values. Against a clock that begins near 0, -200,000 s is about 55.6 h ago.
    void SetUp() override {
        // The last cloud sync lies more than 48 h back.
        engine::Settings::Main().SetString("LastSync", "-200000");
        h.Remote.CloudSave = true;
    }
    int SyncInfos() { return CountStartingWith(h.Tracking.Provider->Calls(), "Event cloud_sync_required"); }
};

TEST_F(SyncRequired, TheInfoOpensOnceWhileTheClockHasFailedAndGoesWhenTheRequirementClears) {
    Start();
    // The requirement holds throughout these 30 frames, yet the info must be reported once, not
    // once a frame.
    h.Step(30);
    ASSERT_TRUE(h.Main().DataManager()->SyncRequired());
    EXPECT_EQ(SyncInfos(), 1);
    EXPECT_TRUE(h.Popups.IsTopPopup(std::string("Info")));

    h.Main().DataManager()->SetLastSyncTime(h.TrustedNow());
    h.Step(5);
    EXPECT_EQ(h.Log.Count("Info HIDE_INFO: noargs"), 1u);
    EXPECT_TRUE(h.Popups.IsStackEmpty());
    EXPECT_EQ(SyncInfos(), 1);
}

TEST_F(SyncRequired, NoInfoWhileTheClockHasTrustedTime) {
    h.UseTimeServer();
    h.Remote.HoldUploads = true;  // the overdue sync is under way
    h.Platform.Register("u1", "token");
    Start();
    ASSERT_TRUE(h.WaitForTrustedClock());
    h.Step(30);
    // The held upload keeps the requirement standing, so the zero below is due to the trusted time
    // and not to a sync that has finished.
    EXPECT_TRUE(h.Main().DataManager()->SyncRequired());
    EXPECT_EQ(SyncInfos(), 0);
}

}  // namespace
