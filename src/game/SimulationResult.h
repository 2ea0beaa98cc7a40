#pragma once
// The per-second rates of every world from the last simulation; the rate
// model credits long steps from it.
#include <string>

#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"
#include "game/SimulationWorld.h"

namespace qel {

class SimulationResult {
public:
    engine::OrderedMap<std::string, SimulationWorld> Worlds;
};

JSON_FIELDS(SimulationResult, Worlds)

}  // namespace qel
