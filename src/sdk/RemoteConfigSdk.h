#pragma once
// The remote-configuration service as the framework sees it: defaults set by
// the game, a fetch of the server's values (throttled by a cache expiry), and
// an activation that makes the fetched values the ones answered by GetValue.
//
// Fetch and activation answer on one of the service's task threads, or (a
// fake) at once inside the call: callbacks must only set flags or hand work
// to the main thread. GetValue is called on the main thread while an
// activation may be under way on a task thread, so implementations guard
// their values.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/OrderedMap.h"

namespace sdk {

// How a fetch or activation task ended.
struct RemoteConfigTaskResult {
    // The task ran to its end (not cancelled or timed out).
    bool Completed = false;
    // Set when the task faulted; Completed then means nothing.
    std::optional<std::string> Fault;

    bool Succeeded() const { return Completed && !Fault; }
    bool operator==(const RemoteConfigTaskResult&) const = default;
};

// One value as the service answers it: its text, converted by the service's
// own rules. A conversion that does not fit the text answers nullopt.
struct RemoteConfigValue {
    std::string Text;

    // "1", "true", "t", "yes", "y", "on" (any case) are true; "0", "false",
    // "f", "no", "n", "off" false; anything else does not convert.
    std::optional<bool> AsBool() const;
    // Invariant number text ("." as decimal point).
    std::optional<double> AsDouble() const;
    // A whole number; a number text with a fraction is truncated toward zero.
    std::optional<std::int64_t> AsLong() const;
};

class RemoteConfigSdk : public std::enable_shared_from_this<RemoteConfigSdk> {
public:
    using TaskCallback = std::function<void(const RemoteConfigTaskResult&)>;

    virtual ~RemoteConfigSdk() = default;

    // False when this build has no remote configuration at all: nothing can
    // be fetched and every read falls back to the local defaults.
    virtual bool FetchPossible() const = 0;
    // The values answered for keys the server does not set.
    virtual void SetDefaults(const engine::OrderedMap<std::string, std::string>& defaults) = 0;
    // Starts a fetch; values younger than the expiry come from the cache.
    // `done` is called exactly once, on any thread. May throw when the fetch
    // cannot even be started.
    virtual void FetchAsync(double cacheExpirationSeconds, TaskCallback done) = 0;
    // Makes the last fetched values the active ones; `done` as for FetchAsync.
    virtual void ActivateAsync(TaskCallback done) = 0;
    // The active value of the key, else its default; nullopt when neither.
    virtual std::optional<RemoteConfigValue> GetValue(std::string_view key) const = 0;
};

}  // namespace sdk
