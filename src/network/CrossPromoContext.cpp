/*
 * Takes the address from a game row at construction. If both flags are set the playable page wins,
 * being assigned last; with neither, TargetURL is not set here.
 */
#include "network/CrossPromoContext.h"

#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "network/KazGameContext.h"

namespace kaz {

CrossPromoContext::CrossPromoContext(const KazGameContext& gameContext, bool video, bool playable) {
    IsVideo = video;
    if (video) TargetURL = gameContext.VideoUrl.Get();
    IsPlayable = playable;
    if (playable) TargetURL = gameContext.PlayableUrl.Get();
}

void CrossPromoContext::closePromo() {
    auto* main = pryl::PrylMain<>::Instance();
    if (auto* popups = main ? main->PopupManager() : nullptr) popups->ClosePopup(PopupName);
}

}  // namespace kaz
