#pragma once
// The bought income multiplier: the amount of the item "PremiumMultiplier"
// multiplies the "Money" income, for good. The economy gives the item a
// start amount of 1; an amount of 0 or less (a damaged save) counts as 1, so
// it never wipes out the income.
#include <string>

#include "game/ItemBonusHandler.h"

namespace qel {

class PremiumMultiplierHandler : public ItemBonusHandler {
public:
    static constexpr const char* BOOST_NAME = "MoneyBoostEffect";
    static constexpr const char* ITEM = "PremiumMultiplier";

    PremiumMultiplierHandler();

    // Never runs out.
    double GetRemainingBonusTime(const std::string&) override { return -1; }
    void Init() override {}
    void UpdateBonusEffect(const std::string&) override {}
    double GetMultiplierByResource(const std::string& resource) override;
    double GetMultiplierBySubtype(const std::string& currency) override;
};

}  // namespace qel
