/*
 * Presents one running popup campaign as either a web page or a set of downloaded pictures with an
 * optional bundle, and carries the purchase through to the record that the offer was taken.
 * Construction picks the campaign and fills in the texts, while the pictures arrive later through
 * routines; the picture form is reported as loaded only when set-up and downloads have both
 * finished. Each update refreshes the time left and the ad state and may open the popup by itself.
 * Taking the offer goes through collect, for a video bundle only after a video that ended well.
 */
#include "network/KazPopupContext.h"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/TextureDecoder.h"
#include "framework/AppManagers.h"
#include "framework/GameContext.h"
#include "framework/GenericPopupContext.h"
#include "framework/KeyNotFoundError.h"
#include "framework/LocaHelper.h"
#include "framework/PlatformServices.h"
#include "framework/PopupManager.h"
#include "framework/PromotionFacade.h"
#include "framework/PrylMain.h"
#include "framework/ResourceDefinition.h"
#include "framework/SaveSchedule.h"
#include "framework/TransactionDefinition.h"
#include "framework/TransactionEngine.h"
#include "framework/VideoRewardManager.h"
#include "framework/kaz/KazCampaign.h"
#include "framework/kaz/KazEnvironment.h"
#include "framework/kaz/KazUser.h"
#include "platform/PlatformManager.h"

