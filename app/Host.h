#pragma once
// The host program: the stand-in for the phone's view and touch input. It owns
// the engine and its clock, sets up the profile folder and the assets, drives
// frames (from the real clock, or a simulated one that never sleeps), prints
// the root screen model as text and turns command lines into taps.
//
// The game plugs in through the engine (its application object is a scene
// object of Engine()) and a provider of the root screen model, asked afresh
// for every command because the game replaces its root model on restarts.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Signal.h"
#include "engine/binding/Context.h"

namespace qel::host {

class Host {
public:
    struct Options {
        std::filesystem::path ProfileDir;
        std::filesystem::path AssetsDir;
        // Simulated clock: frames advance it by 1/FramesPerSecond without sleeping.
        bool Fast = false;
        // Commands from this file; otherwise from standard input.
        std::optional<std::filesystem::path> ScriptFile;
        int FramesPerSecond = 30;
    };

    // Exit statuses of the program.
    static constexpr int ExitOk = 0;
    static constexpr int ExitCommandFailed = 1;  // a script line could not be carried out
    static constexpr int ExitSetupFailed = 2;    // bad options, profile or assets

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

    bool commandTap(std::string_view path);
    bool commandShow(std::string_view path);
    bool commandWait(std::string_view argument);
    bool commandFrames(std::string_view argument);
    bool commandPause(bool pause);

    Options options;
    std::ostream& out;
    std::ostream& err;
    std::mutex outputMutex;
    std::unique_ptr<engine::ManualClock> manualClock;
    std::unique_ptr<engine::SystemClock> systemClock;
    std::unique_ptr<engine::Engine> engine;
    RootProvider rootProvider;
    engine::Connection requestsConnection;
    double frameInterval = 1.0 / 30;
    double nextFrameAt = 0;     // real mode: when the next frame is due
    double lastFrameAt = 0;     // real mode: when the last frame ran
    double pendingWait = 0;     // simulated mode: wait time not yet worth a frame
    bool paused = false;
    bool ended = false;
    bool finished = false;
};

}  // namespace qel::host
