/*
 * Runs one route's trip on its own clock and decides what it carries. Update loads at Progress 0,
 * unloads past half the cycle and goes back to 0 past its end. Loading and rate queries share one
 * planner, GetTransportedProducts, with storage for the former and without it for the latter. The
 * time Update receives is already scaled by the boosts, so it is compared with the plain
 * CycleTime, while GetCycleTime gives the boosted duration in real seconds.
 */
#include "game/TransportRoute.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "framework/CalcUtils.h"
#include "game/Definitions.h"
#include "game/SpeedBoosts.h"
#include "game/TransportRouteDefinition.h"
#include "game/TransportVesselDefinition.h"
#include "game/Zone.h"

namespace qel {

namespace {

using Amounts = TransportRoute::Amounts;

// Split and fill passes of a load plan are bounded.
constexpr int MaxPlanPasses = 10;

double sum(const Amounts& amounts) {
    double total = 0;
    for (const auto& [product, amount] : amounts) total += amount;
    return total;
}

Amounts perSecond(const Amounts& perTrip, double cycleTime) {
    Amounts rates;
    if (!(cycleTime > 0)) return rates;
    for (const auto& [product, amount] : perTrip) rates.Set(product, amount / cycleTime);
    return rates;
}

}  // namespace

// The pointers are borrowed. Without a definition Update does nothing, without a start zone
// nothing loads, and without an end zone the cargo is gone at unloading.
void TransportRoute::Initialize(Zone* startZone, Zone* endZone, const TransportRouteDefinition* routeDefinition) {
    StartZone = startZone;
    EndZone = endZone;
    definition = routeDefinition;
}

void TransportRoute::Update(float elapsed, const SpeedBoosts& boosts) {
    if (!(Capacity > 0) || !definition) return;
    // Goods on board while Progress is still 0 (a step of 0 s after loading)
    // belong to a trip that has started: loading again would drop them.
    if (Progress != 0 || HasGoodsOnBoard()) Progress += elapsed;
    else if (getProductsFromStart(boosts)) Progress += elapsed;

    // The two tests are separate, so one long step can unload and end the trip in the same call.
    // Time past the end is dropped: with CycleTime 60, a step from 50 to 70 sets Progress to 0,
    // not 10.
    if (Progress > definition->CycleTime * 0.5 && HasGoodsOnBoard()) putProductsToEnd();
    if (Progress > definition->CycleTime) Progress = 0;
}

bool TransportRoute::getProductsFromStart(const SpeedBoosts& boosts) {
    if (!StartZone || !definition) return false;
    Amounts inScratch, outScratch;
    const Amounts& in = StartZone->ZoneIO(true, boosts, inScratch);
    const Amounts& out = StartZone->ZoneIO(false, boosts, outScratch);

    // A zone that consumes goods ships only while some input it stores is
    // not used up by its own factories.
    if (!in.empty()) {
        bool open = false;
        for (const auto& [product, stored] : StartZone->ProductStorage) {
            const double* consumed = in.Find(product);
            // Compares the stock with one second of the zone's own use: 5 stored, 3 consumed and 0
            // made leave 2 and open the gate; 2 stored would leave -1.
            if (consumed && stored - *consumed + out.Get(product, 0.0) > 0) {
                open = true;
                break;
            }
        }
        if (!open) return false;
    }

    double need = 0;
    for (const auto& [product, rate] : out) need += rate * definition->CycleTime;
    // A zone without output never ships.
    if (need == 0) return false;

    TransportedProducts.Clear();
    // Set before planning, because the planner overwrites it only when it runs to its end; its
    // early returns leave this value.
    CapacityNeeded = need;
    Amounts plan = GetTransportedProducts(out, true, &StartZone->ProductStorage, boosts);
    for (const auto& [product, amount] : plan) {
        double* stored = StartZone->ProductStorage.Find(product);
        if (!stored) continue;
        // The plan counts a cycle's output that is not made yet, so the load is cut to what is in
        // storage.
        double taken = std::max(0.0, std::min(amount, *stored));
        pryl::CalcUtils::AddValue(TransportedProducts, product, taken);
        *stored -= taken;
    }
    if (plan.empty()) return false;
    LastTransportProducts = TransportedProducts;
    return true;
}

// Candidates are one cycle's output plus the storage. Prioritised products go first; a group that
// fits is taken whole, otherwise the free room is split by weight in bounded passes, and a last
// fill uses up the rounding rest. Even with updateValues false this can rewrite
// PrioritizedProducts, ProductTransportWeights and the start zone's priorities, so it is not a
// pure query.
Amounts TransportRoute::GetTransportedProducts(const Amounts& producedPerSecond, bool updateValues,
                                               const Amounts* localStorage, const SpeedBoosts& boosts) {
    Amounts result;
    double free = Capacity;
    if (!(free > 0)) return result;

    double cycleTime = GetCycleTime(boosts);
    Amounts candidates;
    for (const auto& [product, rate] : producedPerSecond) candidates.Set(product, cycleTime * rate);
    if (localStorage)
        for (const auto& [product, amount] : *localStorage) pryl::CalcUtils::AddValue(candidates, product, amount);

    // Priority groups: 1 prioritised, 0 normal; a product without priority gets the default.
    std::vector<std::string> prioritised;
    std::vector<std::string> normal;
    for (const auto& [product, amount] : candidates) {
        int priority = Definitions::DEFAULT_PRIORITY;
        if (StartZone) {
            StartZone->ProductPriority.Add(product, Definitions::DEFAULT_PRIORITY);
            priority = StartZone->ProductPriority.Get(product, Definitions::DEFAULT_PRIORITY);
        }
        (priority != 0 ? prioritised : normal).push_back(product);
    }
    PrioritizedProducts.Clear();
    PrioritizedProducts.Set(1, prioritised);
    PrioritizedProducts.Set(0, normal);
    if (candidates.empty()) return candidates;

    double assigned = 0;
    for (const auto* group : {&prioritised, &normal}) {
        std::vector<std::pair<std::string, double>> snapshot;
        snapshot.reserve(group->size());
        double groupTotal = 0;
        for (const auto& product : *group) {
            double amount = candidates.At(product);
            snapshot.emplace_back(product, amount);
            groupTotal += amount;
        }

        if (groupTotal <= free) {
            // The group fits whole.
            for (const auto& [product, amount] : snapshot) {
                result.Set(product, amount);
                free -= amount;
                assigned += amount;
                candidates.At(product) = 0;
            }
            continue;
        }
        if (!(free > 0)) continue;

        for (int pass = 0; pass < MaxPlanPasses; ++pass) {
            // The total spans both groups. Capacity 100 with A 30 prioritised, B 120 and C 40
            // normal: A ships whole and 70 stay free, so B gets floor(70 * 0.75) = 52 and C
            // floor(70 * 0.25) = 17. The remaining 68 + 23 = 91 is within 100, so the next pass
            // gives B the last 1.
            double total = sum(candidates);
            if (total <= Capacity) {
                // Everything left fits the full capacity: fill in map order and stop planning.
                for (const auto& [product, amount] : candidates) {
                    if (amount <= free) {
                        pryl::CalcUtils::AddValue(result, product, amount);
                        free -= amount;
                    } else {
                        pryl::CalcUtils::AddValue(result, product, free);
                        free = 0;
                        break;
                    }
                }
                return result;
            }

            bool stalled = false;
            double given = 0;
            for (const auto& [product, amount] : snapshot) {
                double weight = amount / total;
                ProductTransportWeights.Set(product, weight);
                double share = std::floor(free * weight);
                // A share below one unit rounds down to 0. The other products still get theirs,
                // but this pass is the group's last.
                if (!(share > 0)) {
                    stalled = true;
                    continue;
                }
                pryl::CalcUtils::AddValue(result, product, share);
                assigned += share;
                candidates.At(product) -= share;
                given += share;
            }
            free -= given;
            if (free <= 0 || stalled) break;
        }
    }

    // Fill what the splits left with the smallest candidates first (equal
    // amounts keep map order); only products already planned take more.
    if (free > 0) {
        // Capacity 10 with X 15 and Y 1 in one group: the split gives X floor(9.375) = 9 and Y 0,
        // and stalls with 1 free. Y is smaller but was not planned, so X takes the rest and ships
        // 10.
        std::vector<size_t> order(candidates.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return candidates.ElementAt(a).second < candidates.ElementAt(b).second;
        });
        for (int pass = 0; pass < MaxPlanPasses && free > 0; ++pass) {
            for (size_t i : order) {
                const auto& [product, amount] = candidates.ElementAt(i);
                double* planned = result.Find(product);
                if (!planned) continue;
                double add = std::min(amount, free);
                *planned += add;
                free -= add;
            }
        }
    }

