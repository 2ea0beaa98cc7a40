#include "game/screens/QelCrossPromoContext.h"

#include "engine/Localization.h"
#include "framework/Constants.h"
#include "framework/PopupManager.h"
#include "game/QelGame.h"
#include "game/Zone.h"
#include "platform/Tracking.h"

namespace qel::display {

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

bool QelCrossPromoContext::due() const {
    const std::string value = pryl::Constants::Instance().GetRemoteString(ShowPromoName(), false, true).value_or("");
    if (value == "Never") return false;
    if (value == "Instant") return true;
    if (!game || !game->SaveData()) return false;
    const auto* world = game->SaveData()->Worlds.Find(QelGame::MainWorld);
    if (!world || !*world) return false;
    const auto* zone = (*world)->Zones.Find(value);
    return zone && *zone && (*zone)->Unlocked;
}

void QelCrossPromoContext::Update(float) {
    if (crossPromoAvailable) return;
    crossPromoAvailable = !consumed && due();
    if (crossPromoAvailableFunction) crossPromoAvailableFunction(crossPromoAvailable);
    if (crossPromoAvailable) pryl::Tracking::TrackEvent(std::string(PromotedSiteName(promotedSite)) + "CrossPromoVisible");
}

void QelCrossPromoContext::OnOpenPopup() {
    if (auto* popups = game ? game->PopupManager() : nullptr) popups->OpenPopup(PopupName, nullptr);
    pryl::Tracking::TrackEvent(std::string(PromotedSiteName(promotedSite)) + "CrossPromoOpened");
}

void QelCrossPromoContext::OnClosePopup() {
    if (auto* popups = game ? game->PopupManager() : nullptr) popups->ClosePopup(PopupName);
}

void QelCrossPromoContext::OnCancelPromo() {
    pryl::Tracking::TrackEvent(std::string(PromotedSiteName(promotedSite)) + "CrossPromoCancelled");
    consumeAndClosePromo();
}

void QelCrossPromoContext::consumeAndClosePromo() {
    consumed = true;
    crossPromoAvailable = false;
    if (crossPromoAvailableFunction) crossPromoAvailableFunction(false);
    OnClosePopup();
}

}  // namespace qel::display
