#pragma once
#include <string>

#include "engine/JsonFwd.h"

namespace qel {

// One quest of a world's list.
struct UnlockStepDefinition {
    // The closing entry of a list; it can never be claimed.
    bool IsLastStep = false;
    // Product to produce, and how much since the previous claim.
    std::string Product;
    double Amount = 0;
    // Above 0: the step pays this much money and unlocks nothing.
    double MoneyReward = -1;
    // Building id or trading-post id the step unlocks.
    std::string BuildingUnlocked;
};

JSON_FIELDS(UnlockStepDefinition, IsLastStep, Product, Amount, MoneyReward, BuildingUnlocked)

}  // namespace qel
