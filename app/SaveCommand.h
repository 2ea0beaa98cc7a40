#pragma once
// `qel save show [--profile DIR]`: prints the save game of a profile through
// the framework's save inspection and ends. Kept apart from the game host.
#include <filesystem>

namespace qel::host {

// argv[0] is the first word after "save show". Answers the exit status.
int RunSaveShow(int argc, char** argv, const std::filesystem::path& defaultProfile);

}  // namespace qel::host
