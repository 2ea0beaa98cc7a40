#pragma once
// Outside signals on the platform manager's object: deep links and push
// messages (sdk::Services::AppLinks, sdk::Services::Push).
//
// Links. Every link (the one that started the app: "Cold"; one the running app
// receives: "Warm"; the social SDK's deferred install link: "Deferred", fetched
// at most once per run and only when no link started the app) goes through
// OnAnyDeeplink. Its query parameters "Promo" and "Link" become the analytics
// events "PromoLink" and "DeepLink" (with the link's type), and a promo counts
// as progress of the running promotions; a promo that comes before the save
// has loaded (a cold start from the link) is held, at most MaxHeldPromos of
// them, and counted in the first frame with loaded data. Links are untrusted data: a link that
// is not an absolute URL of printable characters within MaxLinkLength, and a
// parameter value with control characters or longer than MaxParamLength, is
// ignored with a warning. Nothing in a link is ever opened, run or used as a
// path here; opening an event is the game's DeepLinkManager's.
//
// Push. Once the notification permission allows it
// (KazNotificationManager::ReadyForPushToken), push messaging is set up once:
// the registration token it delivers becomes DeviceId (the platform manager's
// device id for guest registration; never logged). A message with
// "campaignId" and "messageType" "clicked"/"opened" is kept until the trusted
// clock works and the network is ready, then reported once
// (push_clicked / push_opened) and followed by a news request.
//
// The SDK's token and message events may come on its threads: they only store
// texts under a lock, in a state shared with the SDK so a late event after this
// component is gone is harmless.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "sdk/AppLinkSdk.h"

namespace pryl {

class FirebaseManager : public engine::Component {
public:
    static constexpr const char* LinkTypeCold = "Cold";
    static constexpr const char* LinkTypeWarm = "Warm";
    static constexpr const char* LinkTypeDeferred = "Deferred";
    static constexpr const char* CampaignIdKey = "campaignId";
    static constexpr const char* MessageTypeKey = "messageType";
    static constexpr const char* AppLinkNativeUrlKey = "com.facebook.platform.APPLINK_NATIVE_URL";
    static constexpr std::size_t MaxLinkLength = 2048;
    static constexpr std::size_t MaxParamLength = 256;
    static constexpr std::size_t MaxTokenLength = 4096;
    // Promo links held until the save has loaded.
    static constexpr std::size_t MaxHeldPromos = 16;
    // Steps of the wait for the social SDK.
    static constexpr double DeferredPollSeconds = 0.1;

    FirebaseManager();
    ~FirebaseManager() override;

    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

    // The one entry of every link.
    void OnAnyDeeplink(const std::string& url, const std::string& linkType);
    // The percent-decoded value of the first query piece "key=value" (exact,
    // case-sensitive name); pieces without "=" or with more than one are
    // skipped. None when absent.
    static std::optional<std::string> GetQueryParam(const std::string& uri, const std::string& key);
    // An absolute URL ("scheme:..."), at most MaxLinkLength characters, no
    // control characters.
    static bool IsAcceptableLink(const std::string& url);
    // The query part of a URL: after the first "?", before any "#"; none without "?".
    static std::optional<std::string> QueryOf(const std::string& url);

    // The push registration token; none until the push service gave one.
    std::optional<std::string> DeviceId() const;
    // Push messaging has been set up.
    bool WasAdded() const { return wasAdded; }
    // Campaign ids of push messages not yet reported.
    std::optional<std::string> PendingClickedCampaign() const;
    std::optional<std::string> PendingOpenedCampaign() const;
    // Promos of links waiting for the save, oldest first.
    const std::vector<std::string>& HeldPromos() const { return heldPromos; }

    // Picks the first URL of the social SDK's answer: its URL, else the result
    // map's "target_url" text, else the native URL inside the "extras" JSON
    // text. Throws on a malformed "extras".
    static std::optional<std::string> DeferredUrlOf(const sdk::DeferredAppLink& answer);

private:
    struct PushState;
    class PushListener;
    struct DeferredSlot;

    void setUpLinks();
    void tryInitMessaging();
    void reportPushCampaigns();
    // Counts the held promos once the save is there.
    void addHeldPromoProgress();
    engine::Routine fetchDeferredAppLink();
    void onDeferredAnswer(const sdk::DeferredAppLink& answer);

    std::shared_ptr<PushState> push;
    std::shared_ptr<PushListener> pushListener;
    std::shared_ptr<sdk::AppLinkSdk::LinkHandler> linkHandler;
    // The deferred answer, handed from the SDK's thread to the main thread.
    std::shared_ptr<DeferredSlot> deferred;
    bool wasAdded = false;
    std::vector<std::string> heldPromos;
    engine::RoutineHandle deferredRoutine;
};

}  // namespace pryl
