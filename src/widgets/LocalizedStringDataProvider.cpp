/*
 * Two events lead to a new announcement: the watch reporting a replaced value, and Update seeing a
 * language other than the last one. The text is translated afresh on each request, so the only
 * state kept here is the language name.
 */
#include "widgets/LocalizedStringDataProvider.h"

#include "engine/Localization.h"
#include "engine/binding/ValueConvert.h"
#include "widgets/TextTranslation.h"

namespace pryl {

void LocalizedStringDataProvider::Start() {
    currentLanguage = engine::Localization::Instance().CurrentLanguage();
    watch.Replaced = [this] { Announce(); };
    watch.Watch(*this, Phrase);
    Announce();
}

void LocalizedStringDataProvider::Update(float) {
    const std::string& language = engine::Localization::Instance().CurrentLanguage();
    if (language == currentLanguage) return;
    currentLanguage = language;
    Announce();
}

void LocalizedStringDataProvider::OnDestroy() { watch.Stop(); }

// Only the binding is copied: the watch and its callback, which captures this, belong to one
// instance.
std::unique_ptr<engine::Component> LocalizedStringDataProvider::Clone() const {
    auto copy = std::make_unique<LocalizedStringDataProvider>();
    copy->Phrase = Phrase;
    return copy;
}

std::any LocalizedStringDataProvider::CurrentValue() const {
    if (!watch.Resolved()) return {};
    const auto key = engine::binding::As<std::string>(watch.Value());
    if (!key) return {};
    if (key->empty()) return std::string();
    return TextTranslation::TranslateOrKey(*key);
}

}  // namespace pryl
