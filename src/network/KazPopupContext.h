#pragma once
// The network's campaign popup: the full-screen offer of the running popup
// campaign of a campaign list. Two modes:
//   - website: the payload's page, its placeholders filled with the player's
//     ids (each value escaped for an address; the advertising id only with
//     the player's consent, "0000" otherwise), shown in the in-app web view;
//   - single components: pictures downloaded (or built in, "local:<name>"),
//     a title, a sale badge and a bundle (a transaction definition whose
//     results become rows) sold for real money ("RLM"), premium currency,
//     free, or for watching a rewarded video.
// The popup is ready (OnKazPopupLoaded(true), IsReadyToPopup) once both its
// set-up and its downloads have ended without error; a one-time offer already
// taken, a missing picture, an unknown bundle or the campaign's end answer
// false. It opens by itself once per campaign and save when the payload asks.
//
// The running popup campaign is the last of the list whose window holds now
// (start <= now < end, the local wall clock); the popup walks its own copy of
// the list and sets up that one campaign once. Its routines (downloads) are
// stopped when it goes away. Its video reward id is unique per campaign, so a
// video started from one popup ends in that popup. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/Signal.h"
#include "engine/Sprite.h"
#include "engine/WebView.h"
#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "framework/VideoReward.h"
#include "network/KazPopupItemContext.h"

namespace pryl {
class GameContext;
struct ResourceDefinition;
struct TransactionDefinition;
}  // namespace pryl

namespace kaz {

struct KazCampaign;
struct KazPopup;

class KazPopupContext : public pryl::UpdatedContext, public pryl::VideoReward {
public:
    using Campaigns = std::vector<std::shared_ptr<KazCampaign>>;
    using ResourceGetter = std::function<std::shared_ptr<pryl::ResourceDefinition>(const std::string&)>;
    using KazPopupLoaded = engine::Signal<bool>;

    static constexpr const char* PopupName = "KazPopup";
    static constexpr const char* VideoRewardId = "KazPopupPromo";
    static constexpr const char* VideoPlacement = "KazPopup";

    // Every argument after the campaign list may be null. Without a buy
    // predicate the popup's own Buy is used.
    KazPopupContext(pryl::GameContext* gameContext, Campaigns campaigns, ResourceGetter resourceDefinitionGetter,
                    std::function<void(bool)> kazPopupLoaded,
                    std::function<void(const pryl::TransactionDefinition&)> feedbackFunction,
                    std::function<void(int)> showShopFunction, std::function<bool(const std::string&)> buyFunction,
                    std::function<void()> customOpenPopup, std::function<void()> customClosePopup);
    // Built again from another popup's arguments.
    explicit KazPopupContext(const KazPopupContext& other);
    KazPopupContext& operator=(const KazPopupContext&) = delete;
    ~KazPopupContext() override;

    // The running popup campaign that was chosen; null when none was.
    std::shared_ptr<KazCampaign> ActiveCampaign;
    bool IsError = false;
    // Set by whichever half of the loading (set-up, downloads) ends first.
    bool IsDoneLoading = false;
    // The last price lookup of a real-money bundle knew the price.
    bool IsInternetConnection = false;
    // The icon-panel picture; the bundle's rows take it.
    engine::SpriteHandle IconPanelSprite;
    // True when the popup is ready to show, false when it must not be shown.
    KazPopupLoaded OnKazPopupLoaded;

    engine::binding::Property<bool> IsWebsiteActive{this, "IsWebsiteActive", false};
    // The view's web view; the popup never sets it.
    engine::binding::Property<engine::WebView*> WebView{this, "WebView", nullptr};
    engine::binding::Property<std::optional<std::string>> WebViewUrl{this, "WebViewUrl"};
    engine::binding::Property<bool> IsSingleComponentsActive{this, "IsSingleComponentsActive", false};
    engine::binding::Property<bool> IsReadyToPopup{this, "IsReadyToPopup", false};
    engine::binding::Property<bool> IsBundleActive{this, "IsBundleActive", false};
    engine::binding::Property<bool> IsButtonActive{this, "IsButtonActive", false};
    engine::binding::Property<bool> IsFrameActive{this, "IsFrameActive", false};
    engine::binding::Property<bool> IsSaleBadgeActive{this, "IsSaleBadgeActive", false};
    engine::binding::Property<bool> IsTitleActive{this, "IsTitleActive", false};
    engine::binding::Property<bool> IsVipPointsActive{this, "IsVipPointsActive", false};
    engine::binding::Property<bool> IsTimeLeftActive{this, "IsTimeLeftActive", false};
    engine::binding::Property<bool> IsAdPromo{this, "IsAdPromo", false};
    engine::binding::Property<bool> AdAvailable{this, "AdAvailable", false};
    engine::binding::Property<std::optional<std::string>> ButtonText{this, "ButtonText"};
    engine::binding::Property<std::optional<std::string>> SaleBadgeText{this, "SaleBadgeText"};
    engine::binding::Property<std::optional<std::string>> TimeLeft{this, "TimeLeft"};
    engine::binding::Property<std::optional<std::string>> Title{this, "Title"};
    engine::binding::Property<std::optional<std::string>> VipPoints{this, "VipPoints"};
    engine::binding::Property<std::optional<std::string>> VipPointsNumber{this, "VipPointsNumber"};
    engine::binding::Collection<std::shared_ptr<KazPopupItemContext>> Bundle{this, "Bundle"};
    engine::binding::Property<engine::SpriteHandle> BackgroundSprite{this, "BackgroundSprite"};
    engine::binding::Property<engine::SpriteHandle> FrameSprite{this, "FrameSprite"};
    engine::binding::Property<engine::SpriteHandle> TimeLeftSprite{this, "TimeLeftSprite"};
    engine::binding::Property<engine::SpriteHandle> ButtonSprite{this, "ButtonSprite"};
    engine::binding::Property<engine::SpriteHandle> ButtonIconSprite{this, "ButtonIconSprite"};

