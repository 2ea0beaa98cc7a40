/*
 * Finds text assets by name, first among the overrides and then as files under the root. Names
 * pass CheckName before they reach the map or the disk. Root and overrides share one mutex;
 * LoadText holds it only while it settles where the text comes from, and reads the file after
 * letting go. Each change to either raises generation, which readers compare with the number they
 * last saw.
 */
#include "engine/Assets.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/Log.h"
#include "engine/OrderedMap.h"
#include "engine/ResetRegistry.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct AssetState {
    fs::path Root;
    // name -> text; nullopt: hidden.
    OrderedMap<std::string, std::optional<std::string>> Overrides;
};

std::mutex& AssetMutex() {
    static std::mutex m;
    return m;
}
AssetState& assetState() {
    static AssetState s;
    return s;
}
// Starts at 1, so a reader that begins with 0 loads the first time. It is raised inside the lock
// after the change, so whoever sees the new number and then loads gets that change. Files edited
// on disk do not raise it.
std::atomic<std::uint64_t> generation{1};

// The order is the precedence. List tests for the same two by hand, so a new extension must be
// added there as well.
constexpr const char* extensions[] = {".json", ".txt"};

bool ValidName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The "<=" lets the loop see the empty part after a trailing slash: for "a/" the second round
    // starts at 2, the size, and the name is refused. Without such a slash start ends at size + 1.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool CheckName(std::string_view name) {
    if (ValidName(name)) return true;
    Log::Warning("Assets: refused asset name \"" + std::string(name) + "\"");
    return false;
}

// The file of an asset, or empty when none exists.
fs::path FileOf(const fs::path& root, std::string_view name) {
    if (root.empty()) return {};
    std::error_code ec;
    for (const char* ext : extensions) {
        fs::path p = root / std::string(name);
        // Appended, not replaced: "Notes/v1.2" looks for "v1.2.json", where replace_extension
        // would lose the ".2".
        p += ext;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return {};
}

}  // namespace

void Assets::SetRoot(fs::path dir) {
    std::lock_guard lock(AssetMutex());
    assetState().Root = std::move(dir);
    ++generation;
}

fs::path Assets::Root() {
    std::lock_guard lock(AssetMutex());
    return assetState().Root;
}

std::optional<std::string> Assets::LoadText(std::string_view name) {
    if (!CheckName(name)) return std::nullopt;
    fs::path path;
    {
        std::lock_guard lock(AssetMutex());
        // The entry is itself an optional, so a hidden asset returns nullopt here and does not
        // fall through to its file.
        if (const auto* o = assetState().Overrides.Find(name)) return *o;
        path = FileOf(assetState().Root, name);
    }
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // A file that has gone since FileOf saw it fails to open, which sets the fail state without
    // eof. An empty file passes and gives an empty text.
    if (!in && !in.eof()) {
        Log::Warning("Assets: could not read " + path.string());
        return std::nullopt;
    }
    std::string text = buffer.str();
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

bool Assets::Exists(std::string_view name) {
    if (!CheckName(name)) return false;
    std::lock_guard lock(AssetMutex());
    if (const auto* o = assetState().Overrides.Find(name)) return o->has_value();
    return !FileOf(assetState().Root, name).empty();
}

std::vector<std::string> Assets::List(std::string_view folder) {
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    if (!prefix.empty() && !CheckName(prefix)) return {};
    if (!prefix.empty()) prefix += '/';

    std::lock_guard lock(AssetMutex());
    std::vector<std::string> names;
    auto add = [&](const std::string& n) {
        // A .json and a .txt with the same stem are one asset and are listed once.
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    };
    std::error_code ec;
    fs::path dir = assetState().Root / prefix;
    if (!assetState().Root.empty() && fs::is_directory(dir, ec)) {
        for (auto& entry : fs::directory_iterator(dir, ec)) {
            if (!entry.is_regular_file(ec)) continue;
            auto ext = entry.path().extension().string();
            if (ext != ".json" && ext != ".txt") continue;
            add(prefix + entry.path().stem().string());
        }
    }
    // Overrides come after the files, so that a hidden one can take a name away again. The second
    // find keeps to this folder: with the prefix "Localization/", "Localization/Extra/Notes" is
    // left out.
    for (auto& [name, text] : assetState().Overrides) {
        if (name.rfind(prefix, 0) != 0 || name.find('/', prefix.size()) != std::string::npos) continue;
        if (text) add(name);
        else names.erase(std::remove(names.begin(), names.end(), name), names.end());
    }
    // The directory iterator gives its entries in no set order.
    std::sort(names.begin(), names.end());
    return names;
}

void Assets::Override(std::string_view name, std::string text) {
    if (!CheckName(name)) return;
    std::lock_guard lock(AssetMutex());
    assetState().Overrides.Set(std::string(name), std::move(text));
    ++generation;
}

void Assets::OverrideMissing(std::string_view name) {
    if (!CheckName(name)) return;
    std::lock_guard lock(AssetMutex());
    assetState().Overrides.Set(std::string(name), std::nullopt);
    ++generation;
}

// The root stays, also when the reset between test cases calls this.
void Assets::ClearOverrides() {
    std::lock_guard lock(AssetMutex());
    assetState().Overrides.Clear();
    ++generation;
}

std::uint64_t Assets::Generation() { return generation.load(); }

}  // namespace engine

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredAssetsReset = engine::ResetRegistry::Add("Assets.Overrides", [] { engine::Assets::ClearOverrides(); });
}  // namespace
