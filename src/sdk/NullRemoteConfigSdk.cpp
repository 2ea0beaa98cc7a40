/*
 * Serves values from the defaults alone; fetch and activation leave them untouched.
 */
#include "sdk/NullRemoteConfigSdk.h"

namespace sdk {

void NullRemoteConfigSdk::SetDefaults(const engine::OrderedMap<std::string, std::string>& values) {
    std::lock_guard lock(mutex);
    // Replaces the whole set, so keys missing from the new one are gone.
    defaults = values;
}

void NullRemoteConfigSdk::FetchAsync(double, TaskCallback done) {
    if (done) done(RemoteConfigTaskResult{false, std::nullopt});
}

void NullRemoteConfigSdk::ActivateAsync(TaskCallback done) {
    if (done) done(RemoteConfigTaskResult{false, std::nullopt});
}

std::optional<RemoteConfigValue> NullRemoteConfigSdk::GetValue(std::string_view key) const {
    std::lock_guard lock(mutex);
    // The text is copied under the lock, so the result outlives a later SetDefaults.
    if (const auto* v = defaults.Find(key)) return RemoteConfigValue{*v};
    return std::nullopt;
}

}  // namespace sdk
