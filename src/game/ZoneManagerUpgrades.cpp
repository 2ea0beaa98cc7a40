// The purchases of ZoneManager: factory levels and first unlocks, trading-post
// levels, manual factories and their taps.
#include "game/ZoneManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "framework/CalcUtils.h"
#include "game/Building.h"
#include "game/Definitions.h"
#include "game/QelGameSave.h"
#include "game/SpeedBoosts.h"
#include "game/World.h"
#include "game/Zone.h"
#include "framework/Tracking.h"

namespace qel {

namespace {

std::string describe(const std::string& worldId, const std::string& zoneId, const std::string& buildingId,
                     const std::string& factoryId) {
    return Quote(factoryId) + " of " + Quote(buildingId) + " in " + Quote(zoneId) + " of " + Quote(worldId);
}

}  // namespace

World* ZoneManager::findWorld(const std::string& worldId) const {
    const auto* world = saveData.Worlds.Find(worldId);
    return world ? world->get() : nullptr;
}

Zone* ZoneManager::findZone(const std::string& worldId, const std::string& zoneId) const {
    World* world = findWorld(worldId);
    const auto* zone = world ? world->Zones.Find(zoneId) : nullptr;
    return zone ? zone->get() : nullptr;
}

Building* ZoneManager::findBuilding(const std::string& worldId, const std::string& zoneId,
                                    const std::string& buildingId) const {
    Zone* zone = findZone(worldId, zoneId);
    const auto* building = zone ? zone->Buildings.Find(buildingId) : nullptr;
    return building ? building->get() : nullptr;
}

// ---- factories ------------------------------------------------------------------

double ZoneManager::GetUpgradeCostFactory(const std::string& worldId, const std::string& zoneId,
                                          const std::string& buildingId, const std::string& factoryId,
                                          bool unlocked) const {
    if (!findWorld(worldId)) return 0;
    const FactoryDefinition* def = Definitions::FACTORIES.Find(factoryId);
    if (!def) return 0;
    const Building* building = findBuilding(worldId, zoneId, buildingId);
    // A level below 0 (a damaged save) is priced as level 0.
    std::int32_t level = unlocked && building ? std::max(building->FactoryLevels.Get(factoryId, 0), 0) : 0;
    double costFactor =
        SpeedBoosts::CharacterFactor(building ? building->AssignedCharacter : nullptr, BoostType::REDUCE_UPGRADE_COST);
    return def->BasePrice * std::pow(Definitions::FACTORY_EXP, level) / costFactor;
}

std::pair<bool, double> ZoneManager::CanUpgradeFactory(const std::string& worldId, const std::string& zoneId,
                                                       const std::string& buildingId, const std::string& factoryId,
                                                       bool unlocked) const {
    const WorldDefinition* worldDefinition = Definitions::WORLDS.Find(worldId);
    if (!worldDefinition || !findBuilding(worldId, zoneId, buildingId) || !Definitions::FACTORIES.Contains(factoryId))
        return {false, 0.0};
    double price = GetUpgradeCostFactory(worldId, zoneId, buildingId, factoryId, unlocked);
    double money = saveData.Currencies.Get(worldDefinition->Currency, 0.0);
    return {std::isfinite(price) && money >= price, price};
}

void ZoneManager::UpgradeFactory(const std::string& worldId, const std::string& zoneId, const std::string& buildingId,
                                 const std::string& factoryId, bool unlocked, bool isFree) {
    Building* building = findBuilding(worldId, zoneId, buildingId);
    const FactoryDefinition* def = Definitions::FACTORIES.Find(factoryId);
    const WorldDefinition* worldDefinition = Definitions::WORLDS.Find(worldId);
    if (!building || !def || !worldDefinition) {
        engine::Log::Warning("Zones: no factory " + describe(worldId, zoneId, buildingId, factoryId) +
                             " to upgrade");
        return;
    }
    // The saved level says whether this is the first unlock: a panel that
    // passed a stale `unlocked` false would otherwise put a levelled factory
    // back to level 1.
    const std::int32_t level = building->FactoryLevels.Get(factoryId, 0);
    const bool hasLevel = level > 0;
    // A quest handing out a factory that is already open changes nothing.
    if (isFree && hasLevel) return;
    auto [affordable, price] = CanUpgradeFactory(worldId, zoneId, buildingId, factoryId, hasLevel);
    if (!affordable && !isFree) return;
    // Told only when something is bought; the saved level decides, so this is no fault.
    if (hasLevel != unlocked)
        engine::Log::Info("Zones: factory " + Quote(factoryId) + (hasLevel ? " has" : " has no") +
                             " level; bought as " + (hasLevel ? "an upgrade" : "its first unlock"));
    if (!isFree) {
        const std::string& currency = worldDefinition->Currency;
        saveData.Currencies.Set(currency, saveData.Currencies.Get(currency, 0.0) - price);
    }
    if (hasLevel) {
        building->FactoryLevels.Set(factoryId, level + 1);
    } else {
        pryl::Tracking::TrackEvent(buildingId + "_" + factoryId);
        building->FactoryLevels.Set(factoryId, 1);
        // At cycle start: the next production step takes the first inputs.
        building->FactoryProgress.Set(factoryId, def->CycleTime);
    }
    SimulateRequested.Emit();
}

// ---- trading posts --------------------------------------------------------------

double ZoneManager::GetUpgradeCostTradepost(const std::string& worldId, const std::string& zoneId) const {
    const Zone* zone = findZone(worldId, zoneId);
    const auto* zoneDefinitions = Definitions::ZONES.Find(worldId);
    const ZoneDefinition* def = zoneDefinitions ? zoneDefinitions->Find(zoneId) : nullptr;
    if (!zone || !def) return 0;
    return def->TradepostBasePrice * std::pow(Definitions::TRADEPOST_EXP, zone->TradepostLevel);
}

std::pair<bool, double> ZoneManager::CanUpgradeTradePost(const std::string& worldId, const std::string& zoneId) const {
    const Zone* zone = findZone(worldId, zoneId);
    const WorldDefinition* worldDefinition = Definitions::WORLDS.Find(worldId);
    const auto* zoneDefinitions = Definitions::ZONES.Find(worldId);
    const ZoneDefinition* def = zoneDefinitions ? zoneDefinitions->Find(zoneId) : nullptr;
    // A zone without trading post has nothing to buy (its price would be 0).
    if (!zone || !worldDefinition || !def || def->Tradepost.empty()) return {false, 0.0};
    double price = GetUpgradeCostTradepost(worldId, zoneId);
    double money = saveData.Currencies.Get(worldDefinition->Currency, 0.0);
    return {std::isfinite(price) && money >= price, price};
}

void ZoneManager::UpgradeTradepost(const std::string& worldId, const std::string& zoneId) {
    Zone* zone = findZone(worldId, zoneId);
    if (!zone) {
        engine::Log::Warning("Zones: no zone " + Quote(zoneId) + " of " + Quote(worldId) + " to upgrade");
        return;
    }
    auto [affordable, price] = CanUpgradeTradePost(worldId, zoneId);
    if (affordable) {
        const std::string& currency = Definitions::WORLDS.At(worldId).Currency;
        saveData.Currencies.Set(currency, saveData.Currencies.Get(currency, 0.0) - price);
        zone->TradepostLevel += 1;
        SimulateRequested.Emit();
    }
    // Sent on every call at level 2, bought or not.
    if (zone->TradepostLevel == 2) pryl::Tracking::TrackEvent(zoneId + "_TradePost");
}

// ---- manual factories -----------------------------------------------------------

void ZoneManager::StartManualFactory(const std::string& worldId, const std::string& zoneId,
                                     const std::string& buildingId, const std::string& factoryId) {
    Zone* zone = findZone(worldId, zoneId);
    Building* building = findBuilding(worldId, zoneId, buildingId);
    const FactoryDefinition* def = Definitions::FACTORIES.Find(factoryId);
    if (!zone || !building || !def) {
        engine::Log::Warning("Zones: no factory " + describe(worldId, zoneId, buildingId, factoryId) + " to start");
        return;
    }
    if (!def->IsManual) {
        // Setting level 1 would take an automatic factory's levels away.
        engine::Log::Warning("Zones: factory " + Quote(factoryId) + " is not manual; not started");
        return;
    }
    // A cycle already running keeps its progress (and its inputs are paid).
    if (building->FactoryLevels.Get(factoryId, 0) > 0) return;

    // The inputs of a start are taken once, here: the panel's start is the
    // player's purchase of one cycle. The cycle then counts as running (one
    // step of precision below the cycle time, as the production step leaves
    // a factory that has taken its inputs), so the production step does not
    // take them again, and a tap before the next step cannot skip them.
    double progress = def->CycleTime;
    if (!def->Input.empty()) {
        if (prodctUsage(factoryId, *def, 1, *zone, false)) return;
        progress = std::nextafter(def->CycleTime, -std::numeric_limits<double>::infinity());
    }
    building->FactoryProgress.Set(factoryId, progress);
    building->FactoryLevels.Set(factoryId, 1);
}

double ZoneManager::TapManualFactorty(const std::string& worldId, const std::string& zoneId,
                                      const std::string& buildingId, const std::string& factoryId) {
    Building* building = findBuilding(worldId, zoneId, buildingId);
    if (!building || building->FactoryLevels.Get(factoryId, 0) <= 0) return 0;
    double* progress = building->FactoryProgress.Find(factoryId);
    if (!progress || !(*progress > 0) || !std::isfinite(*progress)) return 0;
    // A factory at cycle start whose inputs are due has not paid them yet:
    // shortened now, it would never take them.
    const FactoryDefinition* def = Definitions::FACTORIES.Find(factoryId);
    if (def && !def->Input.empty() && *progress == def->CycleTime) return 0;

    const double taken = *progress * Definitions::MANUAL_FACTORY_PRESS;
    *progress -= taken;
    sessionTaps += 1;
    pryl::CalcUtils::AddValue(FactoryTaps, factoryId, std::int32_t{1});
    return taken;
}

bool ZoneManager::prodctUsage(const std::string& factoryId, const FactoryDefinition& factoryDefinition,
                              std::int32_t level, Zone& zone, bool encounteredShortage) {
    // A level below 0 (a damaged save) would put goods into storage.
    if (encounteredShortage || level < 0 || takeInputs(factoryDefinition, level, zone)) {
        markWorking(factoryId, false);
        return true;
    }
    markWorking(factoryId, true);
    return false;
}

}  // namespace qel
