/*
 * Start subscribes to the drop-down on the same object, and each change of its value runs
 * ChangeLanguage, which finds the options model through the root context and passes it the chosen
 * index.
 */
#include "game/screens/widgets/LanguageDropdownSetter.h"

#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/binding/ContextHolder.h"
#include "game/screens/QelGameContext.h"

namespace qel::display {

void LanguageDropdownSetter::Start() {
    if (auto* dropdown = gameObject().GetComponent<engine::Dropdown>())
        changed = dropdown->ValueChanged.Connect([this](int) { ChangeLanguage(); });
}

void LanguageDropdownSetter::ChangeLanguage() {
    auto* dropdown = gameObject().GetComponent<engine::Dropdown>();
    // Ignores the choice while the holder, the root model or its options are absent.
    if (!dropdown || !GameContextHolder) return;
    auto* root = dynamic_cast<QelGameContext*>(GameContextHolder->Context().get());
    if (!root || !root->Options.Get()) return;
    // The options model checks the index against its languages.
    root->Options.Get()->ChangeLanguage(dropdown->Value());
}

}  // namespace qel::display
