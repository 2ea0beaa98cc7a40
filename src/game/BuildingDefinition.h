#pragma once
#include <string>
#include <vector>

#include "engine/JsonFwd.h"

namespace qel {

struct BuildingDefinition {
    std::string LocaKey;
    std::string ZoneMapImage;
    std::string Icon;
    std::string Image;
    bool IsTradepost = false;
    // Factory ids in display and unlock order.
    std::vector<std::string> Factories;
};

JSON_FIELDS(BuildingDefinition, LocaKey, ZoneMapImage, Icon, Image, IsTradepost, Factories)

}  // namespace qel
