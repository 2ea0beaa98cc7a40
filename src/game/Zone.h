#pragma once
// A zone of a world in the save: storage, priorities, buildings and its
// trading post. The route links and the design record are runtime links,
// never written, rebuilt by SaveLinker.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/OrderedMap.h"
#include "game/Building.h"

namespace qel {

class TransportRoute;
struct ZoneDefinition;

class Zone {
public:
    std::string ZoneId;
    // Inputs that were missing when a factory of the zone last tried to start a cycle.
    std::vector<std::string> MissingProducts;
    engine::OrderedMap<std::string, double> ProductStorage;
    // Transport priority per product (0 normal, otherwise prioritised).
    engine::OrderedMap<std::string, std::int32_t> ProductPriority;
    engine::OrderedMap<std::string, std::shared_ptr<Building>> Buildings;
    std::int32_t TradepostLevel = 0;
    std::string TradePostName;
    bool TradePostUnlocked = false;
    bool Unlocked = false;
    bool SellAutomatically = true;
    // Copied from the design record at every start.
    bool IsEventZone = false;

    // Runtime links: the route starting here and the routes ending here.
    TransportRoute* TransportRouteOutgoing = nullptr;
    std::vector<TransportRoute*> TransportRoutesIngoing;

    // Stores the links and the design record; IsEventZone follows the record.
    void Initialize(const ZoneDefinition* definition, TransportRoute* outgoing, std::vector<TransportRoute*> incoming);
    // The zone's design record; null until linked.
    const ZoneDefinition* Definition() const { return definition; }

private:
    const ZoneDefinition* definition = nullptr;
};

JSON_FIELDS(Zone, ZoneId, MissingProducts, ProductStorage, ProductPriority, Buildings, TradepostLevel, TradePostName,
            TradePostUnlocked, Unlocked, SellAutomatically, IsEventZone)

}  // namespace qel
