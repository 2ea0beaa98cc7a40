/*
 * Reports app starts to the attribution SDK and turns accepted revenue into a stored lifetime sum,
 * a conversion value and analytics events. Init reads the remote switches, passes the opt-in or
 * opt-out on, hooks the static revenue functions into the ad and purchase code where the hooks are
 * free, reports the first session and asks for the deferred deeplink. Afterwards Update and the
 * pause and focus callbacks decide when another session is due, sharing lastUpdate and the
 * remembered user state. Revenue comes in through static functions that need no component, because
 * the sum lives in the prefs.
 */
#include "platform/TenjinSetup.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Log.h"
#include "engine/Numerics.h"
#include "engine/Settings.h"
#include "framework/Constants.h"
#include "framework/PrylMain.h"
#include "framework/TembricTime.h"
#include "framework/kaz/KazManager.h"
#include "platform/MobileAdProviderBase.h"
#include "platform/MobileIAPProvider.h"
#include "framework/Tracking.h"
#include "sdk/Services.h"

namespace pryl {

namespace {

engine::Settings& prefs() { return engine::Settings::Main(); }

// Remote values as currently fetched (or the local default), not reported.
bool remoteBool(const char* key) { return Constants::Instance().GetRemoteBool(key, true, false); }
double remoteDouble(const char* key) { return Constants::Instance().GetRemoteDouble(key, true, false); }
std::int64_t remoteLong(const char* key) { return Constants::Instance().GetRemoteLong(key, true, false); }
bool remoteHas(const char* key) { return Constants::Instance().GetRemoteString(key, true, false).has_value(); }

// The four parameters of every social ad-impression event.
sdk::SocialParameters adImpressionParameters(const std::string& content) {
    return {{"Currency", "USD"}, {"fb_currency", "USD"}, {"ContentID", content}, {"ContentType", "ads"}};
}

// The whole part, toward zero, kept inside [low, high]: float rounding at a
// bucket's upper end must not spill into the next bucket's values.
std::int32_t bucket(std::int32_t base, float offset, std::int32_t high) {
    const float whole = std::trunc(offset);
    // The cap at 1000 comes before the cast, because converting a float beyond the int32 range is
    // undefined; the clamp then brings the value down to high.
    const std::int32_t value = base + (whole > 1000.0f ? 1000 : static_cast<std::int32_t>(whole));
    return std::clamp(value, base, high);
}

}  // namespace

const engine::OrderedMap<std::string, std::int32_t>& TenjinSetup::EventNames() {
    static const engine::OrderedMap<std::string, std::int32_t> names = {
        {"tutorial_complete", 1},
        {"FirstSessionStep1200", 2},
        {"FirstSessionStep1800", 3},
        {"generate_lead", 4},
        {"ad_revenue_aggregation_by_count", 5},
    };
    return names;
}

std::string TenjinSetup::API_KEY() {
    if (Constants::HasInstance()) {
        if (auto key = Constants::Instance().GetLocal(ApiKeySetting); key && !key->empty()) return *key;
    }
    return DefaultApiKey;
}

sdk::AttributionSdk& TenjinSetup::AttributionInstance() {
    auto& sdk = sdk::Services::Attribution();
    // Init is repeated with the current key at each access, so no caller depends on another one
    // having set the SDK up.
    sdk.Init(API_KEY());
    return sdk;
}

TenjinSetup::~TenjinSetup() {
    *self = nullptr;
    // Does nothing after OnDestroy, since connected is already false by then; it covers a
    // component destroyed without that call.
    disconnect();
}

void TenjinSetup::Init() {
    trackingEnabled = remoteBool("AttrbutionTracking");
    // Without a value the default pause stays: 0 would report every resume.
    if (remoteHas("AttrbutionSessionDuration")) {
        const double duration = remoteDouble("AttrbutionSessionDuration");
        if (std::isfinite(duration) && duration >= 0) minPauseTime = duration;
    }

    auto& sdk = AttributionInstance();
    // The choice reaches the SDK before trackSession below calls Connect. The session is reported
    // in both cases.
    if (trackingEnabled) {
        engine::Log::Info("Enable attribution tracking");
        sdk.OptOutParams({"imei"});
    } else {
        engine::Log::Info("Disable attribution tracking");
        sdk.OptOut();
    }

    // A hook that something else installed (a test double, say) is left alone.
    if (!connected) {
        // A second Init skips this block, so the ownership flags keep describing the hooks set by
        // the first one.
        connected = true;
        Tracking::SetConversionValueListener(&TenjinSetup::TrackConversionValueEvent);
        if (!MobileAdProviderBase::OnAdRevenue()) {
            MobileAdProviderBase::OnAdRevenue() = &TenjinSetup::AddAdRevenue;
            ownsAdRevenueHook = true;
        }
        auto& purchases = MobileIAPProvider::Attribution();
        // The two purchase hooks are taken as a pair or not at all: disconnect resets the whole
        // structure and would otherwise drop a hook that someone else had set.
        if (!purchases.Purchase && !purchases.AddIapRevenue) {
            purchases.Purchase = [](const std::string& productId, const std::string& currencyCode, int quantity,
                                    double unitPrice) {
                AttributionInstance().Transaction(productId, currencyCode, quantity, unitPrice);
            };
            // Separate from the hook above: that one hands the item to the attribution SDK, this
            // one feeds the lifetime sum and the social SDK.
            purchases.AddIapRevenue = [](double revenue, const std::string& sku) {
                AddIapRevenue(static_cast<float>(revenue), sku);
            };
            ownsPurchaseHooks = true;
        }
    }

    trackSession();

    std::weak_ptr<TenjinSetup*> alive = self;
    sdk.GetDeeplink([alive](const sdk::AttributionData& data) {
        const auto owner = alive.lock();
        // Both checks are needed. The lock fails once the component is destructed; between
        // OnDestroy and the destructor the lock still succeeds, but the pointer inside is null.
        if (owner && *owner) (*owner)->onDeferredDeeplink(data);
    });
}

void TenjinSetup::disconnect() {
    if (!connected) return;
    connected = false;
    // The listener was set unconditionally, so it is cleared unconditionally. The other hooks are
    // cleared only under their ownership flags, which the exchange resets at the same time.
    Tracking::SetConversionValueListener(nullptr);
    if (std::exchange(ownsAdRevenueHook, false)) MobileAdProviderBase::OnAdRevenue() = nullptr;
    if (std::exchange(ownsPurchaseHooks, false)) MobileIAPProvider::Attribution() = {};
}

void TenjinSetup::OnDestroy() {
    *self = nullptr;
    disconnect();
}

double TenjinSetup::trustedNow() const {
    return TembricTime::HasInstance() ? TembricTime::Instance().timeInSeconds() : 0.0;
}

bool TenjinSetup::networkUserExists() const {
    auto* main = PrylMain<>::Instance();
    auto* network = main ? main->KazManager() : nullptr;
    return network && network->KazUser();
}

void TenjinSetup::trackSession() {
    AttributionInstance().Connect();
    lastUpdate = trustedNow();
    // Remembered so that Update sends an extra report when a user appears after a session without
    // one, and does not repeat it every frame while the user stays.
    networkUserAtLastSession = networkUserExists();
    ++sessions;
    Tracking::TrackEvent("TenjinEvent");
}

void TenjinSetup::OnApplicationPause(bool paused) { setPaused(paused); }

void TenjinSetup::OnApplicationFocus(bool focused) { setPaused(!focused); }

void TenjinSetup::setPaused(bool paused) {
    // Pause and focus callbacks share one flag, so a resume announced by both is handled once; the
    // second finds the state unchanged.
    if (paused == isPaused) return;
    isPaused = paused;
    // The time counts from lastUpdate, which each session report renews, not from the moment of
    // the pause. With the default 3600 and a report at 1000, a resume at 4600 sends nothing and
    // one at 4601 sends a new report.
    if (!paused && trustedNow() - lastUpdate > minPauseTime) trackSession();
}

void TenjinSetup::Update(float) {
    // A session reported before the clock existed left 0 here. Filling it in as soon as a time is
    // known keeps the next resume from measuring against 0 and always exceeding the pause limit.
    if (!(lastUpdate > 0)) lastUpdate = trustedNow();
    // The first start report went out before the network login had a user.
    if (!networkUserAtLastSession && networkUserExists()) trackSession();
}

void TenjinSetup::onDeferredDeeplink(const sdk::AttributionData& data) {
    for (const char* key : {"clicked_tenjin_link", "is_first_session", "ad_network", "campaign_id", "advertising_id",
                            "deferred_deeplink_url"}) {
        const auto* value = data.Find(std::string(key));
        if (!value) continue;
        // The advertising id identifies the device: never in the log.
        if (std::string_view(key) == "advertising_id") engine::Log::Info("advertising_id: (not logged)");
        else engine::Log::Info(std::string(key) + ": " + *value);
    }
    const auto* network = data.Find(std::string("ad_network"));
    setAttribution(network ? *network : std::string("None"));

    const auto* clicked = data.Find(std::string("clicked_tenjin_link"));
    const auto* firstSession = data.Find(std::string("is_first_session"));
    if (clicked && *clicked == "true" && firstSession && *firstSession == "true" &&
        data.Contains(std::string("deferred_deeplink_url")))
        engine::Log::Info("First session with deeplink!");
}

void TenjinSetup::setAttribution(const std::string& network) {
    auto& p = prefs();
    // An answer without a network never overwrites the one found earlier.
    if (network == "None" && p.HasKey(AttributionKey) && !p.GetString(AttributionKey).empty()) return;
    // A named network replaces whatever was stored, while "None" gets here only when nothing is
    // held yet.
    p.SetString(AttributionKey, network);
    Tracking::SetUserProperty("Attribution", network);
}

// ---- revenue --------------------------------------------------------------------------------

std::int32_t TenjinSetup::ConversionValue(float x, const std::optional<std::string>& eventName) {
    // Written as a negation so that NaN also takes this branch. An unknown milestone gives 0, the
    // same as no milestone.
    if (!(x >= 0.1f)) {
        if (!eventName) return 0;
        return EventNames().Get(*eventName, 0);
    }
    // Each range has its own step width, and the whole steps are added to the range's first value.
    // Examples: 0.25 is 2 whole steps of 0.1, giving 5 + 2 = 7; 5.0 is 4 steps of 0.5 above 3,
    // giving 39; 27 is 3 steps of 5 above 10, giving 52; 75 is 2 steps of 10 above 50, giving 59.
    if (x < 3.0f) return bucket(5, x / 0.1f, 34);
    if (x < 10.0f) return bucket(35, (x - 3.0f) * 2.0f, 48);
    if (x < 50.0f) return bucket(49, (x - 10.0f) / 5.0f, 56);
    if (x < 100.0f) return bucket(57, (x - 50.0f) / 10.0f, 61);
    if (x < 150.0f) return 62;
    return 63;
}

void TenjinSetup::updateProgressConversion(const std::optional<std::string>& eventName) {
    const std::int32_t value = ConversionValue(prefs().GetFloat(ConvRevValueKey, 0.0f), eventName);
    Tracking::TrackEvent("ConvPostback" + std::to_string(value));
}

void TenjinSetup::TrackConversionValueEvent(const std::string& eventName) { updateProgressConversion(eventName); }

void TenjinSetup::addRevenue(float revenue) {
    // A revenue that is no amount would poison the lifetime sum for good.
    if (!std::isfinite(revenue) || revenue < 0) {
        engine::Log::Warning("TenjinSetup ignores a revenue that is not an amount");
        return;
    }
    const float oldValue = prefs().GetFloat(ConvRevValueKey, 0.0f);
    const float newValue = oldValue + revenue;
    if (!std::isfinite(newValue)) {
        engine::Log::Warning("TenjinSetup ignores a revenue that is not an amount");
        return;
    }
    prefs().SetFloat(ConvRevValueKey, newValue);
    // Must follow the store above, because the conversion value is computed from the pref. Without
    // a milestone name, a sum still below 0.1 reports 0.
    updateProgressConversion(std::nullopt);

    const std::int64_t step = remoteLong("RevenueEventSteps");
    // A step below 1 switches these events off and also keeps the divisions below from dividing by
    // zero.
    if (step < 1) return;
    const auto wholeDollars = [](float v) { return static_cast<std::int64_t>(std::trunc(static_cast<double>(v))); };
    // Counts the multiples of step passed by this one revenue. With step 5, going from 4.5 to 10.2
    // gives 10 / 5 - 4 / 5 = 2, so "RevenueBase5" is sent twice; going from 5.5 to 9.9 gives 1 - 1
    // = 0.
    const std::int64_t crossed = wholeDollars(newValue) / step - wholeDollars(oldValue) / step;
    const std::string name = "RevenueBase" + std::to_string(step);
    for (std::int64_t i = 0; i < crossed; ++i) Tracking::TrackEvent(name);
}

void TenjinSetup::AddAdRevenue(float adRevenue, const std::optional<std::string>& placement, const std::string& geo) {
    addRevenue(adRevenue);
    Tracking::TrackAdRevenueTransaction(adRevenue);
    // addRevenue returns no result when it refuses an amount, so the test is repeated here to keep
    // such an amount from the social SDK.
    if (!std::isfinite(adRevenue) || adRevenue < 0) return;

    const std::string content = placement.value_or("undefined");
    auto& social = sdk::Services::Social();
    if (!social.IsInitialized()) return;
    const auto parameters = adImpressionParameters(content);
    if (remoteBool("RevenueClientFBTracking")) {
        if (remoteBool("RevenueClientFBTrackingIap"))
            social.LogPurchase(adRevenue, "USD", {{"ContentID", content}, {"ContentType", "ads"}});
        else
            social.LogAppEvent("AdImpression", adRevenue, parameters);
    }
    // Sent whatever "RevenueClientFBTracking" says; that switch governs only the purchase or
    // "AdImpression" event above.
    social.LogAppEvent("AdImpressionGeo" + geo, adRevenue, parameters);
    if (remoteBool("RevenueClientFBTrackingNormalized")) {
        const double impressionValue = remoteDouble("AdRevenueImpressionValue");
        // Without a usable impression value there is nothing to normalise by.
        if (std::isfinite(impressionValue) && impressionValue > 0) {
            // The event's value is the revenue in units of the configured impression value: 0.03
            // with a value of 0.01 is sent as about 3.
            social.LogAppEvent("AdImpressionNormalized", static_cast<float>(adRevenue / impressionValue), parameters);
        } else {
            engine::Log::Warning("TenjinSetup: AdRevenueImpressionValue is not above 0; no normalised impression sent");
        }
    }
}

void TenjinSetup::AddIapRevenue(float iapRevenue, const std::optional<std::string>& sku) {
    addRevenue(iapRevenue);
    if (!std::isfinite(iapRevenue) || iapRevenue < 0) return;
    auto& social = sdk::Services::Social();
    if (remoteBool("RevenueClientFBTracking") && social.IsInitialized())
        social.LogPurchase(iapRevenue, "USD", {{"ContentID", sku.value_or("undefined")}, {"ContentType", "iap"}});
}

}  // namespace pryl
