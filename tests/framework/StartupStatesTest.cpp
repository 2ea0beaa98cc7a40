// The start-up's walk through the loading states: order, progress, the exit
// rules of each state and the ways a start can stop.
#include <gtest/gtest.h>

#include <thread>

#include "engine/Application.h"
#include "engine/Settings.h"
#include "framework/CoreData.h"
#include "framework/DataManager.h"
#include "framework/InfoPopupContext.h"
#include "framework/LoadingContext.h"
#include "framework/LoadingStateTrace.h"
#include "framework/LocaSetup.h"
#include "framework/LocalDataProvider.h"
#include "framework/MainThreadDispatcher.h"
#include "platform/TenjinSetup.h"
#include "sdk/ConsentSdk.h"
#include "sdk/Services.h"
#include "support/StartupHarness.h"
#include "support/TrackingSdkFakes.h"

namespace {

using pryl::GameLoadingState;
using testsupport::ReplyMode;
using testsupport::StartupHarness;

// Searches from the back, so a state entered more than once gives its latest entry, and one never
// entered gives -1. Entered and EnteredAtFrame are parallel lists that share their index. The test
// i-- > 0 lets the unsigned index reach 0 without wrapping inside the loop.
long long EnteredAt(const StartupHarness& h, GameLoadingState state) {
    for (std::size_t i = h.Entered.size(); i-- > 0;)
        if (h.Entered[i] == state) return h.EnteredAtFrame[i];
    return -1;
}

// Compares whole lines, so an event sent with arguments is not counted under its bare name.
int CountOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST(StartupStates, WalkInOrderOneStepPerFrameWithTheirProgress) {
    StartupHarness h;
    h.Network.SetReady(true);
    auto& main = h.StartMain();
    auto& loading = *main.LoadingContext();
    // Begins with the text already on show, because the watch below hears only of later changes.
    // That is why "INIT_SCENE" stands in names before "CHECK_DEPENDENCIES".
    std::vector<std::optional<std::string>> shown{loading.CurrentState.Get()};
    auto watch = loading.Changed.Connect([&](const engine::binding::Member& m) {
        // The signal passes the member that changed, so its address tells CurrentState from the
        // context's other members.
        if (&m == &loading.CurrentState) shown.push_back(loading.CurrentState.Get());
    });
    for (int i = 0; i < 300 && main.LoadingState() != GameLoadingState::RUNNING; ++i) {
        h.Step();
        // Progress is the state's number divided by eight: CHECK_DEPENDENCIES is 0, INIT_SCENE
        // 0.125 and RUNNING, the eighth step, 1. A state added to the enum would shift these
        // values.
        EXPECT_FLOAT_EQ(main.LoadingProgress(), static_cast<int>(main.LoadingState()) * 0.125f);
    }
    ASSERT_EQ(main.LoadingState(), GameLoadingState::RUNNING);

    const std::vector<GameLoadingState> expected = {
        GameLoadingState::CHECK_DEPENDENCIES, GameLoadingState::INIT_SCENE, GameLoadingState::WAIT_FOR_LOAD,
        GameLoadingState::SYNC_IDENTITY,      GameLoadingState::KAZ_LOGIN,  GameLoadingState::SETUP_GAME,
        GameLoadingState::INIT_VIEW,          GameLoadingState::PRIVACY,    GameLoadingState::RUNNING};
    ASSERT_EQ(h.Entered, expected);
    // Each state at the earliest in the frame after the one before; a player
    // who chose before passes PRIVACY within the same transition.
    for (std::size_t i = 1; i + 1 < h.EnteredAtFrame.size(); ++i)
        EXPECT_GT(h.EnteredAtFrame[i], h.EnteredAtFrame[i - 1]) << engine::EnumName(h.Entered[i]);
    // The loop above leaves out the last entry for this reason: RUNNING shares its frame with
    // PRIVACY, so a strict comparison would fail there.
    EXPECT_EQ(EnteredAt(h, GameLoadingState::RUNNING), EnteredAt(h, GameLoadingState::PRIVACY));

    // The text follows the states as far as INIT_VIEW and is then emptied; neither PRIVACY nor
    // RUNNING puts its name there.
    const std::vector<std::optional<std::string>> names = {
        "INIT_SCENE",    "CHECK_DEPENDENCIES", "INIT_SCENE", "WAIT_FOR_LOAD", "SYNC_IDENTITY",
        "KAZ_LOGIN",     "SETUP_GAME",         "INIT_VIEW",  std::nullopt};
    EXPECT_EQ(shown, names);
    EXPECT_TRUE(main.LoadingContext()->ShowGameScreen.Get());
    EXPECT_FALSE(main.LoadingContext()->ShowLoadingScreen.Get());
    // The walk takes many frames, but the model and the root context must be made once each.
    EXPECT_EQ(main.GameModelsMade, 1);
    EXPECT_EQ(main.RootContextsMade, 1);
}

// (network ready, frames the login state lasts at 1 s frames)
class KazLogin : public ::testing::TestWithParam<std::pair<bool, long long>> {};

TEST_P(KazLogin, LastsUntilTheNetworkIsReadyOrTenSecondsHaveBeenAdded) {
    StartupHarness h;
    h.Network.SetReady(GetParam().first);
    h.StartMain();
    // With frames of 1 s the difference in frames is also the time in seconds. Without a network
    // the state is still held when exactly 10 s have been added, and it ends on the update after
    // that.
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::SETUP_GAME, 100, 1.0f));
    EXPECT_EQ(EnteredAt(h, GameLoadingState::SETUP_GAME) - EnteredAt(h, GameLoadingState::KAZ_LOGIN),
              GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Network, KazLogin,
                         ::testing::Values(std::pair{true, 1LL},     // one frame
                                           std::pair{false, 11LL}),  // leaves on its 11th update
                         [](const auto& info) { return info.param.first ? "Ready" : "NeverReady"; });

