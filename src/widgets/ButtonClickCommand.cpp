/*
 * Ties a button's click signal to the bound command while the component is enabled.
 */
#include "widgets/ButtonClickCommand.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "widgets/SoundManager.h"

namespace pryl {

void ButtonClickCommand::OnEnable() {
    // An object without a Button gets no connection.
    if (auto* button = gameObject().GetComponent<engine::Button>())
        click = button->OnClick.Connect([this] { OnClick(); });
}

void ButtonClickCommand::OnDisable() { click.Disconnect(); }

void ButtonClickCommand::OnClick() {
    InvokeBound();
    if (PlaySound) SoundManager::PlaySound("ButtonClick");
}

}  // namespace pryl
