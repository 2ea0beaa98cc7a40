#include "game/TransportRoute.h"

namespace qel {

void TransportRoute::Initialize(Zone* startZone, Zone* endZone, const TransportRouteDefinition* routeDefinition) {
    StartZone = startZone;
    EndZone = endZone;
    definition = routeDefinition;
}

}  // namespace qel