    engine::binding::Command OpenKazPopup{this, "OpenKazPopup", [this] { openKazPopup(); }};
    engine::binding::Command CloseKazPopup{this, "CloseKazPopup", [this] { closeKazPopup(); }};
    engine::binding::Command Collect{this, "Collect", [this] { collect(); }};
    engine::binding::Command PlayAd{this, "PlayAd", [this] { playAd(); }};

    // Makes the framework root's popup of each running promotion a campaign
    // popup (GameContext::Network().MakeRunningPromo): the one campaign, the
    // root's open and close actions, the application's resource lookup and
    // purchase feedback, no loaded callback.
    static void InstallPromotionPopups();

    // Some campaign of the list is a popup campaign whose window holds now
    // (start <= now <= end, both ends inclusive).
    static bool IsPopupCampaignActive(const Campaigns& campaigns);

    void Update(float elapsed) override;

    // ---- the rewarded video ----------------------------------------------------
    // "KazPopupPromo:" + the campaign's hash id ("KazPopupPromo" without campaign).
    std::string RewardId() const override;
    std::string Placement() const override { return VideoPlacement; }
    bool WaitForConfirmation() const override { return false; }
    // A finished video takes the video bundle (Collect); a failed one does nothing.
    void OnAfterVideo(bool success) override;

    // The default buy predicate, by the bundle's cost type; false when the
    // purchase did not start or the transaction was refused.
    bool Buy(const std::string& transactionId);

    // ---- downloads ---------------------------------------------------------------
    // One picture as fetched: a sprite that was found, or a texture to make one of.
    struct FetchedPicture {
        std::string Address;
        engine::SpriteHandle Sprite;
        engine::TextureHandle Texture;
        bool Done = false;
    };
    // Every named picture, fetched at once and taken in order; then the
    // loading's second half (or IsError when a required picture is missing).
    engine::Routine DownloadImage();
    // "local:<name>": the built-in texture, else the bundle sprite
    // "Assets/<name>", at once; any other address: an HTTP GET of a texture.
    engine::Routine DownloadTextureOrSprite(std::shared_ptr<FetchedPicture> picture);
    // Wait for a fetch and make the button's, the button icon's and the icon
    // panel's pictures of it.
    engine::Routine DownloadButtonImage(std::shared_ptr<FetchedPicture> picture);
    engine::Routine DownloadButtonIcon(std::shared_ptr<FetchedPicture> picture);
    engine::Routine DownloadIconPanelImage(std::shared_ptr<FetchedPicture> picture);

private:
    enum class SpriteKind { Plain, Button, IconPanel };

    void construct();
    void setUp();
    void setUpWebsite();
    void setUpSingleComponents();
    void setUpBundle();
    std::vector<std::shared_ptr<KazPopupItemContext>> makeRows(const pryl::TransactionDefinition& definition);
    std::optional<std::string> buttonText();
    std::optional<std::string> vipPointsText() const;
    std::string costType() const;
    void finishLoadingHalf();
    void raiseLoaded(bool loaded);

    void openKazPopup();
    void closeKazPopup();
    void collect();
    void playAd();
    void recordTaken();
    void autoOpen();

    // The picture of a fetch, by kind and the game prefix; null (logged) when none.
    engine::SpriteHandle toSprite(const FetchedPicture& picture, SpriteKind kind) const;
    engine::Routine waitFor(std::shared_ptr<FetchedPicture> picture);

    // The constructor's arguments.
    pryl::GameContext* gameContext;
    Campaigns campaigns;
    ResourceGetter resourceDefinitionGetter;
    std::function<void(bool)> kazPopupLoaded;
    std::function<void(const pryl::TransactionDefinition&)> feedbackFunction;
    std::function<void(int)> showShopFunction;
    std::function<bool(const std::string&)> buyFunction;
    std::function<void()> customOpenPopup;
    std::function<void()> customClosePopup;

    std::shared_ptr<KazPopup> popup;
    std::shared_ptr<pryl::TransactionDefinition> bundleDefinition;
    bool bundleSet = false;
    // A video of this popup ended well and its bundle has not been taken yet.
    bool videoWatched = false;
    bool endLogged = false;
    std::optional<std::string> gamePrefix;
    engine::Connection callerLoaded;
    engine::Connection ownLoaded;
    // Callbacks that may come after the popup has gone see it expired.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace kaz
