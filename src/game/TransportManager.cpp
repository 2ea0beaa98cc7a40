/*
 * Moves the running routes of all worlds and keeps the load plans of their start zones. Update
 * first admits routes with a bought vessel, then gives each route a step scaled by boost mode and
 * character; HoldRates replaces those lookups with stored factors. A plan is made from a zone's
 * net output and storage and written both to the route and to a table keyed by zone. Relinking
 * comes before planning, because plans read the route's start zone.
 */
#include "game/TransportManager.h"

#include <algorithm>
#include <cmath>

#include "game/Definitions.h"
#include "game/QelBonusManager.h"
#include "game/QelGameSave.h"
#include "game/SaveLinker.h"
#include "game/SpeedBoosts.h"
#include "game/TransportRoute.h"
#include "game/TransportRouteDefinition.h"
#include "game/Zone.h"
#include "game/ZoneManager.h"

namespace qel {

TransportManager::TransportManager(QelGameSave& saveData, QelBonusManager& bonusManager)
    : saveData(saveData), bonusManager(bonusManager) {}

void TransportManager::SetZoneManager(ZoneManager* manager) { zoneManager = manager; }

RelinkReport TransportManager::InitializeTransportRoutes() {
    RelinkReport report = SaveLinker::Relink(saveData);
    SpeedBoosts boosts = SpeedBoosts::Current(saveData);
    for (const auto& [worldId, world] : saveData.Worlds) makeWorldPlans(worldId, boosts);
    return report;
}

RelinkReport TransportManager::AddWorldRoutes(const std::string& worldId) {
    RelinkReport report = SaveLinker::Relink(saveData);
    makeWorldPlans(worldId, SpeedBoosts::Current(saveData));
    if (zoneManager) zoneManager->updateZoneStates();
    return report;
}

RelinkReport TransportManager::RemoveWorldRoutes(const std::string& worldId) {
    // A world already taken out of the save leaves its routes without an owner, so those go as
    // well as the ones still found under this id.
    std::erase_if(RunningTransports, [&](const std::shared_ptr<TransportRoute>& route) {
        const std::string* owner = owningWorld(*route);
        return !owner || *owner == worldId;
    });
    // Zone ids come from the definitions, because the save may no longer hold the world.
    if (const auto* zones = Definitions::ZONES.Find(worldId)) {
        for (const auto& [zoneId, def] : *zones) {
            ZoneTransportedProducts.Remove(zoneId);
            ZoneProducedProducts.Remove(zoneId);
        }
    }
    if (zoneManager) zoneManager->RemoveWorldZones(worldId);
    return SaveLinker::Relink(saveData);
}

void TransportManager::makeWorldPlans(const std::string& worldId, const SpeedBoosts& boosts) {
    const auto* world = saveData.Worlds.Find(worldId);
    if (!world) return;
    // The tables are keyed by start zone: if two routes left the same zone, the later one's plan
    // would replace the earlier one's.
    for (const auto& [routeId, route] : (*world)->TransportRoutes)
        UpdateZoneTransportedProducts(route->StartZone, route.get(), boosts);
}

void TransportManager::Update(float elapsed) {
    updateUnlockStates();
    updateTransports(elapsed);
}

void TransportManager::updateUnlockStates() {
    for (const auto& [worldId, world] : saveData.Worlds) {
        for (const auto& [routeId, route] : world->TransportRoutes) {
            bool bought = std::any_of(route->VesselLevels.begin(), route->VesselLevels.end(),
                                      [](const auto& vessel) { return vessel.second > 0; });
            if (!bought) continue;
            // Compared by address, not by id, so a new object that reuses an old route's id still
            // gets started.
            const TransportRoute* candidate = route.get();
            bool running = std::any_of(RunningTransports.begin(), RunningTransports.end(),
                                       [&](const auto& listed) { return listed.get() == candidate; });
            if (!running) RunningTransports.push_back(route);
        }
    }
}

void TransportManager::updateTransports(float elapsed) {
    if (!(elapsed >= 0) || !std::isfinite(elapsed)) return;
    updateTransports(elapsed, SpeedBoosts::Current(saveData));
}

void TransportManager::updateTransports(float elapsed, const SpeedBoosts& boosts) {
    if (!(elapsed >= 0) || !std::isfinite(elapsed)) return;
    // Held factors assume that worlds do not change, so the ownership scan runs only without them.
    if (held.empty()) dropOrphanedRoutes();
    // In list order, the order in which the routes started running.
    for (size_t i = 0; i < RunningTransports.size(); ++i) {
        TransportRoute& route = *RunningTransports[i];
        if (!route.StartZone) continue;
        // A held route without a world stays still. A route that started after HoldRates has no
        // entry and takes the lookup path below.
        if (const HeldRoute* h = heldRoute(route)) {
            // Same factors in the same order as routeStep, so single-precision rounding gives the
            // same step either way.
            if (h->WorldId) route.Update(h->Mode * elapsed * h->Character, boosts);
            continue;
        }
        const std::string* worldId = owningWorld(route);
        if (!worldId) continue;

        route.Update(routeStep(route, *worldId, boosts, elapsed), boosts);
    }
}

// Builds the table aside and moves it in at the end. WorldId points at a key of saveData.Worlds,
// so no world may be added or removed while the rates are held.
void TransportManager::HoldRates(const SpeedBoosts& boosts) {
    held.clear();
    std::unordered_map<const TransportRoute*, HeldRoute> holding;
    for (const auto& route : RunningTransports) {
        HeldRoute& h = holding[route.get()];
        h.WorldId = owningWorld(*route);
        if (!h.WorldId) continue;
        const double mode = boosts.GlobalMode
                                ? bonusManager.GetBonusMultiplier(QelBonusType::GlobalSpeedBoost, *h.WorldId)
                                : bonusManager.GetBonusMultiplier(QelBonusType::TransportRouteAdBoost, route->RouteId);
        h.Mode = static_cast<float>(SpeedBoosts::SpeedFactor(mode));
        h.Character = static_cast<float>(SpeedBoosts::CharacterFactor(route->AssignedCharacter, BoostType::CYCLE_SPEED));
    }
    held = std::move(holding);
}

const TransportManager::HeldRoute* TransportManager::heldRoute(const TransportRoute& route) const {
    if (held.empty()) return nullptr;
    auto it = held.find(&route);
    return it == held.end() ? nullptr : &it->second;
}

// The global boost is looked up by world, the ad boost by route. With a mode factor of 2, a
// character factor of 1.5 and 0.1 s elapsed, the route's clock moves 0.3 s.
float TransportManager::routeStep(const TransportRoute& route, const std::string& worldId, const SpeedBoosts& boosts,
                                  float elapsed) {
    double mode = boosts.GlobalMode
                      ? bonusManager.GetBonusMultiplier(QelBonusType::GlobalSpeedBoost, worldId)
                      : bonusManager.GetBonusMultiplier(QelBonusType::TransportRouteAdBoost, route.RouteId);
    double character = SpeedBoosts::CharacterFactor(route.AssignedCharacter, BoostType::CYCLE_SPEED);
    return static_cast<float>(SpeedBoosts::SpeedFactor(mode)) * elapsed * static_cast<float>(character);
}

TransportManager::TripEvents TransportManager::NextTripEvent(const SpeedBoosts& boosts) {
    TripEvents events;
    for (const auto& route : RunningTransports) {
        const TransportRouteDefinition* def = route->Definition();
        if (!route->StartZone || !def || !(route->Capacity > 0)) continue;
        const HeldRoute* h = heldRoute(*route);
        const std::string* worldId = h ? h->WorldId : owningWorld(*route);
        if (!worldId) continue;
        // When this route loads depends on the goods in its start zone, not on time, so no moment
        // can be given for it.
        if (route->Progress == 0 && !route->HasGoodsOnBoard()) {
            events.AnyWaiting = true;
            continue;
        }
        const double speed = h ? h->Mode * 1.0f * h->Character : routeStep(*route, *worldId, boosts, 1.0f);
        // With goods on board the next event is the unloading at half the cycle, otherwise the
        // return. With CycleTime 60 and speed 2, a loaded route at Progress 12 unloads in (30 -
        // 12) / 2 = 9 s; an emptied one at 40 returns in 10 s.
        const double mark = route->HasGoodsOnBoard() && route->Progress <= def->CycleTime * 0.5 ? def->CycleTime * 0.5
                                                                                                 : def->CycleTime;
        const double left = (mark - route->Progress) / speed;
        if (std::isfinite(left) && left >= 0 && (events.Next == 0 || left < events.Next)) events.Next = left;
    }
    return events;
}

void TransportManager::UpdateZoneTransportedProducts(Zone* zone, TransportRoute* route) {
    if (!zone || !route) return;
    UpdateZoneTransportedProducts(zone, route, SpeedBoosts::Current(saveData));
}

void TransportManager::UpdateZoneTransportedProducts(Zone* zone, TransportRoute* route, const SpeedBoosts& boosts) {
    if (!zone || !route) return;
    Amounts inScratch, outScratch;
    const Amounts& in = zone->ZoneIO(true, boosts, inScratch);
    const Amounts& out = zone->ZoneIO(false, boosts, outScratch);
    Amounts net;
    for (const auto& [product, rate] : out) {
        // Out 5 and in 3 leave 2; out 1 and in 3 give -2, so the product drops out of the net
        // output but can still be planned from storage.
        double left = rate - in.Get(product, 0.0);
        if (left >= 0) net.Set(product, left);
    }
    Amounts plan = route->GetTransportedProducts(net, false, &zone->ProductStorage, boosts);
    // Each map is moved away only after its last use: the plan is made from net, and the route
    // takes its own copy of the plan.
    ZoneProducedProducts.Set(zone->ZoneId, std::move(net));
    route->TheoreticalTransportProducts = plan;
    ZoneTransportedProducts.Set(zone->ZoneId, std::move(plan));
}

void TransportManager::UpgradeTransport(const std::string& worldId, TransportRoute& route,
                                        const std::string& vesselId, bool unlocked) {
    const WorldDefinition* world = Definitions::WORLDS.Find(worldId);
    if (!world) return;
    double money = saveData.Currencies.Get(world->Currency, 0.0);
    auto [affordable, price] = route.CanUpgradeTransport(money, vesselId, unlocked);
    if (!affordable) return;
    saveData.Currencies.Set(world->Currency, money - price);
    route.UpgradeTransport(vesselId, unlocked);
    // Emitted after the level and capacity have risen, so that listeners compute with the upgraded
    // route.
    SimulateRequested.Emit();
    if (zoneManager) zoneManager->TriggerUpdateMaxTransport = true;
}

const std::string* TransportManager::owningWorld(const TransportRoute& route) const {
    for (const auto& [worldId, world] : saveData.Worlds) {
        const auto* held = world->TransportRoutes.Find(route.RouteId);
        if (held && held->get() == &route) return &worldId;
    }
    return nullptr;
}

void TransportManager::dropOrphanedRoutes() {
    std::erase_if(RunningTransports,
                  [&](const std::shared_ptr<TransportRoute>& route) { return !owningWorld(*route); });
}

}  // namespace qel
