#include "SaveCommand.h"

#include <iostream>
#include <string>
#include <string_view>

#include "framework/SavegameHelper.h"

namespace qel::host {

int RunSaveShow(int argc, char** argv, const std::filesystem::path& defaultProfile) {
    std::filesystem::path profile = defaultProfile;
    for (int i = 0; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--profile" && i + 1 < argc && *argv[i + 1]) {
            profile = argv[++i];
        } else if (arg.starts_with("--profile=") && arg.size() > 10) {
            profile = std::string(arg.substr(10));
        } else if (arg == "--help" || arg == "-h") {
            std::cout << "Usage: qel save show [--profile DIR]\n"
                         "Prints the save game of the profile (default: the host's profile) as indented JSON.\n";
            return 0;
        } else {
            std::cerr << "qel save show: unknown or incomplete option " << arg << "\nTry qel save show --help\n";
            return 2;
        }
    }
    // The profile's application data folder; nothing is created or changed.
    bool ok = false;
    std::string text = pryl::SavegameHelper::PrettyPrint(profile / "files", &ok);
    (ok ? std::cout : std::cerr) << text << (ok ? "" : "\n");
    return ok ? 0 : 1;
}

}  // namespace qel::host
