#pragma once
// The analytics facade: every call goes to each registered provider in the
// order of registration. A provider that throws is logged as
// "Tracking Error: <message>" and skipped; callers get no result and no
// failure. The provider list is thread-safe (the configuration reports from a
// task thread); providers are called outside the lock, so a provider may
// track itself. The derived reports (activation milestones, revenue units,
// first-day steps, day counting) are meant for the main thread.
//
// Derived state that must survive a restart lives in the engine's stored
// settings under the keys below; calls made before any provider is
// registered still update it.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/TrackingProvider.h"

namespace pryl {

// Milestones of an activated player, kept as bits in "ActivationComponent".
enum class ActivationComponent : std::int32_t {
    TutorialCompleted = 1,
    VideoWatched = 2,
    SecondDay = 4,
    TenVideosWatched = 8,
    FifthDay = 16,
};

class Tracking {
public:
    static constexpr const char* ACTIVATION_COMPONENT_KEY = "ActivationComponent";
    static constexpr const char* ADS_PLAYED_KEY = "AdsPlayed";
    // Stored count of ten-cent units of ad revenue not yet reported.
    static constexpr const char* TEN_CENT_REVENUE_KEY = "TenCentRevenue";
    static constexpr const char* FIRST_DAY_ELAPSED_TIME_KEY = "FirstDayElapsedTime";
    static constexpr const char* CURRENT_UNIQUE_DAY_KEY = "CurrentUniqueDay";
    static constexpr const char* DAYS_PLAYED_KEY = "DaysPlayed";
    static constexpr const char* AD_COUNT_KEY = "AdCount";
    static constexpr const char* AD_REVENUE_LTV_KEY = "AdRevenueLTV";
    static constexpr const char* LAST_AD_COUNT_REVENUE_KEY = "LastAdCountRevenue";
    static constexpr const char* LAST_AD_CENT_REVENUE_KEY = "LastAdCentRevenue";

    // Seconds of first-day play at which "FirstSessionStepNNNN" is reported.
    static const std::vector<int>& FIRST_DAY_TRACKING_STEPS();

    static void AddTrackingProvider(std::shared_ptr<TrackingProvider> provider);
    // Drops every provider and forgets the run's state (referrer, first-day
    // position, attribution listener): the application's end, and between tests.
    static void ClearTrackingProviders();
    static std::vector<std::shared_ptr<TrackingProvider>> Providers();

    // The attribution set-up listens here for the conversion-value moments
    // ("tutorial_complete", "generate_lead", "FirstSessionStep1200",
    // "FirstSessionStep1800", "ad_revenue_aggregation_by_count"). None: nobody hears them.
    static void SetConversionValueListener(std::function<void(const std::string&)> listener);

    static void SetUserId(const std::string& userId);
    static void SetConsent(bool analyticsStorage, bool adStorage, bool userData, bool adPersonalization);
    static void TrackException(const std::string& message, const std::exception* e = nullptr);
    static void TrackEvent(const std::string& eventId);
    static void TrackEvent(const std::string& eventId, const TrackingParameters& parameters);
    static void TrackLinearProgress(const std::string& lastStep);
    static void TrackTransaction(const std::string& transactionId, bool buy, bool consume, std::int32_t amount);
    // The revenue of one paid ad impression in US dollars: the per-ad and the
    // two aggregated reports, as the remote thresholds allow.
    static void TrackAdRevenueTransaction(float adRevenue);
    // Also counts the video towards the ten-cent units and the activation.
    static void TrackRewardedVideo(const std::string& placement);
    static void TrackOpenedStore();
    static void TrackClickIAPButton(const std::string& transactionId);
    static void TrackPurchaseFlowFinished(bool success);
    // productName is the purchased transaction definition's id (the providers
    // get it as their transaction id); transactionId is the store's. Every
    // outcome goes to the providers; only a success adds the price's ten-cent
    // units, so an order validated after failed attempts counts once.
    static void TrackPurchaseValidationDone(bool success, const std::string& sku,
                                            const std::optional<std::string>& transactionId,
                                            const std::string& productName, const std::string& currency,
                                            std::int32_t valueInCent);
    static void SetUserProperty(const std::string& key, const std::string& value);
    static void TrackTutorialCompleted();

    // The product or promotion that leads to the store ("None" while unset).
    static void SetNewReferrer(const std::optional<std::string>& productOrPromo);
    static std::string Referrer();

    // Tracks one pending "TenCentRevenue" (when the stored count is above 0)
    // and stores the count less one.
    static void SendNextTenCentRevenue();
    // Once per running frame with the save's last update time (trusted
    // seconds): the first-day play-time steps and the count of later days.
    static void UpdateFirstAndUniqueDayTracking(double lastUpdateTime);
};

}  // namespace pryl
