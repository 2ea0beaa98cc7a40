#pragma once
// An analytics event for the network back end (/trackevent), and the two
// requests built on it that ask the back end for a value (/conversionvalue,
// /predictionvalue).
//
// Building an event takes part in the tracking session: when no session runs
// yet, or more than SESSION_LENGTH real seconds have passed since the last
// event, a new session id is drawn and the preference "SessionCount" rises by
// one. The first event of every run begins a session. Main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"
#include "framework/kaz/KazJson.h"

namespace kaz {

using KazAttributes = engine::OrderedMap<std::string, engine::Json>;

struct KazTrackingEvent {
    static constexpr float SESSION_LENGTH = 1800.0f;
    static constexpr const char* SessionCountKey = "SessionCount";

    // The platform manager's user id; null without one or for "0".
    std::optional<std::string> userId;
    // The network user id.
    std::optional<std::string> veskhubId;
    std::optional<std::string> advertisingId;
    std::optional<std::string> vendorId;
    std::optional<std::string> sessionId;
    // A new GUID per event.
    std::optional<std::string> eventId;
    std::optional<std::string> eventType;
    std::optional<std::string> gameId;
    std::optional<std::string> platform;
    std::optional<std::string> appVersion;
    std::optional<std::string> osVersion;
    std::optional<std::string> clickid;
    std::optional<KazAttributes> attributes;

    // An empty record (reading; nothing of the session changes).
    KazTrackingEvent() = default;
    KazTrackingEvent(std::optional<std::string> kazId, std::optional<std::string> gameId,
                     std::optional<std::string> eventType, std::optional<KazAttributes> attributes);

    // 32 lower-case hex digits in groups of 8-4-4-4-12 (a random version-4 id).
    static std::string NewGuid();
    // Forgets the running session (a new run; tests).
    static void ResetSession();
    static const std::optional<std::string>& CurrentSessionId() { return currentSessionId; }

private:
    static inline float timeOfLastEvent = 0;
    static inline std::optional<std::string> currentSessionId;
};
KAZ_JSON_FIELDS(KazTrackingEvent, userId, veskhubId, advertisingId, vendorId, sessionId, eventId, eventType, gameId,
                platform, appVersion, osVersion, clickid, attributes)

// /conversionvalue: event type "conversion_request", no attributes.
struct KazConversionValueRequest : KazTrackingEvent {
    float adRevenue = 0;
    std::optional<std::string> iapCurrency;
    float iapRevenue = 0;

    KazConversionValueRequest() = default;
    KazConversionValueRequest(std::optional<std::string> kazId, std::optional<std::string> gameId,
                              std::optional<std::string> eventType, float adRevenue,
                              std::optional<std::string> iapCurrency, float iapRevenue);
};
KAZ_JSON_FIELDS_DERIVED(KazConversionValueRequest, KazTrackingEvent, adRevenue, iapCurrency, iapRevenue)

// /predictionvalue: event type "prediction_value_request", no attributes.
struct KazPredictionValueRequest : KazTrackingEvent {
    KazPredictionValueRequest() = default;
    KazPredictionValueRequest(std::optional<std::string> kazId, std::optional<std::string> gameId);
};
inline void JsonWriteFields(::engine::Json& j, const KazPredictionValueRequest& v) {
    JsonWriteFields(j, static_cast<const KazTrackingEvent&>(v));
}
inline void JsonReadFields(const ::engine::Json& j, KazPredictionValueRequest& v) {
    JsonReadFields(j, static_cast<KazTrackingEvent&>(v));
}

}  // namespace kaz
