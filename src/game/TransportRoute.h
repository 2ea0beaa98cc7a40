#pragma once
// A transport route of a world in the save. Its zones, design record,
// priority groups and character are runtime links, never written.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/OrderedMap.h"

namespace qel {

class Character;
class Zone;
struct TransportRouteDefinition;

class TransportRoute {
public:
    std::string RouteId;
    // Seconds into the current trip; 0 while waiting at the start zone.
    double Progress = 0;
    engine::OrderedMap<std::string, double> TransportedProducts;
    engine::OrderedMap<std::string, double> LastTransportProducts;
    engine::OrderedMap<std::string, double> TheoreticalTransportProducts;
    // Bought level of each vessel; 0 = not bought.
    engine::OrderedMap<std::string, std::int32_t> VesselLevels;
    engine::OrderedMap<std::string, double> ProductTransportWeights;
    double Capacity = 0;
    double CapacityNeeded = 0;
    bool Unlocked = false;

    // Runtime links.
    Zone* StartZone = nullptr;
    Zone* EndZone = nullptr;
    // Priority groups of the last load plan: 1 prioritised, 0 normal.
    engine::OrderedMap<std::int32_t, std::vector<std::string>> PrioritizedProducts;

    std::optional<std::string> AssignedCharacterId;
    Character* AssignedCharacter = nullptr;

    // Stores the two zone links and the design record.
    void Initialize(Zone* startZone, Zone* endZone, const TransportRouteDefinition* routeDefinition);
    // The route's design record; null until linked.
    const TransportRouteDefinition* Definition() const { return definition; }

private:
    const TransportRouteDefinition* definition = nullptr;
};

JSON_FIELDS(TransportRoute, RouteId, Progress, TransportedProducts, LastTransportProducts,
            TheoreticalTransportProducts, VesselLevels, ProductTransportWeights, Capacity, CapacityNeeded, Unlocked,
            AssignedCharacterId)

}  // namespace qel
