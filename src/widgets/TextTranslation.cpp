#include "widgets/TextTranslation.h"

#include <set>
#include <utility>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"

namespace pryl {

namespace {
// Keys already reported, per language: labels translate again on every
// language switch, and one line per missing key is enough.
std::set<std::pair<std::string, std::string>>& reported() {
    static std::set<std::pair<std::string, std::string>> keys;
    return keys;
}
const bool registeredTextTranslationReset = engine::ResetRegistry::Add("TextTranslation", [] { reported().clear(); });
}  // namespace

std::optional<std::string> TextTranslation::Translate(std::string_view key) {
    auto& loc = engine::Localization::Instance();
    auto text = loc.Translate(key);
    if (!text && reported().emplace(loc.CurrentLanguage(), std::string(key)).second)
        engine::Log::Warning("Missing translation of \"" + std::string(key) + "\" in " + loc.CurrentLanguage());
    return text;
}

std::string TextTranslation::TranslateOrKey(std::string_view key) {
    if (auto text = Translate(key)) return *text;
    return std::string(key);
}

}  // namespace pryl
