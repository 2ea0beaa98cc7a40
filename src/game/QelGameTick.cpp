// The game model's tick: chunks cut at boost ends, the step, the rate
// simulation and the offline income.
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/Numerics.h"
#include "framework/CalcUtils.h"
#include "framework/DataManager.h"
#include "framework/EventManager.h"
#include "framework/PrylMain.h"
#include "framework/SerializedSaveType.h"
#include "game/CharacterManager.h"
#include "game/Definitions.h"
#include "game/QelBonusManager.h"
#include "game/QelGame.h"
#include "game/SpeedBoosts.h"
#include "game/TransportManager.h"
#include "game/TransportRoute.h"
#include "game/ZoneManager.h"
#include "platform/Tracking.h"

namespace qel {

namespace {

pryl::SerializedSaveType* saveRoot() {
    auto* app = pryl::PrylMain<>::Instance();
    auto* data = app ? app->DataManager() : nullptr;
    return data && data->CurrentData ? data->CurrentData->Savedata.get() : nullptr;
}

// The remaining seconds a bonus handler gives; 0 without handler or when not running.
double remaining(QelBonusManager& bonus, const QelBonusType& type, const std::string& subType) {
    auto* handler = bonus.FindHandler(type);
    if (!handler) return 0;
    const double left = handler->GetRemainingBonusTime(subType);
    return std::isfinite(left) && left > 0 ? left : 0;
}

}  // namespace

double QelGame::GameTime() const {
    if (auto* root = saveRoot()) return root->LastUpdateTime();
    return ownClock;
}

void QelGame::advanceGameTime(double seconds) {
    if (auto* root = saveRoot()) root->SetLastUpdateTime(root->LastUpdateTime() + seconds);
    else ownClock += seconds;
}

void QelGame::DiscardOfflineIncome() {
    offlineIncome.reset();
    offlineTime = 0;
}

// ---- the tick ------------------------------------------------------------------------

double QelGame::nextBoostEnd() const {
    double next = 0;
    auto consider = [&next](double left) {
        if (std::isfinite(left) && left > 0 && (next == 0 || left < next)) next = left;
    };
    QelBonusManager& bonus = *managers->Bonus;
    // The money boosts end where the data manager's timed items run out, at
    // the moment of game time reached so far.
    consider(remaining(bonus, QelBonusType::TransactionBoost, "Money"));
    consider(remaining(bonus, QelBonusType::EventTransactionBoost, "EventMoney"));
    // Only the boost mode in force raises the rates, and only its timers run
    // down: a timer of the other mode would cut every frame for good.
    if (QelBonusManager::GlobalSpeedBoostMode()) {
        for (const auto& [worldId, world] : saveData->Worlds)
            consider(remaining(bonus, QelBonusType::GlobalSpeedBoost, worldId));
    } else {
        for (const auto& [routeId, left] : saveData->Bonus.TransportRouteBoostTimer) consider(left);
        for (const auto& [buildingId, left] : saveData->Bonus.BuildingBoostTimer) consider(left);
    }
    consider(managers->Characters->NextAbilityEnd());
    return next;
}

void QelGame::Update(float elapsed) {
    releaseRetiredManagers();
    lastFrameChunks.clear();
    if (!(elapsed > 0) || !std::isfinite(elapsed) || !Initialized() || !managers) return;
    const bool handleOffline = elapsed > OFFLINE_CAPTURE_TIME;
    double rest = elapsed;
    bool first = true;
    int chunks = 0;
    while (rest > 0) {
        double chunk = rest;
        if (++chunks < MaxChunksPerFrame) {
            const double boundary = nextBoostEnd();
            if (boundary > 0 && boundary < rest) chunk = boundary;
        } else if (chunks == MaxChunksPerFrame) {
            engine::Log::Warning("A frame of " + engine::num::FormatInvariant(elapsed) + " s was cut " +
                                 std::to_string(MaxChunksPerFrame) + " times; the rest runs as one step");
        }
        // InitializeGame (a prestige during the step) may replace the managers.
        QelBonusManager& bonus = *managers->Bonus;
        bonus.InvalidateCache();
        bonus.UpdateTimers(chunk);
        lastFrameChunks.push_back(chunk);
        const float single = static_cast<float>(chunk);
        if (single > static_cast<float>(Definitions::MIN_OFFLINE_TIME)) {
            Update(single, handleOffline, !first, TimewarpType::MainGame);
        } else {
            const int steps = std::max(1, static_cast<int>(std::ceil(chunk / DetailedStep - 1e-9)));
            // Steps of equal length whose single-precision sum stays on the chunk.
            double done = 0;
            for (int i = 0; i < steps; ++i) {
                const float step = static_cast<float>(chunk * (i + 1) / steps - done);
                done += step;
                Update(step, handleOffline, !first || i > 0, TimewarpType::MainGame);
            }
        }
        advanceGameTime(chunk);
        // A boost that ran out with this chunk no longer counts in the rates.
        managers->Bonus->InvalidateCache();
        Simulate();
        rest -= chunk;
        first = false;
    }
}

void QelGame::Update(float elapsed, bool handleOffline, bool useOfflineFromPreviousCycle, TimewarpType) {
    if (!(elapsed >= 0) || !std::isfinite(elapsed) || !saveData || !managers) return;
    managers->Events->Update();
    managers->Characters->Update(elapsed);
    // Only a captured step needs the currencies from before it.
    std::optional<Amounts> old;
    if (handleOffline) old = saveData->Currencies;
    managers->Zones->Update(elapsed);
    managers->Transports->updateUnlockStates();
    managers->Transports->updateTransports(elapsed);
    updateAchievementValues();
    grantDailyFreePremium();
    if (old) captureOffline(elapsed, *old, useOfflineFromPreviousCycle);
}

void QelGame::captureOffline(float elapsed, const Amounts& old, bool useOfflineFromPreviousCycle) {
    if (offlineIncome && !useOfflineFromPreviousCycle) return;
    if (!offlineIncome) {
        offlineIncome.emplace();
        offlineTime = 0;
    }
    for (const auto& [currency, amount] : saveData->Currencies) {
        const double* before = old.Find(currency);
        offlineIncome->GetOrInsert(currency) += before ? amount - *before : 0.0;
    }
    saveData->Currencies = old;
    offlineTime += elapsed;
}

void QelGame::updateAchievementValues() {
    QelBonusManager& bonus = *managers->Bonus;
    for (const auto& [currency, amount] : saveData->Currencies) {
        double& max = saveData->CurrenciesMax.GetOrInsert(currency);
        if (amount > max) max = amount;
    }
    bonus.UpdateBonus(QelBonusType::MoneyGoalsAchievement, "");

    const auto* mainSlot = saveData->Worlds.Find(MainWorld);
    const World* main = mainSlot ? mainSlot->get() : nullptr;
    std::int32_t products = 0;
    if (main)
        for (const auto& [product, total] : main->ProducedProductsTotal)
            if (total > 0) ++products;
    saveData->MaxProductsOwned = std::max(saveData->MaxProductsOwned, products);
    bonus.UpdateBonus(QelBonusType::ProductsAchievement, "");

    std::int32_t buildings = 0;
    if (main) {
        for (const auto& [zoneId, zone] : main->Zones) {
            if (!zone) continue;
            for (const auto& [buildingId, building] : zone->Buildings) {
                if (!building) continue;
                for (const auto& [factoryId, level] : building->FactoryLevels) {
                    if (level > 0) {
                        ++buildings;
                        break;
                    }
                }
            }
        }
    }
    saveData->MaxBuildingsOwned = std::max(saveData->MaxBuildingsOwned, buildings);
    bonus.UpdateBonus(QelBonusType::BuildingsAchievement, "");

    std::int32_t routes = 0;
    double capacity = 0;
    if (main) {
        for (const auto& [routeId, route] : main->TransportRoutes) {
            if (!route) continue;
            if (route->Capacity > 0) ++routes;
            if (std::isfinite(route->Capacity)) capacity += route->Capacity;
        }
    }
    if (routes > saveData->MaxTransportRoutesOwned) {
        saveData->MaxTransportRoutesOwned = routes;
        bonus.UpdateBonus(QelBonusType::TransportRouteCountAchievement, "");
    }
    if (capacity > saveData->MaxTransportCapacitySum) {
        saveData->MaxTransportCapacitySum = capacity;
        bonus.UpdateBonus(QelBonusType::TransportCapacityAchievement, "");
    }
}

void QelGame::grantDailyFreePremium() {
    static const std::string offer = "Daily20FreePremiumItem";
    static const std::string daily = "Daily20FreePremium";
    auto* data = dataManager();
    if (!data || !data->ContainsTransactionDefinition(offer) || !data->ContainsTransactionDefinition(daily)) return;
    if (data->GetItemAmount(offer) >= 1 && data->GetItemAmount(daily) >= 1) data->ExecuteTransaction(daily, false, true, 1);
}

// ---- rates -------------------------------------------------------------------------------

// The steady flow of goods through the zones of one world, per second: what
// each zone's automatic factories make and use, what its routes carry, and
// what is left to sell. Factories share short inputs in building and factory
// order, as the production step serves them; a zone's flow is worked out
// after the flows of the zones that deliver to it. Products are numbered as
// they are met, so the sums are plain arrays.
class QelGame::RateModel {
public:
    explicit RateModel(const SpeedBoosts& boosts) : boosts(boosts) {}

