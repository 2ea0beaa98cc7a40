#include "game/screens/TurnOffAdsContext.h"

#include "game/screens/QelGameContext.h"
#include "game/screens/ScreenData.h"
#include "game/screens/WorldContext.h"

namespace qel::display {

TurnOffAdsContext::TurnOffAdsContext() { Bought = ItemAmount(ItemId) > 0; }

void TurnOffAdsContext::OnClickPromo() {
    PromoClicked = true;
    auto* root = QelGameContext::Instance();
    if (const auto& world = root ? root->ActiveWorld.Get() : nullptr) world->OpenIapShop();
}

}  // namespace qel::display
