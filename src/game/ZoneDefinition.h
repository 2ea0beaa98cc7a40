#pragma once
#include <string>
#include <vector>

#include "engine/JsonFwd.h"

namespace qel {

struct ZoneDefinition {
    std::string LocaKey;
    std::string BackgroundImage;
    std::string World;
    std::string Region;
    std::string RegionMapImage;
    std::string Icon;
    // Building ids in display order (the trading post is not among them).
    std::vector<std::string> Buildings;
    std::vector<std::string> TransportRoutes;
    // Base price of the trading-post upgrades.
    double TradepostBasePrice = 0;
    // Building id of the zone's trading post; empty for none.
    std::string Tradepost;
    bool IsEventZone = false;
};

JSON_FIELDS(ZoneDefinition, LocaKey, BackgroundImage, World, Region, RegionMapImage, Icon, Buildings,
            TransportRoutes, TradepostBasePrice, Tradepost, IsEventZone)

}  // namespace qel
