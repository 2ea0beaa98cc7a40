#pragma once
// The app-analytics SDK as the platform layer sees it. At start-up it is asked
// to check, and where it can repair, the services it needs on the phone. The
// answer comes on one of the SDK's task threads, or (a fake) at once inside
// the call: the callback must only set flags or hand work to the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/JsonFwd.h"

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

// One typed event parameter.
struct AnalyticsParameter {
    std::string Name;
    std::variant<std::int64_t, double, std::string> Value;
    bool operator==(const AnalyticsParameter&) const = default;
};

enum class AnalyticsConsentType { AnalyticsStorage, AdStorage, AdUserData, AdPersonalization };
enum class AnalyticsConsentStatus { Granted, Denied };
using AnalyticsConsent = std::vector<std::pair<AnalyticsConsentType, AnalyticsConsentStatus>>;

class AnalyticsSdk {
public:
    using DependencyCallback = std::function<void(const DependencyCheckResult&)>;

    virtual ~AnalyticsSdk() = default;

    // Starts the check. `done` is called exactly once, whatever the outcome,
    // on any thread, possibly before this returns.
    virtual void CheckAndFixDependencies(DependencyCallback done) = 0;

    // Events and the user's properties. Any thread may call; an SDK without
    // them takes the calls and sends nothing.
    virtual void SetUserId(const std::string& /*id*/) {}
    virtual void SetUserProperty(const std::string& /*name*/, const std::string& /*value*/) {}
    virtual void LogEvent(const std::string& /*name*/) {}
    virtual void LogEvent(const std::string& /*name*/, const std::vector<AnalyticsParameter>& /*parameters*/) {}
    virtual void SetAnalyticsCollectionEnabled(bool /*enabled*/) {}
    virtual void SetConsent(const AnalyticsConsent& /*consent*/) {}
};

}  // namespace sdk

JSON_ENUM_NAMES(sdk::AnalyticsConsentType, AnalyticsStorage, AdStorage, AdUserData, AdPersonalization)
JSON_ENUM_NAMES(sdk::AnalyticsConsentStatus, Granted, Denied)
JSON_ENUM_NAMES(sdk::DependencyStatus, Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
                UnavailablePermission, UnavailableUpdateRequired, UnavailableUpdating, UnavailableOther)