    if (updateValues) CapacityNeeded = assigned;
    return result;
}

void TransportRoute::putProductsToEnd() {
    if (EndZone) {
        for (const auto& [product, amount] : TransportedProducts) {
            if (double* stored = EndZone->ProductStorage.Find(product)) {
                *stored += amount;
            } else {
                EndZone->ProductStorage.Set(product, amount);
                EndZone->ProductPriority.Add(product, Definitions::DEFAULT_PRIORITY);
            }
        }
    }
    // Copied before the cargo is cleared; the clearing keeps the second half of the trip from
    // unloading again.
    LastTransportProducts = TransportedProducts;
    TransportedProducts.Clear();
}

double TransportRoute::GetSpeedBoostAmount(const SpeedBoosts& boosts) const {
    return boosts.RouteAdBoost(RouteId) * SpeedBoosts::CharacterFactor(AssignedCharacter, BoostType::CYCLE_SPEED);
}

double TransportRoute::GetCycleTime(const SpeedBoosts& boosts) const {
    return definition ? definition->CycleTime / GetSpeedBoostAmount(boosts) : 0;
}

Amounts TransportRoute::GetTransportedPerSecond(const SpeedBoosts& boosts) const {
    return perSecond(TheoreticalTransportProducts, GetCycleTime(boosts));
}

