/*
 * Holds one region's design data as a plain record; a field added to the struct must also join the
 * JSON_FIELDS list.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/JsonFwd.h"

namespace qel {

struct RegionDefinition {
    std::string LocaKey;
    std::string BackgroundImage;
    std::string World;
    std::string RegionMapImage;
    std::string Icon;
    std::vector<std::string> Zones;
    bool IsEventRegion = false;
};

JSON_FIELDS(RegionDefinition, LocaKey, BackgroundImage, World, RegionMapImage, Icon, Zones, IsEventRegion)

}  // namespace qel
