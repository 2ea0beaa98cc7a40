#pragma once
// The localisation service as the text widgets ask it: the text of a key in
// the current language, a missing key logged once per language.
#include <optional>
#include <string>
#include <string_view>

namespace pryl {

class TextTranslation {
public:
    static std::optional<std::string> Translate(std::string_view key);
    // The translation, or the key itself.
    static std::string TranslateOrKey(std::string_view key);
};

}  // namespace pryl