namespace kaz {

namespace {

// Appended to the campaign hash in autoOpen, so the automatic opening is recorded under a
// different key from the offer itself: the hash "abc" gives "abcDirectPopup" beside "abc".
const std::string DirectPopupSuffix = "DirectPopup";
// A result of this type is a placeholder: makeRows swaps it for the active event token and leaves
// the row out when there is none.
const std::string EventTokenResult = "ActiveEventAnnouncementToken";
// A picture that does not come within this time counts as not loaded.
constexpr double PictureTimeoutSeconds = 30;

pryl::TransactionEngine* dataManager() { return pryl::AppTransactions(); }

pryl::PlatformManager* platformManager() {
    auto* main = pryl::PrylMain<>::Instance();
    return main ? main->PlatformManager() : nullptr;
}

pryl::IPlatformManager* platformServices() {
    auto* main = pryl::PrylMain<>::Instance();
    return main ? main->Platform() : nullptr;
}

// Prefers the manager held by PrylMain and falls back to the game context's, so callers get null
// only when neither supplies one.
pryl::PopupManager* popupManager(pryl::GameContext* gameContext) {
    auto* main = pryl::PrylMain<>::Instance();
    if (main && main->PopupManager()) return main->PopupManager();
    return gameContext ? gameContext->PopupManager() : nullptr;
}

// Absent, empty and whitespace-only texts all count as blank. The unsigned char matters: isspace
// is undefined for negative values, which non-ASCII bytes would give where char is signed.
bool blank(const std::optional<std::string>& text) {
    if (!text) return true;
    for (unsigned char c : *text)
        if (!std::isspace(c)) return false;
    return true;
}

// Both ends count as running: a campaign from 50 to 100 passes at 50 and at 100.
bool runningPopup(const KazCampaign& c, std::int64_t now) { return c.IsPopup() && c.startTime <= now && now <= c.endTime; }

// Empty for a null campaign and for one without a hash; RewardId relies on that to leave out its
// suffix.
std::string hashIdOf(const std::shared_ptr<KazCampaign>& campaign) {
    return campaign ? campaign->campaignHashId.value_or("") : std::string();
}

// Records the offer of the campaign as taken in the save.
void consumeOffer(const std::shared_ptr<KazCampaign>& campaign) {
    if (auto* promotions = pryl::PromotionFacade::Instance(); promotions && campaign)
        promotions->ConsumePromo(campaign->campaignid.value_or(""), true, hashIdOf(campaign));
}

}  // namespace

// ---- construction ------------------------------------------------------------------------

KazPopupContext::KazPopupContext(pryl::GameContext* gameContext, Campaigns campaigns,
                                 ResourceGetter resourceDefinitionGetter, std::function<void(bool)> kazPopupLoaded,
                                 std::function<void(const pryl::TransactionDefinition&)> feedbackFunction,
                                 std::function<void(int)> showShopFunction,
                                 std::function<bool(const std::string&)> buyFunction,
                                 std::function<void()> customOpenPopup, std::function<void()> customClosePopup)
    : gameContext(gameContext),
      campaigns(std::move(campaigns)),
      resourceDefinitionGetter(std::move(resourceDefinitionGetter)),
      kazPopupLoaded(std::move(kazPopupLoaded)),
      feedbackFunction(std::move(feedbackFunction)),
      showShopFunction(std::move(showShopFunction)),
      buyFunction(std::move(buyFunction)),
      customOpenPopup(std::move(customOpenPopup)),
      customClosePopup(std::move(customClosePopup)) {
    // The set-up is a method of its own because there these names mean the members; in this body
    // they would mean the parameters, which have already been moved from.
    construct();
}

// Copies only the constructor arguments and builds afresh: the campaign is chosen again at the
// current time and its set-up, downloads included, runs again. Progress such as a watched video is
// not carried over.
KazPopupContext::KazPopupContext(const KazPopupContext& other)
    : KazPopupContext(other.gameContext, other.campaigns, other.resourceDefinitionGetter, other.kazPopupLoaded,
                      other.feedbackFunction, other.showShopFunction, other.buyFunction, other.customOpenPopup,
                      other.customClosePopup) {}

// The downloads are started with this object as their owner and write to its members after each
// wait, so they have to be stopped before the members are destroyed.
KazPopupContext::~KazPopupContext() {
    if (auto* engine = engine::Engine::Instance()) engine->StopAllRoutines(this);
}

void KazPopupContext::construct() {
    // Connected before the set-up below, because a website popup or a one-time offer already taken
    // raises its result inside the constructor, and a later connection would miss it.
    if (kazPopupLoaded) callerLoaded = OnKazPopupLoaded.Connect([this](bool loaded) { kazPopupLoaded(loaded); });
    ownLoaded = OnKazPopupLoaded.Connect([this](bool loaded) { IsReadyToPopup = loaded; });

    // The popup keeps its own copy of the list: nothing re-sorts it under the walk.
    const std::int64_t now = KazCampaign::Now();
    for (const auto& campaign : campaigns) {
        if (!campaign) continue;
        // The start is included and the end is not: at now == endTime the time left would already
        // be 0.
        if (campaign->IsPopup() && campaign->startTime <= now && now < campaign->endTime) {
            // The later of two running popup campaigns is the one shown; only it is set up.
            ActiveCampaign = campaign;
            continue;
        }
        engine::Log::Warning("KAZ popup without active campaign! unixTimeNow=" + std::to_string(now) +
                             " campaign.startTime=" + std::to_string(campaign->startTime) +
                             " campaign.endTime=" + std::to_string(campaign->endTime));
    }
    // After the choice, so the reward id names the campaign.
    if (auto* videos = pryl::VideoRewardManager::Instance()) videos->RegisterVideoReward(*this);
    // With no campaign chosen nothing is set up, and each Update then reports the popup as not
    // loaded.
    if (ActiveCampaign) {
        popup = ActiveCampaign->popupData;
        setUp();
    }
}

// Fills the hook through which a promotion popup is made. A popup made here has no loaded
// callback, no shop function and no buy function, so collect falls back to Buy, and a Premium
// price the player cannot meet ends the purchase without opening a shop.
void KazPopupContext::InstallPromotionPopups() {
    pryl::GameContext::Network().MakeRunningPromo =
        [](pryl::GameContext& root, const pryl::GameContext::Campaigns& campaigns, std::function<void()> open,
           std::function<void()> close) -> std::shared_ptr<pryl::UpdatedContext> {
        // PrylMain is looked up at each call instead of being captured, so the popup never holds a
        // pointer that could outlast it.
        ResourceGetter resources = [](const std::string& id) -> std::shared_ptr<pryl::ResourceDefinition> {
            auto* main = pryl::PrylMain<>::Instance();
            return main ? main->GetResourceDefinition(id) : nullptr;
        };
        auto feedback = [](const pryl::TransactionDefinition& definition) {
            if (auto* main = pryl::PrylMain<>::Instance()) main->PurchaseFeedbackFunction(definition);
        };
        return std::make_shared<KazPopupContext>(&root, campaigns, std::move(resources), nullptr, std::move(feedback),
                                                 nullptr, nullptr, std::move(open), std::move(close));
    };
}

// Looks at the whole list passed in, not at a chosen campaign, and skips null entries.
bool KazPopupContext::IsPopupCampaignActive(const Campaigns& campaigns) {
    const auto now = KazCampaign::Now();
    for (const auto& c : campaigns)
        if (c && runningPopup(*c, now)) return true;
    return false;
}

std::string KazPopupContext::RewardId() const {
    const std::string hash = hashIdOf(ActiveCampaign);
    // With the hash "abc" the id is VideoRewardId followed by ":abc", which keeps the rewards of
    // different campaigns apart.
    return hash.empty() ? std::string(VideoRewardId) : std::string(VideoRewardId) + ":" + hash;
}

// ---- set-up ------------------------------------------------------------------------------

void KazPopupContext::setUp() {
    // Any link of this chain may be absent; a popup without settings counts as repeatable.
    const bool oneTime = popup && popup->settings && popup->settings->justOneTimeAvailable;
    auto* promotions = pryl::PromotionFacade::Instance();
    // A one-time offer already taken stops here, before any text is set or any download starts.
    if (oneTime && promotions && promotions->HadPromo(hashIdOf(ActiveCampaign))) {
        raiseLoaded(false);
        return;
    }
    // When a popup has both a page address and a background picture, the page wins and no pictures
    // are fetched.
    if (popup && !blank(popup->promoURL)) {
        setUpWebsite();
    } else if (popup && !blank(popup->backgroundImage)) {
        setUpSingleComponents();
        IsSingleComponentsActive = true;
    }
    // These flags are derived from properties that setUpSingleComponents has just filled, so they
    // must be taken after it. The button needs both a bundle and a text.
    if (IsSingleComponentsActive) {
        // The frame is shown once its picture has arrived (the downloads set it).
        IsFrameActive = FrameSprite.Get() != nullptr;
        IsBundleActive = bundleSet;
        IsTitleActive = Title.Get().has_value();
        IsButtonActive = bundleSet && ButtonText.Get().has_value();
        IsSaleBadgeActive = SaleBadgeText.Get().has_value();
        IsVipPointsActive = bundleSet && VipPoints.Get().has_value();
        IsTimeLeftActive = TimeLeft.Get().has_value();
    }
    // On the website path the result has already been raised and no downloads follow, so there
    // this call only sets IsDoneLoading.
    finishLoadingHalf();
}

void KazPopupContext::setUpWebsite() {
    const auto& env = KazEnvironment::Current();
    const auto user = env.HeldUser();
    // The advertising id identifies the device to ad networks: only with consent.
    std::string advertisingId = env.PlayerProvidedConsent() ? env.AdvertisingId().value_or("") : "";
    // An id that is absent, empty or held back for lack of consent becomes "0000", so the
    // placeholder is filled in every case.
    if (advertisingId.empty()) advertisingId = "0000";
    // Values are escaped: an id can neither change the address nor fill another placeholder.
    const auto escaped = [](const std::optional<std::string>& value) {
        return engine::Application::PercentEncode(value.value_or(""));
    };
    // Works on a copy, so the payload keeps its placeholders. The dereference relies on setUp
    // having found promoURL not blank.
    std::string url = *popup->promoURL;
    // Without a held user the placeholder is replaced by an empty text; it does not stay in the
    // address.
    engine::ReplaceAll(url, "[VESKHUB_ID]", escaped(user ? std::optional<std::string>(user->id) : std::nullopt));
    engine::ReplaceAll(url, "[USER_ID]", escaped(env.PlatformUserId()));
    engine::ReplaceAll(url, "[AD_ID]", escaped(advertisingId));
    engine::ReplaceAll(url, "[OW_ID]", escaped(env.RemoteString("RevUOfferwallId")));
    WebViewUrl = url;
    IsWebsiteActive = true;
    // A page has no pictures to wait for, so the result is raised at once instead of through the
    // two halves.
    raiseLoaded(true);
}

void KazPopupContext::setUpSingleComponents() {
    if (auto* engine = engine::Engine::Instance()) {
        engine->StartRoutine(DownloadImage(), this);
    } else {
        engine::Log::Warning("KazPopupContext: no engine to fetch the pictures with");
        IsError = true;
    }
    if (popup->bundleReference) setUpBundle();
    Title = popup->title;
    SaleBadgeText = popup->saleBadgeText;
    // This first value is what lets setUp switch IsTimeLeftActive on. Update recomputes the text
    // but only ever switches that flag off.
    const std::int64_t left = ActiveCampaign->endTime - KazCampaign::Now();
    TimeLeft = left > 0 ? std::optional<std::string>(pryl::LocaHelper::AsTimeString(static_cast<float>(left), true,
                                                                                      false, false))
                        : std::nullopt;
}

// Empty when no bundle was accepted or its cost has no type. Callers compare the result with the
// known type names, so an empty one matches none of them.
std::string KazPopupContext::costType() const {
    if (!bundleDefinition || !bundleDefinition->Cost || !bundleDefinition->Cost->Type) return {};
    return *bundleDefinition->Cost->Type;
}

void KazPopupContext::setUpBundle() {
    auto* data = dataManager();
    const std::string& reference = *popup->bundleReference;
    if (!data || !data->ContainsTransactionDefinition(reference)) {
        engine::Log::Warning("KazPopupContext: no transaction definition for the bundle " + reference);
        // Nothing is reported at this point: finishLoadingHalf turns the flag into a loaded result
        // of false when the downloads reach their end.
        IsError = true;
        return;
    }
    auto definition = data->GetTransactionDefinition(reference);
    const std::string type = definition && definition->Cost && definition->Cost->Type ? *definition->Cost->Type : "";
    // Checked before bundleDefinition is assigned, so a rejected bundle leaves costType empty, no
    // rows and no button. A null definition yields an empty type and is turned away here too,
    // which is what makes the dereference below valid.
    if (type != "RLM" && type != "Premium" && type != "Free" && type != "Video") {
        engine::Log::Warning("KazPopupContext: the bundle " + reference + " has the cost type \"" + type +
                             "\", which a popup cannot sell");
        IsError = true;
        return;
    }
    bundleDefinition = std::move(definition);
    Bundle.Clear();
    for (auto& row : makeRows(*bundleDefinition)) Bundle.Add(std::move(row));
    bundleSet = true;
    // A bundle from which makeRows could build no row has nothing to show and counts as a failed
    // load.
    if (Bundle.size() == 0) IsError = true;
    // Has to follow the assignment of bundleDefinition, since the texts take their cost type and
    // amount from it.
    ButtonText = buttonText();
    VipPointsNumber = vipPointsText();
    VipPoints = VipPointsNumber.Get() ? std::optional<std::string>(*VipPointsNumber.Get() +
                                                                   "<sprite name=\"VipPoints\">")
                                      : std::nullopt;
    IsAdPromo = type == "Video";
}

std::vector<std::shared_ptr<KazPopupItemContext>> KazPopupContext::makeRows(
    const pryl::TransactionDefinition& definition) {
    std::vector<std::shared_ptr<KazPopupItemContext>> rows;
    auto* data = dataManager();
    if (!definition.Results || !data) return rows;
    std::weak_ptr<int> life = alive;
    // The panel picture arrives after the rows are made, so each row gets a getter instead of the
    // sprite. Rows are shared and may outlive this popup; the weak token makes the getter return
    // null then instead of reading a destroyed member.
    auto iconPanel = [this, life]() -> engine::SpriteHandle { return life.expired() ? nullptr : IconPanelSprite; };
    for (const auto& result : *definition.Results) {
        if (!result || !result->Type) continue;
        std::string id = *result->Type;
        if (id == EventTokenResult) {
            const auto token = data->GetActiveEventAnnouncementToken();
            if (!token || token->empty()) continue;
            id = *token;
        }
        // Tested after the token swap, so the id put in place of the placeholder must be a known
        // transaction too.
        if (!data->ContainsTransactionDefinition(id)) continue;
        auto row = std::make_shared<KazPopupItemContext>(data->GetTransactionDefinition(id), result->Amount,
                                                         resourceDefinitionGetter, iconPanel);
        // A row without a picture is dropped, so the list can be shorter than the definition's
        // results.
        if (row->Image.Get()) rows.push_back(std::move(row));
    }
    return rows;
}

// Besides making the label, the real-money branch records in IsInternetConnection whether the
// price was known. While that is false, Update calls this again each time, so the label catches up
// once the price is there.
std::optional<std::string> KazPopupContext::buttonText() {
    if (!bundleDefinition) return std::nullopt;
    const std::string type = costType();
    if (type == "RLM") {
        auto* platform = platformManager();
        if (!platform) {
            IsInternetConnection = false;
            return std::nullopt;
        }
        auto [text, known] = platform->GetAsRealMoneyString(bundleDefinition->Id());
        IsInternetConnection = known;
        return text;
    }
    if (type == "Premium") {
        const auto premium = resourceDefinitionGetter ? resourceDefinitionGetter("Premium") : nullptr;
        // FontIcon is preferred and Icon is used when it is empty. Without the resource the icon
        // name stays empty, but the amount is still shown after the tag.
        const std::string icon = !premium ? "" : !premium->FontIcon.empty() ? premium->FontIcon : premium->Icon;
        return "<sprite name=\"" + icon + "\">" + std::to_string(bundleDefinition->Cost->Amount);
    }
    // For these two the cost type doubles as the translation key.
    if (type == "Video" || type == "Free") return pryl::LocaHelper::TranslateOrKey(type);
    return std::nullopt;
}

std::optional<std::string> KazPopupContext::vipPointsText() const {
    // The type test also proves that bundleDefinition and its Cost exist, so the next line may
    // dereference them. An amount of 499 gives "+49", -499 gives "+49" as well, and 9 gives "+0".
    if (costType() != "RLM") return std::nullopt;
    // Integer division truncates toward zero; the absolute value is taken last.
    return "+" + std::to_string(std::abs(bundleDefinition->Cost->Amount / 10));
}

// Called once at the end of setUp and once when the downloads have succeeded. The first call only
// sets IsDoneLoading; the second raises the result, which is false if the bundle's set-up had set
// IsError.
void KazPopupContext::finishLoadingHalf() {
    if (IsDoneLoading) raiseLoaded(!IsError);
    else IsDoneLoading = true;
}

void KazPopupContext::raiseLoaded(bool loaded) { OnKazPopupLoaded(loaded); }

// ---- pictures ----------------------------------------------------------------------------

engine::Routine KazPopupContext::DownloadTextureOrSprite(std::shared_ptr<FetchedPicture> picture) {
    // The picture is shared with the routine that waits for it, so Done must be set on every way
    // out, failures included, or waitFor would never end. Success shows only in Texture or Sprite
    // being set. The reference stays valid across the wait because the parameter keeps the picture
    // alive.
    const std::string& address = picture->Address;
    if (address.rfind("local:", 0) == 0) {
        // The name is a lookup key of the built-in pictures, never a path.
        const std::size_t end = address.find(':', 6);
        // The name starts after the six characters of "local:" and ends at the next colon, if
        // there is one: both "local:gift" and "local:gift:2" give "gift".
        const std::string name = address.substr(6, end == std::string::npos ? std::string::npos : end - 6);
        picture->Texture = engine::Resources::LoadTexture(name);
        // Tried only when no texture has the name. If this finds nothing either, both fields stay
        // null and toSprite reports it.
        if (!picture->Texture) picture->Sprite = pryl::PlatformServices::Current().LoadBundleSprite("Assets/" + name);
        picture->Done = true;
        co_return;
    }
    auto* engine = engine::Engine::Instance();
    if (!engine) {
        picture->Done = true;
        co_return;
    }
    engine::HttpRequest request;
    request.Url = address;
    request.TimeoutSeconds = PictureTimeoutSeconds;
    auto op = co_await engine->Http().Send(std::move(request));
    const auto& response = op->Response();
    // A failed answer is logged and leaves Texture null; whether that fails the popup is decided
    // at the end of DownloadImage, by which picture it was.
    if (!response.Ok()) {
        engine::Log::Error("Image for " + address + " could't be loaded.");
    } else {
        picture->Texture = engine::TextureDecoder::Decode(response.Body, address);
    }
    picture->Done = true;
}

// Checks once a frame. Since each download is a routine of its own, waiting for one picture does
// not hold up the others, and for a picture already done the loop body is skipped.
engine::Routine KazPopupContext::waitFor(std::shared_ptr<FetchedPicture> picture) {
    while (!picture->Done) co_await engine::NextFrame{};
}

engine::SpriteHandle KazPopupContext::toSprite(const FetchedPicture& picture, SpriteKind kind) const {
    // A ready-made sprite is used as it is; the borders below apply only to sprites cut from a
    // texture.
    if (picture.Sprite) return picture.Sprite;
    if (!picture.Texture) {
        engine::Log::Error("Image for " + picture.Address + " could't be loaded.");
        return nullptr;
    }
    const auto& texture = picture.Texture;
    const engine::Rect whole{0, 0, static_cast<float>(texture->Width), static_cast<float>(texture->Height)};
    const engine::Vector2 bottomLeft{0, 0};
    const auto plain = [&] { return engine::CreateSprite(texture, whole, bottomLeft, 100); };
    const auto sliced = [&](float pixelsPerUnit, engine::Vector4 border) {
        return engine::CreateSprite(texture, whole, bottomLeft, pixelsPerUnit, 1, engine::SpriteMeshType::FullRect,
                                    border);
    };
    // Decided before the prefix is looked at, so the background, frame, time-left and button icon
    // pictures do not depend on the game having a layout below.
    if (kind == SpriteKind::Plain) return plain();
    const std::string prefix = gamePrefix.value_or("");
    if (prefix == "brask") return kind == SpriteKind::Button ? sliced(100, {11, 11, 11, 11}) : plain();
    if (prefix == "QEL") return kind == SpriteKind::Button ? sliced(200, {56, 56, 56, 56}) : plain();
    if (prefix == "KEP") return kind == SpriteKind::Button ? sliced(100, {36, 35, 36, 35}) : plain();
    if (prefix == "YOT") return kind == SpriteKind::Button ? sliced(300, {72, 65, 72, 73}) : plain();
    // Here the button and the icon panel share one border; for the prefixes above only the button
    // is sliced.
    if (prefix == "WOM") return sliced(100, {37, 37, 37, 37});
    // An unknown or absent prefix gives no sprite for a button or an icon panel. The button is
    // required, so DownloadImage then fails the popup.
    engine::Log::Warning("KazPopupContext: no picture layout for the game prefix \"" + prefix + "\"");
    return nullptr;
}

engine::Routine KazPopupContext::DownloadButtonImage(std::shared_ptr<FetchedPicture> picture) {
    co_await waitFor(picture);
    ButtonSprite = toSprite(*picture, SpriteKind::Button);
}

engine::Routine KazPopupContext::DownloadButtonIcon(std::shared_ptr<FetchedPicture> picture) {
    co_await waitFor(picture);
    ButtonIconSprite = toSprite(*picture, SpriteKind::Plain);
}

// The rows were built earlier and see this sprite through the getter from makeRows, which reads
// the member when asked.
engine::Routine KazPopupContext::DownloadIconPanelImage(std::shared_ptr<FetchedPicture> picture) {
    co_await waitFor(picture);
    IconPanelSprite = toSprite(*picture, SpriteKind::IconPanel);
}

engine::Routine KazPopupContext::DownloadImage() {
    // Set-up always ends before the downloads do.
    co_await engine::NextFrame{};
    // Must be read before the first toSprite call, which chooses the borders by it.
    gamePrefix = KazEnvironment::Current().RemoteString("GamePrefix");
    auto* engine = engine::Engine::Instance();
    // Returns null for a blank address, which is why each use below tests the pointer first.
    // Capturing by reference works because the lambda is called only inside this routine, whose
    // locals survive its waits.
    const auto start = [&](const std::optional<std::string>& address) -> std::shared_ptr<FetchedPicture> {
        if (blank(address) || !engine) return nullptr;
        auto picture = std::make_shared<FetchedPicture>();
        picture->Address = *address;
        engine->StartRoutine(DownloadTextureOrSprite(picture), this);
        return picture;
    };
    // All at once, in this order; then taken in the same order.
    const auto background = start(popup->backgroundImage);
    const auto frame = start(popup->frameImage);
    const auto timeLeft = start(popup->timeLeftImage);
    const auto button = start(popup->buttonImage);
    const auto buttonIcon = start(popup->buttonIcon);
    const auto iconPanel = start(popup->iconPanelImage);

    if (background) {
        co_await waitFor(background);
        BackgroundSprite = toSprite(*background, SpriteKind::Plain);
    }
    if (frame) {
        co_await waitFor(frame);
        FrameSprite = toSprite(*frame, SpriteKind::Plain);
    }
    if (timeLeft) {
        co_await waitFor(timeLeft);
        TimeLeftSprite = toSprite(*timeLeft, SpriteKind::Plain);
    }
    if (button) co_await DownloadButtonImage(button);
    if (buttonIcon) co_await DownloadButtonIcon(buttonIcon);
    if (iconPanel) co_await DownloadIconPanelImage(iconPanel);

    // The background, time-left and button pictures are required, so a blank address for one of
    // them fails the load just as a failed download does. The frame is required only when it has
    // an address; the button icon and the icon panel may be missing.
    if (!BackgroundSprite.Get() || !TimeLeftSprite.Get() || !ButtonSprite.Get() ||
        (!blank(popup->frameImage) && !FrameSprite.Get())) {
        IsError = true;
        co_return;
    }
    // The frame's flag follows its picture, which has only now arrived.
    IsFrameActive = FrameSprite.Get() != nullptr;
    finishLoadingHalf();
}

// ---- every frame -------------------------------------------------------------------------

void KazPopupContext::Update(float) {
    // One reading serves the whole call, so the end test and the time left agree.
    const std::int64_t now = KazCampaign::Now();
    // The campaign is over at endTime itself. The warning is logged once, but the result is raised
    // again on each later update, which takes back a true that a late download may have raised.
    if (ActiveCampaign && ActiveCampaign->endTime - now <= 0) {
        if (!endLogged) engine::Log::Warning("KAZ campaign ended");
        endLogged = true;
        raiseLoaded(false);
    }
    auto* platform = platformServices();
    AdAvailable = platform && platform->IsAdAvailableForPlacement(std::string(VideoPlacement));
    if (ActiveCampaign) {
        const std::int64_t left = ActiveCampaign->endTime - now;
        TimeLeft = left > 0 ? std::optional<std::string>(pryl::LocaHelper::AsTimeString(static_cast<float>(left),
                                                                                          true, false, false))
                            : std::nullopt;
    } else {
        TimeLeft = std::nullopt;
        raiseLoaded(false);
    }
    if (!TimeLeft.Get()) IsTimeLeftActive = false;
    // Comes after the end test, whose result clears IsReadyToPopup, so an ended campaign is not
    // opened.
    autoOpen();
    if (!IsInternetConnection) ButtonText = buttonText();
}

void KazPopupContext::autoOpen() {
    // These conditions are tested anew on every update, so an opening that comes too early for the
    // save or the game simply waits for a later frame.
    if (!IsReadyToPopup || !popup || !popup->settings || !popup->settings->openPopupAfterGameStarted) return;
    auto* main = pryl::PrylMain<>::Instance();
    auto* data = pryl::AppSaveSchedule();
    auto* promotions = pryl::PromotionFacade::Instance();
    if (!data || !data->ReadyForSave() || !main->IsReadyForPromotion() || !promotions) return;
    const std::string marker = hashIdOf(ActiveCampaign) + DirectPopupSuffix;
    // The marker limits the automatic opening to once per campaign hash; opening by hand does not
    // look at it.
    if (promotions->HadPromo(marker)) return;
    OpenKazPopup.Invoke();
    // A marker of the opening, not a consumption of the offer.
    promotions->MarkPromo(marker);
}

// ---- open, close, take -------------------------------------------------------------------

void KazPopupContext::openKazPopup() {
    // Made again at the opening, as a real-money price may have become known since set-up.
    ButtonText = buttonText();
    if (customOpenPopup) {
        customOpenPopup();
        return;
    }
    if (auto* popups = popupManager(gameContext)) popups->OpenPopup(PopupName, nullptr);
}

void KazPopupContext::closeKazPopup() {
    // The counterpart of openKazPopup: a custom function replaces the popup manager entirely, so
    // the two should be supplied as a pair.
    if (customClosePopup) {
        customClosePopup();
        return;
    }
    if (auto* popups = popupManager(gameContext)) popups->ClosePopup(PopupName);
}

void KazPopupContext::collect() {
    const std::string type = costType();
    // A video bundle is paid by a video that has ended well, never by a tap.
    if (type == "Video" && !std::exchange(videoWatched, false)) {
        engine::Log::Warning("KazPopupContext: the video bundle is taken only after a video");
        return;
    }
    // A one-time offer is taken once, whatever the taps.
    const bool oneTime = popup && popup->settings && popup->settings->justOneTimeAvailable;
    auto* promotions = pryl::PromotionFacade::Instance();
    if (oneTime && promotions && promotions->HadPromo(hashIdOf(ActiveCampaign))) return;

    // The popup closes before the purchase is tried, and stays closed if it is refused.
    CloseKazPopup.Invoke();
    const std::string reference = popup ? popup->bundleReference.value_or("") : "";
    // A buy function supplied at construction takes the place of Buy, including its balance check
    // and its feedback.
    const bool bought = buyFunction ? buyFunction(reference) : Buy(reference);
    if (!bought) return;
    // For RLM, true from Buy means only that the purchase was started; its callback records the
    // offer once the answer is in. For Premium, Free and Video the transaction has already been
    // executed on return.
    if (type != "RLM") recordTaken();
}

void KazPopupContext::recordTaken() {
    consumeOffer(ActiveCampaign);
    // A one-time offer stops being ready as soon as it is recorded, while a repeatable one can be
    // taken again.
    if (popup && popup->settings && popup->settings->justOneTimeAvailable) raiseLoaded(false);
}

// True means the purchase went through or, for RLM, was handed to the platform. False tells
// collect to leave the offer unrecorded.
bool KazPopupContext::Buy(const std::string& transactionId) {
    auto* data = dataManager();
    if (!data || !data->ContainsTransactionDefinition(transactionId)) return false;
    auto definition = data->GetTransactionDefinition(transactionId);
    const std::string type = definition->Cost && definition->Cost->Type ? *definition->Cost->Type : "";
    if (type == "RLM") {
        auto* platform = platformManager();
        if (!platform) return false;
        if (gameContext) gameContext->IsLoading = true;
        std::weak_ptr<int> life = alive;
        auto campaign = ActiveCampaign;
        // The answer may come after this popup is gone. The weak token detects that, and the
        // captured campaign lets the offer still be recorded without touching any member.
        platform->Purchase(transactionId, [this, life, campaign, definition](bool purchaseSuccess,
                                                                             bool validationSucess,
                                                                             const std::optional<std::string>&) {
            // The purchase side has granted the bundle: the offer is recorded even
            // when the popup has gone meanwhile.
            if (life.expired()) {
                if (purchaseSuccess && validationSucess) consumeOffer(campaign);
                return;
            }
            if (gameContext) gameContext->IsLoading = false;
            // Recording needs both flags, while the failure message below depends on the purchase
            // flag alone.
            if (purchaseSuccess && validationSucess) {
                recordTaken();
                if (feedbackFunction) feedbackFunction(*definition);
            }
            if (!purchaseSuccess) {
                if (auto* popups = popupManager(gameContext))
                    popups->OpenPopup(pryl::GenericPopupContext::PopupName,
                                      std::make_shared<pryl::GenericPopupContext>(popups, "IAP_FAILED_Header",
                                                                                  "IAP_FAILED_Text"));
            }
        });
        return true;
    }
    if (type == "Premium") {
        const std::int32_t price = definition->Cost->Amount;
        // A balance equal to the price is enough: at a price of 50, a balance of 50 goes on to the
        // transaction and 49 is sent to the shop function, if there is one.
        if (data->GetItemAmount("Premium") < price) {
            if (showShopFunction) showShopFunction(price);
            return false;
        }
    } else if (type != "Free" && type != "Video") {
        return true;
    }
    // A refused transaction leaves the offer open.
    try {
        if (!data->ExecuteTransaction(transactionId, true, true, 1)) {
            engine::Log::Warning("KazPopupContext: the bundle " + transactionId + " could not be bought");
            return false;
        }
    } catch (const pryl::KeyNotFoundError& e) {
        engine::Log::Error("KazPopupContext: the bundle " + transactionId + " could not be bought: " + e.what());
        return false;
    }
    if (feedbackFunction) feedbackFunction(*definition);
    return true;
}

// ---- the video ---------------------------------------------------------------------------

void KazPopupContext::playAd() {
    auto* platform = platformServices();
    // Asked again at the tap, because the value from the last update may be out of date.
    AdAvailable = platform && platform->IsAdAvailableForPlacement(std::string(VideoPlacement));
    if (!AdAvailable) return;
    if (auto* videos = pryl::VideoRewardManager::Instance()) videos->StartRewardedVideo(*this);
}

void KazPopupContext::OnAfterVideo(bool success) {
    // A video that did not end well leaves the flag down, so the bundle stays untaken.
    if (!success) return;
    // Must be set before Collect is invoked, since collect turns a video bundle away while the
    // flag is down.
    videoWatched = true;
    Collect.Invoke();
}

}  // namespace kaz
