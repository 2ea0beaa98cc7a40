#pragma once
// The app-analytics SDK as the platform layer sees it. At start-up it is asked
// to check, and where it can repair, the services it needs on the phone. The
// answer comes on one of the SDK's task threads, or (a fake) at once inside
// the call: the callback must only set flags or hand work to the main thread.
#include <functional>
#include <optional>
#include <string>

#include "engine/Json.h"

namespace sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

struct DependencyCheckResult {
    DependencyStatus Status = DependencyStatus::UnavailableOther;
    // Set when the check itself failed (its task faulted); Status then means nothing.
    std::optional<std::string> Fault;

    // The check completed without fault and found everything available.
    bool Ready() const { return !Fault && Status == DependencyStatus::Available; }
    bool operator==(const DependencyCheckResult&) const = default;
};

class AnalyticsSdk {
public:
    using DependencyCallback = std::function<void(const DependencyCheckResult&)>;

    virtual ~AnalyticsSdk() = default;

    // Starts the check. `done` is called exactly once, whatever the outcome,
    // on any thread, possibly before this returns.
    virtual void CheckAndFixDependencies(DependencyCallback done) = 0;
};

}  // namespace sdk

JSON_ENUM_NAMES(sdk::DependencyStatus, Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
                UnavailablePermission, UnavailableUpdateRequired, UnavailableUpdating, UnavailableOther)
