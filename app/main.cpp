// qel: runs the game headless. Options are read here; the Host does the rest.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "ExampleScreen.h"
#include "GameScene.h"
#include "GameScreenView.h"
#include "Host.h"
#include "HostStore.h"
#include "ModelView.h"
#include "SaveCommand.h"
#include "TapReasons.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/ContextHolder.h"
#include "framework/LoadingStateTrace.h"
#include "framework/PopupManager.h"
#include "framework/RootContext.h"
#include "game/screens/BackKey.h"
#include "game/screens/QelGameContext.h"
#include "sample/PrylDemo.h"
#include "sdk/Services.h"
#include "widgets/PopupViewHost.h"
#include "widgets/PrylServices.h"

#ifndef QEL_DEFAULT_ASSETS
// The build can define this macro itself. The fallback is a relative path, so it is resolved
// against the folder the program is started from. It has to stay a string literal, because Usage
// pastes it between other literals.
#define QEL_DEFAULT_ASSETS "assets"
#endif

namespace {

using qel::host::Host;

// Tries XDG_DATA_HOME, then HOME, then a folder relative to the working directory. With
// HOME=/home/u and no XDG_DATA_HOME the answer is /home/u/.local/share/qel/profile. It only
// composes the path; nothing is created here.
std::filesystem::path DefaultProfile() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // getenv answers null for an unset variable, so the pointer is tested before its first
    // character. A variable that is set but empty counts as unset; otherwise the result would be
    // the relative path qel/profile.
    if (data && *data) return std::filesystem::path(data) / "qel" / "profile";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "qel" / "profile";
    return std::filesystem::path("profile");
}

// The adjacent literals, the macro among them, join into one at compile time, and the help for the
// run-time commands comes from the Host. Nothing ties this list to ParseArguments, so an option
// added there has to be added here by hand.
std::string Usage() {
    return "Usage: qel [options]\n"
           "Runs the game headless: frames from the real or a simulated clock, the screen\n"
           "models printed as text, and commands (taps by binding path) from standard input\n"
           "or a script file.\n"
           "\n"
           "Options:\n"
           "  --profile DIR           the device's stored data: settings, save files\n"
           "                          (default: $XDG_DATA_HOME/qel/profile, or\n"
           "                          ~/.local/share/qel/profile)\n"
           "  --assets DIR            the game's text assets (default: " QEL_DEFAULT_ASSETS ")\n"
           "  --fast                  simulated clock: frames advance it without waiting; it\n"
           "                          goes on from where the last --fast run in the same\n"
           "                          profile stopped (or the wall clock, when later)\n"
           "  --away SECONDS          with --fast: the player was away this long before this\n"
           "                          run (quit, then start again with --away 3600 to come\n"
           "                          back after an hour and find that hour's income pending)\n"
           "  --offline               no time server: the game's trusted clock gets no network\n"
           "                          time, so each run counts from 0 and nothing is earned\n"
           "                          while the game is closed (by default the host serves\n"
           "                          its clock to the game on 127.0.0.1, as the network would)\n"
           "  --store                 a stand-in store that sells every product and accepts\n"
           "                          every purchase at once, charging nothing (by default the\n"
           "                          store cannot be reached and nothing sells for real money)\n"
           "  --remote-config FILE    remote configuration from FILE, a JSON object of key to\n"
           "                          value, in place of the service (promotions and live\n"
           "                          events too: \"PromoDefinitions\" names the keys whose\n"
           "                          values list start-end-name-flags definitions)\n"
           "  --network URL           the network's back end at URL (none by default), and the\n"
           "                          cloud-save back end on the same host (build/tools/kaz-backend\n"
           "                          serves both: --network http://127.0.0.1:PORT/live)\n"
           "  --script FILE           read the commands from FILE instead of standard input\n"
           "  --frames-per-second N   frames a second of the frame driver (default 30)\n"
           "  --example               plug in a small example screen model instead of the\n"
           "                          game, to try the commands\n"
           "  --sample                run the framework's sample clicker game instead of the\n"
           "                          game (its own assets; its own profile, a sample-profile\n"
           "                          folder beside the default one, unless --profile is given)\n"
           "  --trace-states          print each loading state the game enters, with the\n"
           "                          frame and the loading progress\n"
           "  --verbose               show info log lines too (warnings and errors always\n"
           "                          go to standard error)\n"
           "  --help                  this text\n"
           "\n"
           "  qel save show [--profile DIR]   prints the profile's save game and ends\n"
           "\n" +
           Host::HelpText();
}