    struct Flow {
        std::vector<double> Produced;
        std::vector<double> Consumed;
        std::vector<double> Incoming;
        // Carried away by the zone's outgoing route.
        std::vector<double> Outgoing;
        // The products the zone's factories make, once each, in factory order.
        std::vector<std::size_t> ProducedKeys;
        bool Done = false;
        bool Working = false;

        static double At(const std::vector<double>& v, std::size_t i) { return i < v.size() ? v[i] : 0.0; }
        // What is left of the product to sell.
        double Left(std::size_t i) const { return At(Incoming, i) + At(Produced, i) - At(Consumed, i) - At(Outgoing, i); }
    };

    // The zone's flow; zones that are not unlocked make nothing.
    const Flow& Of(Zone& zone) {
        Flow& flow = flows[&zone];
        if (flow.Done || flow.Working) return flow;
        flow.Working = true;  // a ring of routes is cut here
        if (zone.Unlocked) compute(zone, flow);
        flow.Working = false;
        flow.Done = true;
        return flow;
    }

    std::size_t ProductCount() const { return names.size(); }
    const std::string& Product(std::size_t i) const { return *names[i]; }

private:
    struct Factory {
        std::size_t FirstItem;
        std::size_t InputCount;
        std::size_t OutputCount;
        // Cycles per second at full supply.
        double Speed;
        double Use;
    };
    struct Item {
        std::size_t Product;
        double PerCycle;
    };

