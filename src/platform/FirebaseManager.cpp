/*
 * Links and push messages come in here by two routes. Start registers the warm-link handler, then
 * hands the launch URL to OnAnyDeeplink or starts a routine that waits for a deferred link and
 * ends in that same method. Update then counts held promos, sets up messaging once and reports
 * stored campaigns. Push callbacks and the deferred answer write into mutex-guarded objects held
 * by shared_ptr; heldPromos has no lock and belongs to the thread that runs Update.
 */
#include "platform/FirebaseManager.h"

#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "framework/PromotionFacade.h"
#include "framework/PrylMain.h"
#include "framework/TembricTime.h"
#include "framework/kaz/KazManager.h"
#include "platform/KazNotificationManager.h"
#include "framework/Tracking.h"
#include "sdk/PushMessagingSdk.h"
#include "sdk/Services.h"

namespace pryl {

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// The limit counts bytes, not characters, and an empty text passes, so callers that need content
// test for that themselves. Bytes from 0x80 up pass too, which lets UTF-8 through.
bool printable(const std::string& text, std::size_t maxLength) {
    if (text.size() > maxLength) return false;
    for (unsigned char c : text)
        if (isControl(c)) return false;
    return true;
}

// For the log only: control characters become "?", and the text is cut.
std::string forLog(const std::string& text, std::size_t maxLength = 128) {
    std::string out = text.substr(0, maxLength);
    for (auto& c : out)
        if (isControl(static_cast<unsigned char>(c))) c = '?';
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" becomes its byte; a "%" without two hex digits stays as it is.
std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so "%4" at the end stays. "%4A" gives 4 * 16 + 10
        // = 74, the letter J. The output is not decoded again: "%2541" becomes "%41", not "A".
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

void reportException(const std::string& step, const std::exception& e) {
    Tracking::TrackException("FirebaseManager." + step + ": " + e.what(), &e);
}

}  // namespace

// Mutex guards all three texts. Each kind of campaign has one slot, so a second "clicked" message
// before the next report replaces the first.
struct FirebaseManager::PushState {
    mutable std::mutex Mutex;
    std::optional<std::string> DeviceId;
    std::optional<std::string> ClickedCampaign;
    std::optional<std::string> OpenedCampaign;

    // Both the listener and the GetTokenAsync callback end here, and the last valid token wins. A
    // missing, empty, oversized or unprintable one leaves an earlier DeviceId in place.
    bool StoreToken(const std::optional<std::string>& token) {
        if (!token || token->empty() || !printable(*token, MaxTokenLength)) return false;
        std::lock_guard lock(Mutex);
        DeviceId = *token;
        return true;
    }
};

// An empty Answer means the SDK has not replied yet; a reply without a URL still fills it and so
// ends the wait.
struct FirebaseManager::DeferredSlot {
    std::mutex Mutex;
    std::optional<sdk::DeferredAppLink> Answer;
};

class FirebaseManager::PushListener : public sdk::PushMessagingListener {
public:
    explicit PushListener(std::shared_ptr<PushState> state) : state(std::move(state)) {}

    void OnTokenReceived(const std::string& token) override {
        if (state->StoreToken(token)) engine::Log::Info("FirebaseManager: received a registration token");
        else engine::Log::Warning("FirebaseManager: ignored a malformed registration token");
    }