// The result of the command line: Options is handed to the Host as a whole, while the flags beside
// it are read by ParseArguments and main only.
struct Parsed {
    Host::Options Options;
    bool Example = false;
    bool Sample = false;
    // This and ProfileGiven record that the user named the folder. The defaults are filled in
    // before parsing, so the path alone could not tell a default from the same path typed by hand,
    // and --sample has to know.
    bool AssetsGiven = false;
    bool ProfileGiven = false;
    bool Verbose = false;
    bool TraceStates = false;
    bool Store = false;
    bool Help = false;
};

// Answers the options, or nullopt after telling what is wrong.
std::optional<Parsed> ParseArguments(int argc, char** argv) {
    Parsed parsed;
    // Defaults go in before the loop so that options overwrite them. When an option with a value
    // is repeated, the last one wins.
    parsed.Options.ProfileDir = DefaultProfile();
    parsed.Options.AssetsDir = QEL_DEFAULT_ASSETS;
    // Starts at 1 to pass over the program name. The index also moves inside value(), which uses
    // up the following argument.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::optional<std::string> inlineValue;
        // Splits at the first equals sign only, so --profile=a=b gives the name --profile and the
        // value a=b. Arguments without the two dashes are left whole.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            // The value is copied out before arg is cut down to the name, since afterwards arg no
            // longer reaches it. An equals sign with nothing after it still counts as a value, an
            // empty one.
            inlineValue = std::string(arg.substr(eq + 1));
            arg = arg.substr(0, eq);
        }
        // Takes the inline value if there is one, else the next argument as it stands, even with
        // leading dashes: --away -5 gets as far as the range check below. It prints its own
        // message when nothing is left, so callers just return.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < argc) return std::string(argv[++i]);
            std::cerr << "qel: " << arg << " needs a value\n";
            return std::nullopt;
        };
        // True when the option came without a value; --fast=1 is refused, not read as a yes.
        auto flag = [&]() {
            if (!inlineValue) return true;
            std::cerr << "qel: " << arg << " takes no value\n";
            return false;
        };

        if (arg == "--help" || arg == "-h") {
            if (!flag()) return std::nullopt;
            parsed.Help = true;
        } else if (arg == "--fast") {
            if (!flag()) return std::nullopt;
            parsed.Options.Fast = true;
        } else if (arg == "--verbose") {
            if (!flag()) return std::nullopt;
            parsed.Verbose = true;
        } else if (arg == "--trace-states") {
            if (!flag()) return std::nullopt;
            parsed.TraceStates = true;
        } else if (arg == "--store") {
            if (!flag()) return std::nullopt;
            parsed.Store = true;
        } else if (arg == "--offline") {
            if (!flag()) return std::nullopt;
            parsed.Options.ServeTime = false;
        } else if (arg == "--away") {
            auto v = value();
            if (!v) return std::nullopt;
            try {
                // stod stops at the first character it cannot read and reports how many it used.
                // For "10s" that is 2 of 3, so the comparison below refuses the text instead of
                // taking it as 10.
                size_t used = 0;
                double seconds = std::stod(*v, &used);
                // Written as a negated comparison so that NaN, which stod accepts as text, is
                // refused along with negative numbers. The throw lands in the handler below, which
                // also catches stod's own errors, so all of them share one message.
                if (used != v->size() || !(seconds >= 0)) throw std::invalid_argument(*v);
                parsed.Options.AwaySeconds = seconds;
            } catch (const std::exception&) {
                std::cerr << "qel: --away needs the seconds as a number from 0, not \"" << *v << "\"\n";
                return std::nullopt;
            }
        } else if (arg == "--example") {
            if (!flag()) return std::nullopt;
            parsed.Example = true;
        } else if (arg == "--sample") {
            if (!flag()) return std::nullopt;
            parsed.Sample = true;
        } else if (arg == "--remote-config" || arg == "--network") {
            auto v = value();
            if (!v) return std::nullopt;
            // value() lets an empty text through, as from --network= or an empty quoted argument,
            // so it is refused here.
            if (v->empty()) {
                std::cerr << "qel: " << arg << " needs a non-empty value\n";
                return std::nullopt;
            }
            if (arg == "--remote-config") parsed.Options.RemoteConfigFile = std::filesystem::path(*v);
            else parsed.Options.NetworkAddress = *v;
        } else if (arg == "--profile" || arg == "--assets" || arg == "--script") {
            auto v = value();
            if (!v) return std::nullopt;
            if (v->empty()) {
                std::cerr << "qel: " << arg << " needs a non-empty value\n";
                return std::nullopt;
            }
            if (arg == "--profile") {
                parsed.Options.ProfileDir = *v;
                parsed.ProfileGiven = true;
            } else if (arg == "--assets") {
                parsed.Options.AssetsDir = *v;
                parsed.AssetsGiven = true;
            } else {
                parsed.Options.ScriptFile = std::filesystem::path(*v);
            }
        } else if (arg == "--frames-per-second") {
            auto v = value();
            if (!v) return std::nullopt;
            try {
                size_t used = 0;
                // As with --away, the whole text has to be used up: "29.97" stops after 2 of 5
                // characters and is refused, not cut to 29.
                int fps = std::stoi(*v, &used);
                if (used != v->size()) throw std::invalid_argument(*v);
                parsed.Options.FramesPerSecond = fps;
            } catch (const std::exception&) {
                std::cerr << "qel: --frames-per-second needs a whole number, not \"" << *v << "\"\n";
                return std::nullopt;
            }
        } else {
            std::cerr << "qel: unknown option " << arg << "\n";
            return std::nullopt;
        }
    }
    // Checked after the loop, so the order of the two options makes no difference.
    if (parsed.Example && parsed.Sample) {
        std::cerr << "qel: --example and --sample cannot be combined\n";
        return std::nullopt;
    }
    // The sample's save is of another kind: it never shares the game's profile by default.
    if (!parsed.Example) parsed.Options.RequiredAssets = {"Consts"};
    // The game ends up requiring Consts and Definitions/Worlds, the sample only Consts, and the
    // example keeps whatever list Options starts with.
    if (!parsed.Example && !parsed.Sample) parsed.Options.RequiredAssets.push_back("Definitions/Worlds");
    if (parsed.Sample) {
        // Done after the loop so that a folder given by the user is kept whether it stands before
        // or after --sample.
        if (!parsed.AssetsGiven) parsed.Options.AssetsDir = pryl::demo::PrylDemo::DefaultAssetsDir();
        // parent_path drops the last part: ~/.local/share/qel/profile becomes
        // ~/.local/share/qel/sample-profile. For the bare fallback "profile" the parent is empty
        // and the result is the relative sample-profile.
        if (!parsed.ProfileGiven) parsed.Options.ProfileDir = DefaultProfile().parent_path() / "sample-profile";
    }
    return parsed;
}

}  // namespace