    std::size_t indexOf(const std::string& product) {
        auto found = index.find(product);
        if (found != index.end()) return found->second;
        names.push_back(&product);
        index.emplace(std::string_view(product), names.size() - 1);
        return names.size() - 1;
    }
    static void add(std::vector<double>& v, std::size_t i, double amount) {
        if (v.size() <= i) v.resize(i + 1, 0.0);
        v[i] += amount;
    }

    void compute(Zone& zone, Flow& flow) {
        for (TransportRoute* route : zone.TransportRoutesIngoing) {
            if (!route || !route->StartZone || route->StartZone == &zone) continue;
            const Flow& start = Of(*route->StartZone);
            if (route->StartZone->TransportRouteOutgoing != route) continue;
            for (std::size_t i = 0; i < start.Outgoing.size(); ++i) add(flow.Incoming, i, start.Outgoing[i]);
        }

        factories.clear();
        items.clear();
        for (const auto& [buildingId, building] : zone.Buildings) {
            if (!building) continue;
            const double boost = zone.getBuildingBoost(buildingId, boosts);
            for (const auto& [factoryId, level] : building->FactoryLevels) {
                const FactoryDefinition* def = Definitions::FACTORIES.Find(factoryId);
                if (!def || def->IsManual || !(def->CycleTime > 0)) continue;
                Factory factory{items.size(), def->Input.size(), def->Output.size(),
                                boost * std::max(level, 0) / def->CycleTime, 1.0};
                for (const auto& [product, n] : def->Input) items.push_back({indexOf(product), double(n)});
                for (const auto& [product, n] : def->Output) items.push_back({indexOf(product), double(n)});
                factories.push_back(factory);
            }
        }

        // Goods made by a later factory reach an earlier one from the next
        // pass on; chains in a zone are short.
        std::vector<double>& made = flow.Produced;
        made.assign(names.size(), 0.0);
        for (int pass = 0; pass < 8; ++pass) {
            left = flow.Incoming;
            left.resize(names.size(), 0.0);
            for (std::size_t i = 0; i < made.size(); ++i) left[i] += made[i];
            bool changed = false;
            for (Factory& factory : factories) {
                double use = 1;
                for (std::size_t k = 0; k < factory.InputCount; ++k) {
                    const Item& input = items[factory.FirstItem + k];
                    const double need = factory.Speed * input.PerCycle;
                    if (need > 0) use = std::min(use, std::max(left[input.Product], 0.0) / need);
                }
                for (std::size_t k = 0; k < factory.InputCount; ++k) {
                    const Item& input = items[factory.FirstItem + k];
                    left[input.Product] -= use * factory.Speed * input.PerCycle;
                }
                if (std::fabs(use - factory.Use) > 1e-12) changed = true;
                factory.Use = use;
            }
            made.assign(names.size(), 0.0);
            for (const Factory& factory : factories)
                for (std::size_t k = 0; k < factory.OutputCount; ++k) {
                    const Item& output = items[factory.FirstItem + factory.InputCount + k];
                    made[output.Product] += factory.Use * factory.Speed * output.PerCycle;
                }
            if (!changed && pass > 0) break;
        }
        flow.Consumed.assign(names.size(), 0.0);
        for (const Factory& factory : factories)
            for (std::size_t k = 0; k < factory.InputCount; ++k) {
                const Item& input = items[factory.FirstItem + k];
                flow.Consumed[input.Product] += factory.Use * factory.Speed * input.PerCycle;
            }
        // Products with a factory that makes them are listed even at rate 0.
        auto& keys = flow.ProducedKeys;
        for (const Factory& factory : factories)
            for (std::size_t k = 0; k < factory.OutputCount; ++k) {
                const std::size_t i = items[factory.FirstItem + factory.InputCount + k].Product;
                if (std::find(keys.begin(), keys.end(), i) == keys.end()) keys.push_back(i);
            }

        if (TransportRoute* outgoing = zone.TransportRouteOutgoing) {
            // The route plans its loads from the zone's own surplus, as the
            // production step does.
            Amounts surplus;
            for (std::size_t i : keys) {
                const double net = flow.Produced[i] - Flow::At(flow.Consumed, i);
                if (net >= 0) surplus.Set(*names[i], net);
            }
            for (const auto& [product, rate] : outgoing->GetTransportedPerSecond(surplus, boosts)) {
                auto found = index.find(product);
                if (found == index.end()) continue;  // the route plans only what the zone makes
                const std::size_t i = found->second;
                const double there = Flow::At(flow.Incoming, i) + Flow::At(flow.Produced, i) - Flow::At(flow.Consumed, i);
                const double carried = std::min(rate, std::max(there, 0.0));
                if (carried > 0) add(flow.Outgoing, i, carried);
            }
        }
    }

