#pragma once
// One factory row of the building popup: inputs and outputs, the progress bar
// of the running cycle, the level and the next level's price with the
// upgrade (buy) button. The same model serves the building's manual factory
// (IsManual): its tap button starts a cycle, and every further tap takes half
// of the remaining time off, shown as floating text.
//
// ProductsEarned holds the goods of the cycle that ended in this frame (the
// bar went back) and is empty on other frames; the building panel sums the
// regular factories' into its feedback, the manual factory shows its own.
//
// Buttons (bound commands): Upgrade, StartManual, TapManualFactorty.
#include <memory>
#include <string>

#include "engine/OrderedMap.h"
#include "engine/Routine.h"
#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/FactoryDefinition.h"
#include "game/Vector2.h"
#include "game/screens/FactoryProductContext.h"
#include "game/screens/ProductCollectionContext.h"
#include "widgets/TextFeedbackContext.h"

namespace qel {
class Building;
class QelGameSave;
class Zone;
class ZoneManager;
}  // namespace qel

namespace qel::display {

class BuildingContext;
class ZoneContext;

class FactoryContext : public pryl::UpdatedContext {
public:
    // Only the building panel builds factory rows; zoneContext and
    // parentContext must outlive the row. factoryIndex is the slot in the
    // building's factory list, the manual factory counted.
    FactoryContext(std::string factoryId, ZoneContext* zoneContext, BuildingContext* parentContext, int factoryIndex);
    ~FactoryContext() override;

    // ---- bound, in declaration order ------------------------------------------
    engine::binding::Property<std::string> Title{this, "Title"};
    // The saved level, 0 when not bought; a manual factory's stays 0.
    engine::binding::Property<int> Level{this, "Level", 0};
    engine::binding::Property<bool> IsManual{this, "IsManual", false};
    engine::binding::Property<bool> CanStartManual{this, "CanStartManual", false};
    engine::binding::Property<double> Progress{this, "Progress", 0.0};
    engine::binding::Property<bool> NotWorking{this, "NotWorking", false};
    engine::binding::Property<bool> Unlocked{this, "Unlocked", false};
    engine::binding::Property<double> UpgradeCost{this, "UpgradeCost", 0.0};
    engine::binding::Property<bool> CanUpgrade{this, "CanUpgrade", false};
    engine::binding::Collection<std::shared_ptr<FactoryProductContext>> Inputs{this, "Inputs"};
    engine::binding::Collection<std::shared_ptr<FactoryProductContext>> Outputs{this, "Outputs"};
    engine::binding::Property<bool> DisplayInputs{this, "DisplayInputs", false};
    engine::binding::Property<bool> IsUnlocked{this, "IsUnlocked", false};
    engine::binding::Property<std::string> ManualIcon{this, "ManualIcon"};
    engine::binding::Property<std::shared_ptr<pryl::TextFeedbackContext>> ManualFactoryFeedback{this,
                                                                                               "ManualFactoryFeedback"};
    engine::binding::Property<qel::Vector2> GrindButtonOffset{this, "GrindButtonOffset"};
    engine::binding::Property<bool> TriggerUpgradeAnim{this, "TriggerUpgradeAnim", false};
    engine::binding::Property<std::shared_ptr<ProductCollectionContext>> Feedback{this, "Feedback"};
    engine::binding::Property<bool> MoneyFeedback{this, "MoneyFeedback", false};

    engine::binding::Command UpgradeCommand{this, "Upgrade", [this] { Upgrade(); }};
    engine::binding::Command StartManualCommand{this, "StartManual", [this] { StartManual(); }};
    engine::binding::Command TapManualFactortyCommand{this, "TapManualFactorty", [this] { TapManualFactorty(); }};

    // The goods of the cycle that ended in this frame; empty on other frames.
    engine::OrderedMap<std::string, double> ProductsEarned;
    std::string FactoryId;
    std::string OwnWorldId;

    void Update(float elapsed) override;
    // Also the buy button of a factory that is not bought yet.
    void Upgrade();
    // The manual factory's button: starts a cycle (with a first tap in the
    // next frame) when it can, else taps.
    void StartManual();
    // One tap on the running manual factory.
    void TapManualFactorty();

    // The zone screen model is going: the row stops reaching it (BuildingContext::Detach).
    void Detach();

    const qel::FactoryDefinition& Definition() const { return definition; }
    BuildingContext* GetBuilding() const { return parentContext; }
    ZoneContext* GetZone() const { return zoneContext; }

private:
    // Taken from the game model at each use: a prestige replaces the managers.
    qel::ZoneManager* zoneManager() const;
    qel::QelGameSave* gameSave() const;
    qel::Building* savedBuilding() const;
    std::string zoneId() const;
    std::string buildingId() const;
    // The manual start: the cycle at once, its first tap in the next frame.
    engine::Routine manualStart(std::string worldId);
    void fillProductsEarned();
    void updateManualFeedback();

    // A copy: a reload of the design replaces the tables.
    qel::FactoryDefinition definition;
    BuildingContext* parentContext;
    ZoneContext* zoneContext;
    int factoryIndex;
    double lastProgress = 0;
    double manualTapMultiplier = 0;
};

}  // namespace qel::display