TEST(StartupStates, TheNetworkLoginGivesUpAfterTenSecondsOfFrameTimeNotOfFrames) {
    StartupHarness h;
    h.StartMain();
    // A quarter of a second is exact in binary floating point, so forty of them add up to exactly
    // 10 with no rounding at the limit.
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::KAZ_LOGIN, 300, 0.25f));
    // Forty updates without leaving also show that the limit is not a count of ten frames.
    h.Step(40, 0.25f);  // 10 s added by the 40th update
    EXPECT_EQ(h.Main().LoadingState(), GameLoadingState::KAZ_LOGIN);
    h.Step(1, 0.25f);
    EXPECT_EQ(h.Main().LoadingState(), GameLoadingState::SETUP_GAME);
}

class Privacy : public ::testing::Test {
protected:
    void StoreConsentData(bool present) {
        // Both cases store that the rules apply; only the purposes string tells them apart.
        sdk::ConsentSdk::StoreChoice(true, present ? "1111111111" : "");
    }
    // Frames from the frame the choice exists to the frame RUNNING is entered.
    long long FramesAfterChoice(StartupHarness& h, float dt) {
        // The caller has to script the consent update as Later first. Otherwise no answer is
        // pending for DeliverNext, and PRIVACY may be passed before the steps below.
        h.StartMain();
        EXPECT_TRUE(h.StepUntilState(GameLoadingState::PRIVACY, 300, dt));
        h.Step(4, dt);  // no choice yet: the 5 s do not run
        EXPECT_EQ(h.Main().LoadingState(), GameLoadingState::PRIVACY);
        // The answer is handed over between two frames, so the frame number read next is the one
        // from which the wait is counted.
        EXPECT_TRUE(h.Sdks.Consent->Update.DeliverNext());
        const long long choiceFrame = h.Frames.Engine().FrameCount();
        EXPECT_TRUE(h.StepUntilState(GameLoadingState::RUNNING, 100, dt));
        return EnteredAt(h, GameLoadingState::RUNNING) - choiceFrame;
    }
};

