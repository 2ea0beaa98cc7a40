#pragma once
// One analytics back end behind the Tracking facade. A provider may throw;
// the facade logs the failure and goes on with the next provider.
#include <cstdint>
#include <exception>
#include <string>

#include "engine/Json.h"
#include "engine/OrderedMap.h"

namespace pryl {

// Event parameters by name; values are strings, numbers or booleans.
using TrackingParameters = engine::OrderedMap<std::string, engine::Json>;

class TrackingProvider {
public:
    virtual ~TrackingProvider() = default;
    virtual void TrackEvent(const std::string& eventId) = 0;
    virtual void TrackEvent(const std::string& eventId, const TrackingParameters& parameters) = 0;
    virtual void TrackTransaction(const std::string& transactionId, bool buy, bool consume, std::int32_t amount) = 0;
    // e may be null.
    virtual void TrackException(const std::string& message, const std::exception* e) = 0;
    virtual void SetUserProperty(const std::string& key, const std::string& value) = 0;
};

}  // namespace pryl
