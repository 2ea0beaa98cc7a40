/*
 * Turns each analytics call into one text line and appends it to a list guarded by a mutex. The
 * tracking methods only format their line and hand it to a shared helper, while a small owner
 * object registers the provider with the global facade and clears it again.
 */
#include "support/RecordingTrackingProvider.h"

#include <stdexcept>

#include "engine/Json.h"

namespace testsupport {

std::vector<std::string> RecordingTrackingProvider::Calls() const {
    std::lock_guard lock(mutex);
    return calls;
}

// The line is stored before the throw, so a test can see the call even when it fails. The inner
// scope releases the lock first, so the exception leaves with the mutex free.
void RecordingTrackingProvider::record(std::string line) {
    {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(line));
    }
    if (!ThrowText.empty()) throw std::runtime_error(ThrowText);
}

void RecordingTrackingProvider::TrackEvent(const std::string& eventId) { record("Event " + eventId); }

void RecordingTrackingProvider::TrackEvent(const std::string& eventId, const pryl::TrackingParameters& parameters) {
    record("Event " + eventId + " " + engine::json::Dump(engine::json::ToJson(parameters)));
}

void RecordingTrackingProvider::TrackTransaction(const std::string& transactionId, bool buy, bool consume,
                                                 std::int32_t amount) {
    record("Transaction " + transactionId + " buy=" + (buy ? "1" : "0") + " consume=" + (consume ? "1" : "0") +
           " amount=" + std::to_string(amount));
}

void RecordingTrackingProvider::TrackException(const std::string& message, const std::exception*) {
    record("Exception " + message);
}

void RecordingTrackingProvider::SetUserProperty(const std::string& key, const std::string& value) {
    record("UserProperty " + key + "=" + value);
}

RecordingTracking::RecordingTracking() : Provider(std::make_shared<RecordingTrackingProvider>()) {
    // Providers left from earlier are dropped first, so this one is the only one registered.
    pryl::Tracking::ClearTrackingProviders();
    pryl::Tracking::AddTrackingProvider(Provider);
}

RecordingTracking::~RecordingTracking() { pryl::Tracking::ClearTrackingProviders(); }

}  // namespace testsupport