TEST_F(Privacy, WaitsForAChoiceThenFiveSecondsWhileConsentDataIsMissing) {
    StartupHarness h;
    h.Network.SetReady(true);
    h.Sdks.Consent->Update.Script(ReplyMode::Later);
    StoreConsentData(false);
    // 5 s at 0.5 s per frame are ten frames. The four frames before the choice add nothing; if
    // their 2 s counted, the state would end after six.
    EXPECT_EQ(FramesAfterChoice(h, 0.5f), 10);
    EXPECT_EQ(h.App.GetComponent<pryl::TenjinSetup>(), nullptr) << "nothing chosen: no attribution";
}

// Attribution collects device data: it starts when the player's answer
// allows it, and an update that never answers ends the wait by its deadline.
TEST_F(Privacy, AttributionStartsOnlyWhenTheAnswerAllowsIt) {
    struct Case {
        const char* Name;
        int GdprApplies;  // -1: nothing stored
        const char* Purposes;
        bool UpdateAnswers;
        bool Attribution;
    };
    // Purpose 1 is the first character, so "0111111111" refuses it alone, and that is enough to
    // hold attribution back. In the last two rows the update stays silent, and what was stored
    // before decides.
    const Case cases[] = {
        {"all purposes granted", 1, "1111111111", true, true},
        {"rules do not apply", 0, "", true, true},
        {"purpose 1 refused", 1, "0111111111", true, false},
        {"nothing stored", -1, "", true, false},
        {"update never answers, granted before", 1, "1111111111", false, true},
        {"update never answers, nothing stored", -1, "", false, false},
    };
    for (const Case& c : cases) {
        StartupHarness h;
        auto attribution = std::make_shared<testsupport::FakeAttributionSdk>();
        // Services keeps the fake in static state, so it is taken out again at the end of each
        // round and does not reach the next test.
        sdk::Services::SetAttribution(attribution);
        h.Network.SetReady(true);
        // With -1 nothing is stored at all, which is not the same input as a stored refusal,
        // though neither lets attribution start.
        if (c.GdprApplies >= 0) sdk::ConsentSdk::StoreChoice(c.GdprApplies == 1, c.Purposes);
        // Nobody delivers this answer later, so PRIVACY has to end by its own deadline. The whole
        // start has 300 frames of 0.5 s, or 150 s, to reach RUNNING.
        if (!c.UpdateAnswers) h.Sdks.Consent->Update.Script(ReplyMode::Later);
        h.StartMain();
        ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING, 300, 0.5f)) << c.Name;
        // Looks at both ends: whether the component was added, and whether the SDK received a
        // Connect call.
        EXPECT_EQ(h.App.GetComponent<pryl::TenjinSetup>() != nullptr, c.Attribution) << c.Name;
        EXPECT_EQ(attribution->Calls.Starting("Connect").empty(), !c.Attribution) << c.Name;
        sdk::Services::SetAttribution(nullptr);
    }
}

TEST_F(Privacy, LeavesOnTheFirstFrameAfterTheChoiceWhenConsentDataIsPresent) {
    StartupHarness h;
    h.Network.SetReady(true);
    h.Sdks.Consent->Update.Script(ReplyMode::Later);
    StoreConsentData(true);
    EXPECT_EQ(FramesAfterChoice(h, 0.5f), 1);
}

TEST_F(Privacy, WaitsTheFiveSecondsWhileTheMeasurementIsNotReady) {
    StartupHarness h;
    h.Network.SetReady(true);
    h.Sdks.Consent->Update.Script(ReplyMode::Later);
    // Consent data is present in this test, so the measurement alone is what brings back the full
    // wait of ten frames.
    h.Sdks.Measurement->Ready = false;
    StoreConsentData(true);
    EXPECT_EQ(FramesAfterChoice(h, 0.5f), 10);
}

TEST_F(Privacy, ARequiredConsentShowsTheFormOnTheMainThreadAndGoesOnWithTheChoice) {
    StartupHarness h;
    h.Network.SetReady(true);
    // The answer arrives on another thread, while the form has to be opened from the main one, so
    // the reply must be handed over in between.
    h.Sdks.Consent->Update.Script(ReplyMode::FromThread, {sdk::ConsentStatus::Required, std::nullopt});
    h.Sdks.Consent->SetChoiceInForm(testsupport::ConsentChoice{true, "1111111111"});
    auto& main = h.StartMain();
    // Waits for a condition and not for a fixed number of frames, because the moment a thread
    // answers can't be told in frames.
    ASSERT_TRUE(h.StepUntilAnswered([&] { return main.LoadingState() == GameLoadingState::RUNNING; }));
    EXPECT_EQ(h.Sdks.Consent->FormsShown(), 1);
    EXPECT_TRUE(h.Main().PlayerProvidedConsent());
}

