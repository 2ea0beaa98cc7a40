#pragma once
// Per-second rates of one world, from the last simulation.
#include <string>

#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"

namespace qel {

class SimulationWorld {
public:
    engine::OrderedMap<std::string, double> CurrenciesPerSecond;
    engine::OrderedMap<std::string, double> ProductsPerSecond;
};

JSON_FIELDS(SimulationWorld, CurrenciesPerSecond, ProductsPerSecond)

}  // namespace qel
