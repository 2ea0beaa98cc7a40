/*
 * Runs the game as a command-line program. Start checks the options, picks a clock and builds the
 * engine; Run then feeds lines from a script or standard input to Execute, and finish closes the
 * game once. Time has two forms: with the manual clock it moves by a fixed step per frame or by a
 * wait while paused, with the system clock it passes by itself and frames are due at set moments.
 * The flag ended stops the command and frame loops, and paused keeps frames from being run.
 */
#include "Host.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <type_traits>

#include "LeagueCommand.h"
#include "PageCommand.h"
#include "ScreenChanges.h"
#include "TextView.h"
#include "TimeServer.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Profile.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "engine/binding/Inspector.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "framework/RemoteDataProvider.h"
#include "framework/TembricTime.h"
#include "network/KazDataProvider.h"
#include "sdk/FileRemoteConfigSdk.h"
#include "sdk/Services.h"
#include "sdk/TaskThreads.h"
#include "widgets/PopupViewHost.h"

namespace qel::host {

namespace {

// A frame after a stall (the process was stopped, the machine slept) passes
// at most this much frame time; the clocks themselves still jump.
constexpr double MaxFrameStep = 1.0 / 3.0;
// Longest absence --away may give (about 30 years).
constexpr double MaxWaitSeconds = 1e9;
// Longest time one `wait` may cover (a day); longer absences: --away.
constexpr double MaxWaitCommandSeconds = 86400;
// The depth limit that show hands to the inspector, for the whole tree, a part of it and a single
// member alike.
constexpr int TreeDepth = 12;
// The carriage return is in here so that scripts with Windows line ends work.
constexpr std::string_view LineSpace = " \t\r\n";

// A number of a command line: missing or malformed, too large, or the value.
template <class T>
struct Parsed {
    // At most one of the two flags is set, and Value means something only when neither is.
    bool Malformed = false;
    bool TooLarge = false;
    T Value{};
};

template <class T>
Parsed<T> ParseNumber(std::string_view s) {
    Parsed<T> parsed;
    // The number must fill the whole text: from_chars stops at the x of "12x", which makes it
    // malformed, and so does an empty text or a leading plus sign.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed.Value);
    // Only numbers without a minus sign are reported as too large. A negative one beyond the range
    // goes on to the malformed branch, whose message asks for a number from 0.
    if (ec == std::errc::result_out_of_range && p == s.data() + s.size() && !s.starts_with('-')) {
        parsed.TooLarge = true;
    } else if (ec != std::errc() || p != s.data() + s.size()) {
        parsed.Malformed = true;
    } else if constexpr (std::is_floating_point_v<T>) {
        // from_chars accepts words such as "inf" and "nan" for floating-point types, so the value
        // itself has to be tested too.
        if (!std::isfinite(parsed.Value)) parsed.TooLarge = true;
    }
    return parsed;
}

// Folds both kinds of failure into an empty result, for callers that do not tell them apart. The
// sign is left to the caller.
std::optional<double> ParseSeconds(std::string_view s) {
    const auto parsed = ParseNumber<double>(s);
    if (parsed.Malformed || parsed.TooLarge) return std::nullopt;
    return parsed.Value;
}

// A number as the player typed it, cut short when it is long.
std::string Quoted(std::string_view s) {
    // Up to 24 characters are repeated in full; a number of 30 digits gives its first 12 and then
    // "... (30 characters)".
    return s.size() <= 24 ? std::string(s) : std::string(s.substr(0, 12)) + "... (" + std::to_string(s.size()) + " characters)";
}

// Lines from standard input without blocking the frame loop: the caller polls
// and runs frames while no whole line is there.
class StdinLines {
public:
    std::optional<std::string> Pop() {
        // Hands out one line at a time without its newline. The rest stays for the next call,
        // since one read can bring several lines or only a part of one.
        auto nl = buffer.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            return line;
        }
        // A last line without a newline is still a command once the input has ended. The swap
        // empties the buffer, so AtEnd turns true after it.
        if (eof && !buffer.empty()) {
            std::string line;
            line.swap(buffer);
            return line;
        }
        return std::nullopt;
    }
    // The end of the input alone is not enough: lines read before it still have to be run.
    bool AtEnd() const { return eof && buffer.empty(); }

