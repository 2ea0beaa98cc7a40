#pragma once
// The remote configuration of a device without its service: the values come
// from a local file, so a run can be configured as the operators would
// configure the live game (promotions, live events, flags). The host program
// installs it for its --remote-config option.
//
// The file is a JSON object of key to value: a text is taken as it is, a
// boolean as "true" / "false", a number in its invariant text. Other values
// (null, arrays, objects) are skipped with a warning. Each fetch reads the
// file again; the activation makes the values fetched last the answered
// ones. A file that cannot be read, is larger than MaxFileBytes, nests
// deeper than an object of values or is no JSON object fails the fetch
// (with a warning), and the values answered before stay.
//
// Fetch and activation answer at once, inside the call.
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "engine/OrderedMap.h"
#include "sdk/RemoteConfigSdk.h"

namespace sdk {

class FileRemoteConfigSdk : public RemoteConfigSdk {
public:
    static constexpr std::size_t MaxFileBytes = 1 << 20;

    explicit FileRemoteConfigSdk(std::filesystem::path file);

    // The values of a file's text; nullopt, with the reason, when it is not
    // an object of values.
    static std::optional<engine::OrderedMap<std::string, std::string>> ReadValues(const std::string& text,
                                                                                std::string& error);

    bool FetchPossible() const override { return true; }
    void SetDefaults(const engine::OrderedMap<std::string, std::string>& defaults) override;
    void FetchAsync(double cacheExpirationSeconds, TaskCallback done) override;
    void ActivateAsync(TaskCallback done) override;
    std::optional<RemoteConfigValue> GetValue(std::string_view key) const override;

private:
    std::filesystem::path file;
    mutable std::mutex mutex;
    engine::OrderedMap<std::string, std::string> defaults;
    std::optional<engine::OrderedMap<std::string, std::string>> fetched;
    engine::OrderedMap<std::string, std::string> active;
};

}  // namespace sdk
