/*
 * Passes the game's tracking calls on to the analytics SDK and records whether that SDK can be
 * used. CheckDependencies runs the SDK's check, stores the outcome in FirebaseReady and
 * FirebaseFailed and then calls its callback once. The Track methods convert their arguments to
 * typed parameters and log the event at once: nothing is queued here, and they do not test the
 * ready flags themselves. SetConsent forwards the player's choices, and Reset returns the two
 * flags to the state before a check.
 */
#include "platform/Firebase.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "framework/LocaHelper.h"
#include "framework/kaz/KazTrackingEvent.h"
#include "sdk/Services.h"

namespace pryl {

namespace {

using sdk::AnalyticsParameter;
using Parameters = std::vector<AnalyticsParameter>;

sdk::AnalyticsSdk& analytics() { return sdk::Services::Analytics(); }

void logEvent(const std::string& name) { analytics().LogEvent(name); }
void logEvent(const std::string& name, const Parameters& parameters) { analytics().LogEvent(name, parameters); }

AnalyticsParameter textParameter(const char* name, const std::string& value) { return {name, value}; }
AnalyticsParameter integerParameter(const char* name, std::int64_t value) { return {name, value}; }
AnalyticsParameter floatingParameter(const char* name, double value) { return {name, value}; }

// Each call makes a new GUID, so two aggregations with the same value still carry different
// transaction ids. The amount is already in dollars and is not divided.
Parameters revenueAggregation(float usd) {
    return {textParameter("transaction_id", kaz::KazTrackingEvent::NewGuid()), textParameter("currency", "USD"),
            floatingParameter("value", static_cast<double>(usd))};
}

sdk::AnalyticsConsentStatus status(bool granted) {
    return granted ? sdk::AnalyticsConsentStatus::Granted : sdk::AnalyticsConsentStatus::Denied;
}

}  // namespace

// An exception while reading the language or setting the property is logged and goes no further,
// so the provider is still constructed.
Firebase::Firebase() {
    try {
        SetUserProperty("SystemLanguage", LocaHelper::Get2LetterISOCodeFromSystemLanguage());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Tracking Error: ") + e.what());
    }
}

void Firebase::CheckDependencies(std::function<void()> onDependenciesChecked) {
    // The wait ends exactly once, even when the SDK throws after answering.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    auto done = [onDependenciesChecked, answered](const sdk::DependencyCheckResult& result) {
        // exchange returns the previous value: the first caller gets false and goes on, later ones
        // get true and leave.
        if (answered->exchange(true)) return;
        if (result.Fault) {
            engine::Log::Error("Exception while checking dependencies " + *result.Fault);
        } else if (result.Status != sdk::DependencyStatus::Available) {
            engine::Log::Error("Could not resolve all Firebase dependencies: " + engine::EnumName(result.Status));
        } else {
            engine::Log::Info("Firebase dependencies available!");
        }
        // Both flags are stored before the callback runs, so it sees the final outcome. After an
        // answer exactly one of them is true; both false means no answer yet.
        FirebaseReady.store(result.Ready());
        FirebaseFailed.store(!result.Ready());
        if (onDependenciesChecked) onDependenciesChecked();
    };
    try {
        sdk::Services::Analytics().CheckAndFixDependencies(std::move(done));
    } catch (const std::exception& e) {
        // A check that cannot even start still ends the wait.
        engine::Log::Error(std::string("Exception while checking dependencies ") + e.what());
        // If the SDK answered and then threw, the answer stands and is not overwritten with a
        // failure. The callback can still be used here, because the lambda given to the SDK holds
        // its own copy.
        if (answered->exchange(true)) return;
        FirebaseReady.store(false);
        FirebaseFailed.store(true);
        if (onDependenciesChecked) onDependenciesChecked();
    }
}

void Firebase::Reset() {
    FirebaseReady.store(false);
    FirebaseFailed.store(false);
}