    // Waits up to timeoutSeconds for input and reads what came; false when nothing did.
    bool Fill(double timeoutSeconds) {
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        // Rounded up to whole milliseconds, so that 0.4 ms waits 1 ms and the loop does not spin
        // until the frame is due. A moment already past gives 0, which still picks up input that
        // is waiting.
        int ms = static_cast<int>(std::ceil(std::max(0.0, timeoutSeconds) * 1000.0));
        int ready = ::poll(&fd, 1, ms);
        if (ready < 0) {
            // An interrupted wait counts as no input, and the caller goes on to its frame.
            if (errno == EINTR) return false;
            // Any other poll error is taken as the end of the input. The answer is true so that
            // the caller looks at the buffer and AtEnd again before it runs a frame.
            eof = true;
            return true;
        }
        if (ready == 0) return false;
        char chunk[4096];
        ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
        // A read of zero bytes after poll reported the input ready means it has ended; read errors
        // other than the two above are treated alike.
        if (n <= 0) {
            eof = true;
            return true;
        }
        buffer.append(chunk, static_cast<size_t>(n));
        return true;
    }

private:
    std::string buffer;
    bool eof = false;
};

}  // namespace

// Only keeps the options and the two streams, which must outlive the host; files, lock and engine
// wait for Start.
Host::Host(Options options, std::ostream& out, std::ostream& err)
    : options(std::move(options)), out(out), err(err) {}

Host::~Host() {
    // Closes the game when Run was not called or did not get that far. A second call does nothing.
    finish();
    // The connected handler captures this host, so it has to go before the host's members do.
    requestsConnection.Disconnect();
    engine.reset();
    if (timeServer) timeServer->Stop();
    // Closing the descriptor gives up the profile lock. It comes last, after the game has saved
    // and the engine is gone, so that another process cannot start on a profile still being
    // written.
    if (profileLock >= 0) ::close(profileLock);
}

// Takes an exclusive lock that lasts as long as the descriptor stays open. The system drops it
// when the process ends in whatever way, so a lock file left behind does not block the next run.
bool Host::lockProfile() {
    const auto path = options.ProfileDir / LockFileName;
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor, and the lock
    // with it.
    profileLock = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (profileLock < 0) {
        printError("cannot use the profile folder " + options.ProfileDir.string() + " (" + std::strerror(errno) + ")");
        return false;
    }
    if (::flock(profileLock, LOCK_EX | LOCK_NB) == 0) return true;
    // Kept at once, because the close below may change errno before the message is written.
    const int error = errno;
    ::close(profileLock);
    // Back to the unset value, or the destructor would close the same number a second time.
    profileLock = -1;
    if (error == EWOULDBLOCK)
        printError("the profile " + options.ProfileDir.string() +
                   " is in use by another qel; quit that one first, or give another --profile");
    else
        printError("cannot lock the profile folder " + options.ProfileDir.string() + " (" + std::strerror(error) + ")");
    return false;
}

