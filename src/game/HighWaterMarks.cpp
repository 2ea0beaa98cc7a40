/*
 * Raises the save's records from its present state and then notifies the bonus manager, so a
 * handler that reads the save finds the mark already updated. Currencies are taken from the whole
 * save, while products, buildings and routes are counted in the main world alone and come to 0
 * without it. The first three marks send their update on every call, the two route marks only when
 * they rise.
 */
#include "game/HighWaterMarks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/Building.h"
#include "game/QelBonusManager.h"
#include "game/QelGameSave.h"
#include "game/TransportRoute.h"
#include "game/World.h"
#include "game/WorldSetup.h"
#include "game/Zone.h"

namespace qel {

void HighWaterMarks::Update(QelGameSave& save, QelBonusManager& bonus,
                            const engine::OrderedMap<std::string, double>* pendingOffline) {
    // Money earned while away and not yet paid out counts as earned.
    for (const auto& [currency, amount] : save.Currencies) {
        double& max = save.CurrenciesMax.GetOrInsert(currency);
        // With 100 held and 50 pending, a mark of 120 rises to 150. A currency found only in
        // pendingOffline is not visited, and a NaN compares false, leaving the mark alone.
        const double held = pendingOffline ? amount + pendingOffline->Get(currency, 0.0) : amount;
        if (held > max) max = held;
    }
    bonus.UpdateBonus(QelBonusType::MoneyGoalsAchievement, "");

    const auto* mainSlot = save.Worlds.Find(WorldSetup::MainWorld);
    const World* main = mainSlot ? mainSlot->get() : nullptr;
    std::int32_t products = 0;
    if (main)
        for (const auto& [product, total] : main->ProducedProductsTotal)
            if (total > 0) ++products;
    save.MaxProductsOwned = std::max(save.MaxProductsOwned, products);
    bonus.UpdateBonus(QelBonusType::ProductsAchievement, "");

    std::int32_t buildings = 0;
    if (main) {
        for (const auto& [zoneId, zone] : main->Zones) {
            if (!zone) continue;
            for (const auto& [buildingId, building] : zone->Buildings) {
                if (!building) continue;
                for (const auto& [factoryId, level] : building->FactoryLevels) {
                    if (level > 0) {
                        // One factory above level 0 is enough: levels 0, 3 and 5 count the
                        // building once.
                        ++buildings;
                        break;
                    }
                }
            }
        }
    }
    save.MaxBuildingsOwned = std::max(save.MaxBuildingsOwned, buildings);
    bonus.UpdateBonus(QelBonusType::BuildingsAchievement, "");

    std::int32_t routes = 0;
    double capacity = 0;
    if (main) {
        for (const auto& [routeId, route] : main->TransportRoutes) {
            if (!route) continue;
            if (route->Capacity > 0) ++routes;
            // A single infinite or NaN capacity would spoil the whole sum, so it is left out; an
            // infinite one still counts as a route.
            if (std::isfinite(route->Capacity)) capacity += route->Capacity;
        }
    }
    if (routes > save.MaxTransportRoutesOwned) {
        save.MaxTransportRoutesOwned = routes;
        bonus.UpdateBonus(QelBonusType::TransportRouteCountAchievement, "");
    }
    if (capacity > save.MaxTransportCapacitySum) {
        save.MaxTransportCapacitySum = capacity;
        bonus.UpdateBonus(QelBonusType::TransportCapacityAchievement, "");
    }
}

}  // namespace qel