// Handles the save subcommand first, then the options, starts the Host, plugs in one of three root
// models (example, sample or game) and hands over to Host::Run, whose answer becomes the exit
// code. A refused command line or a failed start ends with ExitSetupFailed.
int main(int argc, char** argv) {
    // The services the framework reaches above it, before any game object wakes.
    pryl::PrylServices::Install();

    // `qel save show [--profile DIR]`: inspect a save and end.
    if (argc >= 2 && std::string_view(argv[1]) == "save") {
        // This comes before ParseArguments, which would refuse the bare word "save" as an unknown
        // option. RunSaveShow gets only what follows "show": for qel save show --profile D that is
        // two arguments.
        if (argc >= 3 && std::string_view(argv[2]) == "show")
            return qel::host::RunSaveShow(argc - 3, argv + 3, DefaultProfile());
        if (argc >= 3) std::cerr << "qel save: unknown action " << argv[2] << "\n";
        else std::cerr << "qel save: which action?\n";
        std::cerr << "Usage: qel save show [--profile DIR]\n";
        return Host::ExitSetupFailed;
    }

    auto parsed = ParseArguments(argc, argv);
    // ParseArguments has already printed the cause, so only the hint is added.
    if (!parsed) {
        std::cerr << "Try qel --help\n";
        return Host::ExitSetupFailed;
    }
    // Reached only when the whole line parsed, so --help together with an unknown option is still
    // an error.
    if (parsed->Help) {
        std::cout << Usage();
        return Host::ExitOk;
    }
    // Set before the host is built, so that it already holds for whatever is logged during the
    // start.
    engine::Log::SetVerbose(parsed->Verbose);

    // Declared before the host, so that it goes after it.
    std::optional<qel::host::GameScene> scene;
    // Locals are destroyed in reverse order: the trace, the host, then the scene. The callbacks
    // given to the host below capture the scene by reference, so it has to outlive the host that
    // keeps them.
    Host host(parsed->Options, std::cout, std::cerr);
    if (!host.Start()) return Host::ExitSetupFailed;
    // Stays empty without the option. It is built before the branches below create any game
    // object, so that the first loading states are traced too.
    std::optional<pryl::LoadingStateTrace> trace;
    if (parsed->TraceStates) trace.emplace(std::cout);
    // Before the game starts its store connection.
    if (parsed->Store) sdk::Services::SetStore(qel::host::HostStore::FromAssets());

    // The game's application object plugs in here: a scene object of
    // host.Engine() with its components, and host.SetRootProvider() answering
    // its current root screen model.
    if (parsed->Example) {
        auto& screen = host.Engine().CreateGameObject("Example").AddComponent<qel::host::ExampleScreen>();
        // The local reference ends with this block, but the capture refers to the component
        // itself, which belongs to the host's engine and is still there during Run.
        host.SetRootProvider([&screen] { return &screen.Context(); });
        host.SetScreenView([&screen] { return qel::host::ModelView::Screen("Example screen", &screen.Context()); });
        std::cout << "qel: the example screen model is plugged in instead of the game\n";
    } else if (parsed->Sample) {
        auto& app = host.Engine().CreateGameObject("PrylDemo");
        // The popup manager and the context holder are made before the demo, because the demo is
        // handed pointers to both. All three sit on the same game object.
        auto& popups = app.AddComponent<pryl::PopupManager>();
        pryl::PopupViewHost::AddDefaultBlocker(popups);
        pryl::PopupViewHost::AddFrameworkPopups(popups);
        auto& holder = app.AddComponent<pryl::ContextHolder>();
        auto& demo = app.AddComponent<pryl::demo::PrylDemo>();
        demo.SetPopupManager(&popups);
        demo.GameContextHolder = &holder;
        // The context is asked for at each call instead of being captured once, so the host sees
        // the one the demo holds at that moment.
        host.SetRootProvider([&demo] { return demo.GameContext().get(); });
        host.SetScreenView([&demo] { return qel::host::ModelView::Screen("Sample game", demo.GameContext().get()); });
        std::cout << "qel: the sample game runs instead of the game (show prints its screen model)\n";
    } else {
        // Only this branch fills the scene. The second argument says just whether a remote
        // configuration file was given, not which.
        scene.emplace(host.Engine(), parsed->Options.RemoteConfigFile.has_value());
        host.SetRootProvider([&scene] { return scene->Root(); });
        host.SetBackKey([] { qel::display::BackKey::Press(); });
        host.SetScreenView([&scene] { return qel::host::GameScreenView::Render(scene->Root()); });
        // The root ticks every screen model; no time passes in this one.
        host.SetScreenRefresh([&scene] {
            // The cast gives null both for a missing root and for a root of another type, so the
            // refresh does nothing until the root is a QelGameContext.
            if (auto* root = dynamic_cast<qel::display::QelGameContext*>(scene->Root())) root->Update(0);
        });
        host.SetTapReason([&scene](const engine::binding::Context& owner, const std::string& command,
                                   const std::string& path) {
            auto* root = dynamic_cast<qel::display::QelGameContext*>(scene->Root());
            // An empty text is the answer while there is no QelGameContext to ask.
            return root ? qel::host::TapReasons::Why(*root, owner, command, path) : std::string();
        });
        host.SetTapNote(qel::host::TapReasons::AfterTap);
        std::cout << "qel: the game runs; its screen shows once it is loaded (look shows it again, show the "
                     "whole screen-model tree; type help for the commands)\n";
    }
    return host.Run();
}