// Each refusal prints its reason and returns before the engine is made, so a null engine
// afterwards means that Start did not succeed, and Run relies on that. The order matters: folders
// and lock first, then services and addresses, then the clock, and the engine after all of them.
bool Host::Start() {
    // Tested before the division below, which needs a rate other than zero.
    if (options.FramesPerSecond < 1 || options.FramesPerSecond > 1000) {
        printError("--frames-per-second must be between 1 and 1000");
        return false;
    }
    frameInterval = 1.0 / options.FramesPerSecond;

    // With an error code the file tests answer false on trouble, such as a folder that may not be
    // read, instead of throwing.
    std::error_code ec;
    if (options.AssetsDir.empty() || !std::filesystem::is_directory(options.AssetsDir, ec)) {
        printError("assets folder not found: " + options.AssetsDir.string());
        return false;
    }
    engine::Assets::SetRoot(options.AssetsDir);
    // Collects the names of all missing assets first, so that one message lists them together.
    std::string lacking;
    for (const auto& name : options.RequiredAssets)
        if (!engine::Assets::Exists(name)) lacking += (lacking.empty() ? "" : ", ") + name + ".json";
    if (!lacking.empty()) {
        printError("the assets folder " + options.AssetsDir.string() + " has no " + lacking +
                   ": it does not hold this game's assets");
        return false;
    }
    if (!engine::Profile::Use(options.ProfileDir)) {
        printError("cannot use the profile folder " + options.ProfileDir.string());
        return false;
    }
    // Taken before the stored clock is read and the engine is built, so a second run on the same
    // profile stops before it touches the game's state.
    if (!lockProfile()) return false;

    if (options.RemoteConfigFile) {
        if (!std::filesystem::is_regular_file(*options.RemoteConfigFile, ec)) {
            printError("--remote-config: cannot read " + options.RemoteConfigFile->string());
            return false;
        }
        sdk::Services::SetRemoteConfig(std::make_shared<sdk::FileRemoteConfigSdk>(*options.RemoteConfigFile));
    }
    if (options.NetworkAddress) {
        const std::string& address = *options.NetworkAddress;
        if (!address.starts_with("http://") && !address.starts_with("https://")) {
            printError("--network needs an http:// or https:// address, not \"" + address + "\"");
            return false;
        }
        kaz::KazDataProvider::SetBaseAddress(address);
        // The cloud-save back end is served beside it: its save and sign-in
        // routes hang off the same host.
        const auto hostEnd = address.find('/', address.find("://") + 3);
        // The search for the end of the host starts behind the scheme's own two slashes. An
        // address without a path is used whole, and in both cases the root ends in the one slash
        // added here.
        const std::string hostRoot = (hostEnd == std::string::npos ? address : address.substr(0, hostEnd)) + "/";
        pryl::RemoteDataProvider::SaveGatewayAddress = hostRoot;
        pryl::RemoteDataProvider::AuthGatewayAddress = hostRoot;
    }

    if (options.AwaySeconds && !options.Fast) {
        printError("--away needs --fast (the real clock cannot be moved)");
        return false;
    }
    // Written as a negated range so that a NaN is refused as well.
    if (options.AwaySeconds && !(*options.AwaySeconds >= 0 && *options.AwaySeconds <= MaxWaitSeconds)) {
        printError("--away: give the seconds as a number from 0");
        return false;
    }

    // The engine gets a plain pointer. The host owns the clock in manualClock or systemClock, sets
    // just one of them, and must keep it alive longer than the engine; other methods tell the two
    // modes apart by whether manualClock is set.
    engine::Clock* clock = nullptr;
    if (options.Fast) {
        // Simulated time starts at the real wall-clock reading, or where the
        // last simulated run in this profile stopped when that is later (a
        // fast run gets ahead of the wall clock, and the next one must not
        // go back in time); then the absence asked for; then it moves only
        // with frames.
        engine::SystemClock wall;
        // With the wall clock at 1000 and a stored time of 1500, an absence of 60 starts the run
        // at 1560; with a stored time of 800 it starts at 1060. A profile without a usable stored
        // time counts as 0, so the wall clock wins.
        double start = std::max(wall.UtcNowSeconds(), storedClock().value_or(0.0));
        if (options.AwaySeconds) start += *options.AwaySeconds;
        manualClock = std::make_unique<engine::ManualClock>(start, wall.LocalUtcOffsetSeconds());
        // A copy of the simulated time for the time server, which asks from outside the frame loop
        // and so must not read the clock object while a frame moves it.
        simulatedUtc.store(start);
        clock = manualClock.get();
    } else {
        systemClock = std::make_unique<engine::SystemClock>();
        clock = systemClock.get();
    }

    if (options.ServeTime) {
        std::function<double()> now;
        // The server tells the time of the same clock the game runs on; a simulated run checked
        // against the real time would look like a changed device clock.
        if (manualClock) {
            now = [this] { return simulatedUtc.load(); };
        } else {
            now = [] { return engine::SystemClock().UtcNowSeconds(); };
        }
        timeServer = std::make_unique<TimeServer>(std::move(now));
        std::string error;
        if (timeServer->Start(error)) {
            pryl::TembricTime::NETWORK_TIME_ADDRESS = timeServer->Address();
            pryl::TembricTime::NETWORK_TIME_ADDRESS_ALT = timeServer->Address();
        } else {
            // The game still runs, as on a phone without network.
            printError("no time server (" + error + "): the game runs as if offline");
            // Without the server object, frame() does not wait for running web requests, and the
            // addresses keep the values they had.
            timeServer.reset();
        }
    }
    engine = std::make_unique<engine::Engine>(clock);
    // Both marks start at the present, so the first frame is due at once and measures no time from
    // before the engine existed.
    lastFrameAt = nextFrameAt = realtimeNow();
    requestsConnection =
        engine::Application::Requests().Connect([this](const engine::ApplicationRecord& r) { onApplicationRequest(r); });
    return true;
}

// ---- the command loop ---------------------------------------------------------

int Host::Run() {
    if (!engine) return ExitSetupFailed;
    int status = ExitOk;
    // A script is read without a prompt. In fast mode standard input is read in the same blocking
    // way, since simulated time stands still between commands; only live input on the real clock
    // needs the loop that runs frames while it waits.
    if (options.ScriptFile) {
        std::ifstream file(*options.ScriptFile);
        if (!file) {
            printError("cannot read the script " + options.ScriptFile->string());
            finish();
            return ExitSetupFailed;
        }
        status = runStream(file, false);
    } else {
        const bool prompt = ::isatty(STDIN_FILENO) == 1;
        status = options.Fast ? runStream(std::cin, prompt) : runStdinRealtime(prompt);
    }
    // Comes before the exit status is read, so that a failure set while closing is reported too.
    // Such a status goes before that of a failed command.
    finish();
    // The application ended because it cannot go on (no save can start it).
    if (int failed = engine::Application::ExitStatus(); failed != 0) return failed;
    return status;
}

