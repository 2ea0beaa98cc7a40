#pragma once
// The social network's SDK as the analytics side sees it: its start, its
// privacy switches, app events and purchase events. Sign-in through the same
// SDK is not part of this interface.
//
// Init's answer may come inside the call or later; it says nothing by itself:
// the caller asks IsInitialized() when it arrives. Calls come from the main
// thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"

namespace sdk {

// Event parameters by name: texts and numbers.
using SocialParameters = engine::OrderedMap<std::string, engine::Json>;

class SocialSdk {
public:
    virtual ~SocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    // Starts the SDK; onInitialized is called once when the start has ended.
    virtual void Init(std::function<void()> onInitialized) = 0;
    // The app came to the foreground (counts an app activation).
    virtual void ActivateApp() = 0;

    virtual void SetAutoLogAppEventsEnabled(bool enabled) = 0;
    virtual void SetAdvertiserIDCollectionEnabled(bool enabled) = 0;
    virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
    // Empty options: no limitation. {"LDU"} with country and state 0: limited
    // data use, the SDK picks the region.
    virtual void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) = 0;

    // valueToSum: none for a plain count.
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                             const SocialParameters& parameters) = 0;
    virtual void LogPurchase(float amount, const std::string& currency, const SocialParameters& parameters) = 0;
};

}  // namespace sdk