TEST(StartupStates, AnOutdatedClientStaysInSetUpAndTracksItOnce) {
    StartupHarness h;
    h.Network.SetReady(true);
    // Set before the start, so that the value is there when the remote configuration is read on
    // the way to SETUP_GAME.
    h.RemoteConfig.Fake->SetServerValue("RemoteMinTransactionsVersion", "5");
    auto& main = h.StartMain();
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::SETUP_GAME));
    // 120 more frames give the state every chance to move on or to send its event again; the count
    // of 1 below covers them all.
    h.Step(120);
    EXPECT_EQ(main.LoadingState(), GameLoadingState::SETUP_GAME);
    EXPECT_TRUE(main.LoadingContext()->ShowOutdatedVersion.Get());
    EXPECT_EQ(CountOf(h.Tracking.Provider->Calls(), R"(Event OutdatedVersion {"LocalVersion":"1.0.0"})"), 1);

    ASSERT_TRUE(main.LoadingContext()->InvokeCommand("OnOpenStore"));
    EXPECT_EQ(engine::Application::Recorded().back(),
              (engine::ApplicationRecord{engine::ApplicationRequest::OpenUrl, "market://details?id=com.tembric.qel"}));
}

TEST(StartupStates, AGameWithoutRootScreenModelEndsTheApplicationOnce) {
    StartupHarness h;
    h.Network.SetReady(true);
    auto& main = h.StartMain();
    // Has to be set before INIT_VIEW is reached, the state in which the missing root context stops
    // the start.
    main.MakeNoRootContext = true;
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::INIT_VIEW));
    // Five more frames in the failed state: the two requests and the single event checked below
    // show that the failure is handled once and not in each frame.
    h.Step(5);
    EXPECT_EQ(main.LoadingState(), GameLoadingState::INIT_VIEW);
    EXPECT_TRUE(engine::Application::QuitRequested());
    const auto recorded = engine::Application::Recorded();
    // Fatal, because the lines below index into the list. The order counts too: the mail draft
    // comes first and the quit request second.
    ASSERT_EQ(recorded.size(), 2u);
    ASSERT_EQ(recorded[0].Kind, engine::ApplicationRequest::MailDraft);
    auto mail = engine::Application::ParseMailto(recorded[0].Value);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->To, "support@tembric.com");
    EXPECT_EQ(mail->Subject, "Game crash");
    EXPECT_TRUE(mail->Body.starts_with("Unhandled loading error\n"));
    EXPECT_EQ(recorded[1].Kind, engine::ApplicationRequest::Quit);
    EXPECT_EQ(CountOf(h.Tracking.Provider->Calls(), R"(Event LoadingFailed {"UserId":"0"})"), 1);
}

TEST(StartupStates, AFailedDependencyCheckFromAnotherThreadStillStartsWithoutRemoteValues) {
    StartupHarness h;
    h.Network.SetReady(true);
    h.Sdks.Analytics->Dependencies.Script(ReplyMode::FromThread,
                                          {sdk::DependencyStatus::UnavailableMissing, std::nullopt});
    auto& main = h.StartMain();
    // The failed check is no reason to stop: the start still has to reach RUNNING.
    ASSERT_TRUE(h.StepUntilAnswered([&] { return main.LoadingState() == GameLoadingState::RUNNING; }));
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableMissing"));
    // No remote values are even asked for when the dependencies are missing, yet the measurement
    // is still initialized, and only once.
    EXPECT_EQ(h.RemoteConfig.Fake->Fetch.Calls(), 0);
    EXPECT_EQ(h.Sdks.Measurement->Initializations.load(), 1);
}

