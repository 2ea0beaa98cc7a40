#pragma once
// A world in the save: its zones and routes in design order, production
// counters, quest position and prestige multiplier.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"
#include "game/TransportRoute.h"
#include "game/Zone.h"

namespace qel {

class World {
public:
    // In design order (continent, region, zone); zones of a later version are appended.
    engine::OrderedMap<std::string, std::shared_ptr<Zone>> Zones;
    engine::OrderedMap<std::string, std::shared_ptr<TransportRoute>> TransportRoutes;
    // Produced since the world was built.
    engine::OrderedMap<std::string, double> ProducedProductsTotal;
    // Produced since the last completed quest.
    engine::OrderedMap<std::string, double> ProducedProducts;
    // Index of the current quest in the world's list.
    std::int32_t UnlockStep = 0;
    double PrestigeMultiplier = 1;
    // The live event the world belongs to; empty for the main world.
    std::string EventId;
};

JSON_FIELDS(World, Zones, TransportRoutes, ProducedProductsTotal, ProducedProducts, UnlockStep, PrestigeMultiplier,
            EventId)

}  // namespace qel
