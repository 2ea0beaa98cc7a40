/*
 * Keeps one process-wide profile folder behind a mutex and points both settings stores at files
 * inside it. Switching or closing changes the root, both stores and the generation number under
 * that one lock, so a caller asking for the root or the data path waits until the switch is
 * complete. The generation is atomic and is read without the lock.
 */
#include "engine/Profile.h"

#include <atomic>
#include <mutex>
#include <system_error>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::mutex& ProfileMutex() {
    static std::mutex m;
    return m;
}
fs::path& RootPath() {
    static fs::path root;
    return root;
}
std::atomic<std::uint64_t> generation{1};

}  // namespace

bool Profile::Use(const fs::path& dir) {
    std::error_code ec;
    fs::path root = fs::absolute(dir, ec);
    if (ec || dir.empty()) {
        Log::Error("Profile: invalid profile folder \"" + dir.string() + "\"");
        return false;
    }
    root = root.lexically_normal();
    fs::create_directories(root / "files", ec);
    if (ec || !fs::is_directory(root / "files")) {
        Log::Error("Profile: cannot create " + (root / "files").string() + ": " + ec.message());
        return false;
    }
    // The folder checks come first, so a rejected folder returns before the root, the stores or
    // the generation change.
    std::lock_guard lock(ProfileMutex());
    RootPath() = root;
    Settings::Main().Open(root / Settings::MainFileName);
    Settings::Shared().Open(root / Settings::SharedFileName);
    ++generation;
    return true;
}

void Profile::Close() {
    std::lock_guard lock(ProfileMutex());
    Settings::Main().Open({});
    Settings::Shared().Open({});
    RootPath().clear();
    ++generation;
}

bool Profile::IsSet() {
    std::lock_guard lock(ProfileMutex());
    return !RootPath().empty();
}

fs::path Profile::Root() {
    std::lock_guard lock(ProfileMutex());
    return RootPath();
}

fs::path Profile::DataPath() {
    std::lock_guard lock(ProfileMutex());
    // Without this test an unset root would give the relative path "files", which resolves against
    // the working directory.
    if (RootPath().empty()) return {};
    return RootPath() / "files";
}

std::uint64_t Profile::Generation() { return generation.load(); }

}  // namespace engine
