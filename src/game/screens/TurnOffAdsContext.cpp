/*
 * Looks up ownership once when built and sends a promo tap on to the active world's shop.
 */
#include "game/screens/TurnOffAdsContext.h"

#include "game/screens/WorldMapRoot.h"
#include "game/screens/ScreenData.h"
#include "game/screens/WorldContext.h"

namespace qel::display {

TurnOffAdsContext::TurnOffAdsContext(WorldMapRoot* root) : root(root) { Bought = ItemAmount(ItemId) > 0; }

void TurnOffAdsContext::OnClickPromo() {
    // Noted first, so the tap counts even with no active world.
    PromoClicked = true;
    if (auto* world = root ? root->ActiveWorldScreen() : nullptr) world->OpenIapShop();
}

}  // namespace qel::display
