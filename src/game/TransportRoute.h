#pragma once
// A transport route of a world in the save, and the logic of one route: its
// trip, its load plan, its vessel prices and its per-second rates. Its zones,
// design record, priority groups and character are runtime links, never
// written.
//
// A trip: waiting at the start zone (Progress 0, nothing on board) -> loaded
// and travelling (goods on board) -> unloaded at the end zone after half the
// cycle -> travelling back empty until Progress exceeds the cycle. Goods on
// board belong to neither zone; they are saved with the route.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"

namespace qel {

class Character;
class Zone;
struct SpeedBoosts;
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

    using Amounts = engine::OrderedMap<std::string, double>;

    // Advances the trip by `elapsed` seconds, already scaled by the boosts.
    // A route without capacity or without links does nothing; a step longer
    // than the cycle loads, unloads and returns in one call.
    void Update(float elapsed, const SpeedBoosts& boosts);
    // The load plan of one trip: for each product, the cycle's worth of
    // `producedPerSecond` plus `localStorage` (when given) as candidates,
    // prioritised products first, split by weight when the capacity cannot
    // take a group whole. Records the priority groups and weights, and with
    // `updateValues` the capacity asked for.
    Amounts GetTransportedProducts(const Amounts& producedPerSecond, bool updateValues, const Amounts* localStorage,
                                   const SpeedBoosts& boosts);
    // Loads a trip from the start zone; true when the trip starts (a plan was
    // made, even if the storage could fill it only in part).
    bool getProductsFromStart(const SpeedBoosts& boosts);
    // Unloads everything on board into the end zone.
    void putProductsToEnd();
    bool HasGoodsOnBoard() const { return !TransportedProducts.empty(); }

    // Speed of the route for its rates: its ad boost (in ad mode) times its
    // character's running cycle-speed ability.
    double GetSpeedBoostAmount(const SpeedBoosts& boosts) const;
    // The design's trip time divided by the speed; 0 without design record.
    double GetCycleTime(const SpeedBoosts& boosts) const;
    // TheoreticalTransportProducts per second.
    Amounts GetTransportedPerSecond(const SpeedBoosts& boosts) const;
    // The plan for per-second `products` (no storage), per second.
    Amounts GetTransportedPerSecond(const Amounts& products, const SpeedBoosts& boosts);

    // Price of the vessel's next level: BasePrice x 1.05^level (level 0 when
    // not `unlocked`), divided by a running upgrade-cost ability of the
    // route's character. 0 for a vessel that is not the route's.
    double GetUpgradeCostTransport(std::string_view vesselId, bool unlocked) const;
    // (money >= price, price); never affordable for a vessel that is not the route's.
    std::pair<bool, double> CanUpgradeTransport(double currentMoney, std::string_view vesselId, bool unlocked) const;
    // One more level of the vessel and its capacity. Does nothing for a
    // vessel that is not the route's.
    void UpgradeTransport(std::string_view vesselId, bool unlocked);
    // The vessel is one of this route's (its design lists it, or it has a
    // saved level) and has a design record.
    bool HasVessel(std::string_view vesselId) const;

private:
    const TransportRouteDefinition* definition = nullptr;
};

JSON_FIELDS(TransportRoute, RouteId, Progress, TransportedProducts, LastTransportProducts,
            TheoreticalTransportProducts, VesselLevels, ProductTransportWeights, Capacity, CapacityNeeded, Unlocked,
            AssignedCharacterId)

}  // namespace qel
