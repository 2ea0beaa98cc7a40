#pragma once
// Running ad boosts: seconds left by route id and by building id.
#include <string>

#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"

namespace qel {

class BonusInformations {
public:
    engine::OrderedMap<std::string, double> TransportRouteBoostTimer;
    engine::OrderedMap<std::string, double> BuildingBoostTimer;
};

JSON_FIELDS(BonusInformations, TransportRouteBoostTimer, BuildingBoostTimer)

}  // namespace qel
