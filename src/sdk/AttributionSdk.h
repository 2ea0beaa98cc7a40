#pragma once
// The attribution SDK: which ad network or campaign brought the player. One
// instance per API key (Init picks it); app starts are reported with Connect,
// purchases with Transaction. The deferred deep-link answer arrives on the
// main thread, once, or never (no attribution data).
#include <functional>
#include <string>
#include <vector>

#include "engine/OrderedMap.h"

namespace sdk {

// The deferred deep-link answer: texts by key ("ad_network", "campaign_id", ...).
using AttributionData = engine::OrderedMap<std::string, std::string>;

class AttributionSdk {
public:
    using DeeplinkCallback = std::function<void(const AttributionData&)>;

    virtual ~AttributionSdk() = default;

    // Selects the instance of the app's API key; later calls with the same key are harmless.
    virtual void Init(const std::string& apiKey) = 0;
    // Leaves the named device parameters out of every report.
    virtual void OptOutParams(const std::vector<std::string>& parameters) = 0;
    // Stops collecting entirely.
    virtual void OptOut() = 0;
    // Reports an app start.
    virtual void Connect() = 0;
    virtual void GetDeeplink(DeeplinkCallback callback) = 0;
    virtual void Transaction(const std::string& productId, const std::string& currencyCode, int quantity,
                             double unitPrice) = 0;
};

}  // namespace sdk
