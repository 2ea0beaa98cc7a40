/*
 * Routes the button's right clicks through the public RightClick signal, so emitting that signal
 * directly also runs the bound command, but without the sound.
 */
#include "widgets/RightClickCommand.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "widgets/SoundManager.h"

namespace pryl {

void RightClickCommand::Start() {
    BoundCommand::Start();
    own = RightClick.Connect([this] { InvokeBound(); });
    if (auto* button = gameObject().GetComponent<engine::Button>())
        pointer = button->PointerClicked.Connect([this](engine::PointerButton b) {
            if (b != engine::PointerButton::Right) return;
            RightClick.Emit();
            SoundManager::PlaySound("ButtonClick");
        });
}

void RightClickCommand::OnDestroy() {
    // Both handlers use this object, so they are disconnected before the base class is torn down.
    pointer.Disconnect();
    own.Disconnect();
    BoundCommand::OnDestroy();
}

}  // namespace pryl
