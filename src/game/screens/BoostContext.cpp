/*
 * Each tick looks up the active world's boost item and publishes whether time is left and, if so,
 * the formatted time.
 */
#include "game/screens/BoostContext.h"

#include "framework/LocaHelper.h"
#include "game/screens/WorldMapRoot.h"
#include "game/screens/ScreenData.h"
#include "game/screens/WorldContext.h"

namespace qel::display {

void BoostContext::Update(float) {
    const auto* world = root ? root->ActiveWorldScreen() : nullptr;
    if (!world || world->CurrencyId.empty()) {
        PremiumBoostActive = false;
        return;
    }
    // The item key is the currency id plus a fixed suffix: an id of "Gold" would read
    // "GoldBoostEffect". An amount of 0 or less means no boost.
    const std::int32_t seconds = ItemAmount(world->CurrencyId + "BoostEffect");
    PremiumBoostActive = seconds > 0;
    if (seconds > 0) PremiumBoostTime = pryl::LocaHelper::AsTimeString(static_cast<float>(seconds), true, false, false);
}

}  // namespace qel::display
