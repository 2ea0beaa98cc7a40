// Rewarded video between the platform manager and the ad-mediation SDK: the
// SDK's set-up, the end-of-video protocol with its one answer per request,
// the sound muted while an ad runs, and the revenue of each impression.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/Constants.h"
#include "framework/MainThreadDispatcher.h"
#include "platform/AdProviderMock.h"
#include "platform/AudioSource.h"
#include "platform/MobileAdProviderAppLovin.h"
#include "platform/PlatformManager.h"
#include "sdk/TaskThreads.h"
#include "support/FakeAdMediationSdk.h"
#include "support/FrameHarness.h"
#include "support/SdkFakes.h"
#include "support/StartupHarness.h"
#include "support/TempProfile.h"
#include "support/VideoTracking.h"

namespace {

using testsupport::AdEvent;
using testsupport::ReplyMode;

// Build writes this id into the configuration and tests hand the same id to MakeAdReady, so the
// provider and the fake SDK talk about one ad unit.
constexpr const char* Unit = "unit-rewarded";

// Fixture for the tests below: Build creates the manager, Ready runs frames until an ad is loaded,
// Show makes a request and Settle handles what the SDK's threads sent. Build has to come first,
// because platform and sound are null until then.
class RewardedVideo : public ::testing::Test {
protected:
    // The revenue hook and the asset overrides are static and outlive a test. The hook set by the
    // revenue test captures a local vector by reference, so leaving it installed would let a later
    // impression write to a dead object.
    ~RewardedVideo() override {
        pryl::MobileAdProviderBase::OnAdRevenue() = nullptr;
        engine::Assets::ClearOverrides();
    }

    // Builds the application object; consts is the local configuration.
    void Build(const std::string& consts = std::string(R"({"TransactionsVersion": 12, "AndroidAdsRewardedId": ")") +
                                           Unit + "\"}") {
        // The override has to be in place before Constants is constructed with the same name, and
        // the configuration before the components that depend on it are added.
        engine::Assets::Override("VideoTestConsts", consts);
        configuration = std::make_unique<pryl::Constants>("VideoTestConsts");
        auto& app = frames.Engine().CreateGameObject("PrylMain");
        app.AddComponent<pryl::MainThreadDispatcher>();
        platform = &app.AddComponent<pryl::PlatformManager>();
        // The source sits on an object of its own, so the mute checks show that muting reaches
        // beyond the manager's object.
        sound = &frames.Engine().CreateGameObject("Music").AddComponent<pryl::AudioSource>();
    }
    // Frames until an ad is ready (the SDK starts, then loads one).
    bool Ready(int maxFrames = 30) {
        // The check comes before the step, so an ad that is already there costs no frame. With the
        // default of 30 there are up to 30 checks and 30 steps; an ad that becomes ready in the
        // last step is not seen and the result is false.
        for (int i = 0; i < maxFrames; ++i) {
            if (platform->IsAdAvailableForPlacement("DoubleSpeed_B1")) return true;
            frames.Step();
        }
        return false;
    }
    pryl::MobileAdProviderAppLovin& Provider() {
        // The provider is looked up on the manager's own object at each call. The result is
        // dereferenced unchecked, so call this after Build and the frames in which the provider is
        // set up.
        return *platform->gameObject().GetComponent<pryl::MobileAdProviderAppLovin>();
    }
    // Shows an ad; the answers land in answers.
    void Show(const std::optional<std::string>& placement = std::string("DoubleSpeed_B1")) {
        // The callback stores the answer and, at that same moment, whether the sound is muted.
        // Both lists therefore grow together, and entry i of one belongs to entry i of the other.
        platform->ShowAd(placement, [this](bool success) {
            answers.push_back(success);
            mutedDuringCallback.push_back(sound->Mute);
        });
    }
    // Waits for events sent from the SDK's threads, then runs frames to handle them.
    void Settle(int frameCount = 2) {
        // The order matters: frames run before the SDK's threads have finished could pass without
        // the events, and the test would then depend on thread timing.
        sdk::TaskThreads::WaitIdle(5.0);
        frames.Step(frameCount);
    }

