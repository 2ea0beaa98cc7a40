/*
 * Keeps typed values in memory behind one mutex and exchanges them with a JSON object on disk.
 * Changes set a dirty mark, Flush and Open write only when it is set, and a completed save clears
 * it. The methods ending in Locked take no lock themselves, so callers that share the store must
 * hold the mutex first. Loading is tolerant: an unusable file gives an empty store and an unusable
 * entry is skipped, both with a warning.
 */
#include "engine/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "engine/Json.h"
#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Writes the whole text to `path` through a temporary file in the same folder,
// synced before the rename, so readers see the old file or the new one.
bool WriteFileAtomically(const fs::path& path, std::string_view text, std::string& error) {
    fs::path temp = path;
    // "settings.json" is written as "settings.json.tmp". Staying in the same folder keeps the
    // rename inside one file system, where it replaces the target in one step.
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const char* p = text.data();
    size_t left = text.size();
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. An
    // interrupted call (EINTR) wrote nothing and is simply repeated.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        // The message is taken before the clean-up, because remove overwrites ec.
        error = ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

// No lock is needed here: no other thread can reach the store while it is being built.
Settings::Settings(fs::path path) : file(std::move(path)) { loadLocked(); }

// Built on the first call, without a file: its values stay in memory until Open gives it a path.
Settings& Settings::Main() {
    static Settings store;
    return store;
}

Settings& Settings::Shared() {
    static Settings store;
    return store;
}

void Settings::FlushAll() {
    Main().Flush();
    Shared().Flush();
}

std::int32_t Settings::GetInt(std::string_view key, std::int32_t defaultValue) const {
    std::lock_guard lock(mutex);
    // The pointer refers into the map, so it is used only under the lock, and the value is
    // returned as a copy.
    const Value* v = values.Find(key);
    if (!v) return defaultValue;
    const auto* i = std::get_if<std::int32_t>(v);
    return i ? *i : defaultValue;
}

void Settings::SetInt(std::string_view key, std::int32_t value) {
    std::lock_guard lock(mutex);
    values.Set(std::string(key), value);
    // Set even when the new value equals the stored one, so the next Flush still writes.
    dirty = true;
}

float Settings::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex);
    const Value* v = values.Find(key);
    if (!v) return defaultValue;
    const auto* f = std::get_if<float>(v);
    return f ? *f : defaultValue;
}

void Settings::SetFloat(std::string_view key, float value) {
    // JSON has no form for NaN or infinity. The check comes before the lock, so the warning is
    // logged without holding the mutex.
    if (!std::isfinite(value)) {
        Log::Warning("Settings: refused a non-finite value for \"" + std::string(key) + "\"");
        return;
    }
    std::lock_guard lock(mutex);
    values.Set(std::string(key), value);
    dirty = true;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex);
    const Value* v = values.Find(key);
    if (!v) return std::string(defaultValue);
    const auto* s = std::get_if<std::string>(v);
    return s ? *s : std::string(defaultValue);
}

void Settings::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex);
    values.Set(std::string(key), std::string(value));
    dirty = true;
}

bool Settings::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex);
    return values.Contains(key);
}

void Settings::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex);
    // Deleting an absent key changes nothing and so causes no write.
    if (values.Remove(key)) dirty = true;
}

void Settings::DeleteAll() {
    std::lock_guard lock(mutex);
    // Must be tested before Clear, after which the store is empty in every case.
    if (!values.empty()) dirty = true;
    values.Clear();
}

std::vector<std::string> Settings::Keys() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (auto& [k, v] : values) keys.push_back(k);
    return keys;
}

bool Settings::Save() {
    std::lock_guard lock(mutex);
    return saveLocked();
}

bool Settings::Flush() {
    std::lock_guard lock(mutex);
    return dirty ? saveLocked() : true;
}

bool Settings::HasUnsavedChanges() const {
    std::lock_guard lock(mutex);
    return dirty;
}

void Settings::Open(fs::path path) {
    std::lock_guard lock(mutex);
    // Runs before `file` changes, since saveLocked writes to the current path. Calling Save here
    // would lock the non-recursive mutex a second time.
    if (dirty) saveLocked();
    file = std::move(path);
    // loadLocked only adds entries, so without this the old file's keys would mix with the new
    // file's.
    values.Clear();
    dirty = false;
    loadLocked();
}

fs::path Settings::File() const {
    std::lock_guard lock(mutex);
    return file;
}

// Needs the mutex held. After a failed write dirty stays true, so a later Flush tries again.
bool Settings::saveLocked() {
    if (file.empty()) {
        dirty = false;  // memory only: nothing to write
        return true;
    }
    Json j = Json::object();
    for (auto& [key, value] : values) {
        // The last branch assumes a string, and std::get throws on anything else, so a new
        // alternative in Value needs its own branch here.
        if (const auto* i = std::get_if<std::int32_t>(&value)) j[key] = *i;
        else if (const auto* f = std::get_if<float>(&value)) j[key] = json::FloatToJsonNumber(*f);
        else j[key] = std::get<std::string>(value);
    }
    std::string error;
    if (!WriteFileAtomically(file, json::Dump(j, true), error)) {
        Log::Warning("Settings: could not save " + file.string() + ": " + error);
        return false;
    }
    dirty = false;
    return true;
}

void Settings::loadLocked() {
    if (file.empty()) return;
    std::error_code ec;
    // A missing file is normal on a first run and gives no warning. A path that cannot be examined
    // is treated the same way.
    if (!fs::exists(file, ec)) return;

    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning("Settings: could not read " + file.string() + ", starting empty");
        return;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    in.close();

    std::string reason;
    auto parsed = json::Parse(buffer.str(), &reason);
    // Valid JSON such as [1, 2] counts as damaged too, since only an object has keys to load.
    if (parsed && !parsed->is_object()) {
        parsed.reset();
        reason = "not a JSON object";
    }
    if (!parsed) {
        // Keep the damaged file for inspection; the next save writes a fresh one.
        fs::path aside = file;
        aside += ".damaged";
        // Replaces an earlier ".damaged" file, so at most the latest one is kept.
        fs::rename(file, aside, ec);
        Log::Warning("Settings: damaged file " + file.string() + " (" + reason + "), kept as " + aside.string() +
                     ", starting empty");
        return;
    }
    for (auto& [key, v] : parsed->items()) {
        // The form of the number decides the type: 5 loads as an int, 5.0 as a float.
        if (v.is_number_integer()) {
            // Unsigned values are compared as unsigned first: 18446744073709551615 read as int64
            // would turn into -1 and pass the range test. 2147483648 is one too large and falls
            // through to the warning.
            if (v.is_number_unsigned() ? v.get<std::uint64_t>() <= 2147483647u
                                       : v.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                             v.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
                values.Set(key, static_cast<std::int32_t>(v.get<std::int64_t>()));
                continue;
            }
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            // 1e39 fits a double but not a float (about 3.4e38 at most), and casting it would be
            // undefined.
            if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
                values.Set(key, static_cast<float>(d));
                continue;
            }
        } else if (v.is_string()) {
            values.Set(key, v.get<std::string>());
            continue;
        }
        // Reached by booleans, nulls, arrays, objects and out-of-range numbers. Loading leaves
        // dirty alone, so a skipped entry stays in the file until the next save, which drops it.
        Log::Warning("Settings: skipped \"" + key + "\" in " + file.string() + ": not an int, float or string");
    }
}

}  // namespace engine
