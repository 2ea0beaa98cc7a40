/*
 * Start keeps the connection to the toggle's change signal in a field, so that OnDestroy can end
 * it before the base class is torn down; the callback captures this.
 */
#include "widgets/ToggleCommand.h"

#include "engine/GameObject.h"
#include "engine/Toggle.h"
#include "widgets/SoundManager.h"

namespace pryl {

void ToggleCommand::Start() {
    BoundCommand::Start();
    if (auto* t = gameObject().GetComponent<engine::Toggle>())
        toggle = t->ValueChanged.Connect([this](bool on) {
            if (!on) return;
            InvokeBound();
            if (PlaySound) SoundManager::PlaySound("ButtonClick");
        });
}

void ToggleCommand::OnDestroy() {
    toggle.Disconnect();
    BoundCommand::OnDestroy();
}

}  // namespace pryl