    // Members are destroyed in reverse order, so frames, which owns the game objects, goes before
    // the configuration, the log and the SDK fakes declared above it. Keep frames below them.
    testsupport::StartupStateReset reset;
    testsupport::TempProfile profile;
    testsupport::FakeSdks sdks;
    testsupport::InstalledAdMediation ads;
    testsupport::VideoTracking tracking;
    engine::CapturingLogSink log;
    std::unique_ptr<pryl::Constants> configuration;
    testsupport::FrameHarness frames;
    // Neither pointer owns anything: the engine in frames owns both components, and platform
    // dangles once its game object is destroyed.
    pryl::PlatformManager* platform = nullptr;
    pryl::AudioSource* sound = nullptr;
    std::vector<bool> answers;
    std::vector<bool> mutedDuringCallback;
};

// ---- set-up of the SDK ---------------------------------------------------------------

TEST_F(RewardedVideo, SdkStartsOnlyOnceAPrivacyOptionExistsAndThenLoadsAnAd) {
    // The consent reply is held back until DeliverNext. This has to be scripted before Build, or
    // the reply could arrive in the first frames and there would be no waiting period to observe.
    sdks.Consent->Update.Script(ReplyMode::Later);
    Build();
    frames.Step(5);
    EXPECT_EQ(ads.Fake->Init.Calls(), 0);
    EXPECT_FALSE(platform->IsAdAvailableForPlacement("DoubleSpeed_B1"));

    sdks.Consent->Update.DeliverNext();
    ASSERT_TRUE(Ready());
    EXPECT_EQ(ads.Fake->Init.Calls(), 1);
    EXPECT_EQ(ads.Fake->Loads(), 1);
    EXPECT_TRUE(Provider().IsAdAvailable());
    EXPECT_EQ(Provider().RewardedAdUnitId(), std::optional<std::string>(Unit));
    // Further frames after the ad is ready would expose a start that is repeated per frame.
    frames.Step(10);
    EXPECT_EQ(ads.Fake->Init.Calls(), 1) << "the SDK is started once";
}

TEST_F(RewardedVideo, InitialisationRunningIsNotStartedAgain) {
    // With the reply held back, initialisation stays in progress for the ten frames below. The
    // count of one shows that a start under way blocks another, not just a completed one.
    ads.Fake->Init.Script(ReplyMode::Later);
    Build();
    frames.Step(10);
    EXPECT_EQ(ads.Fake->Init.Calls(), 1);
    ads.Fake->Init.DeliverNext();
    ASSERT_TRUE(Ready());
    EXPECT_TRUE(Provider().SdkInitialized());
}

TEST_F(RewardedVideo, PersonalisationConsentAndUserIdReachTheSdk) {
    // The consent is stored before the application object exists, so the value is already there
    // when the SDK is set up during the frames of Ready.
    engine::Settings::Shared().SetString(sdk::ConsentSdk::PurposeConsentsKey, "1111111111");
    Build();
    ASSERT_TRUE(Ready());
    EXPECT_TRUE(ads.Fake->UserConsent());
    EXPECT_EQ(ads.Fake->UserId(), std::nullopt) << "a guest has no user id for the SDK";
}

// Runs one test body for several ad unit values that must be treated as no unit at all.
class UnusableAdUnit : public RewardedVideo, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnusableAdUnit, SdkStartsButNoAdEverLoads) {
    // The parameter is pasted between JSON quotes without escaping, so a value with a quote or
    // backslash would break the configuration instead of testing the unit.
    Build(std::string(R"({"TransactionsVersion": 12, "AndroidAdsRewardedId": ")") + GetParam() + "\"}");
    frames.Step(10);
    EXPECT_TRUE(Provider().SdkInitialized());
    // Empty, blank and "unknown" values all end up as no unit id. The SDK itself still starts;
    // what is left out is the load.
    EXPECT_EQ(Provider().RewardedAdUnitId(), std::nullopt);
    EXPECT_EQ(ads.Fake->Loads(), 0);
    Show();
    // No frame runs between the request and this check, so the answer has to come from inside
    // ShowAd.
    EXPECT_EQ(answers, std::vector<bool>{false}) << "every request takes the no-ad path";
    EXPECT_TRUE(ads.Fake->Shows().empty());
}