TEST(StartupStates, TheGameSeesTheVersionThatLastWroteTheSaveAndTheSaveThenCarriesTheCurrentOne) {
    // The first round starts without a save, the second with one that version 0.9.3 wrote.
    for (std::optional<std::string> written : {std::optional<std::string>{}, std::optional<std::string>{"0.9.3"}}) {
        StartupHarness h;
        h.Network.SetReady(true);
        if (written) {
            // A save left by an older client.
            auto& writer = h.Frames.Engine().CreateGameObject("Writer").AddComponent<pryl::LocalDataProvider>();
            // The save is written before StartMain is called, so the configuration is created by
            // hand here.
            h.Configuration = std::make_unique<pryl::Constants>();
            pryl::CoreData<testsupport::TestSave> root;
            root.SetVersion(written);
            root.Game().Level = 7;
            // The result is an optional error text, so false means that the save was written.
            ASSERT_FALSE(writer.SyncSaveData("save.dat", &root, {}, {}, nullptr));
        }
        auto& main = h.StartMain();
        ASSERT_TRUE(h.StepUntilState(GameLoadingState::INIT_VIEW));
        ASSERT_EQ(main.LastGame()->OldVersions.size(), 1u);
        // Without a save the game is told the current version, "1.0.0"; with the older one it is
        // told "0.9.3", although the save in memory already carries "1.0.0" by then.
        EXPECT_EQ(main.LastGame()->OldVersions[0], written.value_or("1.0.0"));
        // Level 7 shows that the older save was really loaded and not replaced by a new one, which
        // begins at 1.
        EXPECT_EQ(main.LastGame()->Save->Level, written ? 7 : 1);
        EXPECT_EQ(main.DataManager()->CurrentData->Savedata->Version(), "1.0.0");
    }
}

TEST(InfoPopups, AreTrackedByNameWithNumberedArgumentsAndOpenOnlyOnceAllowed) {
    StartupHarness h;
    h.Network.SetReady(true);
    auto& main = h.StartMain();
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::WAIT_FOR_LOAD));
    // Asked for too early, the popup does not open, but the request is logged and tracked all the
    // same: this is the one video_failed event counted below.
    main.ShowInfoPopup(pryl::InfoTypes::VIDEO_FAILED);
    EXPECT_TRUE(h.Popups.IsStackEmpty());  // not before SYNC_IDENTITY
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Warning, "Info VIDEO_FAILED: noargs"));

    ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
    main.ShowInfoPopup(pryl::InfoTypes::CLOUD_SYNC_REQUIRED, {"NegativeTimeStep"});
    main.ShowInfoPopup(pryl::InfoTypes::CLOUD_SYNC_REQUIRED);
    // Takes the same path as an info and is logged like one, but no event is sent for it.
    main.ShowInfoPopup(pryl::InfoTypes::HIDE_INFO);
    const auto calls = h.Tracking.Provider->Calls();
    EXPECT_EQ(CountOf(calls, "Event video_failed"), 1);
    EXPECT_EQ(CountOf(calls, R"(Event cloud_sync_required {"arg0":"NegativeTimeStep"})"), 1);
    EXPECT_EQ(CountOf(calls, "Event cloud_sync_required"), 1);
    EXPECT_EQ(CountOf(calls, "Event hide_info"), 0);
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Warning, "Info CLOUD_SYNC_REQUIRED: NegativeTimeStep"));
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Warning, "Info HIDE_INFO: noargs"));
    EXPECT_TRUE(h.Popups.IsStackEmpty());  // the hide request closed the sync info it raised
}

TEST(InfoPopups, TheHideRequestLeavesAnyOtherInfoOpen) {
    StartupHarness h;
    h.Network.SetReady(true);
    auto& main = h.StartMain();
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
    // Unlike the CLOUD_SYNC_REQUIRED info of the test above, this one must survive the hide
    // request.
    main.ShowInfoPopup(pryl::InfoTypes::CLOUD_SYNC_FAILED, {"Code 500", "1min"});
    main.ShowInfoPopup(pryl::InfoTypes::HIDE_INFO);
    ASSERT_TRUE(h.Popups.IsTopPopup(std::string("Info")));
    auto info = std::dynamic_pointer_cast<pryl::InfoPopupContext>(h.Popups.PopupContext("Info"));
    ASSERT_TRUE(info);
    // The popup name "Info" does not tell which info is open, so the type is checked as well.
    EXPECT_EQ(info->InfoType(), pryl::InfoTypes::CLOUD_SYNC_FAILED);
    EXPECT_TRUE(info->Header.Get().has_value());
}

