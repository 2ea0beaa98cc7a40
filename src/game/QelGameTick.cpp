// The game model's tick: chunks cut at boost ends, the step, the rate
// simulation and the offline income.
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/Numerics.h"
#include "framework/AchievementHandler.h"
#include "framework/CalcUtils.h"
#include "framework/DataManager.h"
#include "framework/EventManager.h"
#include "framework/PrylMain.h"
#include "framework/SerializedSaveType.h"
#include "game/CharacterManager.h"
#include "game/Definitions.h"
#include "game/GameManagers.h"
#include "game/HighWaterMarks.h"
#include "game/QelBonusManager.h"
#include "game/QelGame.h"
#include "game/RateModel.h"
#include "game/SettledFlows.h"
#include "game/SpeedBoosts.h"
#include "game/TransportManager.h"
#include "game/TransportRoute.h"
#include "game/Building.h"
#include "game/World.h"
#include "game/Zone.h"
#include "game/ZoneManager.h"
#include "framework/Tracking.h"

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

double QelGame::nextMoneyStage() const {
    static const std::string money = "Money";
    auto* handler = dynamic_cast<pryl::AchievementHandler*>(managers->Bonus->FindHandler(QelBonusType::MoneyGoalsAchievement));
    const auto& rates = saveData->SimulationResult;
    if (!handler || !rates) return 0;
    double rate = 0;
    for (const auto& [worldId, world] : rates->Worlds) rate += world.CurrenciesPerSecond.Get(money, 0.0);
    if (!(rate > 0) || !std::isfinite(rate)) return 0;
    // The goal counts the money earned while away as it is earned.
    const double held = heldMoney(money);
    const double reached = std::max(held, saveData->CurrenciesMax.Get(money, 0.0));
    double next = 0;
    for (const auto& achievement : handler->GetAchievements()) {
        if (!achievement->ResourceAmounts) continue;
        for (const auto& row : *achievement->ResourceAmounts) {
            if (row.empty() || !(row.front() > reached)) continue;
            // A little past the threshold, so that the stage is reached within the chunk.
            const double left = (row.front() - held) / rate * (1 + 1e-9) + 1e-6;
            if (std::isfinite(left) && left > 0 && (next == 0 || left < next)) next = left;
            break;
        }
    }
    return next;
}

double QelGame::heldMoney(const std::string& currency) const {
    double held = saveData->Currencies.Get(currency, 0.0);
    if (offlineIncome) held += offlineIncome->Get(currency, 0.0);
    return held;
}

void QelGame::Update(float elapsed) {
    releaseRetiredManagers();
    lastFrameChunks.clear();
    if (!(elapsed > 0) || !std::isfinite(elapsed) || !Initialized() || !managers) return;
    const bool handleOffline = elapsed > OFFLINE_CAPTURE_TIME;
    struct Ticking {
        bool& flag;
        explicit Ticking(bool& f) : flag(f) { flag = true; }
        ~Ticking() { flag = false; }
    } ticking_(ticking);
    double rest = elapsed;
    bool first = true;
    int chunks = 0;
    while (rest > 0) {
        double chunk = rest;
        if (++chunks < MaxChunksPerFrame) {
            double boundary = nextBoostEnd();
            // A money goal reached during a chunk the rates credit raises the
            // rates from there on. A stage closer than that is left to the
            // detailed steps (cutting there would make a long run of them).
            const double minimum = Definitions::MIN_OFFLINE_TIME + 1;
            if (rest > minimum) {
                double stage = nextMoneyStage();
                if (stage > 0) {
                    stage = std::max(stage, minimum);
                    if (boundary == 0 || stage < boundary) boundary = stage;
                }
            }
            if (boundary > 0 && boundary < rest) chunk = boundary;
        } else if (chunks == MaxChunksPerFrame) {
            engine::Log::Warning("A frame of " + engine::num::FormatInvariant(elapsed) + " s was cut " +
                                 std::to_string(MaxChunksPerFrame) + " times; the rest runs as one step");
        }
        // InitializeGame (a prestige during the step) may replace the managers.
        QelBonusManager& bonus = *managers->Bonus;
        const float single = static_cast<float>(chunk);
        const bool rated = single > static_cast<float>(Definitions::MIN_OFFLINE_TIME);
        // The rates of the chunk are those of the boosts running into it.
        if (rated) useSettledRates();
        bonus.InvalidateCache();
        bonus.UpdateTimers(chunk);
        lastFrameChunks.push_back(chunk);
        if (rated) {
            Update(single, handleOffline, !first, TimewarpType::MainGame);
        } else {
            const int steps = std::max(1, static_cast<int>(std::ceil(chunk / DetailedStep - 1e-9)));
            // Steps of equal length, the chunk's share rounded up in single
            // precision: a cycle or trip that ends where a step ends then ends
            // in that step, as in frames of that length. (Steps a hair short
            // left whole-second cycles to the next step: a frame of 10 s
            // earned 2 % less than the same time in short frames.)
            const double share = chunk / steps;
            float step = static_cast<float>(share);
            if (!(step > share)) step = std::nextafter(step, std::numeric_limits<float>::infinity());
            for (int i = 0; i < steps; ++i) Update(step, handleOffline, !first || i > 0, TimewarpType::MainGame);
        }
        advanceGameTime(chunk);
        // A boost that ran out with this chunk no longer counts in the rates.
        managers->Bonus->InvalidateCache();
        simulateIfChanged();
        rest -= chunk;
        first = false;
    }
}

