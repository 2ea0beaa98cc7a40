#pragma once
// The social network's analytics provider. Its SDK may start only after the
// player allowed ad storage and ad personalisation: until then events wait in
// a queue (bounded, oldest dropped first); a consent that denies either one
// empties the queue and drops events from then on, until a later consent
// grants both. There is no social SDK on this build, so starting it succeeds
// at once and "sending" only counts the event.
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

#include "platform/TrackingProvider.h"

namespace pryl {

class Facebook : public TrackingProvider {
public:
    static constexpr std::size_t MaxPendingEvents = 100;

    Facebook() = default;

    void SetConsent(bool analyticsStorage, bool adStorage, bool userData, bool adPersonalization) override;
    void TrackEvent(const std::string& eventId) override;
    void TrackEvent(const std::string& eventId, const TrackingParameters& parameters) override;
    void TrackTransaction(const std::string&, bool, bool, std::int32_t) override {}
    void TrackException(const std::string&, const std::exception*) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}

    std::size_t PendingEvents() const;
    // Events handed to the SDK since construction.
    std::size_t SentEvents() const;
    bool Initialized() const;

private:
    void queueOrSend(const std::string& eventId);

    mutable std::mutex mutex;
    std::deque<std::string> pendingEvents;
    std::size_t sentEvents = 0;
    bool initialized = false;
    bool consentDenied = false;
    bool lastAdPersonalizationConsent = false;
};

}  // namespace pryl
