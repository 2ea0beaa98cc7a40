/*
 * Start masks the field, switches the toggle on and then listens to it; from there each change
 * runs apply, which sets the field's content type and swaps the two optional objects.
 */
#include "widgets/PasswordToggle.h"

#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/Toggle.h"

namespace pryl {

// The field is given after the component is added: the set-up waits for Start.
void PasswordToggle::Start() {
    toggle = gameObject().GetComponent<engine::Toggle>();
    if (!inputField) {
        engine::Log::Error("PasswordToggle on " + gameObject().Name() + ": no input field is assigned");
        return;
    }
    inputField->Type = engine::InputField::ContentType::Password;
    inputField->ForceLabelUpdate();
    // Without a toggle the field stays masked and neither object is touched.
    if (!toggle) return;
    toggle->SetIsOn(true);
    showObjects(true);
    // Connected only after inputField is known to be set, because apply uses it unchecked.
    listening = toggle->ValueChanged.Connect([this](bool on) { apply(on); });
}

void PasswordToggle::OnDestroy() { listening.Disconnect(); }

void PasswordToggle::apply(bool masked) {
    inputField->Type = masked ? engine::InputField::ContentType::Password : engine::InputField::ContentType::Standard;
    inputField->ForceLabelUpdate();
    showObjects(masked);
}

void PasswordToggle::showObjects(bool on) {
    if (onObject) onObject->SetActive(on);
    if (offObject) offObject->SetActive(!on);
}

}  // namespace pryl