INSTANTIATE_TEST_SUITE_P(Units, UnusableAdUnit, ::testing::Values("", "   ", "unknown"));

TEST_F(RewardedVideo, MissingAdUnitCountsAsUnknown) {
    // Here the key is absent altogether, unlike the unusable values above, and the outcome is the
    // same: the SDK starts and no load is asked for.
    Build(R"({"TransactionsVersion": 12})");
    frames.Step(10);
    EXPECT_TRUE(Provider().SdkInitialized());
    EXPECT_EQ(ads.Fake->Loads(), 0);
}

TEST_F(RewardedVideo, LoadFailureLeavesNoAdAvailable) {
    // The failure is scripted before Build because the first load follows the SDK's start without
    // further prompting.
    ads.Fake->Load.Script(ReplyMode::Now, sdk::AdError{204, "No fill"});
    Build();
    frames.Step(10);
    EXPECT_FALSE(Provider().IsAdAvailable());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "MobileAdProvider:: Rewarded video ad failed to load. Code 204: No fill"));
}

TEST_F(RewardedVideo, ProviderLeavesTheSdkWhenDestroyedAndLateEventsAreDropped) {
    Build();
    ASSERT_TRUE(Ready());
    EXPECT_EQ(ads.Fake->Listeners(), 1u);
    Show();
    ads.Fake->Emit({AdEvent::Display(), AdEvent::Rewarded()});  // posted, not yet handled
    // Destroying the object also removes the dispatcher added to it in Build, while the two events
    // are still waiting. The listener count is checked without a frame in between, so the provider
    // has to unregister during the destruction.
    frames.Engine().Destroy(platform->gameObject());
    EXPECT_EQ(ads.Fake->Listeners(), 0u);
    frames.Step(3);
    // This is the one situation in these tests where a request stays unanswered: its manager is
    // gone, and the callback must not be called on its behalf.
    EXPECT_TRUE(answers.empty());
}

// ---- the end of a video ------------------------------------------------------------------

struct EndCase {
    // Becomes the suffix of the generated test name, so it has to be unique in the table and made
    // of letters, digits or underscores.
    const char* Name;
    // Played back by the fake SDK, in this order, when the ad is shown.
    std::vector<AdEvent> Events;
    bool Answer;
    std::vector<std::string> Reported;  // after "VideoStarted"
};

class EndOfVideo : public RewardedVideo, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfVideo, AnswersOnceWithTheOutcome) {
    const auto& c = GetParam();
    Build();
    ASSERT_TRUE(Ready());
    // The events are set before Show because the fake sends them as part of showing. They come
    // from another thread, as the mode says, so Settle is needed before the answer can be checked.
    ads.Fake->OnShow = c.Events;
    ads.Fake->OnShowMode = ReplyMode::FromThread;
    // Drops what start-up reported, so that the first entry below belongs to this request.
    tracking.Provider->Clear();
    Show();
    Settle(45);  // also past the wait after a close
    EXPECT_EQ(answers, std::vector<bool>{c.Answer});
    auto reported = tracking.Provider->Calls();
    // An ASSERT is needed here: front and erase on an empty vector are undefined, so the test must
    // stop first.
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.front(), R"(VideoStarted {"placement":"DoubleSpeed_B1"})");
    reported.erase(reported.begin());
    EXPECT_EQ(reported, c.Reported);
    EXPECT_TRUE(Ready()) << "the next ad is loaded";
}