void QelGame::Update(float elapsed, bool handleOffline, bool useOfflineFromPreviousCycle, TimewarpType) {
    if (!(elapsed >= 0) || !std::isfinite(elapsed) || !saveData || !managers) return;
    // A timewarp pays what an absence of its length pays (the tick has set
    // the rates of its chunk already).
    if (!ticking && elapsed > static_cast<float>(Definitions::MIN_OFFLINE_TIME)) useSettledRates();
    managers->Events->Update();
    managers->Characters->Update(elapsed);
    // Only a captured step needs the currencies from before it.
    std::optional<Amounts> old;
    if (handleOffline) old = saveData->Currencies;
    managers->Zones->Update(elapsed);
    managers->Transports->updateUnlockStates();
    managers->Transports->updateTransports(elapsed);
    HighWaterMarks::Update(*saveData, *managers->Bonus, offlineIncome ? &*offlineIncome : nullptr);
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

void QelGame::grantDailyFreePremium() {
    static const std::string offer = "Daily20FreePremiumItem";
    static const std::string daily = "Daily20FreePremium";
    auto* data = dataManager();
    if (!data || !data->ContainsTransactionDefinition(offer) || !data->ContainsTransactionDefinition(daily)) return;
    if (data->GetItemAmount(offer) >= 1 && data->GetItemAmount(daily) >= 1) data->ExecuteTransaction(daily, false, true, 1);
}

// ---- rates -------------------------------------------------------------------------------

namespace {

// Writes the rates into a map, reusing it when it already holds the same
// products in the same order (the usual case from one frame to the next).
void writeRates(engine::OrderedMap<std::string, double>& map,
                const std::vector<std::pair<const std::string*, double>>& rates) {
    bool same = map.size() == rates.size();
    for (std::size_t i = 0; same && i < rates.size(); ++i) same = map.ElementAt(i).first == *rates[i].first;
    if (same) {
        for (std::size_t i = 0; i < rates.size(); ++i) map.ElementAt(i).second = rates[i].second;
        return;
    }
    map.Clear();
    for (const auto& [product, rate] : rates) map.Set(*product, rate);
}

}  // namespace

void QelGame::Simulate() {
    if (!saveData || !managers) return;
    QelBonusManager& bonus = *managers->Bonus;
    const SpeedBoosts boosts = SpeedBoosts::Current(*saveData);
    if (!rateModel) rateModel = std::make_unique<qel::RateModel>();
    qel::RateModel& model = *rateModel;

    // The worlds of the design that the save holds, in design order.
    std::vector<const std::string*> worlds;
    for (const auto& [worldId, definition] : Definitions::WORLDS)
        if (const auto* slot = saveData->Worlds.Find(worldId); slot && *slot) worlds.push_back(&worldId);
    auto& result = saveData->SimulationResult;
    bool sameWorlds = result && result->Worlds.size() == worlds.size();
    for (std::size_t i = 0; sameWorlds && i < worlds.size(); ++i) sameWorlds = result->Worlds.ElementAt(i).first == *worlds[i];
    if (!sameWorlds) {
        result = std::make_shared<SimulationResult>();
        for (const std::string* worldId : worlds) result->Worlds.Set(*worldId, SimulationWorld{});
    }

    for (std::size_t w = 0; w < worlds.size(); ++w) {
        const std::string& worldId = *worlds[w];
        const WorldDefinition& definition = Definitions::WORLDS.At(worldId);
        World& world = *saveData->Worlds.At(worldId);
        const auto* continents = Definitions::CONTINENTS.Find(worldId);
        const auto* regions = Definitions::REGIONS.Find(worldId);
        model.BeginWorld(boosts);

        produced.clear();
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

                    const qel::RateModel::Flow& flow = model.Of(zone);
                    for (std::size_t i : flow.ProducedKeys) {
                        const std::string* product = &model.Product(i);
                        auto entry = std::find_if(produced.begin(), produced.end(),
                                                  [&](const auto& p) { return *p.first == *product; });
                        if (entry == produced.end()) produced.emplace_back(product, flow.Produced[i]);
                        else entry->second += flow.Produced[i];
                    }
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
        SimulationWorld& simulated = result->Worlds.ElementAt(w).second;
        writeRates(simulated.ProductsPerSecond, produced);
        writeRates(simulated.CurrenciesPerSecond, {{&definition.Currency, sum}});
    }
}

void QelGame::simulateIfChanged() {
    std::vector<double> inputs = rateInputs();
    for (const auto& [worldId, definition] : Definitions::WORLDS)
        inputs.push_back(managers->Bonus->GetCumulativeBonusMultiplier(definition.Currency));
    if (saveData->SimulationResult && inputs == simulatedInputs) return;
    simulatedInputs = std::move(inputs);
    Simulate();
}

std::vector<double> QelGame::rateInputs() {
    QelBonusManager& bonus = *managers->Bonus;
    const SpeedBoosts boosts = SpeedBoosts::Current(*saveData);
    std::vector<double> inputs{boosts.GlobalMode ? 1.0 : 0.0, boosts.CycleBoostStrength};
    inputs.reserve(simulatedInputs.size() + 8);
    // Each boost is read only in the mode that reads it in the production
    // step (some handlers keep an entry for every id they are asked about).
    auto boost = [&](bool global, const QelBonusType& type, const std::string& id) {
        inputs.push_back(global == boosts.GlobalMode ? bonus.GetBonusMultiplier(type, id) : 1.0);
    };
    for (const auto& [worldId, world] : saveData->Worlds) {
        boost(true, QelBonusType::GlobalSpeedBoost, worldId);
        for (const auto& [zoneId, zone] : world->Zones) {
            inputs.push_back(zone->Unlocked);
            inputs.push_back(zone->TradepostLevel);
            for (const auto& [product, priority] : zone->ProductPriority) inputs.push_back(priority);
            for (const auto& [buildingId, building] : zone->Buildings) {
                boost(false, QelBonusType::BuildingAdBoost, buildingId);
                inputs.push_back(boosts.BuildingAdBoost(buildingId));
                inputs.push_back(SpeedBoosts::CharacterFactor(building->AssignedCharacter, BoostType::CYCLE_SPEED));
                for (const auto& [factoryId, level] : building->FactoryLevels) inputs.push_back(level);
            }
        }
        for (const auto& [routeId, route] : world->TransportRoutes) {
            inputs.push_back(route->Capacity);
            boost(false, QelBonusType::TransportRouteAdBoost, routeId);
            inputs.push_back(boosts.RouteAdBoost(routeId));
            inputs.push_back(SpeedBoosts::CharacterFactor(route->AssignedCharacter, BoostType::CYCLE_SPEED));
        }
    }
    return inputs;
}

const SettledFlows& QelGame::settled() {
    std::vector<double> inputs = rateInputs();
    if (!settledFlows || inputs != settledInputs) {
        settledFlows = std::make_unique<SettledFlows>(
            SettledFlows::Measure(*saveData, *managers->Bonus, SettleSeconds, MeasuredSeconds));
        settledInputs = std::move(inputs);
    }
    return *settledFlows;
}

double QelGame::settledIncome(const std::string& worldId, const World& world, const WorldDefinition& definition) {
    const SettledFlows::WorldFlows* flows = settled().Worlds.Find(worldId);
    if (!flows) return 0;
    QelBonusManager& bonus = *managers->Bonus;
    const double value = bonus.GetCumulativeBonusMultiplier(definition.Currency);
    double sum = 0;
    for (const auto& [zoneId, sold] : flows->Sold) {
        const auto* zone = world.Zones.Find(zoneId);
        if (!zone || !*zone) continue;
        const double tradepost = (*zone)->GetTradepostMultiplier(worldId, *saveData, &bonus);
        for (const auto& [product, amount] : sold) {
            const ProductDefinition* productDefinition = Definitions::PRODUCTS.Find(product);
            if (!productDefinition || !(amount > 0)) continue;
            // Multiplied in the order a sale multiplies.
            const double earned = productDefinition->SellPrice * amount * tradepost * value;
            if (std::isfinite(earned)) sum += earned;
        }
    }
    return sum;
}

double QelGame::SettledIncome(const std::string& worldId, double seconds) {
    if (!saveData || !managers || !(seconds > 0)) return 0;
    const auto* slot = saveData->Worlds.Find(worldId);
    const WorldDefinition* definition = Definitions::WORLDS.Find(worldId);
    if (!slot || !*slot || !definition) return 0;
    return ZoneManager::RateCredit(settledIncome(worldId, **slot, *definition), seconds).value_or(0.0);
}

void QelGame::useSettledRates() {
    // The tick's next rates are the even flow again.
    simulatedInputs.clear();
    auto result = std::make_shared<SimulationResult>();
    for (const auto& [worldId, definition] : Definitions::WORLDS) {
        const auto* slot = saveData->Worlds.Find(worldId);
        if (!slot || !*slot) continue;
        SimulationWorld& simulated = result->Worlds.GetOrInsert(worldId);
        if (const SettledFlows::WorldFlows* flows = settled().Worlds.Find(worldId))
            simulated.ProductsPerSecond = flows->Produced;
        simulated.CurrenciesPerSecond.Set(definition.Currency, settledIncome(worldId, **slot, definition));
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