// A failed command does not stop the run. It is remembered as the exit status, and later commands
// that succeed do not clear it.
int Host::runStream(std::istream& in, bool prompt) {
    int status = ExitOk;
    std::string line;
    while (!ended) {
        if (prompt) print("> ");
        if (!std::getline(in, line)) break;
        if (!Execute(line)) status = ExitCommandFailed;
    }
    return status;
}

int Host::runStdinRealtime(bool prompt) {
    // The game keeps running at its frame rate while the player thinks.
    StdinLines lines;
    int status = ExitOk;
    if (prompt) print("> ");
    while (!ended) {
        // Lines already read are run one after the other before the next frame. A script piped in
        // thus gets only the frames its own commands ask for between its lines.
        if (auto line = lines.Pop()) {
            if (!Execute(*line)) status = ExitCommandFailed;
            if (prompt && !ended) print("> ");
            continue;
        }
        if (lines.AtEnd()) break;
        // Sleeps in poll until the next frame is due or input comes. Input goes back to the top
        // without a frame, so that a command does not wait for one; while paused no frame is due,
        // and a quarter of a second is just the pace of the loop.
        if (lines.Fill(paused ? 0.25 : nextFrameAt - realtimeNow())) continue;
        if (!paused) frame();
        // The game screen shows by itself once the game has loaded.
        if (!ended) printScreenWhenNew();
    }
    return status;
}

bool Host::Execute(std::string_view line) {
    bool ok = executeCommand(line);
    // A tap may have quit the application: nothing after it runs.
    if (engine::Application::QuitRequested()) ended = true;
    if (!ended) printScreenWhenNew();
    return ok;
}

void Host::printScreenWhenNew() {
    const engine::binding::Context* current = root();
    // A root screen model made during the last frame has not been ticked
    // yet, so its values are still the defaults (no money, no premium).
    if (!current || current == announcedRoot || current != tickedRoot || !screenView) return;
    // An empty view leaves announcedRoot as it was, so the same root is tried again after a later
    // frame or command. Once printed, a root is not announced again until the game puts another
    // one in its place.
    const std::string view = screenView();
    if (view.empty()) return;
    announcedRoot = current;
    print(view);
}

bool Host::executeCommand(std::string_view line) {
    line = engine::Trim(line, LineSpace);
    // Blank lines and comments count as successful, so they do not spoil a script's exit status.
    if (line.empty() || line.front() == '#') return true;
    auto space = line.find_first_of(" \t");
    std::string_view name = line.substr(0, space);
    // All that follows the first blank is handed on as one text, trimmed at both ends; commands
    // with several words split it themselves. Commands that take no argument ignore it.
    std::string_view argument = space == std::string_view::npos ? std::string_view{} : engine::Trim(line.substr(space), LineSpace);

    if (name == "tap") return commandTap(argument);
    if (name == "show") return commandShow(argument);
    if (name == "wait") return commandWait(argument);
    if (name == "frames") return commandFrames(argument);
    if (name == "pause") return commandPause(true);
    if (name == "resume") return commandPause(false);
    if (name == "back") return commandBack();
    if (name == "look") return commandLook();
    if (name == "page")
        return RunPageCommand(
            *engine, argument, [this](const std::string& line) { print(line + "\n"); },
            [this](const std::string& line) { printError(line); });
    if (name == "league")
        return RunLeagueCommand(
            argument, [this](const std::string& line) { print(line + "\n"); },
            [this](const std::string& line) { printError(line); });
    if (name == "quit") {
        engine::Application::Quit();
        ended = true;
        return true;
    }
    if (name == "help") {
        print(HelpText());
        return true;
    }
    printError("unknown command: " + std::string(name) + " (try help)");
    return false;
}

// Asked anew each time, because the game may make its root late or replace it; the pointer is not
// to be kept over a frame.
engine::binding::Context* Host::root() const { return rootProvider ? rootProvider() : nullptr; }

std::shared_ptr<engine::binding::Context> Host::openPopupModel(std::string_view path, std::string_view& rest) const {
    // Splits at the first dot: "GenericConfirm.OnConfirm" looks for the popup GenericConfirm and
    // leaves OnConfirm as the rest, and a name without a dot leaves an empty rest. The rest points
    // into the caller's path, so that text must live as long as it is used.
    const auto dot = path.find('.');
    const std::string name(path.substr(0, dot));
    rest = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    // The newest manager first: the hub's popups lie over the game's.
    const auto managers = pryl::PopupManager::LiveManagers();
    for (auto it = managers.rbegin(); it != managers.rend(); ++it)
        if ((*it)->IsAnyPopup(name))
            if (auto model = (*it)->PopupContext(name)) return model;
    return nullptr;
}

