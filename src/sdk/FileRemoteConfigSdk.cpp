/*
 * Serves configuration values from a local JSON file in three steps. FetchAsync reads and checks
 * the file into fetched, ActivateAsync copies that into active, and GetValue looks in active
 * before the defaults. Fetched values therefore stay invisible until they are activated. One mutex
 * guards the three maps, and callbacks run inside the call after the lock is released.
 */
#include "sdk/FileRemoteConfigSdk.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Numerics.h"

namespace sdk {

namespace {

// Deepest nesting of objects and arrays outside strings.
int nestingDepth(const std::string& text) {
    // Brackets inside strings do not count: {"a":"[["} has depth 1, while {"a":[1]} has depth 2.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string early.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

// Returns the whole file, or nothing with the reason in error. A file of exactly MaxFileBytes is
// still accepted.
std::optional<std::string> readFile(const std::filesystem::path& file, std::string& error) {
    std::error_code code;
    const auto size = std::filesystem::file_size(file, code);
    if (code) {
        error = "cannot read " + file.string() + ": " + code.message();
        return std::nullopt;
    }
    // Checked before opening, so that an oversized file is not loaded into memory.
    if (size > FileRemoteConfigSdk::MaxFileBytes) {
        error = file.string() + " is larger than " + std::to_string(FileRemoteConfigSdk::MaxFileBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file may have grown since its size was taken, so the text actually read is measured
    // again.
    if (text.size() > FileRemoteConfigSdk::MaxFileBytes) {
        error = file.string() + " grew beyond " + std::to_string(FileRemoteConfigSdk::MaxFileBytes) + " bytes";
        return std::nullopt;
    }
    return text;
}

}  // namespace

FileRemoteConfigSdk::FileRemoteConfigSdk(std::filesystem::path file) : file(std::move(file)) {}

// Turns the object into texts by key: {"a":1,"b":true,"c":[1]} gives a = "1" and b = "true", and c
// is skipped with a warning. {"a":[[1]]} nests three deep and is refused as a whole. An empty
// object is a success with no values.
std::optional<engine::OrderedMap<std::string, std::string>> FileRemoteConfigSdk::ReadValues(const std::string& text,
                                                                                          std::string& error) {
    // An object of plain values nests one level; anything deeper is refused
    // before it is parsed.
    if (nestingDepth(text) > 2) {
        error = "the values nest too deep";
        return std::nullopt;
    }
    auto json = engine::json::Parse(text, &error);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        error = "the file is no JSON object";
        return std::nullopt;
    }
    engine::OrderedMap<std::string, std::string> values;
    for (const auto& [key, value] : json->items()) {
        if (value.is_string()) values.Set(key, value.get<std::string>());
        else if (value.is_boolean()) values.Set(key, value.get<bool>() ? "true" : "false");
        else if (value.is_number_integer()) values.Set(key, value.dump());
        else if (value.is_number_float()) values.Set(key, engine::num::FormatInvariant(value.get<double>()));
        else engine::Log::Warning("Remote configuration file: the value of " + key + " is no text, number or flag");
    }
    return values;
}

// Replaces the whole set: a default missing from the new map is gone.
void FileRemoteConfigSdk::SetDefaults(const engine::OrderedMap<std::string, std::string>& values) {
    std::lock_guard lock(mutex);
    defaults = values;
}

// Does its work before returning and ignores the timeout argument. A failed read leaves earlier
// fetched values in place and reports the reason in Fault.
void FileRemoteConfigSdk::FetchAsync(double, TaskCallback done) {
    std::string error;
    std::optional<engine::OrderedMap<std::string, std::string>> values;
    if (auto text = readFile(file, error)) values = ReadValues(*text, error);
    RemoteConfigTaskResult result{true, std::nullopt};
    if (!values) {
        engine::Log::Warning("Remote configuration file: " + error);
        result.Fault = error;
    } else {
        // Locked just for the handover; reading and parsing happen outside, so GetValue is not
        // held up by the disk.
        std::lock_guard lock(mutex);
        fetched = std::move(values);
    }
    if (done) done(result);
}

void FileRemoteConfigSdk::ActivateAsync(TaskCallback done) {
    {
        std::lock_guard lock(mutex);
        // Replaces active entirely, so a key dropped from the file falls back to its default. With
        // nothing fetched yet, active stays as it was and the call still succeeds.
        if (fetched) active = *fetched;
    }
    if (done) done(RemoteConfigTaskResult{true, std::nullopt});
}

std::optional<RemoteConfigValue> FileRemoteConfigSdk::GetValue(std::string_view key) const {
    // The pointers found below lead into the maps, so the lock is held until the value has been
    // read.
    std::lock_guard lock(mutex);
    if (const auto* v = active.Find(key)) return RemoteConfigValue{*v};
    if (const auto* v = defaults.Find(key)) return RemoteConfigValue{*v};
    return std::nullopt;
}

}  // namespace sdk
