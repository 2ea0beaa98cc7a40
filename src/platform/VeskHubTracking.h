#pragma once
// The hub's analytics provider: every report becomes one event of the
// network's event tracking, handed at once to the application root's network
// manager (KazManager::TrackEvent), which decides what reaches the back end
// and when. No queue and no consent handling here: consent is the network's
// business. Reports the hub has no event for (user id, consent, per-ad
// revenue, user properties) are dropped.
#include <functional>
#include <optional>
#include <string>

#include "framework/TrackingProvider.h"

namespace pryl {

class VeskHubTracking : public TrackingProvider {
public:
    // Where the events go: the id and the parameters (none for events without).
    using EventSink = std::function<void(const std::string& eventId, const std::optional<TrackingParameters>& parameters)>;

    // Events go to PrylMain's network manager; without one they are dropped.
    VeskHubTracking();
    explicit VeskHubTracking(EventSink sink);

    void TrackException(const std::string& message, const std::exception* e) override;
    void TrackEvent(const std::string& eventId) override;
    void TrackEvent(const std::string& eventId, const TrackingParameters& parameters) override;
    void TrackLinearProgress(const std::string& lastStep) override;
    void TrackTransaction(const std::string& transactionId, bool buy, bool consume, std::int32_t amount) override;
    void TrackAdRevenueAggregationByCountTransaction(float usd) override;
    void TrackAdRevenueAggregationByCentTransaction(float usd) override;
    void TrackRewardedVideo(const std::string& placement) override;
    void TrackOpenedStore(const std::string& referrer) override;
    void TrackClickIAPButton(const std::string& transactionId, const std::string& referrer) override;
    void TrackPurchaseFlowFinished(bool success, const std::string& referrer) override;
    void TrackPurchaseValidationDone(bool success, const std::string& transactionId, const std::string& currency,
                                     std::int32_t valueInCent, const std::string& referrer) override;
    void TrackTutorialCompleted() override;
    void TrackUserActivated() override;
    void TrackActivatedUserRetained() override;
    void TrackActivatedUserHooked() override;
    void SetUserProperty(const std::string&, const std::string&) override {}

    void TrackRewardedVideoAvailable(float timeSinceStart);

private:
    void send(const std::string& eventId, std::optional<TrackingParameters> parameters = std::nullopt);

    EventSink sink;
};

}  // namespace pryl
