#pragma once
#include <string>

#include "engine/JsonFwd.h"

namespace qel {

struct TransportVesselDefinition {
    std::string LocaKey;
    std::string Icon;
    double BasePrice = 0;
    // Route capacity added per vessel level.
    double CapacityPerLevel = 0;
};

JSON_FIELDS(TransportVesselDefinition, LocaKey, Icon, BasePrice, CapacityPerLevel)

}  // namespace qel
