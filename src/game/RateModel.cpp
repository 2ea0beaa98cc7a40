/*
 * Works out the steady flow of products per second through a zone, from its factories, their
 * boosts and the goods its routes bring. BeginWorld must come first for each world; Of then
 * computes a zone on demand, following ingoing routes upstream, and keeps the result until the
 * next BeginWorld. Products are handled as indices into names, which stay the same from world to
 * world until Reset.
 */
#include "game/RateModel.h"

#include <algorithm>
#include <cmath>

#include "engine/OrderedMap.h"
#include "game/Definitions.h"
#include "game/SpeedBoosts.h"
#include "game/TransportRoute.h"
#include "game/Zone.h"

namespace qel {

namespace {

void add(std::vector<double>& v, std::size_t i, double amount) {
    if (v.size() <= i) v.resize(i + 1, 0.0);
    v[i] += amount;
}

}  // namespace

// The three go together, since recipes store indices into names. Flows already computed still use
// the old indices, so BeginWorld must follow before Of is called again.
void RateModel::Reset() {
    names.clear();
    index.clear();
    recipes.clear();
}

// Only the address of the boosts is kept: they must outlive the calls to Of. Flows handed out
// earlier are overwritten from here on, their buffers being reused.
void RateModel::BeginWorld(const SpeedBoosts& worldBoosts) {
    boosts = &worldBoosts;
    used = 0;
}

const RateModel::Flow& RateModel::Of(Zone& zone) {
    for (std::size_t i = 0; i < used; ++i)
        if (zones[i] == &zone) return *pool[i];
    if (used == pool.size()) {
        pool.push_back(std::make_unique<Flow>());
        zones.push_back(nullptr);
    }
    // Entered before compute, so that a ring of routes finds this entry instead of recursing
    // forever. The pool holds pointers, so this reference survives the growth that recursion may
    // cause.
    zones[used] = &zone;
    Flow& flow = *pool[used++];
    flow.Produced.clear();
    flow.Consumed.clear();
    flow.Incoming.clear();
    flow.Outgoing.clear();
    flow.ProducedKeys.clear();
    flow.Working = true;  // a ring of routes is cut here
    if (zone.Unlocked) compute(zone, flow);
    flow.Working = false;
    return flow;
}

std::size_t RateModel::indexOf(const std::string& product) {
    auto found = index.find(product);
    if (found != index.end()) return found->second;
    names.push_back(product);
    index.emplace(product, names.size() - 1);
    return names.size() - 1;
}

// Keyed by the definition's address, so the product names are looked up only once per definition.
const RateModel::Recipe& RateModel::recipeOf(const FactoryDefinition& def) {
    auto found = recipes.find(&def);
    if (found != recipes.end()) return found->second;
    Recipe recipe;
    for (const auto& [product, n] : def.Input) recipe.Inputs.push_back({indexOf(product), double(n)});
    for (const auto& [product, n] : def.Output) recipe.Outputs.push_back({indexOf(product), double(n)});
    return recipes.emplace(&def, std::move(recipe)).first->second;
}

void RateModel::compute(Zone& zone, Flow& flow) {
    // Upstream zones come first because the recursion refills the shared factories and left. In a
    // ring, the zone still being computed has an empty Outgoing and adds nothing.
    for (TransportRoute* route : zone.TransportRoutesIngoing) {
        if (!route || !route->StartZone || route->StartZone == &zone) continue;
        const Flow& start = Of(*route->StartZone);
        // Outgoing holds the load of the start zone's one current outgoing route; another route
        // must not deliver it a second time.
        if (route->StartZone->TransportRouteOutgoing != route) continue;
        for (std::size_t i = 0; i < start.Outgoing.size(); ++i) add(flow.Incoming, i, start.Outgoing[i]);
    }

    factories.clear();
    for (const auto& [buildingId, building] : zone.Buildings) {
        if (!building) continue;
        const double boost = zone.getBuildingBoost(buildingId, *boosts);
        for (const auto& [factoryId, level] : building->FactoryLevels) {
            const FactoryDefinition* def = Definitions::FACTORIES.Find(factoryId);
            if (!def || def->IsManual || !(def->CycleTime > 0)) continue;
            // Speed is in cycles per second: boost 2, level 3 and a cycle of 4 s give 1.5.
            factories.push_back({&recipeOf(*def), boost * std::max(level, 0) / def->CycleTime, 1.0});
        }
    }
    // Read only after the upstream zones and recipes have numbered their products, so that the
    // vectors cover every index used below.
    const std::size_t count = names.size();

    // Goods made by a later factory reach an earlier one from the next
    // pass on; chains in a zone are short.
    std::vector<double>& made = flow.Produced;
    made.assign(count, 0.0);
    for (int pass = 0; pass < 8; ++pass) {
        left.assign(count, 0.0);
        for (std::size_t i = 0; i < flow.Incoming.size() && i < count; ++i) left[i] = flow.Incoming[i];
        for (std::size_t i = 0; i < count; ++i) left[i] += made[i];
        bool changed = false;
        for (Factory& factory : factories) {
            // The scarcest input sets the share of full speed: 2 cycles/s needing 2 each want 4/s,
            // so 3/s left gives 0.75. Earlier factories take their goods first.
            double use = 1;
            for (const Item& input : factory.Steps->Inputs) {
                const double need = factory.Speed * input.PerCycle;
                if (need > 0) use = std::min(use, std::max(left[input.Product], 0.0) / need);
            }
            for (const Item& input : factory.Steps->Inputs) left[input.Product] -= use * factory.Speed * input.PerCycle;
            if (std::fabs(use - factory.Use) > 1e-12) changed = true;
            factory.Use = use;
        }
        made.assign(count, 0.0);
        for (const Factory& factory : factories)
            for (const Item& output : factory.Steps->Outputs)
                made[output.Product] += factory.Use * factory.Speed * output.PerCycle;
        if (!changed && pass > 0) break;
    }
    flow.Consumed.assign(count, 0.0);
    auto& keys = flow.ProducedKeys;
    for (const Factory& factory : factories) {
        for (const Item& input : factory.Steps->Inputs)
            flow.Consumed[input.Product] += factory.Use * factory.Speed * input.PerCycle;
        // Products with a factory that makes them are listed even at rate 0.
        for (const Item& output : factory.Steps->Outputs)
            if (std::find(keys.begin(), keys.end(), output.Product) == keys.end()) keys.push_back(output.Product);
    }

    if (TransportRoute* outgoing = zone.TransportRouteOutgoing) {
        // The route plans its loads from the zone's own surplus, as the
        // production step does.
        engine::OrderedMap<std::string, double> surplus;
        for (std::size_t i : keys) {
            // Goods only brought in are not offered to the route; those exactly used up stay in
            // the plan at 0.
            const double net = flow.Produced[i] - flow.Consumed[i];
            if (net >= 0) surplus.Set(names[i], net);
        }
        for (const auto& [product, rate] : outgoing->GetTransportedPerSecond(surplus, *boosts)) {
            auto found = index.find(product);
            if (found == index.end()) continue;  // the route plans only what the zone makes
            const std::size_t i = found->second;
            // Caps the plan at what is there: with 1 arriving, 4 made and 2 used, a planned 5
            // becomes 3.
            const double there = Flow::At(flow.Incoming, i) + Flow::At(flow.Produced, i) - Flow::At(flow.Consumed, i);
            const double carried = std::min(rate, std::max(there, 0.0));
            if (carried > 0) add(flow.Outgoing, i, carried);
        }
    }
}

}  // namespace qel
