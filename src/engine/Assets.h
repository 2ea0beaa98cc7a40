#pragma once
// Text assets shipped with the game, named by path without extension:
// "Definitions/Worlds" is <root>/Definitions/Worlds.json, or
// <root>/Definitions/Worlds.txt when there is no .json. A UTF-8 byte-order
// mark at the start is dropped, as the engine's text assets do.
//
// Tests can put a text in place of an asset, or hide one, without touching
// the folder (Override, OverrideMissing). Names with "..", "." or "\"
// components, and absolute names, are refused. Thread-safe.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Assets {
public:
    static void SetRoot(std::filesystem::path dir);
    static std::filesystem::path Root();

    // The text of the asset; nullopt when it does not exist or cannot be read.
    static std::optional<std::string> LoadText(std::string_view name);
    static bool Exists(std::string_view name);
    // The names ("Localization/English") of the text assets directly in a
    // folder, overrides included, in ordinal order.
    static std::vector<std::string> List(std::string_view folder);

    static void Override(std::string_view name, std::string text);
    static void OverrideMissing(std::string_view name);
    static void ClearOverrides();

    // Changes with every change of root or overrides, so readers that cache
    // parsed assets know when to read them again.
    static std::uint64_t Generation();
};

}  // namespace engine
