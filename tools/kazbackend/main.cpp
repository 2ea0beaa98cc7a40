// kaz-backend: serves the in-memory stand-in of the network back end (and of
// the cloud-save back end) on 127.0.0.1 until interrupted, so that the hub,
// the save slots, the VIP tab and leagues can be tried from the host:
//
//   build/tools/kaz-backend --port 8090 &
//   build/app/qel --fast --network http://127.0.0.1:8090/live
#include <signal.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "FakeKazBackend.h"
#include "framework/SerializationHelper.h"

namespace {

std::string Usage() {
    return "Usage: kaz-backend [options]\n"
           "Serves a stand-in of the network back end and the cloud-save back end on 127.0.0.1\n"
           "until interrupted (Ctrl-C). Point the game at it with qel --network <address>/live.\n"
           "\n"
           "Options:\n"
           "  --port N              the port (default: one the system picks; the address is printed)\n"
           "  --vip-points N        VIP points of every new network user (default 0; 100, 500, 1000\n"
           "                        and 5000 reach the ranks 1 to 4)\n"
           "  --empty               no demo content (by default: a news item, a league season running\n"
           "                        now with two rivals, and another game of the maker)\n"
           "  --popup TRANSACTION   a campaign popup running now that sells the game's transaction\n"
           "                        (e.g. --popup Timewarp1h), with its pictures served here\n"
           "  --fail PATH=STATUS    every request on PATH answers STATUS (e.g. --fail /live/auth=503)\n"
           "  --hang PATH           requests on PATH never answer\n"
           "  --garbage PATH        requests on PATH answer an HTML page with status 200\n"
           "  --help                this text\n";
}

// Accepts text only if all of it is one integer that fits an int. std::stoi throws on empty,
// non-numeric or overflowing input, and the catch turns that into nullopt. A sign is allowed, so
// "-3" gives -3 and callers check the range themselves.
std::optional<int> Number(std::string_view text) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(std::string(text), &used);
        // stoi stops at the first character it can't use: "503x" gives 503 with used at 3 while
        // the size is 4, so it is refused here.
        if (used != text.size()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// Parses all options first, then builds, scripts and starts the backend, and blocks until a
// signal. Exit status is 2 for a bad command line, 1 if the server can't start, and 0 after --help
// or a stop by signal.
int main(int argc, char** argv) {
    kazbackend::FakeKazBackend::Options options;
    options.IntegritySalt = pryl::SerializationHelper::IntegritySalt();
    bool demo = true;
    // One --fail, --hang or --garbage request, kept until the backend exists. Status has a meaning
    // for "fail" alone.
    struct Scripted {
        std::string Kind, Path;
        int Status = 0;
    };
    std::vector<Scripted> scripted;
    std::vector<std::string> popups;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument whatever it looks like and moves i past it, so the loop doesn't
        // read it as an option: "--port --empty" hands "--empty" to Number, which refuses it.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 < argc) return std::string(argv[++i]);
            std::cerr << "kaz-backend: " << arg << " needs a value\n";
            return std::nullopt;
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage();
            return 0;
        } else if (arg == "--empty") {
            demo = false;
        } else if (arg == "--port" || arg == "--vip-points") {
            auto v = value();
            auto n = v ? Number(*v) : std::nullopt;
            // n is empty for both a missing and a malformed value; "-1" does parse, so the sign
            // needs its own test.
            if (!n || *n < 0) {
                std::cerr << "kaz-backend: " << arg << " needs a whole number from 0\n";
                return 2;
            }
            (arg == "--port" ? options.Port : options.VipPoints) = *n;
        } else if (arg == "--fail") {
            auto v = value();
            // Splits at the first '=': "/live/auth=503" has it at index 10, giving the path
            // "/live/auth" and the status 503. A missing value also ends up as npos, so v is
            // dereferenced only when it holds something.
            const auto eq = v ? v->find('=') : std::string::npos;
            auto status = eq == std::string::npos ? std::nullopt : Number(v->substr(eq + 1));
            if (!status) {
                std::cerr << "kaz-backend: --fail needs PATH=STATUS\n";
                return 2;
            }
            scripted.push_back({"fail", v->substr(0, eq), *status});
        } else if (arg == "--popup") {
            auto v = value();
            if (!v || v->empty()) return 2;
            popups.push_back(*v);
        } else if (arg == "--hang" || arg == "--garbage") {
            auto v = value();
            if (!v) return 2;
            // Dropping the two dashes leaves "hang" or "garbage", the Kind that the loop after
            // construction compares against.
            scripted.push_back({std::string(arg.substr(2)), *v, 0});
        } else {
            std::cerr << "kaz-backend: unknown option " << arg << "\nTry kaz-backend --help\n";
            return 2;
        }
    }

    // Waited for below; blocked before the server's threads start, so only this thread takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask from their creator. A signal that arrives during start-up
    // stays pending until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    kazbackend::FakeKazBackend backend(options);
    if (demo) backend.SeedDemoContent();
    // Scripted before Start, so that even the first request meets the chosen behaviour.
    for (const auto& s : scripted) {
        if (s.Kind == "fail") backend.Fail(s.Path, s.Status);
        else if (s.Kind == "hang") backend.Hang(s.Path);
        else backend.Garbage(s.Path);
    }
    std::string error;
    if (!backend.Start(&error)) {
        std::cerr << "kaz-backend: " << error << "\n";
        return 1;
    }
    // The pictures' addresses carry the port.
    for (const auto& bundle : popups) backend.AddPopupCampaign("popup-" + bundle, bundle);
    // Announced once the popups are in place; std::endl flushes, so a script reading a pipe gets
    // the address before the wait below.
    std::cout << "kaz-backend: listening on " << backend.Url() << "\n"
              << "kaz-backend: play against it with: qel --network " << backend.NetworkBaseUrl() << std::endl;
    int signal = 0;
    // Takes the signal synchronously, with no handler, so the shutdown after it is ordinary code
    // free of signal-handler limits.
    sigwait(&stopSignals, &signal);
    backend.Stop();
    std::cout << "kaz-backend: stopped" << std::endl;
    return 0;
}