// The root's own paths go first, and a popup's name is tried only when they lead nowhere. The
// result is a plain pointer into a model, so keep holds a popup's model alive for the caller. A
// popup's name alone is no member and gives null.
engine::binding::Member* Host::resolveMember(std::string_view path, std::shared_ptr<engine::binding::Context>& keep) const {
    if (engine::binding::Context* ctx = root())
        if (engine::binding::Member* member = ctx->ResolveMember(path)) return member;
    std::string_view rest;
    keep = openPopupModel(path, rest);
    return keep && !rest.empty() ? keep->ResolveMember(rest) : nullptr;
}

// Works as resolveMember does, except that a popup's name alone is passed on with an empty rest
// instead of being refused.
engine::binding::Context* Host::resolveContext(std::string_view path, std::shared_ptr<engine::binding::Context>& keep) const {
    if (engine::binding::Context* ctx = root())
        if (engine::binding::Context* sub = ctx->ResolveContext(path)) return sub;
    std::string_view rest;
    keep = openPopupModel(path, rest);
    return keep ? keep->ResolveContext(rest) : nullptr;
}

bool Host::commandTap(std::string_view path) {
    if (path.empty()) {
        printError("tap: which command? (tap PATH)");
        return false;
    }
    engine::binding::Context* ctx = root();
    if (!ctx) {
        printError(HasGame() ? "tap: there is no screen model yet" : "tap: no game is plugged in yet");
        return false;
    }
    // Stays in scope past the Invoke below: a tap may close the very popup that it belongs to, and
    // the command must not vanish while it runs.
    std::shared_ptr<engine::binding::Context> keep;
    engine::binding::Member* member = resolveMember(path, keep);
    if (!member) {
        printError("tap: nothing at " + std::string(path));
        return false;
    }
    if (member->Kind() != engine::binding::MemberKind::Command) {
        printError("tap: " + std::string(path) + " is not a command");
        return false;
    }
    // The owner of the command, as the player saw it before the tap.
    std::string reason;
    const std::string pathText(path);
    const auto dot = pathText.rfind('.');
    std::shared_ptr<engine::binding::Context> keepOwner;
    // The last dot parts the owner from the command: ActiveWorld.Quest.OnClaim has the owner
    // ActiveWorld.Quest and the command OnClaim. A path without a dot belongs to the root.
    engine::binding::Context* owner = dot == std::string::npos ? ctx : resolveContext(pathText.substr(0, dot), keepOwner);
    if (tapReason && owner)
        reason = tapReason(*owner, dot == std::string::npos ? pathText : pathText.substr(dot + 1), pathText);
    // The tapped model first, so that its changes carry the path the player used.
    ScreenChanges changes;
    // Skipped when the command belongs to the root, which is watched in any case.
    if (owner && owner != ctx) changes.Watch(owner, pathText.substr(0, dot));
    changes.Watch(ctx, "");
    // Popups already shown are watched under their names, the way their paths are typed. This has
    // to happen before the tap, which may close them.
    for (const auto* manager : pryl::PopupManager::LiveManagers())
        for (const auto& shown : pryl::PopupViewHost::Shown(*manager))
            if (shown.Context) changes.Watch(shown.Context.get(), shown.Name);
    member->Invoke();
    // The refresh runs while the changes are still being watched, so what it updates counts as an
    // effect of the tap. After a request to quit it is left out.
    if (screenRefresh && !engine::Application::QuitRequested()) screenRefresh();
    changes.Stop();
    std::string answer = "tapped " + pathText + "\n  ";
    answer += changes.Empty() ? std::string("nothing changed on screen") : changes.Summary();
    // With no changes the reason explains the first half, as in "nothing changed on screen:
    // reason"; otherwise it is one more remark after a semicolon.
    if (!reason.empty()) answer += (changes.Empty() ? ": " : "; ") + reason;
    if (const std::string note = tapNote ? tapNote(changes.ChangedPaths()) : ""; !note.empty()) answer += "; " + note;
    print(answer + "\n");
    // Success means that the command was found and invoked, even when nothing changed on screen.
    return true;
}

bool Host::commandShow(std::string_view path) {
    engine::binding::Context* ctx = root();
    if (!ctx) {
        print(HasGame() ? "(no screen model yet)\n" : "(no screen model: no game is plugged in yet)\n");
        // Without a model a plain show has still given its answer, while a path could not be
        // found, which counts as a failed command.
        return path.empty();
    }
    if (path.empty()) {
        print(TextView::Render(engine::binding::InspectContext(ctx, TreeDepth)));
        return true;
    }
    std::shared_ptr<engine::binding::Context> keep;
    // Contexts go before members, so a path that leads to a whole model prints its tree; a plain
    // value, a command or a collection is left to the member lookup below.
    if (engine::binding::Context* sub = resolveContext(path, keep)) {
        print(std::string(path) + ": " + TextView::Render(engine::binding::InspectContext(sub, TreeDepth)));
        return true;
    }
    if (engine::binding::Member* member = resolveMember(path, keep)) {
        print(TextView::RenderMember(path, member->Inspect(TreeDepth)));
        return true;
    }
    printError("show: nothing at " + std::string(path));
    return false;
}

