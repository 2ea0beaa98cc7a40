#pragma once
// The steady flow of goods through the zones of one world, per second: what
// each zone's automatic factories make and use, what its routes carry, and
// what is left to sell. The game's rate simulation (QelGame::Simulate) is
// built on it.
//
// Factories share short inputs in building and factory order, as the
// production step serves them; goods made by a later factory reach an
// earlier one in a following pass. A zone's flow is worked out after the
// flows of the zones that deliver to it; a ring of routes is cut where it
// closes. The outgoing route plans its loads from the zone's own surplus, as
// the production step plans them.
//
// Products are numbered as they are met, so the sums are plain arrays. The
// numbering, the factories' recipes and the arrays outlive one pass over the
// worlds (the simulation runs every frame); Reset forgets them, and must be
// called when the design tables are read again.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qel {

class Zone;
struct FactoryDefinition;
struct SpeedBoosts;

class RateModel {
public:
    struct Flow {
        std::vector<double> Produced;
        std::vector<double> Consumed;
        std::vector<double> Incoming;
        // Carried away by the zone's outgoing route.
        std::vector<double> Outgoing;
        // The products the zone's factories make, once each, in factory order.
        std::vector<std::size_t> ProducedKeys;
        bool Working = false;

        static double At(const std::vector<double>& v, std::size_t i) { return i < v.size() ? v[i] : 0.0; }
        // What is left of the product to sell.
        double Left(std::size_t i) const {
            return At(Incoming, i) + At(Produced, i) - At(Consumed, i) - At(Outgoing, i);
        }
    };

    void Reset();
    // Starts the flows of one world; `boosts` must outlive the world's queries.
    void BeginWorld(const SpeedBoosts& boosts);
    // The zone's flow; a zone that is not unlocked makes nothing.
    const Flow& Of(Zone& zone);

    std::size_t ProductCount() const { return names.size(); }
    const std::string& Product(std::size_t i) const { return names[i]; }

private:
    struct Item {
        std::size_t Product;
        double PerCycle;
    };
    struct Recipe {
        std::vector<Item> Inputs;
        std::vector<Item> Outputs;
    };
    struct Factory {
        const Recipe* Steps;
        // Cycles per second at full supply.
        double Speed;
        double Use;
    };

    std::size_t indexOf(const std::string& product);
    const Recipe& recipeOf(const FactoryDefinition& def);
    void compute(Zone& zone, Flow& flow);

    const SpeedBoosts* boosts = nullptr;
    // Stable: callers keep references to product names across queries.
    std::deque<std::string> names;
    std::unordered_map<std::string, std::size_t> index;
    std::unordered_map<const FactoryDefinition*, Recipe> recipes;
    std::vector<std::unique_ptr<Flow>> pool;
    std::vector<const Zone*> zones;
    std::size_t used = 0;
    std::vector<Factory> factories;
    std::vector<double> left;
};

}  // namespace qel
