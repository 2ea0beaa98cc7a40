#pragma once
// The profile folder: everything the application keeps on the device.
//   <root>/settings.json       the engine's stored settings (Settings::Main)
//   <root>/shared_prefs.json   the platform's shared preferences (Settings::Shared)
//   <root>/device_id           the device's stable identifier (Device)
//   <root>/files/              the application data folder (save files etc.)
// The host chooses the folder with --profile; tests use a fresh temporary one.
// Until a folder is chosen the settings live in memory only and DataPath() is
// empty, so nothing is written to the working directory by accident.
#include <cstdint>
#include <filesystem>

namespace engine {

class Profile {
public:
    // Makes `dir` (and its files/ folder) the profile: creates them, saves what
    // the settings stores held for the previous folder, and loads both stores
    // from the new one. False, with an error logged, when the folders cannot be
    // created; the previous profile then stays in use.
    static bool Use(const std::filesystem::path& dir);
    // Saves the settings and goes back to no profile (stores empty, in memory).
    static void Close();

    static bool IsSet();
    // The absolute profile folder, or empty.
    static std::filesystem::path Root();
    // The application data folder, <root>/files, or empty without a profile.
    static std::filesystem::path DataPath();
    // Changes whenever the profile changes, so caches of files in it can tell.
    static std::uint64_t Generation();
};

}  // namespace engine
