/*
 * Translates game reports into an event id with optional parameters and passes them to one sink.
 * The Track methods shown here build their parameters and go through send, which calls the sink
 * synchronously on the caller's thread. Unless the constructor is given another sink, that is
 * toNetworkManager, which looks up the application root for each event. The object holds nothing
 * but the sink, so reports do not depend on one another.
 */
#include "platform/VeskHubTracking.h"

#include <utility>

#include "engine/Json.h"
#include "framework/PrylMain.h"
#include "framework/kaz/KazManager.h"
#include "framework/kaz/KazTrackingEvent.h"

namespace pryl {

namespace {

// The manager is looked up per event rather than kept, so the provider can be built before the
// root exists. An event reported before then is lost, not held back for later.
void toNetworkManager(const std::string& eventId, const std::optional<TrackingParameters>& parameters) {
    auto* main = PrylMain<>::Instance();
    auto* network = main ? main->KazManager() : nullptr;
    if (!network) return;
    // The manager takes a map; an event without parameters goes with an empty one.
    network->TrackEvent(eventId, parameters.value_or(TrackingParameters{}));
}

// Shared by both ad revenue events. The id is requested anew on every call, so two reports of the
// same sum do not reuse one.
TrackingParameters aggregation(float usd) {
    TrackingParameters parameters;
    parameters.Set("transaction_id", kaz::KazTrackingEvent::NewGuid());
    parameters.Set("currency", "USD");
    parameters.Set("value", engine::json::ToJson(usd));
    return parameters;
}

}  // namespace

VeskHubTracking::VeskHubTracking() : sink(toNetworkManager) {}

// Calling an empty std::function throws std::bad_function_call, so an empty sink is replaced by
// the default one here and send can call it unchecked. Inside the initializer, "sink" means the
// parameter, which is tested before it is moved from.
VeskHubTracking::VeskHubTracking(EventSink sink) : sink(sink ? std::move(sink) : EventSink(toNetworkManager)) {}

void VeskHubTracking::send(const std::string& eventId, std::optional<TrackingParameters> parameters) {
    sink(eventId, parameters);
}

// Just the message is sent; the exception object is ignored, so a null one is fine.
void VeskHubTracking::TrackException(const std::string& message, const std::exception*) {
    send("exception", TrackingParameters{{"message", message}});
}

void VeskHubTracking::TrackEvent(const std::string& eventId) { send(eventId); }

// An empty map still reaches the sink as present parameters, unlike the overload above, which
// passes none. The default sink treats the two alike; another sink can tell them apart.
void VeskHubTracking::TrackEvent(const std::string& eventId, const TrackingParameters& parameters) {
    send(eventId, parameters);
}

// The step's name is itself the event id, so the sink sees the same as for TrackEvent(lastStep).
void VeskHubTracking::TrackLinearProgress(const std::string& lastStep) { send(lastStep); }

// Buying and consuming are separate events: id "Gem" with both flags and amount 3 sends "BuyGem"
// and then "ConsumeGem", each with amount 3. An amount of 1 or less is left out, and with neither
// flag nothing is sent.
void VeskHubTracking::TrackTransaction(const std::string& transactionId, bool buy, bool consume, std::int32_t amount) {
    std::optional<TrackingParameters> parameters;
    if (amount > 1) parameters = TrackingParameters{{"amount", amount}};
    if (buy) send("Buy" + transactionId, parameters);
    if (consume) send("Consume" + transactionId, parameters);
}

void VeskHubTracking::TrackAdRevenueAggregationByCountTransaction(float usd) {
    send("ad_revenue_aggregation_by_count", aggregation(usd));
}

void VeskHubTracking::TrackAdRevenueAggregationByCentTransaction(float usd) {
    send("ad_revenue_aggregation_by_cent", aggregation(usd));
}

void VeskHubTracking::TrackRewardedVideo(const std::string& placement) {
    send("watched_video", TrackingParameters{{"placement", placement}});
}

void VeskHubTracking::TrackOpenedStore(const std::string& referrer) {
    send("opened_store", TrackingParameters{{"referrer", referrer}});
}

void VeskHubTracking::TrackClickIAPButton(const std::string& transactionId, const std::string& referrer) {
    send("iap_clicked", TrackingParameters{{"transaction_id", transactionId}, {"referrer", referrer}});
}

// An empty referrer drops the parameters altogether, whereas the store and validation events send
// it even when empty.
void VeskHubTracking::TrackPurchaseFlowFinished(bool success, const std::string& referrer) {
    std::optional<TrackingParameters> parameters;
    if (!referrer.empty()) parameters = TrackingParameters{{"referrer", referrer}};
    send(success ? "purchase_flow_finished_success" : "purchase_flow_finished_fail", parameters);
}

void VeskHubTracking::TrackPurchaseValidationDone(bool success, const std::string& transactionId,
                                                  const std::string& currency, std::int32_t valueInCent,
                                                  const std::string& referrer) {
    send(success ? "purchase_validation_success" : "purchase_validation_fail",
         TrackingParameters{{"transaction_id", transactionId},
                            {"currency", currency},
                            {"value_in_cent", valueInCent},
                            {"referrer", referrer}});
}

void VeskHubTracking::TrackTutorialCompleted() { send("TutorialCompleted"); }
void VeskHubTracking::TrackUserActivated() { send("UserActivated"); }
void VeskHubTracking::TrackActivatedUserRetained() { send("ActivatedUserRetained"); }
void VeskHubTracking::TrackActivatedUserHooked() { send("ActivatedUserHooked"); }

void VeskHubTracking::TrackRewardedVideoAvailable(float timeSinceStart) {
    send("rewarded_video_available", TrackingParameters{{"time_since_start", engine::json::ToJson(timeSinceStart)}});
}

}  // namespace pryl
