#pragma once
// The start-up under test: a fresh profile, the shipped configuration, the
// SDK fakes, a remote configuration that answers at once, a time source that
// never answers (so the trusted clock runs offline on the manual clock), and
// an application object carrying the fake managers and a popup manager.
// Everything is installed before the application object starts; StartMain
// then adds it, and frames drive it.
//
//   testsupport::StartupHarness h;
//   h.Remote.CloudSave = true;                 // fakes are scripted before the start
//   auto& main = h.StartMain();
//   ASSERT_TRUE(h.StepUntilState(pryl::GameLoadingState::RUNNING));
//   h.Frames.Step(10, 1.0f);
//
// Members are declared so that the engine (Frames) goes first at the end:
// whatever the components use outlives it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/GameLoadingState.h"
#include "framework/PopupManager.h"
#include "support/FakeRemoteConfig.h"
#include "support/FrameHarness.h"
#include "support/LoopbackServer.h"
#include "support/RecordingTrackingProvider.h"
#include "support/SdkFakes.h"
#include "support/StartupFakes.h"
#include "support/TempProfile.h"
#include "support/TestGame.h"

namespace testsupport {

// Brings the process-wide state of the start-up back to that of a fresh run.
struct StartupStateReset {
    StartupStateReset();
    ~StartupStateReset();
    static void ResetAll();
};

class StartupHarness {
public:
    // The transaction definitions the test game loads (the "Default" bucket).
    // "Coin" is free to buy, so buying one logs a transaction.
    static constexpr const char* DefaultDefinitions = R"({"Gem": {}, "Coin": {"Cost": {"Type": "Gem", "Amount": 0}}})";

    StartupHarness();
    ~StartupHarness();
    StartupHarness(const StartupHarness&) = delete;
    StartupHarness& operator=(const StartupHarness&) = delete;

    // The text of the "Default" transaction definitions the start loads.
    std::string Definitions = DefaultDefinitions;

    // Adds the application object's TestMain (after the fakes, so it takes them).
    TestMain& StartMain();
    TestMain& Main() { return *main; }

    // Steps frames of dt until the predicate holds (checked before each
    // frame); false when it still does not after maxFrames.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames = 600, float dt = FrameHarness::DefaultDelta);
    bool StepUntilState(pryl::GameLoadingState state, int maxFrames = 600, float dt = FrameHarness::DefaultDelta);
    // For answers that come from other threads: frames with a moment of real
    // time between them, until the predicate holds or realSeconds have passed.
    bool StepUntilAnswered(const std::function<bool()>& predicate, double realSeconds = 5.0,
                           float dt = FrameHarness::DefaultDelta);
    // Frames of dt; the time source (when there is one) follows the clock.
    void Step(int frames = 1, float dt = FrameHarness::DefaultDelta);

    // A time source on 127.0.0.1 whose "Date" is the manual clock's UTC:
    // call before StartMain; then the trusted clock works.
    void UseTimeServer();
    // Steps frames (pausing a moment of real time between them, as the
    // answer comes over a socket) until the trusted clock has a network time.
    bool WaitForTrustedClock(double realSeconds = 5.0);
    // Registered as userId with cloud save on and a time source, started and
    // running on a trusted clock, the device's first upload over. False when
    // a step did not come in time.
    bool StartRegistered(const std::string& userId = "u1", const std::string& token = "token1");
    // The trusted clock's reading.
    double TrustedNow() const;
    // Moves the trusted clock by the seconds (a jump of the time source).
    void JumpTrustedClock(double seconds);

    engine::CapturingLogSink Log;
    StartupStateReset Reset;
    TempProfile Profile;
    FakeSdks Sdks;
    FakeRemoteConfigInstalled RemoteConfig;
    RecordingTracking Tracking;
    std::unique_ptr<pryl::Constants> Configuration;

private:
    // Read by the time source's threads; it outlives the source.
    std::atomic<std::int64_t> serverUtc{0};

public:
    // Outlives the engine, so the engine's connections close before it stops.
    std::unique_ptr<LoopbackServer> TimeServer;

    // Declared last: destroyed first.
    FrameHarness Frames;
    engine::GameObject& App;
    FakePlatformManager& Platform;
    FakeKazManager& Network;
    FakeRemoteDataProvider& Remote;
    pryl::PopupManager& Popups;
    // The loading states entered, in order, with the frame of each entry.
    std::vector<pryl::GameLoadingState> Entered;
    std::vector<long long> EnteredAtFrame;

private:
    TestMain* main = nullptr;
    engine::Connection enteredConnection;
};

}  // namespace testsupport
