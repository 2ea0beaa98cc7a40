/*
 * Rebuilds a drop-down's options from a watched list of text keys and then picks the selected
 * entry. Start connects the watches and fills the list once; later changes to the list run the
 * same refresh, which clears and refills everything.
 */
#include "game/screens/widgets/DropdownItemsSetter.h"

#include <charconv>
#include <string>

#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/binding/ValueConvert.h"
#include "game/QelGame.h"
#include "widgets/TextTranslation.h"

namespace qel::display {

namespace {
// A whole number written as text; 0 for anything else.
int indexOf(const std::any& value) {
    // The whole text must parse: "3" gives 3, while "3a" and an empty text give 0. "-1" does
    // parse, and refresh turns it into 0.
    const std::string text = engine::binding::As<std::string>(value).value_or(std::string());
    int index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return index;
}
}  // namespace

// Only the list has callbacks; a change of StartValue alone does not refresh, its value is read at
// the next one.
void DropdownItemsSetter::Start() {
    if (!Target) Target = gameObject().GetComponent<engine::Dropdown>();
    items.Replaced = [this] { refresh(); };
    items.ElementsChanged = [this](const engine::binding::CollectionChange&) { refresh(); };
    if (Data.IsSet()) items.Watch(*this, Data);
    if (StartValue.IsSet()) start.Watch(*this, StartValue);
    refresh();
}

void DropdownItemsSetter::OnDestroy() {
    items.Stop();
    start.Stop();
}

void DropdownItemsSetter::refresh() {
    const auto* keys = items.Collection();
    if (!Target || !keys) return;
    Target->ClearOptions();
    std::vector<std::string> texts;
    for (size_t i = 0; i < keys->Count(); ++i) {
        const std::string key = engine::binding::As<std::string>(keys->ElementValue(i)).value_or(std::string());
        // The untranslated key is kept because the save's language is compared with keys, not with
        // the displayed texts.
        texts.push_back(key);
        const std::string translated = pryl::TextTranslation::Translate(key).value_or(std::string());
        Target->AddOption(translated.empty() ? key : translated);
    }
    int index = start.Watching() && start.Resolved() ? indexOf(start.Value()) : 0;
    if (IsLanguage)
        if (const QelGame* game = QelGame::Instance(); game && game->SaveData())
            for (size_t i = 0; i < texts.size(); ++i)
                if (texts[i] == game->SaveData()->Language) {
                    // A match overrides StartValue; without one the index from StartValue stands.
                    index = static_cast<int>(i);
                    break;
                }
    // The engine's drop-down keeps its value among its entries.
    if (index < 0 || static_cast<size_t>(index) >= texts.size()) index = 0;
    Target->SetValue(index);
}

}  // namespace qel::display
