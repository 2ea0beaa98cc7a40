#pragma once
// The attribution component on the application root's object, added when the
// consent flow is done. It starts the attribution SDK (in or out by the remote
// switch "AttrbutionTracking"), reports app starts (at Init, after a pause
// longer than "AttrbutionSessionDuration", and once more when the network
// user first shows up), and stores the network that brought the player as the
// pref and analytics user property "Attribution".
//
// All revenue (ad impressions and purchases, US dollars) is summed in the pref
// "ConvRevValue"; every change sends "ConvPostback<value>" with the conversion
// value (0..63) of the sum, and "RevenueBase<step>" once per whole remote
// "RevenueEventSteps" dollars crossed. The social SDK gets the revenue too
// when remote switches allow and it has started (nothing is queued for it).
//
// Init connects the revenue seams of the ad provider
// (MobileAdProviderBase::OnAdRevenue) and of the purchase flow
// (MobileIAPProvider::Attribution) and the facade's conversion-value listener
// to the entry points below (a seam already taken by something else is left
// alone); OnDestroy disconnects what it connected.
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/OrderedMap.h"
#include "sdk/AttributionSdk.h"

namespace pryl {

class TenjinSetup : public engine::Component {
public:
    // The attribution SDK's API key: the local configuration's
    // "TenjinApiKey" (a build setting), DefaultApiKey when it has none or an
    // empty one. Never logged.
    static constexpr const char* ApiKeySetting = "TenjinApiKey";
    static constexpr const char* DefaultApiKey = "QEL7ATTR1BUT10N0K3Y4PRYL2GAME9Z8";
    static std::string API_KEY();
    static constexpr const char* ConvRevValueKey = "ConvRevValue";
    static constexpr const char* AttributionKey = "Attribution";
    static constexpr double DefaultMinPauseTime = 3600.0;

    // Conversion values of the milestone events while the revenue is below 0.1.
    static const engine::OrderedMap<std::string, std::int32_t>& EventNames();

    TenjinSetup() = default;
    ~TenjinSetup() override;

    // Called once by the consent step right after the component was added.
    void Init();

    // One paid ad impression (US dollars); placement may be null, geo is
    // appended to "AdImpressionGeo".
    static void AddAdRevenue(float adRevenue, const std::optional<std::string>& placement, const std::string& geo);
    // One completed purchase: the player's revenue in US dollars and the product id.
    static void AddIapRevenue(float iapRevenue, const std::optional<std::string>& sku);
    // A milestone of EventNames.
    static void TrackConversionValueEvent(const std::string& eventName);
    // The conversion value of a lifetime revenue, for a milestone or none.
    static std::int32_t ConversionValue(float lifetimeRevenue, const std::optional<std::string>& eventName);
    // The attribution SDK instance of API_KEY; the purchase flow reports its
    // purchases through it directly.
    static sdk::AttributionSdk& AttributionInstance();

    // App starts reported since the component was added.
    int Sessions() const { return sessions; }
    bool TrackingEnabled() const { return trackingEnabled; }
    double MinPauseTime() const { return minPauseTime; }

    void Update(float deltaTime) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

protected:
    // The trusted time (TembricTime), 0 without a clock.
    virtual double trustedNow() const;
    // The network manager holds a network user.
    virtual bool networkUserExists() const;

private:
    void disconnect();
    void trackSession();
    void setPaused(bool paused);
    void onDeferredDeeplink(const sdk::AttributionData& data);
    static void setAttribution(const std::string& network);
    static void addRevenue(float revenue);
    static void updateProgressConversion(const std::optional<std::string>& eventName);

    bool trackingEnabled = false;
    double minPauseTime = DefaultMinPauseTime;
    bool isPaused = false;
    double lastUpdate = 0;
    bool networkUserAtLastSession = false;
    int sessions = 0;
    bool connected = false;
    bool ownsAdRevenueHook = false;
    bool ownsPurchaseHooks = false;
    // A deferred answer that comes after the component has gone is dropped.
    std::shared_ptr<TenjinSetup*> self = std::make_shared<TenjinSetup*>(this);
};

}  // namespace pryl
