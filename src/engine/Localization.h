#pragma once
// Phrase tables per language, from text assets:
//   "Localization/Languages"  a JSON array of language names (["English","German"]);
//                             without it, the languages that have a table;
//   "Localization/<Language>" a JSON object of key -> text.
// The tables are read on first use and again whenever the assets change
// (Assets::Generation). A table that is not a JSON object logs an error naming
// the asset and leaves that language without texts; entries whose value is not
// a string are skipped with a warning. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/OrderedMap.h"
#include "engine/Signal.h"

namespace engine {

class Localization {
public:
    static constexpr const char* DefaultLanguage = "English";

    static Localization& Instance();

    // The known languages, in the order of the language list.
    std::vector<std::string> Languages();
    bool HasLanguage(std::string_view language);

    const std::string& CurrentLanguage() const { return current; }
    // Switches to a known language and raises LanguageChanged when it differs
    // from the current one. An unknown name logs a warning, keeps the current
    // language and answers false.
    bool SetLanguage(std::string_view language);

    // The text of the key in the current language; nullopt when it has none.
    std::optional<std::string> Translate(std::string_view key);

    // Reads the tables again now.
    void Reload();
    // Back to the default language and fresh tables, without an event (tests).
    void Reset();

    Signal<> LanguageChanged;

private:
    void ensureLoaded();
    void loadTables();

    std::string current = DefaultLanguage;
    std::vector<std::string> languages;
    OrderedMap<std::string, OrderedMap<std::string, std::string>> tables;
    std::uint64_t loadedGeneration = 0;
};

}  // namespace engine
