#pragma once
// One vessel slot of a transport route: its level, what a level adds, the
// next level's price in the world currency and the upgrade button.
//
// Owned by its route model; the zone must outlive it. Holds the saved route
// by shared pointer (null leaves the row inert).
#include <memory>
#include <optional>
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/TransportVesselDefinition.h"

namespace qel {
class TransportRoute;
}

namespace qel::display {

class QelGameContext;
class ZoneContext;

class TransportVesselContext : public pryl::UpdatedContext {
public:
    static constexpr const char* UpgradeEventPrefix = "TransportUpgrade_";

    TransportVesselContext(std::shared_ptr<qel::TransportRoute> route, std::string vesselId, int childId,
                           ZoneContext* parentZone);
    ~TransportVesselContext() override;

    // Localisation key of the vessel's name.
    engine::binding::Property<std::string> Title{this, "Title"};
    // 0 = not bought yet.
    engine::binding::Property<int> Level{this, "Level", 0};
    engine::binding::Property<double> CapacityIncrease{this, "CapacityIncrease", 0.0};
    engine::binding::Property<double> UpgradeCost{this, "UpgradeCost", 0.0};
    engine::binding::Property<bool> CanUpgrade{this, "CanUpgrade", false};
    engine::binding::Property<std::string> Icon{this, "Icon"};

    engine::binding::Command UpgradeCommand{this, "Upgrade", [this] { Upgrade(); }};

    void Update(float elapsed) override;
    // Buys a level when affordable; every 100th level (from 0) is tracked.
    void Upgrade();

    const std::string& VesselId() const { return vesselId; }
    // The slot index in the route's vessel list.
    int SlotIndex() const { return id; }

private:
    int tutorialStep() const;
    void nextTutorialStep();

    std::optional<qel::TransportVesselDefinition> def;
    std::string vesselId;
    std::shared_ptr<qel::TransportRoute> route;
    ZoneContext* parentZone;
    int id;
};

}  // namespace qel::display
