/*
 * Runs production and selling for the zones of the save. A step counts the running factories down,
 * takes inputs at cycle start, stores outputs at cycle end and then sells what neither the route
 * chain's demand nor the outgoing load needs; the per-second rates and, on request, the transport
 * plans are renewed afterwards. A step above the offline limit credits simulated rates instead.
 * HoldRates freezes the factors on a copy of the save, after which the same step reads them from
 * Held and sells through sellHeld. Update reads the boosts once and passes them down, so its zones
 * share the same values.
 */
#include "game/ZoneManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/Log.h"
#include "framework/CalcUtils.h"
#include "game/Definitions.h"
#include "game/QelBonusManager.h"
#include "game/QelGameSave.h"
#include "game/SpeedBoosts.h"
#include "game/TransportManager.h"
#include "game/TransportRoute.h"
#include "game/World.h"
#include "game/Zone.h"

namespace qel {

namespace {

using pryl::CalcUtils;

// Seconds of input demand each zone of a chain keeps back from selling.
constexpr double ReservedDemandSeconds = 20.0;

// Rejects negative, infinite and NaN steps, NaN because it fails the first comparison; 0 passes
// and still lets waiting cycles start.
bool usableStep(float elapsed) { return elapsed >= 0 && std::isfinite(elapsed); }

}  // namespace

ZoneManager::ZoneManager(QelGameSave& saveData, QelBonusManager& bonusManager)
    : saveData(saveData), bonusManager(bonusManager) {}

// With no manager set, no load is kept back from selling, ZoneTransportMaxReached gets no marks
// and plans are not renewed.
void ZoneManager::SetTransportManager(TransportManager* manager) { transportManager = manager; }

// Fills the rate tables before the first step: selling reads the demand from them, and Update
// renews them only after production.
void ZoneManager::Initialize() { updateZoneStates(); }

void ZoneManager::Update(float elapsed) {
    if (!usableStep(elapsed)) return;
    SpeedBoosts boosts = SpeedBoosts::Current(saveData);
    calculateProgress(elapsed, boosts);
    updateZoneStates(boosts);
    if (TriggerUpdateMaxTransport) {
        renewTransportPlans(boosts);
        TriggerUpdateMaxTransport = false;
    }
}

void ZoneManager::renewTransportPlans(const SpeedBoosts& boosts) {
    if (!transportManager) return;
    for (const auto& [worldId, world] : saveData.Worlds)
        for (const auto& [zoneId, zone] : world->Zones)
            transportManager->UpdateZoneTransportedProducts(zone.get(), zone->TransportRouteOutgoing, boosts);
}

// An overflowing product gives no value instead of infinity, which, once added to a balance, no
// later payment could bring back to a finite number. A rate of 2.5 over 600 s gives 1500.
std::optional<double> ZoneManager::RateCredit(double rate, double seconds) {
    const double credit = rate * seconds;
    if (!std::isfinite(credit)) return std::nullopt;
    return credit;
}

// Reads only, and uses the same RateCredit as the long step, so both give the same amount for the
// same rate and time. Missing results, world or currency count as 0.
double ZoneManager::RateIncome(const QelGameSave& saveData, const std::string& worldId, const std::string& currency,
                               float seconds) {
    const auto& rates = saveData.SimulationResult;
    const SimulationWorld* simulated = rates ? rates->Worlds.Find(worldId) : nullptr;
    const double* rate = simulated ? simulated->CurrenciesPerSecond.Find(currency) : nullptr;
    if (!rate) return 0;
    return RateCredit(*rate, seconds).value_or(0.0);
}

bool ZoneManager::calculateProgress(float elapsed) {
    if (!usableStep(elapsed)) return false;
    return calculateProgress(elapsed, SpeedBoosts::Current(saveData));
}

// Makes two passes over the worlds: the first pays the simulated currencies of a long step, the
// second counts products, runs the zones and sells. The result is false on every path.
bool ZoneManager::calculateProgress(float elapsed, const SpeedBoosts& boosts) {
    if (!usableStep(elapsed)) return false;
    // Compared in single precision: a step of exactly 150 s is still detailed.
    const bool rateModel = elapsed > static_cast<float>(Definitions::MIN_OFFLINE_TIME);
    const double seconds = elapsed;
    auto* rates = saveData.SimulationResult.get();

    if (rateModel && rates) {
        for (const auto& [worldId, world] : saveData.Worlds) {
            const SimulationWorld& simulated = rates->Worlds.GetOrInsert(worldId);
            for (const auto& [currency, rate] : simulated.CurrenciesPerSecond)
                if (const auto credit = RateCredit(rate, seconds)) CalcUtils::AddValue(saveData.Currencies, currency, *credit);
        }
    }

    for (const auto& [worldId, world] : saveData.Worlds) {
        float step = elapsed;
        if (rateModel) {
            // The rates stand for the whole absence, so the zones get a 0 s step: running cycles
            // do not advance, but cycles at their start still take inputs and selling still
            // happens.
            step = 0;
            if (const SimulationWorld* simulated = rates ? rates->Worlds.Find(worldId) : nullptr) {
                for (const auto& [product, rate] : simulated->ProductsPerSecond) {
                    double produced = rate * seconds;
                    if (!std::isfinite(produced)) continue;
                    // Simulated goods are added to the two totals but not to any zone's storage.
                    CalcUtils::AddValue(world->ProducedProducts, product, produced);
                    CalcUtils::AddValue(world->ProducedProductsTotal, product, produced);
                }
            }
        }

        const Definitions::Map<ZoneDefinition>* zoneDefinitions = nullptr;
        const WorldDefinition* worldDefinition = nullptr;
        for (const auto& [zoneId, zone] : world->Zones) {
            const Zone::HeldState* held = zone->Held.get();
            if (!held && !zoneDefinitions) zoneDefinitions = Definitions::ZONES.Find(worldId);
            const ZoneDefinition* zoneDefinition =
                held ? held->Definition : zoneDefinitions ? zoneDefinitions->Find(zoneId) : nullptr;
            if (!zoneDefinition) {
                reportMissing("zone", zoneId);
                continue;
            }
            bool anyCycleFinished = false;
            calculateZoneProgress(step, worldId, *world, *zone, anyCycleFinished, boosts);
            if (held) {
                if (!(zone->TradepostLevel > 0 || anyCycleFinished)) continue;
                if (!worldDefinition) worldDefinition = Definitions::WORLDS.Find(worldId);
                if (worldDefinition) sellHeld(worldDefinition->Currency, *zone, boosts);
                else reportMissing("world", worldId);
                continue;
            }

            auto& maxReached = ZoneTransportMaxReached.GetOrInsert(zoneId);
            if (!zoneDefinition->TransportRoutes.empty() && transportManager) {
                if (const auto* transported = transportManager->ZoneTransportedProducts.Find(zoneId)) {
                    // Compared before this step's sale and against the last plan made: with 40 to
                    // load, 40 stored sets true and 39 false. A stored product missing from the
                    // plan keeps its earlier mark.
                    for (const auto& [product, stored] : zone->ProductStorage)
                        if (const double* load = transported->Find(product)) maxReached.Set(product, *load <= stored);
                }
            }

            // Without a trading post, goods sell only in a step that finished a cycle, at a post
            // multiplier of 1.
            if (zone->TradepostLevel > 0 || anyCycleFinished) sellProducts(worldId, *zone, boosts);
        }
    }
    return false;
}

// Progress is the time left in a cycle, counting down; exactly CycleTime marks a cycle whose
// inputs are still to be taken. With a 4 s cycle and an advance of 1.5 s per step it goes 4, 2.5,
// 1, -0.5: the third step ends the cycle, stores the output and sets 4 again, not 3.5.
void ZoneManager::calculateZoneProgress(float elapsed, const std::string& worldId, World& world, Zone& zone,
                                        bool& anyCycleFinished, const SpeedBoosts& boosts) {
    const Zone::HeldState* held = zone.Held.get();
    const double global = held ? 1 : globalFactor(worldId, boosts);
    zone.MissingProducts.clear();
    std::vector<std::string> stopped;
    // Held lists buildings and factories in the loops' order, so b and f must move on for each
    // entry, stopped factories included; otherwise a factory would get its neighbour's record and
    // progress.
    std::size_t b = 0;
    for (const auto& [buildingId, building] : zone.Buildings) {
        const Zone::HeldBuilding* heldBuilding = held && b < held->Buildings.size() ? &held->Buildings[b] : nullptr;
        ++b;
        double advance = heldBuilding ? heldBuilding->Character * (heldBuilding->Mode * elapsed)
                                      : buildingSpeed(global, buildingId, *building, boosts, elapsed);

        stopped.clear();
        std::size_t f = 0;
        for (const auto& [factoryId, level] : building->FactoryLevels) {
            const FactoryDefinition* def =
                heldBuilding && f < heldBuilding->Factories.size() ? heldBuilding->Factories[f] : nullptr;
            ++f;
            // Level 0 is stopped; a level below 0 (a damaged save) would turn
            // inputs and outputs negative, so it is stopped too.
            if (level <= 0) continue;
            if (!def) def = Definitions::FACTORIES.Find(factoryId);
            if (!def) {
                reportMissing("factory", factoryId);
                continue;
            }

            // f has already moved on, hence f - 1. Without a stored place the entry is found by
            // id.
            const std::ptrdiff_t at = heldBuilding && f <= heldBuilding->Progress.size() ? heldBuilding->Progress[f - 1] : -1;
            double& progress = at >= 0 ? building->FactoryProgress.ElementAt(static_cast<std::size_t>(at)).second
                                       : building->FactoryProgress.GetOrInsert(factoryId);
            // The exact comparison holds because the end of a cycle assigns CycleTime itself, with
            // no arithmetic in between.
            bool startsCycle = progress == def->CycleTime;
            if (startsCycle) {
                // At cycle start the inputs are due. (A held copy keeps no
                // list of working factories: only the screens read it.)
                if (const std::string* missing = takeInputs(*def, level, zone)) {
                    auto& listed = zone.MissingProducts;
                    if (std::find(listed.begin(), listed.end(), *missing) == listed.end()) listed.push_back(*missing);
                    if (!held) markWorking(factoryId, false);
                    // Progress stays at CycleTime, so the factory asks for its inputs again in the
                    // next step.
                    continue;
                }
                if (!held) markWorking(factoryId, true);
            }

            progress -= advance;
            // A cycle that has taken its inputs is running, even when the step
            // gives it no time (the 0 s zone step of a long absence): left at
            // cycle start it would take its inputs again next step.
            if (startsCycle && !(progress < def->CycleTime))
                progress = std::nextafter(def->CycleTime, -std::numeric_limits<double>::infinity());
            // Exactly 0 still counts as running; the cycle ends in the first step that goes below.
            if (progress < 0) {
                // At most one cycle per step: the overshoot is dropped.
                CalcUtils::AddValue(FactoryCycles, factoryId, std::int32_t{1});
                progress = def->CycleTime;
                for (const auto& [product, n] : def->Output) {
                    // Multiplied as 64-bit integers, so a high level does not overflow 32 bits; 3
                    // pieces at level 5 store 15.
                    double amount = static_cast<double>(static_cast<std::int64_t>(n) * level);
                    if (double* stored = zone.ProductStorage.Find(product)) {
                        *stored += amount;
                    } else {
                        zone.ProductStorage.Set(product, amount);
                        zone.ProductPriority.Add(product, Definitions::DEFAULT_PRIORITY);
                    }
                    CalcUtils::AddValue(world.ProducedProducts, product, amount);
                    CalcUtils::AddValue(world.ProducedProductsTotal, product, amount);
                }
                anyCycleFinished = true;
                // A manual factory runs one cycle per start.
                if (def->IsManual) stopped.push_back(factoryId);
            }
        }
        // Set after the loop, which would otherwise change FactoryLevels while walking it. Level 0
        // stops the factory, and its progress already stands at CycleTime, so its next start takes
        // inputs.
        for (const auto& factoryId : stopped) building->FactoryLevels.Set(factoryId, 0);
    }
}

double ZoneManager::globalFactor(const std::string& worldId, const SpeedBoosts& boosts) {
    // Outside global mode the factor is neutral and the bonus manager is not asked.
    if (!boosts.GlobalMode) return 1;
    return SpeedBoosts::SpeedFactor(bonusManager.GetBonusMultiplier(QelBonusType::GlobalSpeedBoost, worldId));
}

// The two boost models are exclusive: the world's global boost in global
// mode, each building's ad boost otherwise.
double ZoneManager::buildingSpeed(double global, const std::string& buildingId, const Building& building,
                                  const SpeedBoosts& boosts, float elapsed) {
    double character = SpeedBoosts::CharacterFactor(building.AssignedCharacter, BoostType::CYCLE_SPEED);
    double mode = boosts.GlobalMode
                      ? global
                      : SpeedBoosts::SpeedFactor(bonusManager.GetBonusMultiplier(QelBonusType::BuildingAdBoost,
                                                                                  buildingId));
    // calculateZoneProgress and NextCycleEnd group the held factors the same way; a different
    // grouping could round differently and let a held copy drift from play.
    return character * (mode * elapsed);
}

// Demand is copied from ZoneProductInputPerSecond and, for zones without an outgoing route, the
// plan from the transport manager, so both must be current before the call. A later change of
// level, boost or link does not reach the held values until the next call.
void ZoneManager::HoldRates(const SpeedBoosts& boosts) {
    for (const auto& [worldId, world] : saveData.Worlds) {
        const double global = globalFactor(worldId, boosts);
        const auto* zoneDefinitions = Definitions::ZONES.Find(worldId);
        const WorldDefinition* worldDefinition = Definitions::WORLDS.Find(worldId);
        for (const auto& [zoneId, zone] : world->Zones) {
            // Cleared first and set again only at the end: while Held is set, GetZoneIONormalized
            // returns the stored rates instead of measuring.
            zone->Held.reset();
            auto h = std::make_shared<Zone::HeldState>();
            h->Input = zone->GetZoneIONormalized(true, boosts);
            h->Output = zone->GetZoneIONormalized(false, boosts);
            for (const auto& [product, rate] : h->Output) {
                const double left = rate - h->Input.Get(product, 0.0);
                // Output 5 and input 3 leave 2; output 2 and input 3 leave no entry, so a product
                // the zone uses up itself is not offered to the route.
                if (left >= 0) h->Net.Set(product, left);
            }
            h->Definition = zoneDefinitions ? zoneDefinitions->Find(zoneId) : nullptr;
            if (worldDefinition)
                h->SaleMultiplier = zone->GetTradepostMultiplier(worldId, saveData, &bonusManager) *
                                    bonusManager.GetCumulativeBonusMultiplier(worldDefinition->Currency);
            std::vector<const Zone*> visited;
            // The same walk as in GetSellableProducts, but the rates are kept apart instead of
            // summed, so that sellHeld can subtract them one by one with the same rounding. The
            // visited list ends a ring of routes.
            for (const Zone* z = zone.get(); z && std::find(visited.begin(), visited.end(), z) == visited.end();) {
                const Amounts* demand = ZoneProductInputPerSecond.Find(z->ZoneId);
                if (!demand) break;
                for (const auto& [product, rate] : *demand)
                    if (rate > 0) h->Demand.GetOrInsert(product).push_back(rate);
                if (!z->TransportRouteOutgoing) break;
                visited.push_back(z);
                z = z->TransportRouteOutgoing->EndZone;
            }
            if (!zone->TransportRouteOutgoing && transportManager)
                if (const Amounts* plan = transportManager->ZoneTransportedProducts.Find(zoneId)) h->FixedPlan = *plan;
            for (const auto& [buildingId, building] : zone->Buildings) {
                Zone::HeldBuilding& hb = h->Buildings.emplace_back();
                hb.Character = SpeedBoosts::CharacterFactor(building->AssignedCharacter, BoostType::CYCLE_SPEED);
                hb.Mode = boosts.GlobalMode ? global
                                            : SpeedBoosts::SpeedFactor(bonusManager.GetBonusMultiplier(
                                                  QelBonusType::BuildingAdBoost, buildingId));
                for (const auto& [factoryId, level] : building->FactoryLevels) {
                    hb.Factories.push_back(Definitions::FACTORIES.Find(factoryId));
                    // The step adds a missing entry for a running factory anyway.
                    if (level > 0) building->FactoryProgress.GetOrInsert(factoryId);
                    // IndexOf comes after the insertion, so a running factory gets a real place
                    // and the step needs no lookup by id. Factories and Progress grow together,
                    // one entry each per factory.
                    hb.Progress.push_back(building->FactoryProgress.IndexOf(factoryId));
                }
            }
            zone->Held = std::move(h);
        }
    }
}

// The sale of sellProducts with the factors taken from Held, which must be set. 200 pieces left to
// sell at price 3 and multiplier 1.4 bring 840.
void ZoneManager::sellHeld(const std::string& currency, Zone& zone, const SpeedBoosts& boosts) {
    const Zone::HeldState& held = *zone.Held;
    // What the outgoing route would load, planned with the present storage.
    Amounts planned;
    const Amounts* plan = &held.FixedPlan;
    if (TransportRoute* route = zone.TransportRouteOutgoing) {
        // Planned once before the loop, so that selling one product does not change the load
        // counted for the next.
        planned = route->GetTransportedProducts(held.Net, false, &zone.ProductStorage, boosts);
        plan = &planned;
    }
    // The storage less the chain's demand and the plan, each step kept at
    // 0 or above, as GetSellableProducts keeps it.
    for (auto& [product, stored] : zone.ProductStorage) {
        double amount = stored;
        if (const std::vector<double>* demand = held.Demand.Find(product)) {
            for (double rate : *demand) {
                amount += rate * -ReservedDemandSeconds;
                if (amount < 0) amount = 0;
            }
        }
        if (const double* load = plan->Find(product); load && *load > 0) {
            amount -= *load;
            if (amount < 0) amount = 0;
        }
        if (!(amount > 0)) continue;
        const ProductDefinition* productDefinition = Definitions::PRODUCTS.Find(product);
        if (!productDefinition) {
            reportMissing("product", product);
            continue;
        }
        const double sold = std::min(amount, stored);
        const double revenue = productDefinition->SellPrice * sold * held.SaleMultiplier;
        // Checked before the storage is touched, so goods without a finite revenue stay.
        if (!std::isfinite(revenue)) continue;
        stored -= sold;
        CalcUtils::AddValue(saveData.Currencies, currency, revenue);
    }
    // Moved only now, because plan points at planned until the last product is done.
    if (TransportRoute* route = zone.TransportRouteOutgoing) route->TheoreticalTransportProducts = std::move(planned);
}

// Finds the shortest time in seconds until a running factory's countdown reaches 0: 6 left at
// speed 2 gives 3, 5 left at speed 1 gives 5, so 3 is returned. The result stays 0 when no factory
// yields a finite time. Unlike the step, it changes no progress and adds no progress entries.
double ZoneManager::NextCycleEnd(const SpeedBoosts& boosts) {
    double next = 0;
    for (const auto& [worldId, world] : saveData.Worlds) {
        // -1 marks a factor not asked for yet; it is then fetched once per world, and speed
        // likewise once per building.
        double global = -1;
        for (const auto& [zoneId, zone] : world->Zones) {
            const Zone::HeldState* held = zone->Held.get();
            if (!held && global < 0) global = globalFactor(worldId, boosts);
            std::size_t b = 0;
            for (const auto& [buildingId, building] : zone->Buildings) {
                const Zone::HeldBuilding* heldBuilding =
                    held && b < held->Buildings.size() ? &held->Buildings[b] : nullptr;
                ++b;
                double speed = -1;
                std::size_t f = 0;
                for (const auto& [factoryId, level] : building->FactoryLevels) {
                    const FactoryDefinition* def =
                        heldBuilding && f < heldBuilding->Factories.size() ? heldBuilding->Factories[f] : nullptr;
                    ++f;
                    if (level <= 0) continue;
                    if (!def) def = Definitions::FACTORIES.Find(factoryId);
                    const std::ptrdiff_t at =
                        heldBuilding && f <= heldBuilding->Progress.size() ? heldBuilding->Progress[f - 1] : -1;
                    const double* progress =
                        at >= 0 ? &building->FactoryProgress.ElementAt(static_cast<std::size_t>(at)).second
                                : building->FactoryProgress.Find(factoryId);
                    if (!def || !progress) continue;
                    if (speed < 0)
                        speed = heldBuilding ? heldBuilding->Character * (heldBuilding->Mode * 1.0f)
                                             : buildingSpeed(global, buildingId, *building, boosts, 1.0f);
                    // At cycle start a factory starts in the next step when its
                    // inputs are there, and runs a whole cycle.
                    const double left = std::min(*progress, def->CycleTime) / speed;
                    // A speed of 0 gives infinity or NaN, and progress below 0 a negative time;
                    // both are passed over.
                    if (std::isfinite(left) && left >= 0 && (next == 0 || left < next)) next = left;
                }
            }
        }
    }
    return next;
}

// Returns null once the inputs are taken, else the name of the first one short, pointing into def.
// 2 pieces at level 5 need 10: 10 stored is enough, with 9.5 nothing is taken. A factory without
// inputs gets null at once.
const std::string* ZoneManager::takeInputs(const FactoryDefinition& def, std::int64_t level, Zone& zone) {
    // Checked before anything is taken, so a short factory leaves the storage
    // exactly as it was (no give-back rounding).
    for (const auto& [product, n] : def.Input) {
        const double* stored = zone.ProductStorage.Find(product);
        if (!stored || *stored < static_cast<double>(n * level)) return &product;
    }
    for (const auto& [product, n] : def.Input) zone.ProductStorage.At(product) -= static_cast<double>(n * level);
    return nullptr;
}

// Keeps the list free of duplicates. It is called at cycle starts only, so a factory's entry stays
// as it is while its cycle runs.
void ZoneManager::markWorking(const std::string& factoryId, bool working) {
    auto it = std::find(WorkingFactories.begin(), WorkingFactories.end(), factoryId);
    if (working && it == WorkingFactories.end()) WorkingFactories.push_back(factoryId);
    else if (!working && it != WorkingFactories.end()) WorkingFactories.erase(it);
}

void ZoneManager::updateZoneStates() { updateZoneStates(SpeedBoosts::Current(saveData)); }

void ZoneManager::updateZoneStates(const SpeedBoosts& boosts) {
    for (const auto& [worldId, world] : saveData.Worlds) {
        for (const auto& [zoneId, zone] : world->Zones) {
            // A locked zone gets no fresh rates; one that has no entry at all ends the walk down
            // the route chain in GetSellableProducts and HoldRates.
            if (!zone->Unlocked) continue;
            ZoneProductInputPerSecond.Set(zoneId, zone->GetZoneIONormalized(true, boosts));
            ZoneProductOutputPerSecond.Set(zoneId, zone->GetZoneIONormalized(false, boosts));
        }
    }
}

void ZoneManager::sellProducts(const std::string& worldId, const std::string& zoneId) {
    const auto* world = saveData.Worlds.Find(worldId);
    const auto* zone = world ? (*world)->Zones.Find(zoneId) : nullptr;
    if (!zone) return;
    sellProducts(worldId, **zone, SpeedBoosts::Current(saveData));
}

void ZoneManager::sellProducts(const std::string& worldId, Zone& zone, const SpeedBoosts& boosts) {
    const WorldDefinition* worldDefinition = Definitions::WORLDS.Find(worldId);
    if (!worldDefinition) {
        reportMissing("world", worldId);
        return;
    }
    const std::string& currency = worldDefinition->Currency;
    Amounts sellable = GetSellableProducts(zone, boosts);

    // Taken once, at the first sale: the same for every product of the zone.
    std::optional<double> multiplier;
    for (const auto& [product, amount] : sellable) {
        if (!(amount > 0)) continue;
        double* stored = zone.ProductStorage.Find(product);
        const ProductDefinition* productDefinition = Definitions::PRODUCTS.Find(product);
        if (!stored) continue;
        if (!productDefinition) {
            reportMissing("product", product);
            continue;
        }
        // Asked for only when something is up for sale, because it can also raise the save's
        // maximum and start the achievement's update.
        if (!multiplier) {
            double tradepost = zone.GetTradepostMultiplier(worldId, saveData, &bonusManager);
            multiplier = tradepost * bonusManager.GetCumulativeBonusMultiplier(currency);
        }
        double sold = std::min(amount, *stored);
        double revenue = productDefinition->SellPrice * sold * *multiplier;
        if (!std::isfinite(revenue)) {
            reportOnce("revenue:" + product,
                       "Zones: selling \"" + product + "\" gives no finite revenue; the goods stay in storage");
            continue;
        }
        *stored -= sold;
        CalcUtils::AddValue(saveData.Currencies, currency, revenue);
    }
}

ZoneManager::Amounts ZoneManager::GetSellableProducts(Zone& zone) {
    return GetSellableProducts(zone, SpeedBoosts::Current(saveData));
}

// Lowers a copy of the storage, never below 0. 300 stored, a demand of 5 per second here and 2 in
// the next zone, and a load of 60 leave 300 - 100 - 40 - 60 = 100 to sell. Asking also has the
// transport manager update the zone's plan before it is read.
ZoneManager::Amounts ZoneManager::GetSellableProducts(Zone& zone, const SpeedBoosts& boosts) {
    Amounts result = zone.ProductStorage;

    // Keep back 20 s of the demand of this zone and of every zone down its
    // outgoing-route chain; a cycle in the chain ends at the first zone seen twice.
    auto keepBack = [&result](const Amounts& demand) {
        for (const auto& [product, rate] : demand) {
            if (!(rate > 0)) continue;
            double& left = result.GetOrInsert(product);
            left += rate * -ReservedDemandSeconds;
            if (left < 0) left = 0;
        }
    };
    std::vector<const Zone*> visited;
    for (const Zone* z = &zone; z && std::find(visited.begin(), visited.end(), z) == visited.end();) {
        const Amounts* demand = ZoneProductInputPerSecond.Find(z->ZoneId);
        // A zone without rates ends the walk, so nothing is kept back for zones further down.
        if (!demand) break;
        keepBack(*demand);
        if (!z->TransportRouteOutgoing) break;
        visited.push_back(z);
        z = z->TransportRouteOutgoing->EndZone;
    }

    // Keep back what the outgoing route would load.
    if (transportManager) {
        transportManager->UpdateZoneTransportedProducts(&zone, zone.TransportRouteOutgoing, boosts);
        if (const Amounts* load = transportManager->ZoneTransportedProducts.Find(zone.ZoneId)) {
            for (const auto& [product, amount] : *load) {
                if (!(amount > 0)) continue;
                double& left = result.GetOrInsert(product);
                left -= amount;
                if (left < 0) left = 0;
            }
        }
    }
    return result;
}

std::vector<std::string> ZoneManager::GetZoneSortedProducts(const Zone& zone) const {
    std::vector<std::string> products = zone.ProductStorage.Keys();
    auto price = [](const std::string& product) {
        const ProductDefinition* def = Definitions::PRODUCTS.Find(product);
        return def ? def->SellPrice : 0.0;
    };
    // Highest price first; equal prices keep the storage order thanks to the stable sort, and a
    // product without a record counts as price 0.
    std::stable_sort(products.begin(), products.end(),
                     [&](const std::string& a, const std::string& b) { return price(a) > price(b); });
    return products;
}

// The priority is stored before the plan is renewed, and the simulation is asked for last, when
// both are in place.
void ZoneManager::SetProductPriority(Zone& zone, const std::string& product, std::int32_t priority) {
    zone.ProductPriority.Set(product, priority);
    if (transportManager) transportManager->UpdateZoneTransportedProducts(&zone, zone.TransportRouteOutgoing);
    SimulateRequested.Emit();
}

// Ids come from both the design and the save, since either can hold zones the other lacks. Call it
// while the world is still in the save, or zones found only there keep their entries.
void ZoneManager::RemoveWorldZones(const std::string& worldId) {
    auto forget = [this](const std::string& zoneId) {
        ZoneProductInputPerSecond.Remove(zoneId);
        ZoneProductOutputPerSecond.Remove(zoneId);
        ZoneTransportMaxReached.Remove(zoneId);
    };
    if (const auto* zones = Definitions::ZONES.Find(worldId))
        for (const auto& [zoneId, def] : *zones) forget(zoneId);
    if (const auto* world = saveData.Worlds.Find(worldId))
        for (const auto& [zoneId, zone] : (*world)->Zones) forget(zoneId);
}

void ZoneManager::reportMissing(std::string_view kind, const std::string& id) {
    reportOnce(std::string(kind) + ":" + id,
               "Zones: no " + std::string(kind) + " \"" + id + "\" in the design tables; left out");
}

// Steps meet the same gap again and again, so each key is logged once; the kind in the key keeps a
// zone and a factory of the same id apart.
void ZoneManager::reportOnce(const std::string& key, const std::string& text) {
    if (reported.Add(key, true)) engine::Log::Error(text);
}

}  // namespace qel
