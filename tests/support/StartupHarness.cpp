/*
 * Builds the scene for a start-up test and drives it frame by frame. The constructor puts the
 * fakes on the application object and points the network clock at a dead port; UseTimeServer swaps
 * in a loopback server, and StartMain then adds the main component. The waiting methods all go
 * through Step, which also copies the manual clock into serverUtc, the value the server turns into
 * its Date header. StartRegistered chains these calls in the order they need.
 */
#include "support/StartupHarness.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Localization.h"
#include "engine/ResetRegistry.h"
#include "framework/CampaignTransactionDefinitionManager.h"
#include "framework/DataManager.h"
#include "framework/LocalDataProvider.h"
#include "framework/MainThreadDispatcher.h"
#include "framework/TembricTime.h"
#include "platform/Firebase.h"
#include "platform/GoogleOdmManager.h"
#include "platform/PrivacyHelper.h"
#include "framework/Tracking.h"
#include "sdk/TaskThreads.h"
#include "widgets/PopupViewHost.h"

namespace testsupport {

namespace {
// A port nothing listens on: every request to it is refused at once.
constexpr const char* DeadTimeAddress = "http://127.0.0.1:1/tmstmp.txt?";
}  // namespace

StartupStateReset::StartupStateReset() { ResetAll(); }

StartupStateReset::~StartupStateReset() {
    // Background tasks get a bounded wait first, as one still running could write into state that
    // has just been reset.
    sdk::TaskThreads::WaitIdle(5.0);
    ResetAll();
}

// Every process-wide object registers its reset where it is defined.
void StartupStateReset::ResetAll() { engine::ResetRegistry::ResetAll(); }

StartupHarness::StartupHarness()
    : Frames(),
      App(Frames.Engine().CreateGameObject("PrylMain")),
      Platform(App.AddComponent<FakePlatformManager>()),
      Network(App.AddComponent<FakeKazManager>()),
      Remote(App.AddComponent<FakeRemoteDataProvider>()),
      Popups(App.AddComponent<pryl::PopupManager>()) {
    engine::Assets::SetRoot(QEL_TEST_ASSETS);
    pryl::PopupViewHost::AddFrameworkPopups(Popups);
    RemoteConfig.Fake->Fetch.Script(ReplyMode::Now);
    RemoteConfig.Fake->Activate.Script(ReplyMode::Now);
    pryl::TembricTime::NETWORK_TIME_ADDRESS = DeadTimeAddress;
    pryl::TembricTime::NETWORK_TIME_ADDRESS_ALT = DeadTimeAddress;
    pryl::TembricTime::RequestTimeoutSeconds = 0.5;
    enteredConnection = pryl::PrylMain<>::StateEntered().Connect(
        [this](pryl::GameLoadingState state) {
            // Both vectors grow together, so one index gives a state and the frame it was entered
            // in.
            Entered.push_back(state);
            EnteredAtFrame.push_back(Frames.Engine().FrameCount());
        });
}

StartupHarness::~StartupHarness() = default;

TestMain& StartupHarness::StartMain() {
    if (!Configuration) Configuration = std::make_unique<pryl::Constants>();
    const std::string definitions = pryl::LocalDataProvider::TransactionDefinitionsAsset("Default");
    // The text is handed over here, so a test has to change Definitions before it calls StartMain.
    engine::Assets::Override(definitions, Definitions);
    main = &App.AddComponent<TestMain>();
    main->SetPopupManager(&Popups);
    return *main;
}

bool StartupHarness::StepUntil(const std::function<bool()>& predicate, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Step(1, dt);
    }
    // One more check follows the last frame: with maxFrames 3 the predicate is asked before frames
    // 1, 2 and 3 and once after, and with 0 it is asked without stepping.
    return predicate();
}

bool StartupHarness::StepUntilState(pryl::GameLoadingState state, int maxFrames, float dt) {
    // Before StartMain there is no main, which counts as not yet there rather than being
    // dereferenced.
    return StepUntil([this, state] { return main && main->LoadingState() == state; }, maxFrames, dt);
}

void StartupHarness::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        Frames.Step(1, dt);
        // Let loopback answers arrive within the frame that asked, so a busy
        // machine cannot stretch a request over more frames than a test allows.
        Frames.Engine().Http().Drain(2.0);
        serverUtc.store(static_cast<std::int64_t>(Frames.Clock().UtcNowSeconds()));
    }
}

void StartupHarness::UseTimeServer() {
    // Seeded before the server exists, as the initial 0 would be served as "Thu, 01 Jan 1970
    // 00:00:00 GMT".
    serverUtc.store(static_cast<std::int64_t>(Frames.Clock().UtcNowSeconds()));
    TimeServer = std::make_unique<LoopbackServer>();
    auto answer = [this](const httplib::Request&, httplib::Response& response) {
        const std::time_t t = static_cast<std::time_t>(serverUtc.load());
        std::tm utc{};
        gmtime_r(&t, &utc);
        char date[64];
        std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", &utc);
        response.set_header("Date", date);
        response.set_content("ok", "text/plain");
    };
    TimeServer->Handle("GET", "/tmstmp.txt", answer);
    pryl::TembricTime::NETWORK_TIME_ADDRESS = TimeServer->Url("/tmstmp.txt?");
    pryl::TembricTime::NETWORK_TIME_ADDRESS_ALT = TimeServer->Url("/tmstmp.txt?");
}

bool StartupHarness::StepUntilAnswered(const std::function<bool()>& predicate, double realSeconds, float dt) {
    // The deadline runs on the real clock, while dt only moves the manual one, so the number of
    // frames stepped varies between runs.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (std::chrono::steady_clock::now() < until) {
        if (predicate()) return true;
        Step(1, dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return predicate();
}

bool StartupHarness::StartRegistered(const std::string& userId, const std::string& token) {
    UseTimeServer();
    Remote.CloudSave = true;
    Platform.Register(userId, token);
    Network.SetReady(true);
    StartMain();
    if (!StepUntilState(pryl::GameLoadingState::RUNNING) || !WaitForTrustedClock()) return false;
    auto* data = Main().DataManager();
    // Being idle is not enough, since that also holds before the first save begins; a recorded
    // upload proves that it went out.
    return StepUntil(
        [&] { return !data->SaveInProgress() && !data->IsWaitingForSave() && !Remote.Uploads.empty(); }, 300);
}

bool StartupHarness::WaitForTrustedClock(double realSeconds) {
    // The instance is checked first because the predicate may run before the clock has been
    // created.
    return StepUntilAnswered(
        [] { return pryl::TembricTime::HasInstance() && !pryl::TembricTime::Instance().failed; }, realSeconds);
}

double StartupHarness::TrustedNow() const { return pryl::TembricTime::Instance().timeInSeconds(); }

void StartupHarness::JumpTrustedClock(double seconds) {
    // The correction is kept in whole seconds (the fraction is dropped toward
    // zero): aim half a second beyond so the jump is the whole seconds asked.
    auto& clock = pryl::TembricTime::Instance();
    // With no correction so far, a jump of 3 that came out as 2.999 would be cut to 2; aiming at
    // 3.5 leaves 3, and -3.5 leaves -3.
    clock.SetTime(clock.timeInSeconds() + seconds + (seconds > 0 ? 0.5 : -0.5));
}

}  // namespace testsupport
