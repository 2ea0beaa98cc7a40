#pragma once
// An upgrade button that repeats while held: the click runs the bound command
// once (with the "ButtonClick" sound); held, it runs it again from 0.58 s on,
// every cycle faster, from 0.3 s down to 0.1 s by the 10th cycle. The repeat
// ends at the next cycle once the button is released, no longer interactable
// (no money left) or hidden.
#include "engine/Routine.h"
#include "engine/Signal.h"
#include "engine/binding/BoundCommand.h"

namespace engine {
class Button;
}

namespace qel::display {

class HoldButtonUpgrade : public engine::binding::BoundCommand {
public:
    HoldButtonUpgrade() = default;
    HoldButtonUpgrade(const HoldButtonUpgrade& o)
        : BoundCommand(o),
          UpgradeCycleTime(o.UpgradeCycleTime),
          MinCycleTime(o.MinCycleTime),
          CyclesUntilMinSpeed(o.CyclesUntilMinSpeed),
          PlaySound(o.PlaySound) {}

    double UpgradeCycleTime = 0.3;
    double MinCycleTime = 0.1;
    double CyclesUntilMinSpeed = 10;
    bool PlaySound = true;

    // The wait after cycle c (0 first).
    double CycleWait(int cycle) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update(float deltaTime) override;

    void OnButtonDown();
    void OnButtonUp();
    // Runs the bound command (and the click sound).
    void OnEvent();

    bool Pressed() const { return pressed; }

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

private:
    static engine::Routine repeat(HoldButtonUpgrade* self);
    engine::Button* button() const;

    bool pressed = false;
    engine::RoutineHandle routine;
    double timePressed = 0;
    engine::Connections buttonConnections;
};

}  // namespace qel::display
