/*
 * Turns the held amount of one item into the Money factor; another resource or an unreadable
 * amount gives 1.
 */
#include "game/PremiumMultiplierHandler.h"

#include "game/QelBonusType.h"

namespace qel {

PremiumMultiplierHandler::PremiumMultiplierHandler() {
    type = &QelBonusType::PremiumMultiplier;
    subtype = "Money";
    EffectType = "Money";
}

double PremiumMultiplierHandler::GetMultiplierByResource(const std::string& resource) {
    std::int32_t amount = 0;
    if (resource != EffectType || !tryAmount(ITEM, amount)) return 1;
    if (amount <= 0) {
        // The amount is part of the text, so a different bad amount warns again.
        warnOnce("PremiumMultiplier held " + std::to_string(amount) + " times; it counts as 1");
        return 1;
    }
    // Holding 3 triples the income.
    return static_cast<double>(amount);
}

double PremiumMultiplierHandler::GetMultiplierBySubtype(const std::string& currency) {
    return currency == EffectType ? GetMultiplierByResource(currency) : 1.0;
}

}  // namespace qel
