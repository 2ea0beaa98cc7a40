#pragma once
// A zone of a world in the save: storage, priorities, buildings and its
// trading post. The route links and the design record are runtime links,
// never written, rebuilt by SaveLinker.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"
#include "game/Building.h"

namespace pryl {
class BonusManager;
}

namespace qel {

class QelGameSave;
class TransportRoute;
struct SpeedBoosts;
struct FactoryDefinition;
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

    // Per-second inputs (isInput) or outputs of the zone's automatic factories
    // at their current levels and speeds; a factory at level 0 (or below, in
    // a damaged save) adds entries of 0. Factories without design record are
    // left out.
    engine::OrderedMap<std::string, double> GetZoneIONormalized(bool isInput, const SpeedBoosts& boosts) const;
    // The same rates without a copy when they are held (below), else
    // computed into `scratch`.
    const engine::OrderedMap<std::string, double>& ZoneIO(bool isInput, const SpeedBoosts& boosts,
                                                          engine::OrderedMap<std::string, double>& scratch) const;

    // Runtime (never written): what the production step reads of the zone
    // held fixed on a copy of the save that measures its production, where no
    // level, boost, link or multiplier changes (ZoneManager::HoldRates).
    // Null in play.
    struct HeldBuilding {
        double Character = 1;
        double Mode = 1;
        // In the order of the building's FactoryLevels: the record (null:
        // none) and the place of the factory's entry in FactoryProgress
        // (-1: none; entries are only ever added there).
        std::vector<const FactoryDefinition*> Factories;
        std::vector<std::ptrdiff_t> Progress;
    };
    struct HeldState {
        engine::OrderedMap<std::string, double> Input;
        engine::OrderedMap<std::string, double> Output;
        const ZoneDefinition* Definition = nullptr;
        // Trading post times the world's money multipliers.
        double SaleMultiplier = 1;
        // Product -> the demand per second kept back for each zone of the
        // route chain that uses it, in chain order.
        engine::OrderedMap<std::string, std::vector<double>> Demand;
        // Net output per second, the outgoing route's plan is made for.
        engine::OrderedMap<std::string, double> Net;
        // Without an outgoing route: the plan kept back (none changes it).
        engine::OrderedMap<std::string, double> FixedPlan;
        // In the order of the zone's Buildings.
        std::vector<HeldBuilding> Buildings;
    };
    std::shared_ptr<const HeldState> Held;
    // Speed factor of one building of the zone: its ad boost (in ad mode)
    // times its character's running cycle-speed ability (none for an id the
    // zone lacks).
    double getBuildingBoost(std::string_view buildingId, const SpeedBoosts& boosts) const;

    // Sales multipliers of the trading post: 0.2 per own level; 0.2 per level
    // of every "World0" town listed before this zone (SORTEDTOWNS), read from
    // world `worldId` of the save; and their sum + 1.
    double GetTradepostOwnMultiplier() const;
    double GetTradepostAccumulatedMultiplier(std::string_view worldId, const QelGameSave& save) const;
    // Also raises the save's MaxTradepostMultiplier and lets the trading-post
    // achievement measure again (when the bonus manager has its handler).
    double GetTradepostMultiplier(std::string_view worldId, QelGameSave& save, pryl::BonusManager* bonusManager) const;

private:
    const ZoneDefinition* definition = nullptr;
};

JSON_FIELDS(Zone, ZoneId, MissingProducts, ProductStorage, ProductPriority, Buildings, TradepostLevel, TradePostName,
            TradePostUnlocked, Unlocked, SellAutomatically, IsEventZone)

}  // namespace qel
