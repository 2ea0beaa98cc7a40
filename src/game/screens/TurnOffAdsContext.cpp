#include "game/screens/TurnOffAdsContext.h"

#include "game/screens/ScreenData.h"

namespace qel::display {

TurnOffAdsContext::TurnOffAdsContext() { Bought = ItemAmount(ItemId) > 0; }

}  // namespace qel::display