bool Host::commandWait(std::string_view argument) {
    const auto seconds = ParseNumber<double>(argument);
    // Too large is tested first to give its own message. The value is compared only when the text
    // was a number, because otherwise it says nothing.
    if (seconds.TooLarge || (!seconds.Malformed && seconds.Value > MaxWaitCommandSeconds)) {
        printError("wait: " + Quoted(argument) + " s is more than a day; wait at most 86400 s at a time (a longer "
                   "absence: quit and start again with --away SECONDS)");
        return false;
    }
    if (seconds.Malformed || seconds.Value < 0) {
        printError("wait: give the seconds as a number from 0 (wait 2.5)");
        return false;
    }
    RunFor(seconds.Value);
    printStatus();
    return true;
}

bool Host::commandFrames(std::string_view argument) {
    const auto count = ParseNumber<long long>(argument);
    // A day of frames at the configured rate.
    const long long most = static_cast<long long>(MaxWaitCommandSeconds) * options.FramesPerSecond;
    // At 60 frames a second the limit is 86400 times 60, which is 5184000 frames.
    if (count.TooLarge || (!count.Malformed && count.Value > most)) {
        printError("frames: " + Quoted(argument) + " is more than a day of frames; run at most " +
                   std::to_string(most) + " at a time");
        return false;
    }
    if (count.Malformed || count.Value < 0) {
        printError("frames: give the number of frames (frames 10)");
        return false;
    }
    // A paused application gets no frames, so the command is refused rather than reported as done.
    if (paused) {
        printError("frames: the application is paused (resume first, or wait to let time pass)");
        return false;
    }
    RunFrames(count.Value);
    printStatus();
    return true;
}

bool Host::commandBack() {
    // A game without a back key is not treated as a failed command.
    if (!backKey) {
        print("back: not available (the game has no back key)\n");
        return true;
    }
    backKey();
    // The key goes down for the next frame, which acts on it.
    if (paused) {
        print("back: pressed; the application is paused, the next frame takes it\n");
        return true;
    }
    RunFrames(1);
    print("back: pressed\n");
    return true;
}

bool Host::commandLook() {
    const std::string view = screenView ? screenView() : std::string();
    if (view.empty()) {
        print(HasGame() ? "(no game screen yet)\n" : "(no game screen: no game is plugged in)\n");
        return true;
    }
    // Marks this root as shown, or Execute would print the same screen a second time right after
    // the command.
    announcedRoot = root();
    print(view);
    return true;
}

void Host::printPendingNotifications() {
    const auto pending = sdk::Services::LocalNotifications().Pending();
    if (pending.empty()) return;
    std::string text = "[notifications] " + std::to_string(pending.size()) + " scheduled\n";
    for (const auto& n : pending)
        text += "[notifications]   in " +
                pryl::LocaHelper::AsTimeString(static_cast<float>(n.DelaySeconds), true, false, false) + " (" +
                n.ChannelId + "): " + n.Title + " - " + n.Text + "\n";
    print(text);
}

bool Host::commandPause(bool pause) {
    // Repeating the present state sends nothing, so the game does not see two pauses or two
    // resumes in a row.
    if (pause == paused) {
        print(pause ? "already paused\n" : "not paused\n");
        return true;
    }
    paused = pause;
    engine->SendApplicationPause(pause);
    if (!pause) {
        // The first frame after a pause measures from now, not from before it.
        lastFrameAt = nextFrameAt = realtimeNow();
    }
    print(pause ? "application paused\n" : "application resumed\n");
    // Listed after the pause was sent, because the game schedules its reminders in answer to it.
    if (pause) printPendingNotifications();
    return true;
}

// ---- frames -------------------------------------------------------------------

void Host::advanceClock(double seconds) {
    manualClock->Advance(seconds);
    // The time server's copy has to follow each move of the clock, or it would answer with an
    // earlier time than the game sees.
    simulatedUtc.store(manualClock->UtcNowSeconds());
}

