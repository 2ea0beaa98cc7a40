/*
 * Pointer signals only set a flag; Update turns it into a running repeat routine, which checks the
 * button before each cycle and fires the same OnEvent as a click.
 */
#include "game/screens/widgets/HoldButtonUpgrade.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "widgets/SoundManager.h"

namespace qel::display {

engine::Button* HoldButtonUpgrade::button() const { return gameObject().GetComponent<engine::Button>(); }

// Goes linearly from the first wait to the shortest: with the defaults, cycle 5 gives 0.3 - 0.2 *
// 0.5 = 0.2 s. A cycle count of zero skips the division and uses the shortest wait.
double HoldButtonUpgrade::CycleWait(int cycle) const {
    const double speedUp = CyclesUntilMinSpeed > 0 ? std::clamp(cycle / CyclesUntilMinSpeed, 0.0, 1.0) : 1.0;
    return UpgradeCycleTime + (MinCycleTime - UpgradeCycleTime) * speedUp;
}

void HoldButtonUpgrade::OnEnable() {
    auto* b = button();
    if (!b) return;
    buttonConnections.Add(b->PointerDown.Connect([this] { OnButtonDown(); }));
    buttonConnections.Add(b->PointerUp.Connect([this] { OnButtonUp(); }));
    buttonConnections.Add(b->OnClick.Connect([this] { OnEvent(); }));
}

void HoldButtonUpgrade::OnDisable() {
    buttonConnections.Clear();
    // Once disconnected, the release would not be heard, so the press is ended here.
    pressed = false;
}

void HoldButtonUpgrade::OnButtonDown() {
    pressed = true;
    timePressed = 0;
}

void HoldButtonUpgrade::OnButtonUp() { pressed = false; }

void HoldButtonUpgrade::Update(float) {
    // A routine stopped from outside counts as ended, so holding again repeats again.
    if (pressed && !routine.Running()) routine = StartRoutine(repeat(this));
}

void HoldButtonUpgrade::OnEvent() {
    InvokeBound();
    if (PlaySound) pryl::SoundManager::PlaySound("ButtonClick");
}

engine::Routine HoldButtonUpgrade::repeat(HoldButtonUpgrade* self) {
    for (int cycle = 0;; ++cycle) {
        auto* b = self->button();
        if (!self->pressed || !b || !b->Interactable || !self->gameObject().ActiveInHierarchy()) break;
        // Cycles 0 and 1 only wait (0.3 + 0.28 s), so a short tap runs the command just once,
        // through the click.
        if (cycle > 1) self->OnEvent();
        co_await engine::WaitSeconds{self->CycleWait(cycle)};
    }
}

}  // namespace qel::display
