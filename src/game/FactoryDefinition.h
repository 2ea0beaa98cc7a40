#pragma once
#include <cstdint>
#include <string>

#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"

namespace qel {

struct FactoryDefinition {
    std::string LocaKey;
    // Runs one cycle each time the player starts it; taps shorten the cycle.
    bool IsManual = false;
    // Amounts per cycle at level 1, by product id. The order of the inputs
    // decides which missing input is reported first.
    engine::OrderedMap<std::string, std::int32_t> Input;
    engine::OrderedMap<std::string, std::int32_t> Output;
    // Seconds of one cycle.
    double CycleTime = 0;
    // Base price of the unlock and the upgrades.
    double BasePrice = 0;
};

JSON_FIELDS(FactoryDefinition, LocaKey, IsManual, Input, Output, CycleTime, BasePrice)

}  // namespace qel