// Runs one frame in either time mode. The simulated clock always moves by one frame interval,
// however long the work takes, while the real clock gives the time since the last frame.
void Host::frame() {
    float dt;
    if (manualClock) {
        // On the simulated clock an answer from another thread (an SDK's task,
        // the time server) comes before the next frame, as it would within a
        // frame's time on the phone; otherwise thousands of simulated frames
        // could pass while it is on its way, differently from run to run.
        sdk::TaskThreads::WaitIdle(2.0);
        // Waits only when there is a time server and a request is under way, and for a limited
        // time, so that an answer that stays out cannot stop the run.
        if (timeServer && engine->Http().Running() > 0) engine->Http().Drain(0.5);
        advanceClock(frameInterval);
        dt = static_cast<float>(frameInterval);
    } else {
        double now = realtimeNow();
        // After a stall of 5 s the game is told a third of a second; without the limit a single
        // step would carry the whole gap.
        dt = static_cast<float>(std::min(now - lastFrameAt, MaxFrameStep));
        lastFrameAt = now;
        // Counts on from the planned moment and not from the actual one, so small delays do not
        // add up. With an interval of 0.02, a frame planned for 10.00 and run at 10.005 puts the
        // next at 10.02; run at 10.5, it makes the next due at once, and the frames missed between
        // are dropped.
        nextFrameAt = std::max(nextFrameAt + frameInterval, now);
    }
    // The root seen before this frame has been ticked by it.
    tickedRoot = root();
    engine->Frame(dt);
    // On the simulated clock a frame takes no real time, so an SDK answer that
    // comes from another thread would otherwise arrive thousands of frames late.
    if (manualClock) sdk::TaskThreads::WaitIdle(2.0);
    if (engine::Application::QuitRequested()) ended = true;
}

void Host::RunFrames(long long count) {
    for (long long i = 0; i < count && !ended; ++i) {
        // On the real clock frames keep their pace here too; on the simulated clock they follow
        // each other without a pause.
        if (!manualClock) sleepUntil(nextFrameAt);
        frame();
    }
}

void Host::RunFor(double seconds) {
    if (manualClock) {
        if (paused) {
            // No frames while paused: the time passes all the same.
            advanceClock(seconds);
            return;
        }
        // Time too short for a frame is carried to the next wait. At 50 frames a second, a wait of
        // 0.03 runs one frame and keeps 0.01, and a second one adds up to 0.04 and runs two.
        pendingWait += seconds;
        // The small allowance keeps "wait 1" at exactly FramesPerSecond frames.
        auto frames = static_cast<long long>(std::floor(pendingWait / frameInterval + 1e-6));
        // The allowance above can round up to a frame that was a hair short, which would leave a
        // tiny negative rest, so it is held at zero.
        pendingWait = std::max(0.0, pendingWait - static_cast<double>(frames) * frameInterval);
        RunFrames(frames);
        return;
    }
    // The deadline is fixed before the first frame, so the time the frames take is part of the
    // wait and not added to it.
    const double deadline = realtimeNow() + seconds;
    while (!ended) {
        // When no more frames fit, or none run because of a pause, the rest of the time is slept
        // away so that the wait lasts as long as asked.
        if (paused || nextFrameAt > deadline) {
            sleepUntil(deadline);
            return;
        }
        sleepUntil(nextFrameAt);
        frame();
    }
}

// Needs the clock that Start makes. The value counts from the clock's start and serves only to
// measure spans and due times, not the date.
double Host::realtimeNow() const {
    return manualClock ? manualClock->RealtimeSinceStartup() : systemClock->RealtimeSinceStartup();
}