// The tracking lists are compared in order: a failed show reports VideoFailed before
// ad_failed_error. For code 7 with an empty message, the description becomes "No fail event
// triggered"; for code 5 the SDK's own text is passed on.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, EndOfVideo,
    ::testing::Values(
        EndCase{"RewardThenClose",
                {AdEvent::Display(), AdEvent::Rewarded(), AdEvent::Hide()},
                true,
                {"RewardedVideo DoubleSpeed_B1"}},
        EndCase{"CloseWithoutReward",
                {AdEvent::Display(), AdEvent::Hide()},
                false,
                {R"(VideoFailed {"placement":"DoubleSpeed_B1"})"}},
        EndCase{"ShowFailed",
                {AdEvent::DisplayFail(5, "renderer lost")},
                false,
                {R"(VideoFailed {"placement":"DoubleSpeed_B1"})",
                 R"(ad_failed_error {"code":5,"description":"renderer lost"})"}},
        EndCase{"ShowFailedWithoutMessage",
                {AdEvent::DisplayFail(7, "")},
                false,
                {R"(VideoFailed {"placement":"DoubleSpeed_B1"})",
                 R"(ad_failed_error {"code":7,"description":"No fail event triggered"})"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RewardedVideo, RewardBeforeTheCloseEndsTheWaitAtOnce) {
    Build();
    ASSERT_TRUE(Ready());
    Show();
    // All three events are queued before a frame runs, so the reward is already known when the
    // close is handled. The answer then comes within two frames and the log shows a wait of 0
    // seconds.
    ads.Fake->Emit({AdEvent::Display(), AdEvent::Rewarded(), AdEvent::Hide()});
    frames.Step(2);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "MobileAdProvider:: Waited 0 seconds, rewardForLastAdReceived = True"));
}

TEST_F(RewardedVideo, RewardArrivingDuringTheWaitWinsOnce) {
    Build();
    ASSERT_TRUE(Ready());
    Show();
    // A close without a reward does not answer yet; it starts a wait of about one second in which
    // a late reward still counts.
    ads.Fake->Emit({AdEvent::Display(), AdEvent::Hide()});
    // 0.3 seconds lies well inside the wait, so the request must still be open.
    frames.Seconds(0.3);
    EXPECT_TRUE(answers.empty());
    ads.Fake->EmitFromThread({AdEvent::Rewarded()});
    // The frames run on past the end of the wait. If the reward answered and the wait then
    // answered too, the list would hold two entries and the log line would appear twice.
    Settle(45);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(log.Count("rewardForLastAdReceived = True"), 1u);
}

TEST_F(RewardedVideo, NoRewardAnswersFalseAboutOneSecondAfterTheClose) {
    Build();
    ASSERT_TRUE(Ready());
    Show();
    ads.Fake->Emit({AdEvent::Display(), AdEvent::Hide()});
    // The two steps bracket the wait: after 0.9 seconds there is no answer, after 0.9 + 0.3 = 1.2
    // seconds there is one.
    frames.Seconds(0.9);
    EXPECT_TRUE(answers.empty());
    frames.Seconds(0.3);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "rewardForLastAdReceived = False"));

    // A reward after the answer finds no request.
    ads.Fake->EmitFromThread({AdEvent::Rewarded()});
    Settle();
    EXPECT_EQ(answers, std::vector<bool>{false});
}

// Every request gets exactly one answer: one still open when the next comes
// was not shown, and the next one gets its own outcome.
struct TwoRequestsCase {
    const char* Name;
    // Empty means the first ad sent nothing at all, so its request is open without a wait running.
    std::vector<AdEvent> FirstAdBefore;  // what the first ad did before the second request
    std::vector<AdEvent> SecondAd;
    // Both callbacks write into one list, so this fixes the order of the answers as well as their
    // values.
    std::vector<std::string> Calls;
    // GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of
    // the struct.
    friend void PrintTo(const TwoRequestsCase& c, std::ostream* os) { *os << c.Name; }
};

class TwoRequests : public RewardedVideo, public ::testing::WithParamInterface<TwoRequestsCase> {};

