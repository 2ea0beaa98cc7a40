#pragma once
// The application's packaged streaming assets: a folder of files shipped
// with the game (asset bundles among them). Relative names are joined to the
// folder; names that could leave it ("..", absolute names, "\") are refused.
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

class StreamingAssets {
public:
    // Default: the "StreamingAssets" folder beside the text assets.
    static std::filesystem::path Root();
    static void SetRoot(std::filesystem::path dir);
    // The file's path in the folder; nullopt for a refused name.
    static std::optional<std::filesystem::path> PathOf(std::string_view relative);
    static void Reset();
};

}  // namespace engine
