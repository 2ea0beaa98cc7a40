#pragma once
#include <string>
#include <vector>

#include "engine/JsonFwd.h"

namespace qel {

// A world of the map: the main world or an event world.
struct WorldDefinition {
    std::string LocaKey;
    std::string BackgroundImage;
    // Continent ids in map order.
    std::vector<std::string> Continents;
    bool IsEventWorld = false;
    // The currency the world's sales pay into and its upgrades cost.
    std::string Currency;
};

JSON_FIELDS(WorldDefinition, LocaKey, BackgroundImage, Continents, IsEventWorld, Currency)

}  // namespace qel