    void OnMessageReceived(const sdk::PushMessage& message) override {
        engine::Log::Info("FirebaseManager: received a message from: " + forLog(message.From));
        const auto* campaign = message.Data.Find(CampaignIdKey);
        const auto* type = message.Data.Find(MessageTypeKey);
        if (!campaign || !type) return;
        if (campaign->empty() || !printable(*campaign, MaxParamLength)) {
            engine::Log::Warning("FirebaseManager: ignored a push message with a malformed campaign id");
            return;
        }
        std::lock_guard lock(state->Mutex);
        if (*type == "clicked") state->ClickedCampaign = *campaign;
        else if (*type == "opened") state->OpenedCampaign = *campaign;
    }

private:
    std::shared_ptr<PushState> state;
};

FirebaseManager::FirebaseManager()
    : push(std::make_shared<PushState>()), deferred(std::make_shared<DeferredSlot>()) {}

FirebaseManager::~FirebaseManager() = default;

// ---- links -------------------------------------------------------------------------

void FirebaseManager::Start() { setUpLinks(); }

// The two steps have their own try blocks, so a failed handler registration does not stop the
// launch link from being read.
void FirebaseManager::setUpLinks() {
    try {
        // The handler captures this as a raw pointer, so OnDestroy has to take it off the SDK
        // before the component goes away.
        linkHandler = std::make_shared<sdk::AppLinkSdk::LinkHandler>(
            [this](const std::string& url) { OnAnyDeeplink(url, LinkTypeWarm); });
        sdk::Services::AppLinks().AddLinkHandler(linkHandler);
    } catch (const std::exception& e) {
        reportException("Start: link notification", e);
    }
    try {
        const auto launch = sdk::Services::AppLinks().LaunchUrl();
        // A launch link that OnAnyDeeplink rejects still counts as one: no deferred fetch follows
        // it.
        if (launch && !launch->empty()) OnAnyDeeplink(*launch, LinkTypeCold);
        else deferredRoutine = StartRoutine(fetchDeferredAppLink());
    } catch (const std::exception& e) {
        reportException("Start: launch link", e);
    }
}

void FirebaseManager::OnAnyDeeplink(const std::string& url, const std::string& linkType) {
    if (!IsAcceptableLink(url)) {
        engine::Log::Warning("Ignored deep link (" + linkType + "): not a valid link: " + forLog(url, 64));
        return;
    }
    engine::Log::Info("Received deep link: " + url);

    // The check runs on the decoded value because decoding can bring in control characters: "%0A"
    // passes IsAcceptableLink as three printable characters and becomes a line feed here. An empty
    // value counts as absent.
    const auto param = [&](const char* key) -> std::optional<std::string> {
        auto value = GetQueryParam(url, key);
        if (!value || value->empty()) return std::nullopt;
        if (!printable(*value, MaxParamLength)) {
            engine::Log::Warning(std::string("Ignored ") + key + " param of a deep link: not a valid value");
            return std::nullopt;
        }
        return value;
    };

    if (auto promo = param("Promo")) {
        engine::Log::Info("Received Promo param: " + *promo);
        // The event is sent before it is decided whether the promo counts now, waits or is
        // dropped, so it is tracked in all three cases.
        Tracking::TrackEvent("PromoLink", {{"Promo", *promo}, {"LinkType", linkType}});
        auto* promotions = PromotionFacade::Instance();
        // While older promos wait, a new one joins them even if progress could be added already;
        // this keeps them in order of arrival. With 16 held, a seventeenth is dropped.
        if (promotions && promotions->CanAddProgress() && heldPromos.empty()) {
            promotions->AddProgressForCampaigns(*promo);
        } else if (heldPromos.size() < MaxHeldPromos) {
            engine::Log::Info("Promo " + *promo + " held until the save is loaded");
            heldPromos.push_back(*promo);
        } else {
            engine::Log::Warning("Promo " + *promo + " dropped: " + std::to_string(MaxHeldPromos) +
                                 " promos already wait for the save");
        }
    }
    if (auto link = param("Link")) {
        engine::Log::Info("Received Link param: " + *link);
        Tracking::TrackEvent("DeepLink", {{"Link", *link}, {"LinkType", linkType}});
    }
}

std::optional<std::string> FirebaseManager::QueryOf(const std::string& url) {
    const std::size_t question = url.find('?');
    if (question == std::string::npos) return std::nullopt;
    const std::size_t hash = url.find('#', question);
    return url.substr(question + 1, hash == std::string::npos ? std::string::npos : hash - question - 1);
}

std::optional<std::string> FirebaseManager::GetQueryParam(const std::string& uri, const std::string& key) {
    const auto query = QueryOf(uri);
    if (!query) return std::nullopt;
    // Splitting comes before decoding, so an encoded "%26" or "%3D" inside a value does not cut
    // it. The pieces are views into query, which must outlive the loop.
    for (const auto pair : engine::SplitView(*query, '&')) {
        const auto parts = engine::SplitView(pair, '=');
        // "Promo=a=b" has three parts and is passed over; a later "Promo=c" is still found.
        if (parts.size() != 2) continue;
        if (parts[0] == key) return percentDecode(parts[1]);
    }
    return std::nullopt;
}

bool FirebaseManager::IsAcceptableLink(const std::string& url) {
    if (url.empty() || !printable(url, MaxLinkLength)) return false;
    const std::size_t colon = url.find(':');
    // The scheme needs at least one character and must begin with a letter: "app:x" passes, "://x"
    // and "1a:x" do not.
    if (colon == std::string::npos || colon == 0) return false;
    const auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!alpha(url[0])) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = url[i];
        if (!alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

std::optional<std::string> FirebaseManager::DeferredUrlOf(const sdk::DeferredAppLink& answer) {
    if (answer.Url && !answer.Url->empty()) return answer.Url;
    const auto& result = answer.Result;
    if (!result.is_object()) return std::nullopt;
    // A target_url that is present but not text ends the search; extras is then not looked at.
    if (auto target = result.find("target_url"); target != result.end()) {
        if (target->is_string()) return target->get<std::string>();
        return std::nullopt;
    }
    if (auto extras = result.find("extras"); extras != result.end() && extras->is_string()) {
        std::string error;
        // extras is JSON inside a text value, so it needs a parse of its own. A valid object
        // without the native URL does not throw, it just gives none.
        auto parsed = engine::json::Parse(extras->get<std::string>(), &error);
        if (!parsed) throw std::runtime_error(error);
        if (!parsed->is_object()) throw std::runtime_error("extras is not a JSON object");
        if (auto native = parsed->find(AppLinkNativeUrlKey); native != parsed->end() && native->is_string())
            return native->get<std::string>();
    }
    return std::nullopt;
}

engine::Routine FirebaseManager::fetchDeferredAppLink() {
    // The social SDK starts only once the player allowed ads; without that
    // this waits for the rest of the run.
    while (!sdk::Services::AppLinks().DeferredLinkServiceReady()) co_await engine::WaitSeconds{DeferredPollSeconds};
    engine::Log::Info("FirebaseManager.FetchDeferredAppLinkData");
    auto slot = deferred;
    sdk::Services::AppLinks().FetchDeferredAppLink([slot](const sdk::DeferredAppLink& answer) {
        std::lock_guard lock(slot->Mutex);
        slot->Answer = answer;
    });
    // (A plain frame loop: the answer may be set on another thread.)
    std::optional<sdk::DeferredAppLink> answer;
    for (;;) {
        {
            // The inner block releases the lock before the routine suspends; held across
            // NextFrame, it would block the callback that has to fill the slot.
            std::lock_guard lock(slot->Mutex);
            answer = slot->Answer;
        }
        if (answer) break;
        co_await engine::NextFrame{};
    }
    onDeferredAnswer(*answer);
}

void FirebaseManager::onDeferredAnswer(const sdk::DeferredAppLink& answer) {
    // An error does not end the handling: a URL that came along with it is still used.
    if (answer.Error) engine::Log::Warning("Deferred deep link fetch failed: " + forLog(*answer.Error));
    std::optional<std::string> url;
    try {
        url = DeferredUrlOf(answer);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Error parsing deferred link: ") + e.what());
        return;
    }
    if (!url || url->empty()) {
        engine::Log::Warning("Deferred deep link fetch returned no URL.");
        return;
    }
    OnAnyDeeplink(*url, LinkTypeDeferred);
}

// ---- push --------------------------------------------------------------------------

void FirebaseManager::Update(float /*deltaTime*/) {
    addHeldPromoProgress();
    tryInitMessaging();
    reportPushCampaigns();
}

void FirebaseManager::addHeldPromoProgress() {
    if (heldPromos.empty()) return;
    auto* promotions = PromotionFacade::Instance();
    if (!promotions || !promotions->CanAddProgress()) return;
    // The list is emptied before the loop runs, so a promo added to heldPromos during these calls
    // cannot disturb the iteration.
    for (const auto& promo : std::exchange(heldPromos, {})) promotions->AddProgressForCampaigns(promo);
}

void FirebaseManager::tryInitMessaging() {
    if (wasAdded || !KazNotificationManager::ReadyForPushToken()) return;
    // One attempt per run: a failing set-up is reported once, not every frame.
    wasAdded = true;
    try {
        engine::Log::Info("FirebaseManager.InitMessaging");
        auto& messaging = sdk::Services::Push();
        pushListener = std::make_shared<PushListener>(push);
        // The listener is in place before token registration is switched on, so a token delivered
        // right away is not missed.
        messaging.AddListener(pushListener);
        messaging.SetTokenRegistrationOnInitEnabled(true);
        engine::Log::Info("Fetch Token Async");
        // Both callbacks capture the shared state and not this, since they may run after the
        // manager is destroyed.
        messaging.CheckDependencies([state = push](bool available) {
            if (!available) {
                engine::Log::Warning("FirebaseManager: push messaging is not available on this device");
                return;
            }
            sdk::Services::Push().GetTokenAsync([state](const std::optional<std::string>& token) {
                if (state->StoreToken(token)) engine::Log::Info("FirebaseManager: received a registration token");
                else engine::Log::Error("Failed Fetching Registration Token from Firebase");
            });
        });
    } catch (const std::exception& e) {
        reportException("InitMessaging", e);
    }
}

void FirebaseManager::reportPushCampaigns() {
    // Every early return comes before the exchange below, so a campaign that cannot be reported
    // yet stays stored for a later frame.
    if (!TembricTime::HasInstance()) return;
    const auto& clock = TembricTime::Instance();
    if (!clock.initialized() || clock.failed) return;
    auto* main = PrylMain<>::Instance();
    auto* network = main ? main->KazManager() : nullptr;
    if (!network || !network->KazIsReady()) return;

    std::optional<std::string> clicked;
    std::optional<std::string> opened;
    {
        // Reading and clearing share one lock, so a message arriving in between cannot be lost.
        // The network calls come after its release and do not hold up the SDK's threads.
        std::lock_guard lock(push->Mutex);
        clicked = std::exchange(push->ClickedCampaign, std::nullopt);
        opened = std::exchange(push->OpenedCampaign, std::nullopt);
    }
    if (clicked) network->TrackEngagementEvent(kaz::EngagementTrackingType::push_clicked, {*clicked});
    if (opened) network->TrackEngagementEvent(kaz::EngagementTrackingType::push_opened, {*opened});
    if (clicked || opened) network->GetNews();
}

void FirebaseManager::OnDestroy() {
    // Separate try blocks let the link handler be removed even when removing the push listener
    // throws.
    try {
        if (pushListener) sdk::Services::Push().RemoveListener(pushListener);
        pushListener.reset();
    } catch (const std::exception& e) {
        reportException("OnDestroy", e);
    }
    try {
        if (linkHandler) sdk::Services::AppLinks().RemoveLinkHandler(linkHandler);
        linkHandler.reset();
    } catch (const std::exception& e) {
        reportException("OnDestroy", e);
    }
}

std::optional<std::string> FirebaseManager::DeviceId() const {
    std::lock_guard lock(push->Mutex);
    return push->DeviceId;
}

std::optional<std::string> FirebaseManager::PendingClickedCampaign() const {
    std::lock_guard lock(push->Mutex);
    return push->ClickedCampaign;
}

std::optional<std::string> FirebaseManager::PendingOpenedCampaign() const {
    std::lock_guard lock(push->Mutex);
    return push->OpenedCampaign;
}

}  // namespace pryl
