#pragma once
// The social network's analytics provider over the social SDK
// (sdk::Services::Social). The SDK may start only after the player allowed ad
// storage and ad personalisation: until then events wait in a queue (first in,
// first out; bounded, the oldest dropped first). A consent that grants both
// starts the SDK; once it is ready the queue goes out in order. A consent
// that denies either one empties the queue and drops events from then on,
// until a later consent grants both.
//
// Events go through the SDK's app-event call without a value to sum; the
// activation steps use the SDK's standard event names.
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "framework/TrackingProvider.h"

namespace pryl {

class Facebook : public TrackingProvider {
public:
    static constexpr std::size_t MaxPendingEvents = 100;

    Facebook() = default;
    ~Facebook() override;

    void SetConsent(bool analyticsStorage, bool adStorage, bool userData, bool adPersonalization) override;

    void TrackException(const std::string& message, const std::exception* e) override;
    void TrackEvent(const std::string& eventId) override;
    void TrackEvent(const std::string& eventId, const TrackingParameters& parameters) override;
    void TrackLinearProgress(const std::string& lastStep) override;
    void TrackTransaction(const std::string& transactionId, bool buy, bool consume, std::int32_t amount) override;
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

    std::size_t PendingEvents() const;
    // Events handed to the SDK since construction.
    std::size_t SentEvents() const;
    bool Initialized() const;

private:
    struct PendingEvent {
        std::string Name;
        std::optional<TrackingParameters> Parameters;
    };

    void queueOrSend(std::string name, std::optional<TrackingParameters> parameters = std::nullopt);
    void send(const PendingEvent& event);
    void flush();
    void onInitialized();
    void updateConsentSettings(bool adPersonalization);
    bool sdkReady() const;

    // Held while the SDK is called, so events reach it in the order they were made.
    mutable std::recursive_mutex mutex;
    std::deque<PendingEvent> pendingEvents;
    std::size_t sentEvents = 0;
    bool initialized = false;
    bool isInitializing = false;
    bool consentDenied = false;
    bool lastAdPersonalizationConsent = false;
    // A start answer that comes after the provider has gone is dropped.
    std::shared_ptr<Facebook*> self = std::make_shared<Facebook*>(this);
};

}  // namespace pryl
