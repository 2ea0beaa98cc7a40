#pragma once
// The premium-boost indicator: whether an income boost bought for the active
// world's currency runs, and how long it still runs. The boost's time left is
// the amount of the item <currency>"BoostEffect" (seconds), which runs down
// with the item's change over time.
#include <string>

#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace qel::display {

class WorldMapRoot;

class BoostContext : public pryl::UpdatedContext {
public:
    engine::binding::Property<bool> PremiumBoostActive{this, "PremiumBoostActive", false};
    // Keeps its last text when no boost runs.
    engine::binding::Property<std::string> PremiumBoostTime{this, "PremiumBoostTime"};

    // root: the root screen model whose active world counts; may be null.
    explicit BoostContext(WorldMapRoot* root = nullptr) : root(root) {}

    void Update(float elapsed) override;

private:
    WorldMapRoot* root;
};

}  // namespace qel::display
