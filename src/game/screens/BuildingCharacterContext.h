#pragma once
// One card of a character tab (CharacterSelectionContext): the character card
// with the work and ability state: where the character works, its state
// word, the ability's run and cooldown, and the assign, unassign and
// ability buttons. Each frame while the tab is shown the owner ticks it.
//
// The targets are the tab's (one of them null) and the owner is the tab,
// which holds this card: both outlive it. Main thread only.
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "game/screens/CharacterBase.h"

namespace qel {
class Building;
class TransportRoute;
}  // namespace qel

namespace qel::display {

class CharacterSelectionContext;

class BuildingCharacterContext : public CharacterBase {
public:
    static constexpr const char* TutorialCharacter = "Character001";

    BuildingCharacterContext(const std::string& characterName, Building* targetBuilding, TransportRoute* targetRoute,
                             CharacterSelectionContext* parentContext);

    // ---- bound, in declaration order ------------------------------------------
    engine::binding::Property<bool> HasCooldown{this, "HasCooldown", false};
    // Written only while HasCooldown.
    engine::binding::Property<std::string> CooldownTimer{this, "CooldownTimer"};
    engine::binding::Property<bool> BoostActive{this, "BoostActive", false};
    engine::binding::Property<std::string> BoostTimer{this, "BoostTimer"};
    engine::binding::Property<bool> CanBoost{this, "CanBoost", false};
    engine::binding::Property<std::string> WorksIn{this, "WorksIn"};
    engine::binding::Property<bool> IsWorking{this, "IsWorking", false};
    engine::binding::Property<std::string> CurrentState{this, "CurrentState"};
    // "<b>150.00 %</b> 10min": formatted once, at construction.
    engine::binding::Property<std::string> EffectWithTime{this, "EffectWithTime"};
    engine::binding::Property<bool> IsCurrentSelected{this, "IsCurrentSelected", false};
    engine::binding::Property<bool> TutorialAssignHighlighted{this, "TutorialAssignHighlighted", false};
    engine::binding::Property<bool> TutorialEffectHighlighted{this, "TutorialEffectHighlighted", false};
    // IsEventCharacter and CharacterPackIcon are the card's own properties:
    // one bound member per name, so a view finds the same value either way.

    engine::binding::Command AssignCommand{this, "Assign", [this] { Assign(); }};
    engine::binding::Command UnassignCommand{this, "Unassign", [this] { Unassign(); }};
    engine::binding::Command ActivateBoostCommand{this, "ActivateBoost", [this] { ActivateBoost(); }};
    engine::binding::Command CharacterRefreshCommand{this, "CharacterRefresh", [this] { CharacterRefresh(); }};

    // The card update, then the work, ability and tutorial state.
    void Update(float elapsed) override;
    // The card update with 0 s (for the view).
    void CharacterRefresh();
    // Moves the character to the tab's target and rebuilds the tab.
    void Assign();
    // Out of work (a running ability ends into its cooldown); rebuilds the tab.
    void Unassign();
    // Starts the ability when it is ready.
    void ActivateBoost();

private:
    Building* targetBuilding;
    TransportRoute* targetRoute;
    CharacterSelectionContext* parentContext;
    std::string workingWithColor;
    std::string idleWithColor;
};

}  // namespace qel::display
