#pragma once
#include <string>
#include <vector>

#include "engine/JsonFwd.h"

namespace qel {

struct TransportRouteDefinition {
    std::string Icon;
    // Zone ids of the same world.
    std::string StartZone;
    std::string EndZone;
    std::vector<std::string> Vessels;
    // Seconds of one trip.
    double CycleTime = 0;
};

JSON_FIELDS(TransportRouteDefinition, Icon, StartZone, EndZone, Vessels, CycleTime)

}  // namespace qel
