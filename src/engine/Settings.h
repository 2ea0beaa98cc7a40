#pragma once
// The engine's stored key-value settings: int (32-bit), float and string
// values under string keys, kept in one JSON file of the profile folder.
//
// A value keeps the type it was set with: reading it as another type answers
// the default (a key set with SetInt reads as the default with GetString).
// Setting a key with another type replaces the value and its type.
//
// Changes are kept in memory until Save() (or Flush(), which saves only when
// something changed). Save writes a temporary file and renames it over the
// old one, so a crash never leaves half a file. A store without a file (no
// profile folder chosen yet) keeps its values in memory only.
//
// Main() is the engine's store ("settings.json"), Shared() the platform's
// shared application preferences ("shared_prefs.json", where the consent SDK
// keeps "IABTCF_gdprApplies" and "IABTCF_PurposeConsents"). Profile::Use
// points both at a profile folder. All operations are thread-safe.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/OrderedMap.h"

namespace engine {

class Settings {
public:
    static constexpr const char* MainFileName = "settings.json";
    static constexpr const char* SharedFileName = "shared_prefs.json";

    // A store in memory only.
    Settings() = default;
    // A store backed by the file (loaded now; a missing file is an empty store).
    explicit Settings(std::filesystem::path file);
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    static Settings& Main();
    static Settings& Shared();
    // Flushes both stores; the host calls it when the application ends.
    static void FlushAll();

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, std::int32_t value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    // Non-finite values are refused with a warning; the stored value stays.
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // The keys in the order they were first set.
    std::vector<std::string> Keys() const;

    // Writes the file now. False (with a warning) when it could not be written;
    // the values stay in memory and a later Save tries again.
    bool Save();
    // Saves when something changed since the last load or save.
    bool Flush();
    bool HasUnsavedChanges() const;

    // Flushes the current file, then loads the store from another one (an
    // empty path: memory only, starting empty).
    void Open(std::filesystem::path file);
    std::filesystem::path File() const;

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    void loadLocked();
    bool saveLocked();

    mutable std::mutex mutex;
    std::filesystem::path file;
    OrderedMap<std::string, Value> values;
    bool dirty = false;
};

}  // namespace engine
