/*
 * Decides when a cross-promotion is offered and handles the taps on its popup. Update polls until
 * the remote setting makes the promotion due and no record says it was used, then reports it as
 * visible. Opening the link or cancelling both go through consumeAndClosePromo, which records the
 * use, withdraws the offer and closes the popup. The site picked at construction selects the
 * remote key, the promotion's record, the event prefix and the kind of link.
 */
#include "game/screens/QelCrossPromoContext.h"

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/PopupManager.h"
#include "framework/PromotionFacade.h"
#include "game/QelGame.h"
#include "game/Zone.h"
#include "game/screens/QelGameContext.h"
#include "framework/Tracking.h"
#include "network/CrossPromoContext.h"
#include "network/KazContext.h"

namespace qel::display {

namespace {

std::string remoteText(const char* key) {
    return pryl::Constants::Instance().GetRemoteString(key, false, false).value_or("");
}

}  // namespace

QelCrossPromoContext::QelCrossPromoContext(QelGame* game, QelGameContext* parentContext, PromotedSites site,
                                           std::function<void(bool)> crossPromoAvailable)
    : game(game),
      parentContext(parentContext),
      promotedSite(site),
      crossPromoAvailableFunction(std::move(crossPromoAvailable)) {
    if (site == PromotedSites::Discord) Description = engine::Localization::Instance().Translate("DiscordShortDescription");
}

std::string QelCrossPromoContext::ShowPromoName() const {
    switch (promotedSite) {
        case PromotedSites::Brask: return "ShowBraskPromo";
        case PromotedSites::Discord: return "ShowDiscordPromo";
    }
    return "ShowCrossPromo";
}

std::string QelCrossPromoContext::siteName() const { return std::string(PromotedSiteName(promotedSite)); }

// The remote text is "Never", "Instant" or the id of a zone in the main world, which makes the
// promotion due once that zone is unlocked. The two fixed words are tested first and so need no
// save.
bool QelCrossPromoContext::due() const {
    const std::string value = pryl::Constants::Instance().GetRemoteString(ShowPromoName(), false, true).value_or("");
    if (value == "Never") return false;
    if (value == "Instant") return true;
    if (value.empty() || !game || !game->SaveData()) return false;
    const auto* world = game->SaveData()->Worlds.Find(QelGame::MainWorld);
    if (!world || !*world) return false;
    const auto* zone = (*world)->Zones.Find(value);
    return zone && *zone && (*zone)->Unlocked;
}

// The local flag answers first, so a promotion used on this model stays used even without a
// promotion facade.
bool QelCrossPromoContext::hadPromo() const {
    if (consumed) return true;
    auto* promotions = pryl::PromotionFacade::Instance();
    return promotions && promotions->HadPromo(siteName());
}

void QelCrossPromoContext::Update(float) {
    // Once offered, the promotion stays offered until it is consumed, and the visible event is
    // sent once instead of on every tick.
    if (crossPromoAvailable) return;
    crossPromoAvailable = due() && !hadPromo();
    // Runs on each tick while nothing is offered, mostly with false, so the callback must bear
    // repeated calls with the same value.
    if (crossPromoAvailableFunction) crossPromoAvailableFunction(crossPromoAvailable);
    if (crossPromoAvailable) pryl::Tracking::TrackEvent(siteName() + "CrossPromoVisible");
}

void QelCrossPromoContext::OnOpenPopup() {
    if (auto* popups = game ? game->PopupManager() : nullptr) popups->OpenPopup(PopupName, nullptr);
    pryl::Tracking::TrackEvent(siteName() + "CrossPromoOpened");
}

void QelCrossPromoContext::OnClosePopup() {
    if (auto* popups = game ? game->PopupManager() : nullptr) popups->ClosePopup(PopupName);
}

void QelCrossPromoContext::OnOpenLink() {
    pryl::Tracking::TrackEvent(siteName() + "CrossPromoClicked");
    consumeAndClosePromo();

    std::string url;
    if (promotedSite == PromotedSites::Discord) {
        url = remoteText(InviteLinkKey);
    } else if (promotedSite == PromotedSites::Brask) {
        const std::string storeId = remoteText(StoreIdKey);
        // The prefix is added only to a store id that has text; otherwise url stays empty and the
        // check below stops before a bare prefix is opened.
        if (!storeId.empty()) url = StoreLinkPrefix + storeId;
        if (!url.empty()) engine::Log::Info("Open URL " + url);
    }
    if (url.empty()) {
        engine::Log::Warning("Cross promotion " + siteName() + " has no link to open");
        return;
    }
    engine::Application::OpenURL(url);
}

void QelCrossPromoContext::OnCancelPromo() {
    pryl::Tracking::TrackEvent(siteName() + "CrossPromoCancelled");
    consumeAndClosePromo();
}

void QelCrossPromoContext::OnShowCrossPromoVideo() {
    pryl::Tracking::TrackEvent("CrossPromoVideo");
    // A missing parent, an unset hub and a hub of another type all end as null here, so the one
    // check below covers them along with an empty game list.
    auto hub = parentContext ? std::dynamic_pointer_cast<kaz::KazContext>(parentContext->Kaz.Get()) : nullptr;
    auto games = hub ? hub->GameOverview.Get() : nullptr;
    if (!games || games->Games.empty() || !games->Games[0]) {
        engine::Log::Warning("Cross promotion video: the hub lists no game to show it for");
        return;
    }
    auto promo = std::make_shared<kaz::CrossPromoContext>(*games->Games[0], true, false);
    const std::string url = remoteText(VideoUrlKey);
    promo->TargetURL = url;
    engine::Log::Info("KazGameContext::OpenVideo " + url);
    if (auto* popups = game ? game->PopupManager() : nullptr) popups->OpenPopup(VideoPopupName, promo);
}

// Setting consumed makes hadPromo true, so the next Update cannot raise the offer again. The
// callback hears false right here, without waiting for a tick.
void QelCrossPromoContext::consumeAndClosePromo() {
    if (auto* promotions = pryl::PromotionFacade::Instance()) promotions->ConsumePromo(siteName(), true, "");
    consumed = true;
    crossPromoAvailable = false;
    if (crossPromoAvailableFunction) crossPromoAvailableFunction(false);
    OnClosePopup();
}

}  // namespace qel::display
