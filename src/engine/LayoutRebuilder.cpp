#include "engine/LayoutRebuilder.h"

#include <unordered_map>

#include "engine/ResetRegistry.h"

namespace engine {

namespace {
struct Counts {
    std::unordered_map<const GameObject*, int> byObject;  // looked up only, never iterated
    int total = 0;
};
Counts& counts() {
    static Counts c;
    return c;
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(GameObject& rect) {
    ++counts().byObject[&rect];
    ++counts().total;
}

int LayoutRebuilder::Rebuilds(const GameObject& rect) {
    auto it = counts().byObject.find(&rect);
    return it == counts().byObject.end() ? 0 : it->second;
}

int LayoutRebuilder::TotalRebuilds() { return counts().total; }

void LayoutRebuilder::Reset() { counts() = Counts{}; }

}  // namespace engine

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredLayoutRebuilderReset =
    engine::ResetRegistry::Add("LayoutRebuilder", [] { engine::LayoutRebuilder::Reset(); });
}  // namespace
