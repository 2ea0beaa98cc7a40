/*
 * Turns the game's tracking calls into app events for the social SDK, holding them back until the
 * player's consent and the SDK's start allow them out. The Track methods build a name and optional
 * parameters and pass them to queueOrSend, which drops, queues or sends the event. SetConsent
 * starts the SDK or discards the queue; onInitialized takes the SDK's answer, applies the consent
 * and empties the queue through flush and send. One mutex guards the queue, the counter and the
 * flags, and flush, send, sdkReady and updateConsentSettings rely on their caller holding it.
 */
#include "platform/Facebook.h"

#include <utility>
#include <vector>

#include "engine/Log.h"
#include "sdk/Services.h"

namespace pryl {

namespace {

sdk::SocialSdk& social() { return sdk::Services::Social(); }

// The app-tracking authorisation: there is no such prompt on Android, so it is
// always given.
bool attAuthorized() { return true; }

const std::vector<std::string> LimitedDataUse = {"LDU"};

}  // namespace

Facebook::~Facebook() {
    std::lock_guard lock(mutex);
    *self = nullptr;
}

// The second test notices an SDK that other code has started while initialized is still false
// here.
bool Facebook::sdkReady() const { return initialized || social().IsInitialized(); }

void Facebook::updateConsentSettings(bool adPersonalization) {
    auto& sdk = social();
    sdk.SetAutoLogAppEventsEnabled(adPersonalization);
    sdk.SetAdvertiserIDCollectionEnabled(adPersonalization && attAuthorized());
    // The empty option list replaces the limited one a refusal may have set earlier, so a player
    // who changes from no to yes is not left restricted.
    if (adPersonalization) sdk.SetDataProcessingOptions({}, 0, 0);
    else sdk.SetDataProcessingOptions(LimitedDataUse, 0, 0);
}

void Facebook::SetConsent(bool, bool adStorage, bool, bool adPersonalization) {
    std::lock_guard lock(mutex);
    lastAdPersonalizationConsent = adPersonalization;
    if (adStorage && adPersonalization) {
        // Without this reset, queueOrSend would go on dropping events after a player who first
        // refused has agreed.
        consentDenied = false;
        if (sdkReady()) {
            updateConsentSettings(true);
            // Started elsewhere meanwhile: what waited goes out now, in order.
            initialized = true;
            flush();
            return;
        }
        // A start is already under way; its answer will apply the consent value stored above and
        // flush the queue.
        if (isInitializing) return;
        // Set before Init because the SDK may answer inside the call: onInitialized then clears
        // the flag at once, and setting it afterwards would leave it true and block later starts.
        // The mutex is recursive, so such an answer can lock it again.
        isInitializing = true;
        std::weak_ptr<Facebook*> alive = self;
        social().Init([alive] {
            const auto owner = alive.lock();
            if (owner && *owner) (*owner)->onInitialized();
        });
        return;
    }
    engine::Log::Info("[Facebook] User denied ad consent. Discarding pending events.");
    // The flag starts as false, so events made before the player has answered are queued; only a
    // refusal turns queueing into dropping.
    consentDenied = true;
    pendingEvents.clear();
    if (sdkReady()) {
        social().SetAdvertiserTrackingEnabled(false);
        social().SetDataProcessingOptions(LimitedDataUse, 0, 0);
    }
}

// The callback carries no result, so success is read from the SDK itself. isInitializing is
// cleared in both outcomes, and after a failure the queue is kept for the next attempt.
void Facebook::onInitialized() {
    std::lock_guard lock(mutex);
    isInitializing = false;
    if (!social().IsInitialized()) {
        // A later consent call starts it again.
        engine::Log::Error("Error while initializing Facebook SDK.");
        return;
    }
    initialized = true;
    // The settings go in before the activation and the queued events, so both already fall under
    // the player's choice.
    updateConsentSettings(lastAdPersonalizationConsent);
    social().ActivateApp();
    flush();
}

void Facebook::flush() {
    while (!pendingEvents.empty()) {
        // The event leaves the queue before it is sent. Should the SDK call back into this class
        // on the same thread, the event cannot go out twice.
        PendingEvent event = std::move(pendingEvents.front());
        pendingEvents.pop_front();
        send(event);
    }
}

void Facebook::send(const PendingEvent& event) {
    ++sentEvents;
    social().LogAppEvent(event.Name, std::nullopt, event.Parameters.value_or(sdk::SocialParameters{}));
}

void Facebook::queueOrSend(std::string name, std::optional<TrackingParameters> parameters) {
    std::lock_guard lock(mutex);
    if (consentDenied) return;
    PendingEvent event{std::move(name), std::move(parameters)};
    if (!sdkReady()) {
        pendingEvents.push_back(std::move(event));
        // With 100 events waiting, the 101st is appended and the oldest removed, so 100 remain and
        // the newest is kept.
        if (pendingEvents.size() > MaxPendingEvents) pendingEvents.pop_front();
        return;
    }
    initialized = true;
    // Anything still waiting is older than this event and has to go first to keep the order.
    flush();
    send(event);
}

// Only the message is reported; the exception pointer is ignored and may be null.
void Facebook::TrackException(const std::string& message, const std::exception*) {
    queueOrSend("exception", TrackingParameters{{"message", message}});
}

void Facebook::TrackEvent(const std::string& eventId) { queueOrSend(eventId); }

void Facebook::TrackEvent(const std::string& eventId, const TrackingParameters& parameters) {
    queueOrSend(eventId, parameters);
}

void Facebook::TrackLinearProgress(const std::string& lastStep) { queueOrSend(lastStep); }

void Facebook::TrackTransaction(const std::string& transactionId, bool buy, bool consume, std::int32_t amount) {
    std::optional<TrackingParameters> parameters;
    // An amount of 1 or less is not reported. With id "Gems", amount 5 and both flags set,
    // "BuyGems" and then "ConsumeGems" go out, each with amount 5.
    if (amount > 1) parameters = TrackingParameters{{"amount", amount}};
    if (buy) queueOrSend("Buy" + transactionId, parameters);
    if (consume) queueOrSend("Consume" + transactionId, parameters);
}

void Facebook::TrackRewardedVideo(const std::string& placement) {
    queueOrSend("watched_video", TrackingParameters{{"placement", placement}});
}

void Facebook::TrackOpenedStore(const std::string& referrer) {
    queueOrSend("opened_store", TrackingParameters{{"referrer", referrer}});
}

void Facebook::TrackClickIAPButton(const std::string& transactionId, const std::string& referrer) {
    queueOrSend("iap_clicked", TrackingParameters{{"transaction_id", transactionId}, {"referrer", referrer}});
}

void Facebook::TrackPurchaseFlowFinished(bool success, const std::string& referrer) {
    std::optional<TrackingParameters> parameters;
    // An empty referrer is left out here, while TrackOpenedStore and TrackPurchaseValidationDone
    // send it as an empty text.
    if (!referrer.empty()) parameters = TrackingParameters{{"referrer", referrer}};
    queueOrSend(success ? "purchase_flow_finished_success" : "purchase_flow_finished_fail", parameters);
}

void Facebook::TrackPurchaseValidationDone(bool success, const std::string& transactionId, const std::string& currency,
                                           std::int32_t valueInCent, const std::string& referrer) {
    queueOrSend(success ? "purchase_validation_success" : "purchase_validation_fail",
                TrackingParameters{{"transaction_id", transactionId},
                                   {"currency", currency},
                                   {"value_in_cent", valueInCent},
                                   {"referrer", referrer}});
}

void Facebook::TrackTutorialCompleted() {
    queueOrSend("fb_mobile_tutorial_completion", TrackingParameters{{"fb_success", 1}});
}

void Facebook::TrackUserActivated() {
    queueOrSend("fb_mobile_complete_registration", TrackingParameters{{"fb_registration_method", "default"}});
}

void Facebook::TrackActivatedUserRetained() {
    queueOrSend("fb_mobile_add_payment_info", TrackingParameters{{"fb_success", 1}});
}

void Facebook::TrackActivatedUserHooked() {
    queueOrSend("fb_mobile_initiated_checkout", TrackingParameters{{"fb_content_id", "default"},
                                                                   {"fb_content_type", "default"},
                                                                   {"fb_num_items", 1},
                                                                   {"fb_payment_info_available", 1},
                                                                   {"fb_currency", "USD"}});
}

void Facebook::TrackRewardedVideoAvailable(float timeSinceStart) {
    queueOrSend("rewarded_video_available", TrackingParameters{{"time_since_start", engine::json::ToJson(timeSinceStart)}});
}

std::size_t Facebook::PendingEvents() const {
    std::lock_guard lock(mutex);
    return pendingEvents.size();
}

std::size_t Facebook::SentEvents() const {
    std::lock_guard lock(mutex);
    return sentEvents;
}

// Reports this class's own flag. If other code started the SDK, it stays false until the next
// granting consent or accepted event notices that.
bool Facebook::Initialized() const {
    std::lock_guard lock(mutex);
    return initialized;
}

}  // namespace pryl
