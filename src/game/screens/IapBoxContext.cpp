#include "game/screens/IapBoxContext.h"

#include "game/screens/ScreenData.h"

namespace qel::display {

IapBoxContext::IapBoxContext(QelGameContext* gameContext, const engine::OrderedMap<std::string, pryl::ResourceDefinition>&,
                             double neededCurrency)
    : gameContext(gameContext) {
    NeededAmount = neededCurrency;
}

void IapBoxContext::UpdatePrices() { CurrentAmount = static_cast<double>(ItemAmount("Premium")); }

}  // namespace qel::display
