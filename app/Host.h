#pragma once
// The host program: the stand-in for the phone's view and touch input. It owns
// the engine and its clock, sets up the profile folder and the assets, drives
// frames (from the real clock, or a simulated one that never sleeps), prints
// the root screen model as text and turns command lines into taps.
//
// The game plugs in through the engine (its application object is a scene
// object of Engine()) and a provider of the root screen model, asked afresh
// for every command because the game replaces its root model on restarts.
#include <atomic>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Signal.h"
#include "engine/binding/Context.h"

namespace qel::host {

class TimeServer;

class Host {
public:
    struct Options {
        std::filesystem::path ProfileDir;
        std::filesystem::path AssetsDir;
        // Text assets (names without extension) the assets folder must have.
        std::vector<std::string> RequiredAssets;
        // Simulated clock: frames advance it by 1/FramesPerSecond without sleeping.
        bool Fast = false;
        // Commands from this file; otherwise from standard input.
        std::optional<std::filesystem::path> ScriptFile;
        int FramesPerSecond = 30;
        // Serve the host's time to the game's trusted clock (see TimeServer);
        // off: a device without network, whose runs each count from 0.
        bool ServeTime = true;
        // Simulated clock only: the player was away this long before this run.
        std::optional<double> AwaySeconds;
        // Remote configuration read from this file (promotions and live
        // events included) in place of the service, which a headless run
        // cannot reach.
        std::optional<std::filesystem::path> RemoteConfigFile;
        // Base address of the network's back end (the shipped one never
        // resolves).
        std::optional<std::string> NetworkAddress;
    };

    // The file in the profile folder where a run on the simulated clock
    // leaves the time it reached, so that the next one goes on from there.
    static constexpr const char* ClockFileName = "host-clock.txt";
    // Held locked while a host runs on the profile: a second host on the same
    // profile would save over the first one's progress.
    static constexpr const char* LockFileName = "host.lock";

    // Exit statuses of the program.
    static constexpr int ExitOk = 0;
    static constexpr int ExitCommandFailed = 1;  // a script line could not be carried out
    static constexpr int ExitSetupFailed = 2;    // bad options, profile or assets
    // Otherwise the application's own failed status: 3 when no save file can start the game.

    Host(Options options, std::ostream& out, std::ostream& err);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Chooses the profile folder and the assets and makes the engine. False,
    // with the reason on the error stream, when either cannot be used.
    bool Start();

    engine::Engine& Engine() { return *engine; }
    const Options& GetOptions() const { return options; }

    using RootProvider = std::function<engine::binding::Context*()>;
    void SetRootProvider(RootProvider provider) { rootProvider = std::move(provider); }
    bool HasGame() const { return static_cast<bool>(rootProvider); }
    // What the back key does; without one, `back` reports it is not there.
    void SetBackKey(std::function<void()> press) { backKey = std::move(press); }
    // Brings the screen models up to date after a tap without letting time
    // pass, so that its answer sees what the tap changed.
    void SetScreenRefresh(std::function<void()> refresh) { screenRefresh = std::move(refresh); }
    // What stands in the way of a tap on `command` of `owner` at `path`
    // (locked, too expensive, the tutorial waits for another tap), asked
    // before the tap and told after its changes; empty: nothing known.
    using TapReason = std::function<std::string(const engine::binding::Context& owner, const std::string& command,
                                                const std::string& path)>;
    void SetTapReason(TapReason reason) { tapReason = std::move(reason); }
    // A note on what a tap changed (the paths of the values), told after them.
    void SetTapNote(std::function<std::string(const std::vector<std::string>&)> note) { tapNote = std::move(note); }
    // The compact text view of the game screen for `look` (and once when the
    // root screen model first appears); empty text: nothing to show yet.
    void SetScreenView(std::function<std::string()> view) { screenView = std::move(view); }

    // Reads commands (script file or standard input) until quit or the end of
    // the input, then ends the application. Answers the exit status.
    int Run();
    // Carries out one command line; false when it failed. Sets Ended() on quit.
    bool Execute(std::string_view line);
    bool Ended() const { return ended; }

    // Frames at the configured rate; they stop early when the application quits.
    void RunFrames(long long count);
    void RunFor(double seconds);

    static std::string HelpText();

private:
    bool executeCommand(std::string_view line);
    int runStream(std::istream& in, bool prompt);
    int runStdinRealtime(bool prompt);
    void frame();
    void sleepUntil(double realtime) const;
    double realtimeNow() const;
    void finish();
    void print(std::string_view text);
    void printError(std::string_view text);
    void printStatus();
    void onApplicationRequest(const engine::ApplicationRecord& record);
    engine::binding::Context* root() const;
    // The model of the open popup named by the path's first part; `rest` is
    // the rest of the path.
    std::shared_ptr<engine::binding::Context> openPopupModel(std::string_view path, std::string_view& rest) const;
    // From the root, else from an open popup (kept alive in `keep`).
    engine::binding::Member* resolveMember(std::string_view path, std::shared_ptr<engine::binding::Context>& keep) const;
    engine::binding::Context* resolveContext(std::string_view path, std::shared_ptr<engine::binding::Context>& keep) const;

    bool commandTap(std::string_view path);
    bool commandShow(std::string_view path);
    bool commandWait(std::string_view argument);
    bool commandFrames(std::string_view argument);
    bool commandPause(bool pause);
    bool commandBack();
    bool commandLook();
    void printScreenWhenNew();
    void printPendingNotifications();
    void advanceClock(double seconds);
    std::optional<double> storedClock() const;
    void storeClock() const;
    bool lockProfile();

    Options options;
    std::ostream& out;
    std::ostream& err;
    std::mutex outputMutex;
    std::unique_ptr<engine::ManualClock> manualClock;
    std::unique_ptr<engine::SystemClock> systemClock;
    std::unique_ptr<engine::Engine> engine;
    RootProvider rootProvider;
    std::function<void()> backKey;
    std::function<std::string()> screenView;
    std::function<void()> screenRefresh;
    TapReason tapReason;
    std::function<std::string(const std::vector<std::string>&)> tapNote;
    // The root screen model whose screen was last printed on its arrival.
    const engine::binding::Context* announcedRoot = nullptr;
    // The root screen model that existed before the last frame ran.
    const engine::binding::Context* tickedRoot = nullptr;
    std::unique_ptr<TimeServer> timeServer;
    // The simulated clock's UTC for the time server's thread.
    std::atomic<double> simulatedUtc{0};
    engine::Connection requestsConnection;
    double frameInterval = 1.0 / 30;
    double nextFrameAt = 0;     // real mode: when the next frame is due
    double lastFrameAt = 0;     // real mode: when the last frame ran
    double pendingWait = 0;     // simulated mode: wait time not yet worth a frame
    bool paused = false;
    bool ended = false;
    bool finished = false;
    int profileLock = -1;
    std::string lastTargetFrameRate;
};

}  // namespace qel::host