// Counts UTF-8 characters rather than bytes, so a cut never splits a character in well-formed
// text. With n = 2 and the text "aéb" (bytes 61 C3 A9 62), counting starts at bytes 0 and 1, byte
// 2 is skipped as a continuation, and byte 3 would start a third character, so the first three
// bytes, "aé", are returned. Text of n characters or fewer comes back whole.
std::string Firebase::FirstCharacters(const std::string& text, std::size_t n) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A byte that does not continue a UTF-8 sequence starts a character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (characters == n) return text.substr(0, i);
            ++characters;
        }
    }
    return text;
}

void Firebase::SetUserId(const std::string& id) { analytics().SetUserId(id); }

void Firebase::SetConsent(bool analyticsStorage, bool adStorage, bool userData, bool adPersonalization) {
    // Remembers the analytics choice on this side as well; the other three choices are only passed
    // on to the SDK.
    collectionEnabled.store(analyticsStorage);
    analytics().SetAnalyticsCollectionEnabled(analyticsStorage);
    analytics().SetConsent({{sdk::AnalyticsConsentType::AnalyticsStorage, status(analyticsStorage)},
                            {sdk::AnalyticsConsentType::AdStorage, status(adStorage)},
                            {sdk::AnalyticsConsentType::AdUserData, status(userData)},
                            {sdk::AnalyticsConsentType::AdPersonalization, status(adPersonalization)}});
}

void Firebase::TrackException(const std::string& message, const std::exception*) {
    // 100 characters or more are cut to 99.
    logEvent("exception", {textParameter("content", FirstCharacters(message, MaxExceptionLength))});
}

void Firebase::TrackEvent(const std::string& eventId) { logEvent(FirstCharacters(eventId, MaxEventIdLength)); }

// Converts the JSON values one by one to the integer, floating or text parameters the SDK takes.
// The event is logged only after all of them have been converted.
void Firebase::TrackEvent(const std::string& eventId, const TrackingParameters& parameters) {
    Parameters converted;
    converted.reserve(parameters.size());
    for (const auto& [name, value] : parameters) {
        switch (value.type()) {
            case engine::Json::value_t::number_integer: converted.push_back(integerParameter(name.c_str(), value.get<std::int64_t>())); break;
            case engine::Json::value_t::number_unsigned: {
                // Beyond the signed range it can only be sent as a floating number.
                const auto n = value.get<std::uint64_t>();
                // 9223372036854775807 still fits and stays an integer; 9223372036854775808 goes
                // out as a floating number, since a cast to the signed type would make it
                // negative.
                if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) converted.push_back({name, static_cast<std::int64_t>(n)});
                else converted.push_back({name, static_cast<double>(n)});
                break;
            }
            case engine::Json::value_t::number_float: converted.push_back({name, value.get<double>()}); break;
            case engine::Json::value_t::string: converted.push_back({name, value.get<std::string>()}); break;
            // There is no boolean parameter here, so true is sent as the integer 1 and false as 0.
            case engine::Json::value_t::boolean: converted.push_back({name, std::int64_t{value.get<bool>() ? 1 : 0}}); break;
            default:
                engine::Log::Error("Invalid object type for Firebase tracking! " + name + ": " + value.type_name());
                // One null, array or object drops the whole event, including the parameters
                // already converted; no partial event is logged.
                return;
        }
    }
    logEvent(FirstCharacters(eventId, MaxEventIdLength), converted);
}

void Firebase::TrackLinearProgress(const std::string& lastStep) {
    // The property is set first, so the event for this step is already logged under the new
    // progress.
    SetUserProperty("GameProgress", lastStep);
    logEvent(lastStep);
}

