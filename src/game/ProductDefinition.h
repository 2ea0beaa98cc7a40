#pragma once
#include <string>

#include "engine/JsonFwd.h"

namespace qel {

struct ProductDefinition {
    std::string LocaKey;
    std::string Icon;
    // Per unit; multiplied at start-up by the remote price multiplier.
    double SellPrice = 0;
};

JSON_FIELDS(ProductDefinition, LocaKey, Icon, SellPrice)

}  // namespace qel
