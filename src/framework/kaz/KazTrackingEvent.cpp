/*
 * Stamps tracking events with identity, session and version data as they are constructed.
 * Construction has side effects on state shared by all events: it may open a new session, raise
 * the stored session count, and it moves the time of the last event. The conversion and prediction
 * requests pass through the same constructor, so they extend or open sessions too.
 */
#include "framework/kaz/KazTrackingEvent.h"

#include <cstdio>
#include <random>

#include "engine/ResetRegistry.h"
#include "engine/Settings.h"
#include "framework/kaz/KazEnvironment.h"
#include "framework/kaz/OSVersionUtility.h"

namespace kaz {

KazTrackingEvent::KazTrackingEvent(std::optional<std::string> kazId, std::optional<std::string> gameId,
                                   std::optional<std::string> eventType, std::optional<KazAttributes> attributes)
    : veskhubId(std::move(kazId)),
      eventType(std::move(eventType)),
      gameId(std::move(gameId)),
      platform("android"),
      attributes(std::move(attributes)) {
    auto& env = KazEnvironment::Current();
    if (env.HasPlatformManager()) {
        userId = env.PlatformUserId();
        // An id of "0" is sent as null; a null id compares unequal and stays null.
        if (userId == "0") userId.reset();
        // The advertising id identifies the device to ad networks: only with consent.
        if (env.PlayerProvidedConsent()) advertisingId = env.AdvertisingId();
    }

    const float now = static_cast<float>(env.RealtimeSinceStartup());
    // The gap is measured from the previous event, not from the session's start, so steady events
    // keep one session open. With a limit of 300, say, events at 0, 200 and 450 share a session
    // and one at 751 opens the next; a gap of exactly 300 would not.
    if (!currentSessionId || currentSessionId->empty() || now - timeOfLastEvent > SESSION_LENGTH) {
        currentSessionId = NewGuid();
        auto& preferences = env.Preferences();
        // The count lives in the settings and so outlasts the session; the first one stores 1.
        preferences.SetInt(SessionCountKey, preferences.GetInt(SessionCountKey, 0) + 1);
    }
    // Must follow the comparison above, or the gap would be zero each time.
    timeOfLastEvent = now;
    sessionId = currentSessionId;

    eventId = NewGuid();
    appVersion = env.FullVersion();
    osVersion = OSVersionUtility::GetOSVersionNumber();
}

std::string KazTrackingEvent::NewGuid() {
    // Seeded once, on the first call, from two random_device draws; later calls continue the same
    // sequence.
    static std::mt19937_64 generator{[] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }()};
    std::uint64_t high = generator();
    std::uint64_t low = generator();
    // The masks overwrite only the marker bits: a low group of abcd in high becomes 4bcd, and a
    // top group of ffff in low becomes bfff.
    high = (high & 0xffffffffffff0fffull) | 0x0000000000004000ull;  // version 4
    low = (low & 0x3fffffffffffffffull) | 0x8000000000000000ull;    // variant 10
    // Room for 32 hex digits, 4 hyphens and the terminator.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xffff), static_cast<unsigned>(high & 0xffff),
                  static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xffffffffffffull));
    return text;
}

// Clearing the id is enough to make the next event open a session. The stored count is left alone,
// so that event raises it again.
void KazTrackingEvent::ResetSession() {
    currentSessionId.reset();
    timeOfLastEvent = 0;
}

KazConversionValueRequest::KazConversionValueRequest(std::optional<std::string> kazId,
                                                     std::optional<std::string> gameId,
                                                     std::optional<std::string> eventType, float adRevenue,
                                                     std::optional<std::string> iapCurrency, float iapRevenue)
    : KazTrackingEvent(std::move(kazId), std::move(gameId), std::move(eventType), std::nullopt),
      adRevenue(adRevenue),
      iapCurrency(std::move(iapCurrency)),
      iapRevenue(iapRevenue) {}

KazPredictionValueRequest::KazPredictionValueRequest(std::optional<std::string> kazId,
                                                     std::optional<std::string> gameId)
    : KazTrackingEvent(std::move(kazId), std::move(gameId), "prediction_value_request", std::nullopt) {}

}  // namespace kaz

namespace {
// A fresh run starts a new session (tests, between cases).
const bool registeredKazTrackingEventReset =
    engine::ResetRegistry::Add("KazTrackingEvent.Session", [] { kaz::KazTrackingEvent::ResetSession(); });
}  // namespace
