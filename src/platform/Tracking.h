#pragma once
// The analytics facade: every call goes to each registered provider in the
// order of registration. A provider that throws is logged as
// "Tracking Error: <message>" and skipped; callers get no result and no
// failure. Thread-safe (the configuration reports from a task thread);
// providers are called outside the lock, so a provider may track itself.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/TrackingProvider.h"

namespace pryl {

class Tracking {
public:
    static void AddTrackingProvider(std::shared_ptr<TrackingProvider> provider);
    // Drops every provider (the application's end, and between tests).
    static void ClearTrackingProviders();
    static std::vector<std::shared_ptr<TrackingProvider>> Providers();

    static void TrackEvent(const std::string& eventId);
    static void TrackEvent(const std::string& eventId, const TrackingParameters& parameters);
    static void TrackException(const std::string& message, const std::exception* e = nullptr);
    static void TrackTransaction(const std::string& transactionId, bool buy, bool consume, std::int32_t amount);
    static void SetUserProperty(const std::string& key, const std::string& value);

    // Stored count of ten-cent units of ad revenue not yet reported.
    static constexpr const char* TEN_CENT_REVENUE_KEY = "TenCentRevenue";
    // Tracks one pending "TenCentRevenue" (when the stored count is above 0)
    // and stores the count less one.
    static void SendNextTenCentRevenue();
    // Once per running frame with the save's last update time (trusted
    // seconds): the first-day and day-count events. The platform's analytics
    // step events are not part of this build, so it reports nothing yet.
    static void UpdateFirstAndUniqueDayTracking(double lastUpdateTime);
};

}  // namespace pryl