TEST_P(TwoRequests, GetTwoAnswersTheOpenOneNotShown) {
    const auto& c = GetParam();
    Build();
    ASSERT_TRUE(Ready());
    tracking.Provider->Clear();
    std::vector<std::string> calls;
    platform->ShowAd("First", [&](bool s) { calls.push_back(std::string("first ") + (s ? "1" : "0")); });
    if (!c.FirstAdBefore.empty()) ads.Fake->Emit(c.FirstAdBefore);
    // Gives a close of the first ad time to be handled, so that its wait is already running when
    // the second request comes.
    frames.Step(2);
    // Makes an ad available whether or not a reload has finished; without one the second request
    // would take the no-ad path.
    ads.Fake->MakeAdReady(Unit);
    platform->ShowAd("Second", [&](bool s) { calls.push_back(std::string("second ") + (s ? "1" : "0")); });
    // Checked before a frame runs and before the second ad sends an event, so the first answer
    // must come from within the second ShowAd.
    EXPECT_EQ(calls, std::vector<std::string>{"first 0"}) << "answered when the second came";
    // Answering the first request must not undo the muting for the second, although both happen in
    // the same call.
    EXPECT_TRUE(sound->Mute) << "the second ad runs muted";
    ads.Fake->EmitFromThread(c.SecondAd);
    Settle(45);
    EXPECT_EQ(calls, c.Calls);
    const auto failed = tracking.Provider->Starting("VideoFailed");
    ASSERT_FALSE(failed.empty());
    // The first failure is that of the request pushed aside. When the second ad closes unrewarded,
    // its own failure comes after this one.
    EXPECT_EQ(failed.front(), R"(VideoFailed {"placement":"First"})");
    EXPECT_TRUE(tracking.Provider->Starting("RewardedVideo First").empty());
    EXPECT_FALSE(sound->Mute);
}