void Host::sleepUntil(double realtime) const {
    if (manualClock) return;
    double wait = realtime - realtimeNow();
    // A moment already past is not waited for, so a late frame runs at once.
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void Host::printStatus() {
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(2);
    line << "at frame " << engine->FrameCount() << ", " << engine->Time() << " s" << (paused ? " (paused)" : "")
         << "\n";
    print(line.str());
}

// ---- the end ------------------------------------------------------------------

void Host::finish() {
    // Both Run and the destructor come through here. The work is done once, and not at all when
    // Start failed before the engine was made.
    if (finished || !engine) return;
    finished = true;
    ended = true;
    // Leaving the program is the phone closing the app: it goes to the
    // background first (where the game saves and schedules its reminders),
    // then it is closed.
    if (!paused) {
        paused = true;
        engine->SendApplicationPause(true);
        printPendingNotifications();
    }
    // Sent after the pause, and also when the application was paused already, so the game sees the
    // background before the end in each case.
    engine->SendApplicationQuit();
    // Stored only now, so the next simulated run in this profile starts no earlier than this one
    // ended.
    if (manualClock) storeClock();
    if (!sdk::TaskThreads::WaitIdle(2.0)) engine::Log::Warning("An SDK task is still running at exit");
    // Comes last, so that settings written by the pause, the quit or a finishing SDK task reach
    // the disk as well.
    engine::Settings::FlushAll();
}

std::optional<double> Host::storedClock() const {
    std::ifstream in(options.ProfileDir / ClockFileName);
    std::string text;
    if (!in || !std::getline(in, text)) return std::nullopt;
    auto value = ParseSeconds(engine::Trim(text, LineSpace));
    // A missing, empty or malformed file and a time that is not positive all count as no stored
    // clock, and Start then goes by the wall clock.
    if (!value || *value <= 0) return std::nullopt;
    return value;
}

void Host::storeClock() const {
    const auto path = options.ProfileDir / ClockFileName;
    // Written to a second file beside the real one and then renamed over it, so a run cut off
    // while writing leaves the former time whole.
    auto temp = path;
    temp += ".tmp";
    {
        // The inner block ends the stream's life and so closes the file before it is renamed.
        std::ofstream out(temp, std::ios::trunc);
        char text[64];
        std::snprintf(text, sizeof text, "%.3f\n", manualClock->UtcNowSeconds());
        out << text;
        if (!out) return;
    }
    std::error_code ec;
    // A failed rename is not reported; the older time, if there is one, stays in place.
    std::filesystem::rename(temp, path, ec);
}

// ---- output -------------------------------------------------------------------

void Host::print(std::string_view text) {
    // One lock serves both output methods, so that texts printed from different threads do not run
    // into each other. It is not recursive: neither method may call the other while holding it.
    std::lock_guard lock(outputMutex);
    out << text << std::flush;
}

void Host::printError(std::string_view text) {
    std::lock_guard lock(outputMutex);
    // Flushes the normal output first, so that on a shared terminal the error follows the text
    // that came before it.
    out << std::flush;
    err << "qel: " << text << std::endl;
}

// Reports what the game asks of the phone as text instead of doing it. The quit case only prints
// as well; the loops end because Execute and frame look at QuitRequested.
void Host::onApplicationRequest(const engine::ApplicationRecord& record) {
    using engine::ApplicationRequest;
    std::string line = "[app] ";
    switch (record.Kind) {
        case ApplicationRequest::OpenUrl: line += "open url: " + record.Value; break;
        case ApplicationRequest::MailDraft:
            // A draft that cannot be taken apart is shown as it came, so the request does not go
            // by unseen.
            if (auto mail = engine::Application::ParseMailto(record.Value)) {
                line += "mail draft to " + (mail->To.empty() ? std::string("(nobody)") : mail->To) + ", subject \"" +
                        mail->Subject + "\"";
                std::istringstream body(mail->Body);
                // Each line of the body gets the prefix of its own, which keeps the whole draft
                // recognisable among the other output.
                for (std::string bodyLine; std::getline(body, bodyLine);) line += "\n[app]   " + bodyLine;
            } else {
                line += "mail draft: " + record.Value;
            }
            break;
        case ApplicationRequest::Quit: line += "quit"; break;
        case ApplicationRequest::SetTargetFrameRate:
            // Asked again at every start-up state: told when it changes.
            if (record.Value == lastTargetFrameRate) return;
            lastTargetFrameRate = record.Value;
            line += "target frame rate: " + record.Value + " (the game's wish; the host runs " +
                    std::to_string(options.FramesPerSecond) + " frames a second, see --frames-per-second)";
            break;
        case ApplicationRequest::SetClipboard: line += "clipboard: " + record.Value; break;
        case ApplicationRequest::RequestNotificationPermission: line += "notification permission requested"; break;
    }
    print(line + "\n");
}

// Plain text with no tie to the command table: a command added or changed in executeCommand has to
// be changed here by hand, and so do the limits of wait and frames.
std::string Host::HelpText() {
    return "Commands (one a line; # starts a comment):\n"
           "  tap PATH       invoke the command at PATH of the root screen model\n"
           "                 (for example: tap ActiveWorld.Continents.0.OnOpenBreadCrumb);\n"
           "                 a path may also start at an open popup's name\n"
           "                 (tap GenericConfirm.OnConfirm)\n"
           "  show [PATH]    print the screen-model tree, or the part at PATH\n"
           "  wait SECONDS   let that much time pass, running frames (none while paused);\n"
           "                 at most a day (86400) at a time\n"
           "  frames N       run N frames (at most a day of them)\n"
           "  pause          pause the application (as when the phone leaves the game);\n"
           "                 the reminders it schedules are listed\n"
           "  resume         resume it\n"
           "  back           the back key, then one frame (it closes the top popup or map\n"
           "                 layer; twice within 2 s on the world map saves and quits)\n"
           "  look           the game screen in short: money, rate, the map and its\n"
           "                 locks, the breadcrumb, the open popups, the paths to tap\n"
           "  page [loaded | link URL | message PATH [NAME=VALUE ...] | close]\n"
           "                 the in-app web page (popup CrossPromo): what it loaded and shows;\n"
           "                 finish its load, follow a link, send a page message, close it\n"
           "  league [join|fetch|collect]\n"
           "                 the network league's season and standing; join it, fetch its\n"
           "                 table or collect its reward (the answer prints when it comes)\n"
           "  quit           quit the application and end\n"
           "  help           this list\n"
           "The end of the input quits as well.\n";
}

}  // namespace qel::host