void Firebase::TrackTransaction(const std::string& transactionId, bool buy, bool consume, std::int32_t amount) {
    // Goes through TrackEvent so that the name is cut to the allowed length; the "Buy" or
    // "Consume" prefix counts towards that length. With id "Gems", amount 3 and buy set, "BuyGems"
    // is sent with amount 3; with amount 1 it is sent without parameters.
    const auto send = [&](const std::string& name) {
        if (amount > 1) TrackEvent(name, TrackingParameters{{"amount", amount}});
        else TrackEvent(name);
    };
    if (buy) send("Buy" + transactionId);
    if (consume) send("Consume" + transactionId);
}

void Firebase::TrackAdRevenueTransaction(std::int32_t cents) {
    // The same amount is sent twice: 250 cents give value_in_cent 250 and value 2.5. Dividing by
    // 100.0 rather than 100 keeps the fraction, which integer division would cut to 2.
    logEvent("ad_revenue_transaction", {textParameter("transaction_id", kaz::KazTrackingEvent::NewGuid()), textParameter("currency", "USD"),
                                        integerParameter("value_in_cent", cents), floatingParameter("value", cents / 100.0)});
}

void Firebase::TrackAdRevenueAggregationByCountTransaction(float usd) {
    logEvent("ad_revenue_aggregation_by_count", revenueAggregation(usd));
}

void Firebase::TrackAdRevenueAggregationByCentTransaction(float usd) {
    logEvent("ad_revenue_aggregation_by_cent", revenueAggregation(usd));
}

void Firebase::TrackRewardedVideo(const std::string& placement) {
    // The value is a fixed "1", so the property marks a player who has watched at least one video;
    // it is not a count.
    SetUserProperty("WatchedVideos", "1");
    logEvent("watched_video", {textParameter("placement", placement)});
}

// The referrer is sent even when it is empty, unlike in the purchase events below, which leave it
// out.
void Firebase::TrackOpenedStore(const std::string& referrer) { logEvent("opened_store", {textParameter("referrer", referrer)}); }

void Firebase::TrackClickIAPButton(const std::string& transactionId, const std::string& referrer) {
    Parameters parameters{textParameter("transaction_id", transactionId)};
    if (!referrer.empty()) parameters.push_back(textParameter("referrer", referrer));
    logEvent("iap_clicked", parameters);
}

void Firebase::TrackPurchaseFlowFinished(bool success, const std::string& referrer) {
    const std::string name = success ? "purchase_flow_finished_success" : "purchase_flow_finished_fail";
    // Without a referrer the event is logged with no parameters at all.
    if (referrer.empty()) logEvent(name);
    else logEvent(name, {textParameter("referrer", referrer)});
}

void Firebase::TrackPurchaseValidationDone(bool success, const std::string& transactionId, const std::string& currency,
                                           std::int32_t valueInCent, const std::string& referrer) {
    // As with the ad revenue, 499 cents become value_in_cent 499 and value 4.99, but the currency
    // is the caller's and not fixed to USD.
    Parameters parameters{textParameter("transaction_id", transactionId), textParameter("currency", currency),
                          integerParameter("value_in_cent", valueInCent), floatingParameter("value", valueInCent / 100.0)};
    if (!referrer.empty()) parameters.push_back(textParameter("referrer", referrer));
    logEvent(success ? "purchase_validation_success" : "purchase_validation_fail", parameters);
}

void Firebase::TrackTutorialCompleted() { logEvent("tutorial_complete"); }
void Firebase::TrackUserActivated() { logEvent("generate_lead"); }
// This event and the next use Google Analytics' shopping event names for activation steps, and
// carry no item or price parameters.
void Firebase::TrackActivatedUserRetained() { logEvent("add_to_cart"); }
void Firebase::TrackActivatedUserHooked() { logEvent("begin_checkout"); }

void Firebase::SetUserProperty(const std::string& key, const std::string& value) {
    analytics().SetUserProperty(key, value);
}

}  // namespace pryl

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredFirebaseReset = engine::ResetRegistry::Add("Firebase", [] { pryl::Firebase::Reset(); });
}  // namespace