// In the third case the first ad has closed and its wait is running when the second request takes
// over. The old wait must not add an answer, so the list stays at "first 0", "second 1".
INSTANTIATE_TEST_SUITE_P(
    Cases, TwoRequests,
    ::testing::Values(
        TwoRequestsCase{"SecondRewarded", {}, {AdEvent::Display(), AdEvent::Rewarded(), AdEvent::Hide()},
                        {"first 0", "second 1"}},
        TwoRequestsCase{"SecondClosedUnrewarded", {}, {AdEvent::Display(), AdEvent::Hide()}, {"first 0", "second 0"}},
        TwoRequestsCase{"FirstClosedItsWaitRunning",
                        {AdEvent::Display(), AdEvent::Hide()},
                        {AdEvent::Display(), AdEvent::Rewarded(), AdEvent::Hide()},
                        {"first 0", "second 1"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RewardedVideo, WaitOfAClosedAdDoesNotFailTheNextRequest) {
    Build();
    ASSERT_TRUE(Ready());
    Show();
    ads.Fake->Emit({AdEvent::Display(), AdEvent::Hide()});
    frames.Step(2);  // the close is handled, the wait runs, the next ad loads
    // Unlike in the tests above, no ad is made ready by hand: the reload after the close has to
    // have provided it.
    ASSERT_TRUE(platform->IsAdAvailableForPlacement("DoubleSpeed_B1"));
    std::vector<bool> second;
    platform->ShowAd("DoubleSpeed_B1", [&](bool s) { second.push_back(s); });
    // 1.5 seconds is longer than the wait of about one second, so the first ad's wait is certainly
    // over when the second request is checked and found open.
    frames.Seconds(1.5);  // the first ad's wait ends without reward
    EXPECT_TRUE(second.empty());
    ads.Fake->Emit({AdEvent::Display(), AdEvent::Rewarded(), AdEvent::Hide()});
    frames.Step(2);
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_EQ(answers, std::vector<bool>{false}) << "the open first request was answered once, as not shown";
}

struct NoAdCase {
    const char* Name;
    // Goes into the configuration as a JSON string, "True" or "False", not as a JSON boolean.
    const char* NoVideoErrors;
    bool Answer;
    const char* Reported;
};

class NoAdReady : public RewardedVideo, public ::testing::WithParamInterface<NoAdCase> {};

TEST_P(NoAdReady, ErrorPathAnswersWithTheRemoteFlag) {
    const auto& c = GetParam();
    Build(std::string(R"({"TransactionsVersion": 12, "AndroidAdsRewardedId": ")") + Unit +
          R"(", "NoVideoErrors": ")" + c.NoVideoErrors + "\"}");
    frames.Step(5);
    // The frames above have loaded an ad. From here a load gets no reply, so once that ad is used
    // up the reload cannot supply another. Scripting this earlier would hold back the first load
    // too.
    ads.Fake->Load.Script(ReplyMode::Later);
    Show();  // the one loaded ad is used by nothing: make it gone first
    ads.Fake->Emit({AdEvent::DisplayFail(1, "used up")});
    frames.Step(2);
    // The failed show was preparation: its answer, mute state and reports are dropped so that the
    // checks below see the second request alone.
    answers.clear();
    mutedDuringCallback.clear();
    tracking.Provider->Clear();
    Show();
    EXPECT_EQ(answers, std::vector<bool>{c.Answer}) << "answered inside the request";
    // Even an answer given within the request is delivered muted; the sound returns once the
    // callback has finished.
    EXPECT_EQ(mutedDuringCallback, std::vector<bool>{true});
    EXPECT_FALSE(sound->Mute);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MobileAdProvider:: ShowAd called but no video is ready!"));
    // The error with code -1 is reported in both cases, after the outcome. With the flag at "True"
    // the request counts as rewarded and is still recorded as an ad failure.
    EXPECT_EQ(tracking.Provider->Calls(),
              (std::vector<std::string>{R"(VideoStarted {"placement":"DoubleSpeed_B1"})", c.Reported,
                                        R"(ad_failed_error {"code":-1,"description":"No fail event triggered"})"}));
}

INSTANTIATE_TEST_SUITE_P(Flags, NoAdReady,
                         ::testing::Values(NoAdCase{"Fails", "False", false,
                                                    R"(VideoFailed {"placement":"DoubleSpeed_B1"})"},
                                           NoAdCase{"RewardsAnyway", "True", true, "RewardedVideo DoubleSpeed_B1"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RewardedVideo, NullPlacementShowsUnderTheDefaultAndReportsNone) {
    Build();
    ASSERT_TRUE(Ready());
    ads.Fake->OnShow = {AdEvent::Display(), AdEvent::Rewarded(), AdEvent::Hide()};
    tracking.Provider->Clear();
    // The missing placement gets two different names: the SDK is given "DefaultRewardedVideo",
    // while tracking reports "None".
    Show(std::nullopt);
    frames.Step(2);
    ASSERT_EQ(ads.Fake->Shows().size(), 1u);
    EXPECT_EQ(ads.Fake->Shows()[0].Placement, std::optional<std::string>("DefaultRewardedVideo"));
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(tracking.Provider->Calls(),
              (std::vector<std::string>{R"(VideoStarted {"placement":"None"})", "RewardedVideo None"}));
}

TEST_F(RewardedVideo, SoundIsMutedFromTheRequestUntilTheCallbackHasRun) {
    Build();
    ASSERT_TRUE(Ready());
    // A second source on another object, created before the request, shows that muting is not tied
    // to one source.
    auto& effects = frames.Engine().CreateGameObject("Effects").AddComponent<pryl::AudioSource>();
    Show();
    EXPECT_TRUE(sound->Mute);
    EXPECT_TRUE(effects.Mute);
    ads.Fake->Emit({AdEvent::Display(), AdEvent::Hide()});
    // The ad has closed by now, but the request has no answer yet, and muting follows the request
    // rather than the ad.
    frames.Step(10);
    EXPECT_TRUE(sound->Mute) << "still waiting for a late reward";
    frames.Seconds(1.2);
    EXPECT_EQ(mutedDuringCallback, std::vector<bool>{true});
    EXPECT_FALSE(sound->Mute);
    EXPECT_FALSE(effects.Mute);
}

TEST_F(RewardedVideo, VideoStartedFromTheCallbackKeepsTheSoundOff) {
    Build();
    ASSERT_TRUE(Ready());
    ads.Fake->OnShow = {AdEvent::Display(), AdEvent::Rewarded(), AdEvent::Hide()};
    int done = 0;
    platform->ShowAd("A", [&](bool) {
        ++done;
        // Emptied before the second request; otherwise the fake would play the same reward and
        // close for "B", which would end by itself and leave no open video to check.
        ads.Fake->OnShow.clear();
        ads.Fake->MakeAdReady(Unit);
        platform->ShowAd("B", [&](bool) { ++done; });
    });
    frames.Step(2);
    EXPECT_EQ(done, 1);
    // The first request's clean-up runs after its callback, when "B" is already open, and must
    // leave the sound off for it.
    EXPECT_TRUE(sound->Mute);
    ads.Fake->Emit({AdEvent::Display(), AdEvent::Rewarded(), AdEvent::Hide()});
    frames.Step(2);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(sound->Mute);
}

// ---- revenue -------------------------------------------------------------------------------

TEST_F(RewardedVideo, RevenueOfAnImpressionIsReportedAndHandedOn) {
    Build();
    ASSERT_TRUE(Ready());
    std::vector<std::string> handed;
    // The hook captures the local list by reference; the fixture's destructor removes it after the
    // test.
    pryl::MobileAdProviderBase::OnAdRevenue() = [&](float revenue, const std::optional<std::string>& placement,
                                                    const std::string& geo) {
        // std::to_string writes six decimals, so 0.0125 becomes "0.012500". A missing placement is
        // written as "-" to tell it from an empty one.
        handed.push_back(std::to_string(revenue) + " " + placement.value_or("-") + " '" + geo + "'");
    };
    sdk::AdInfo info;
    info.NetworkName = "NetA";
    info.AdFormat = "REWARDED";
    info.NetworkPlacement = "net-7";
    info.Placement = "Startup";
    info.RevenuePrecision = "exact";
    info.Revenue = 0.0125;
    sdk::AdInfo unknown;  // nothing known; revenue not known either
    tracking.Provider->Clear();
    // Three forms of impression: full details, no details object, and an object with nothing
    // filled in. The last two must come out alike.
    ads.Fake->EmitFromThread(
        {AdEvent::Revenue(info), AdEvent::Revenue(std::nullopt), AdEvent::Revenue(unknown)});
    Settle();
    EXPECT_EQ(tracking.Provider->Calls(),
              (std::vector<std::string>{
                  R"(ad_revenue {"adNetwork":"NetA","adUnit":"REWARDED","instanceName":"net-7","placement":"Startup","precision":"exact","revenue":0.0125,"conversionValue":0})",
                  R"(ad_revenue {"adNetwork":"","adUnit":"","instanceName":"","placement":"","precision":"","revenue":0.0,"conversionValue":0})",
                  R"(ad_revenue {"adNetwork":"","adUnit":"","instanceName":"","placement":"","precision":"","revenue":0.0,"conversionValue":0})"}));
    // Tracking shows an unknown placement as an empty string, but the hook receives no value,
    // hence the "-". The country text is empty in all three.
    EXPECT_EQ(handed, (std::vector<std::string>{"0.012500 Startup ''", "0.000000 - ''", "0.000000 - ''"}));
}

TEST(AdProviderMock, NeverHasAnAdAndAnswersFalseAtOnce) {
    pryl::AdProviderMock mock;
    std::vector<bool> got;
    // The callback is the first argument and the placement an optional second one; both forms
    // answer before ShowAd returns, with no engine or frames involved.
    mock.ShowAd([&](bool s) { got.push_back(s); });
    mock.ShowAd([&](bool s) { got.push_back(s); }, "Startup");
    EXPECT_EQ(got, (std::vector<bool>{false, false}));
    EXPECT_FALSE(mock.IsAdAvailableForPlacement("Startup"));
}

TEST(ConsumesPremiumAd, NullAndTheOldPanelsOnly) {
    // The function is static and works on the placement alone, so no manager has to be built. No
    // placement at all counts as consuming the premium ad, just like "Offline_Panel".
    EXPECT_TRUE(pryl::PlatformManager::ConsumesPremiumAd(std::nullopt));
    EXPECT_TRUE(pryl::PlatformManager::ConsumesPremiumAd("Offline_Panel"));
    EXPECT_FALSE(pryl::PlatformManager::ConsumesPremiumAd("Startup"));
}

}  // namespace
