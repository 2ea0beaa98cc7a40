/*
 * Resolves relative names against one process-wide folder, which SetRoot overrides and Reset
 * returns to the default.
 */
#include "engine/StreamingAssets.h"

#include "engine/Assets.h"
#include "engine/ResetRegistry.h"

namespace engine {

namespace {
std::optional<std::filesystem::path>& root() {
    static std::optional<std::filesystem::path> r;
    return r;
}
}  // namespace

// The default is worked out on each call, so it follows Assets::Root.
std::filesystem::path StreamingAssets::Root() { return root() ? *root() : Assets::Root() / "StreamingAssets"; }

void StreamingAssets::SetRoot(std::filesystem::path dir) { root() = std::move(dir); }

void StreamingAssets::Reset() { root().reset(); }

std::optional<std::filesystem::path> StreamingAssets::PathOf(std::string_view relative) {
    if (relative.empty() || relative.find('\\') != std::string_view::npos || relative.front() == '/')
        return std::nullopt;
    const std::filesystem::path rel{std::string(relative)};
    if (rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    // Whole parts are compared: "a..b" passes, while "a/../b" is refused although it would stay
    // inside the folder. Whether the file exists is not checked.
    for (const auto& part : rel)
        if (part == ".." || part == ".") return std::nullopt;
    return Root() / rel;
}

}  // namespace engine

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredStreamingAssetsReset =
    engine::ResetRegistry::Add("StreamingAssets.Root", [] { engine::StreamingAssets::Reset(); });
}  // namespace
