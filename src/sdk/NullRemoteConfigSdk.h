#pragma once
// The remote configuration of a headless, offline run: no service to fetch
// from. The game takes its configuration from the local defaults alone.
#include <mutex>

#include "sdk/RemoteConfigSdk.h"

namespace sdk {

class NullRemoteConfigSdk : public RemoteConfigSdk {
public:
    bool FetchPossible() const override { return false; }
    void SetDefaults(const engine::OrderedMap<std::string, std::string>& defaults) override;
    // Answers at once: the fetch did not complete.
    void FetchAsync(double cacheExpirationSeconds, TaskCallback done) override;
    void ActivateAsync(TaskCallback done) override;
    std::optional<RemoteConfigValue> GetValue(std::string_view key) const override;

private:
    mutable std::mutex mutex;
    engine::OrderedMap<std::string, std::string> defaults;
};

}  // namespace sdk