    const SpeedBoosts& boosts;
    std::unordered_map<const Zone*, Flow> flows;
    std::unordered_map<std::string_view, std::size_t> index;
    std::vector<const std::string*> names;
    std::vector<Factory> factories;
    std::vector<Item> items;
    std::vector<double> left;
};

void QelGame::Simulate() {
    if (!saveData || !managers) return;
    QelBonusManager& bonus = *managers->Bonus;
    const SpeedBoosts boosts = SpeedBoosts::Current(*saveData);
    auto result = std::make_shared<SimulationResult>();

    for (const auto& [worldId, definition] : Definitions::WORLDS) {
        const auto* worldSlot = saveData->Worlds.Find(worldId);
        if (!worldSlot || !*worldSlot) continue;
        World& world = **worldSlot;
        const auto* continents = Definitions::CONTINENTS.Find(worldId);
        const auto* regions = Definitions::REGIONS.Find(worldId);
        RateModel model(boosts);

        SimulationWorld simulated;
        double sum = 0;
        const double value = bonus.GetCumulativeBonusMultiplier(definition.Currency);
        // The global boost counts only in global mode (its timers run only then).
        const double global =
            boosts.GlobalMode
                ? SpeedBoosts::SpeedFactor(bonus.GetBonusMultiplier(QelBonusType::GlobalSpeedBoost, worldId))
                : 1.0;

        for (const auto& continentId : definition.Continents) {
            const ContinentDefinition* continent = continents ? continents->Find(continentId) : nullptr;
            if (!continent) continue;
            for (const auto& regionId : continent->Regions) {
                const RegionDefinition* region = regions ? regions->Find(regionId) : nullptr;
                if (!region) continue;
                for (const auto& zoneId : region->Zones) {
                    const auto* zoneSlot = world.Zones.Find(zoneId);
                    if (!zoneSlot || !*zoneSlot) continue;
                    Zone& zone = **zoneSlot;
                    // Every zone, locked or not: it also keeps the trading-post mark.
                    const double tradepost = zone.GetTradepostMultiplier(worldId, *saveData, &bonus);
                    if (!zone.Unlocked) continue;

                    const RateModel::Flow& flow = model.Of(zone);
                    for (std::size_t i : flow.ProducedKeys)
                        pryl::CalcUtils::AddValue(simulated.ProductsPerSecond, model.Product(i), flow.Produced[i]);
                    // Sold: what arrives and is made, less what the zone uses and sends on.
                    for (std::size_t i = 0; i < model.ProductCount(); ++i) {
                        const double rate = flow.Left(i);
                        if (!(rate > 1e-12)) continue;
                        const ProductDefinition* productDefinition = Definitions::PRODUCTS.Find(model.Product(i));
                        if (!productDefinition) continue;
                        const double earned = global * (value * (tradepost * (rate * productDefinition->SellPrice)));
                        if (!std::isfinite(earned)) {
                            // A broken factor must not put infinity into the save.
                            if (!reportedNonFiniteRate)
                                engine::Log::Warning("A rate of " + model.Product(i) + " in " + worldId +
                                                     " is not finite; left out");
                            reportedNonFiniteRate = true;
                            continue;
                        }
                        sum += earned;
                    }
                }
            }
        }
        simulated.CurrenciesPerSecond.Set(definition.Currency, sum);
        result->Worlds.Set(worldId, std::move(simulated));
    }
    saveData->SimulationResult = std::move(result);
}

void QelGame::ApplyOfflineProgress(int multiplier) {
    if (!offlineIncome || !saveData) return;
    pryl::Tracking::TrackEvent("ApplyOfflineIncomeWithMultiplierX" + std::to_string(multiplier));
    for (const auto& [currency, amount] : *offlineIncome) {
        if (double* held = saveData->Currencies.Find(currency)) *held += amount * multiplier;
    }
    offlineIncome.reset();
    Simulate();
}

}  // namespace qel