TEST(StartupStates, TheTraceHasALinePerStateWithFrameAndProgress) {
    // Declared before the trace that writes into it, so it is destroyed after the trace.
    std::ostringstream out;
    StartupHarness h;
    h.Network.SetReady(true);
    // Has to exist before StartMain, or the line for the first state, in frame 1, could be lost.
    pryl::LoadingStateTrace trace(out);
    h.StartMain();
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "[state] frame 1 CHECK_DEPENDENCIES progress 0.000");
    EXPECT_EQ(lines[1], "[state] frame 2 INIT_SCENE progress 0.125");
    EXPECT_EQ(lines[2], "[state] frame 3 WAIT_FOR_LOAD progress 0.250");
    EXPECT_TRUE(lines[8].ends_with(" RUNNING progress 1.000"));
}

TEST(MainThreadDispatcher, RoutinesQueuedOnAnyThreadStartInTheNextFrame) {
    // The dispatcher's queue is static and outlives a test. Declared first, this object is
    // destroyed last, after the harness and its engine.
    testsupport::StartupStateReset reset;
    testsupport::FrameHarness frames;
    frames.Engine().CreateGameObject("Dispatcher").AddComponent<pryl::MainThreadDispatcher>();
    std::vector<std::string> ran;
    std::thread worker([&ran] {
        // The routine queues another one while it runs, which would deadlock if a plain mutex were
        // held during the call.
        pryl::MainThreadDispatcher::ExecuteOnMainThread([&ran] {
            ran.push_back("from thread");
            // Queued while the queue is being emptied: starts in the same frame.
            pryl::MainThreadDispatcher::ExecuteOnMainThread([&ran] { ran.push_back("queued by it"); });
        });
    });
    // After the join the routine is certain to be queued, so the empty list below means that it
    // waits for a frame and not that the thread was late.
    worker.join();
    EXPECT_TRUE(ran.empty());
    frames.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"from thread", "queued by it"}));
    EXPECT_EQ(pryl::MainThreadDispatcher::Queued(), 0u);
}

TEST(MainThreadDispatcher, ManyThreadsLoseNoRoutine) {
    testsupport::StartupStateReset reset;
    testsupport::FrameHarness frames;
    frames.Engine().CreateGameObject("Dispatcher").AddComponent<pryl::MainThreadDispatcher>();
    // A plain int is enough: the threads only queue, while the increments run on the thread that
    // steps the frames.
    int ran = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; ++t)
        workers.emplace_back([&ran] {
            for (int i = 0; i < 250; ++i) pryl::MainThreadDispatcher::ExecuteOnMainThread([&ran] { ++ran; });
        });
    // How many routines these three frames run depends on timing, so nothing is checked until the
    // threads are joined and one last frame has emptied the queue.
    for (int i = 0; i < 3; ++i) frames.Step();  // dispatching while the threads queue
    for (auto& w : workers) w.join();
    frames.Step();
    // 8 threads with 250 routines each; a lost routine or one that ran twice would change the sum.
    EXPECT_EQ(ran, 2000);
}

TEST(LocaSetup, StartsInTheDeviceLanguageOnlyWhenItIsConfigured) {
    struct Case {
        const char* Device;
        std::vector<std::string> Configured;
        const char* Start;
    };
    // English is the answer whenever the device language can't be used, even when only German is
    // configured. Being configured is not enough by itself: Japanese is in its list, yet "JA"
    // starts in English.
    const Case cases[] = {
        {"ES", {"English", "German"}, "English"},
        {"DE", {"English", "German"}, "German"},
        {"PT", {"Portuguese"}, "Portuguese"},
        {"EN", {"German"}, "English"},
        {"JA", {"English", "Japanese"}, "English"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pryl::LocaSetup::StartLanguage(c.Device, c.Configured), c.Start) << c.Device;
}

}  // namespace