// Plans from the given rates alone, without storage, so that stock on hand does not raise the
// rate.
Amounts TransportRoute::GetTransportedPerSecond(const Amounts& products, const SpeedBoosts& boosts) {
    Amounts plan = GetTransportedProducts(products, false, nullptr, boosts);
    return perSecond(plan, GetCycleTime(boosts));
}

// Callers rely on the first test, since they go on to read TRANSPORTVESSELS with At. A saved level
// counts even if the route's definition does not list the vessel.
bool TransportRoute::HasVessel(std::string_view vesselId) const {
    if (!Definitions::TRANSPORTVESSELS.Contains(vesselId)) return false;
    if (VesselLevels.Contains(vesselId)) return true;
    return definition && std::find(definition->Vessels.begin(), definition->Vessels.end(), vesselId) !=
                             definition->Vessels.end();
}

double TransportRoute::GetUpgradeCostTransport(std::string_view vesselId, bool unlocked) const {
    if (!HasVessel(vesselId)) return 0;
    const auto& vessel = Definitions::TRANSPORTVESSELS.At(vesselId);
    // Without `unlocked` the price is that of level 0. For example, base price 100, growth 1.5,
    // level 2 and a discount factor of 1.5 give 100 * 2.25 / 1.5 = 150.
    int level = unlocked ? VesselLevels.Get(vesselId, 0) : 0;
    double discount = SpeedBoosts::CharacterFactor(AssignedCharacter, BoostType::REDUCE_UPGRADE_COST);
    return vessel.BasePrice * std::pow(Definitions::TRANSPORT_EXP, level) / discount;
}

std::pair<bool, double> TransportRoute::CanUpgradeTransport(double currentMoney, std::string_view vesselId,
                                                            bool unlocked) const {
    // Needed because the cost of an unknown vessel is 0, which an empty purse would cover.
    if (!HasVessel(vesselId)) return {false, 0};
    double price = GetUpgradeCostTransport(vesselId, unlocked);
    return {currentMoney >= price, price};
}

// Whether the vessel is bought is read from its saved level rather than
// from the caller, so the capacity always stays the sum over the levels.
void TransportRoute::UpgradeTransport(std::string_view vesselId, bool /*unlocked*/) {
    if (!HasVessel(vesselId)) return;
    std::string id(vesselId);
    std::int32_t& level = VesselLevels.GetOrInsert(id);
    // Each call adds one level and one CapacityPerLevel, which must rise together; a level at or
    // below 0 becomes 1.
    level = level > 0 ? level + 1 : 1;
    Capacity += Definitions::TRANSPORTVESSELS.At(id).CapacityPerLevel;
}

}  // namespace qel
