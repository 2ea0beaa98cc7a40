#include "network/KazEventTracking.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "engine/Log.h"
#include "engine/Numerics.h"
#include "engine/ResetRegistry.h"
#include "engine/Text.h"
#include "framework/kaz/KazEnvironment.h"
#include "sdk/Services.h"

namespace kaz {

namespace {

const engine::Json* attribute(const KazTrackingEvent& event, const char* key) {
    if (!event.attributes) return nullptr;
    const auto* value = event.attributes->Find(std::string(key));
    return value && !value->is_null() ? value : nullptr;
}

// An attribute as text: a string as it is, anything else as its JSON text.
std::string textOf(const KazTrackingEvent& event, const char* key, const char* fallback) {
    const auto* value = attribute(event, key);
    if (!value) return fallback;
    return value->is_string() ? value->get<std::string>() : value->dump();
}

// The "revenue" attribute when it is a number above 0.
std::optional<double> revenueOf(const KazTrackingEvent& event) {
    const auto* value = attribute(event, "revenue");
    if (!value || !value->is_number()) return std::nullopt;
    const double revenue = value->get<double>();
    if (!std::isfinite(revenue) || revenue <= 0) return std::nullopt;
    return revenue;
}

double platformShare(const KazEnvironment& env) {
    const auto text = env.RemoteString(KazEventTracking::PlatformShareKey);
    if (!text) return 0;
    double share = 0;
    if (!engine::num::TryParseInvariant(*text, share) || !std::isfinite(share)) return 0;
    return share;
}

}  // namespace

bool KazEventTracking::IsTrackable(const std::string& eventName) {
    auto& env = KazEnvironment::Current();
    const std::string text = env.RemoteString(TrackedEventsKey).value_or("");
    if (text != currentRawEventList) {
        currentRawEventList = text;
        currentTrackableEvents.Clear();
        std::string_view rest = text;
        for (;;) {
            const auto comma = rest.find(',');
            currentTrackableEvents.Set(std::string(engine::Trim(rest.substr(0, comma))), true);
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        std::string joined;
        for (const auto& [name, on] : currentTrackableEvents) {
            if (!joined.empty()) joined += ", ";
            joined += name;
        }
        engine::Log::Info("Updated trackable events list: " + joined);
    }
    if (engine::Trim(text).empty() || currentTrackableEvents.Contains(eventName)) return true;
    engine::Log::Info("Event " + eventName + " is not in the trackable events list. Skipping.");
    return false;
}

void KazEventTracking::DuplicateRevenue(const KazTrackingEvent& event) {
    auto& env = KazEnvironment::Current();
    if (!event.eventType || !env.RemoteBool(DeduplicatedKey)) return;
    auto& social = sdk::Services::Social();
    if (!social.IsInitialized()) return;
    const auto revenue = revenueOf(event);
    if (!revenue) return;
    const std::string eventId = event.eventId.value_or("");

    if (*event.eventType == "purchase_validated") {
        const std::string sku = textOf(event, "sku", "undefined");
        const std::string orderId = textOf(event, "transactionId", "undefined");
        const double amount = *revenue - *revenue * platformShare(env);
        sdk::SocialParameters parameters;
        parameters.Set("eventID", eventId);
        parameters.Set("fb_event_id", eventId);
        parameters.Set("ContentID", sku);
        parameters.Set("fb_content_id", sku);
        parameters.Set("ContentType", "iap");
        parameters.Set("fb_content_type", "iap");
        parameters.Set("OrderID", orderId);
        parameters.Set("fb_order_id", orderId);
        social.LogPurchase(static_cast<float>(amount), textOf(event, "currency", "USD"), parameters);
    } else if (*event.eventType == "ad_revenue") {
        const std::string placement = textOf(event, "placement", "undefined");
        sdk::SocialParameters parameters;
        parameters.Set("eventID", eventId);
        parameters.Set("fb_event_id", eventId);
        parameters.Set("Currency", "USD");
        parameters.Set("fb_currency", "USD");
        parameters.Set("ContentID", placement);
        parameters.Set("fb_content_id", placement);
        parameters.Set("ContentType", "ads");
        parameters.Set("fb_content_type", "ads");
        social.LogAppEvent("AdImpression", static_cast<float>(*revenue), parameters);
    }
}

void KazEventTracking::Reset() {
    currentRawEventList.clear();
    currentTrackableEvents.Clear();
}

}  // namespace kaz

namespace {
// The parsed event list is read again from the remote settings (tests, between cases).
const bool registeredKazEventTrackingReset =
    engine::ResetRegistry::Add("KazEventTracking", [] { kaz::KazEventTracking::Reset(); });
}  // namespace
