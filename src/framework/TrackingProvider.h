#pragma once
// One analytics back end behind the Tracking facade. A provider may throw;
// the facade logs the failure and goes on with the next provider.
//
// The five basic reports are what every back end must take. The others have
// empty defaults: a back end without an equivalent report leaves them out.
#include <cstdint>
#include <exception>
#include <string>

#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"

namespace pryl {

// Event parameters by name; values are strings, numbers or booleans.
using TrackingParameters = engine::OrderedMap<std::string, engine::Json>;

class TrackingProvider {
public:
    virtual ~TrackingProvider() = default;

    virtual void SetUserId(const std::string& /*id*/) {}
    virtual void SetConsent(bool /*analyticsStorage*/, bool /*adStorage*/, bool /*userData*/,
                            bool /*adPersonalization*/) {}
    // e may be null.
    virtual void TrackException(const std::string& message, const std::exception* e) = 0;
    virtual void TrackEvent(const std::string& eventId) = 0;
    virtual void TrackEvent(const std::string& eventId, const TrackingParameters& parameters) = 0;
    virtual void TrackLinearProgress(const std::string& /*lastStep*/) {}
    virtual void TrackTransaction(const std::string& transactionId, bool buy, bool consume, std::int32_t amount) = 0;
    virtual void TrackAdRevenueTransaction(std::int32_t /*cents*/) {}
    virtual void TrackAdRevenueAggregationByCountTransaction(float /*usd*/) {}
    virtual void TrackAdRevenueAggregationByCentTransaction(float /*usd*/) {}
    virtual void TrackRewardedVideo(const std::string& /*placement*/) {}
    virtual void TrackOpenedStore(const std::string& /*referrer*/) {}
    virtual void TrackClickIAPButton(const std::string& /*transactionId*/, const std::string& /*referrer*/) {}
    virtual void TrackPurchaseFlowFinished(bool /*success*/, const std::string& /*referrer*/) {}
    virtual void TrackPurchaseValidationDone(bool /*success*/, const std::string& /*transactionId*/,
                                             const std::string& /*currency*/, std::int32_t /*valueInCent*/,
                                             const std::string& /*referrer*/) {}
    virtual void TrackTutorialCompleted() {}
    virtual void TrackUserActivated() {}
    virtual void TrackActivatedUserRetained() {}
    virtual void TrackActivatedUserHooked() {}
    virtual void SetUserProperty(const std::string& key, const std::string& value) = 0;
};

}  // namespace pryl
