#include "platform/Facebook.h"

#include "engine/Log.h"

namespace pryl {

void Facebook::SetConsent(bool, bool adStorage, bool, bool adPersonalization) {
    std::lock_guard lock(mutex);
    lastAdPersonalizationConsent = adPersonalization;
    if (adStorage && adPersonalization) {
        consentDenied = false;
        if (initialized) return;
        // The SDK starts now; once it is ready the queue goes out in order.
        initialized = true;
        sentEvents += pendingEvents.size();
        pendingEvents.clear();
        return;
    }
    engine::Log::Info("[Facebook] User denied ad consent. Discarding pending events.");
    consentDenied = true;
    pendingEvents.clear();
}

void Facebook::queueOrSend(const std::string& eventId) {
    std::lock_guard lock(mutex);
    if (consentDenied) return;
    if (!initialized) {
        pendingEvents.push_back(eventId);
        if (pendingEvents.size() > MaxPendingEvents) pendingEvents.pop_front();
        return;
    }
    ++sentEvents;
}

void Facebook::TrackEvent(const std::string& eventId) { queueOrSend(eventId); }

void Facebook::TrackEvent(const std::string& eventId, const TrackingParameters&) { queueOrSend(eventId); }

std::size_t Facebook::PendingEvents() const {
    std::lock_guard lock(mutex);
    return pendingEvents.size();
}

std::size_t Facebook::SentEvents() const {
    std::lock_guard lock(mutex);
    return sentEvents;
}

bool Facebook::Initialized() const {
    std::lock_guard lock(mutex);
    return initialized;
}

}  // namespace pryl
