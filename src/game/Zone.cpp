#include "game/Zone.h"

#include <utility>

#include "game/ZoneDefinition.h"

namespace qel {

void Zone::Initialize(const ZoneDefinition* zoneDefinition, TransportRoute* outgoing,
                      std::vector<TransportRoute*> incoming) {
    definition = zoneDefinition;
    TransportRouteOutgoing = outgoing;
    TransportRoutesIngoing = std::move(incoming);
    if (definition) IsEventZone = definition->IsEventZone;
}

}  // namespace qel
