/*
 * Turns a phrase key into text for the current language, using tables parsed from JSON text
 * assets. Languages, HasLanguage and Translate first compare the stored asset generation with the
 * present one and rebuild the list and tables when they differ, so callers need no load step. The
 * current language is kept only as a name, which picks the table at lookup time and survives a
 * reload.
 */
#include "engine/Localization.h"

#include <algorithm>

#include "engine/Assets.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"

namespace engine {

namespace {

constexpr std::string_view folder = "Localization";
constexpr std::string_view listName = "Localization/Languages";

std::string TableName(std::string_view language) { return std::string(folder) + "/" + std::string(language); }

}  // namespace

Localization& Localization::Instance() {
    static Localization instance;
    return instance;
}

std::vector<std::string> Localization::Languages() {
    ensureLoaded();
    return languages;
}

bool Localization::HasLanguage(std::string_view language) {
    ensureLoaded();
    return std::find(languages.begin(), languages.end(), language) != languages.end();
}

bool Localization::SetLanguage(std::string_view language) {
    if (!HasLanguage(language)) {
        Log::Warning("Localization: unknown language \"" + std::string(language) + "\", keeping " + current);
        return false;
    }
    // Choosing the current language again succeeds without an event.
    if (current == language) return true;
    // The name changes before the signal, so a listener that calls Translate already gets the new
    // language.
    current = std::string(language);
    LanguageChanged.Emit();
    return true;
}

std::optional<std::string> Localization::Translate(std::string_view key) {
    ensureLoaded();
    // The current name can lack a table, for instance when the default language is not in the
    // list.
    const auto* table = tables.Find(current);
    if (!table) return std::nullopt;
    const auto* text = table->Find(key);
    if (!text) return std::nullopt;
    return *text;
}

void Localization::Reload() {
    loadTables();
    loadedGeneration = Assets::Generation();
}

void Localization::Reset() {
    // Assigned directly, not through SetLanguage, which would raise the event and refuse a default
    // that is not listed.
    current = DefaultLanguage;
    Reload();
}

void Localization::ensureLoaded() {
    if (loadedGeneration != Assets::Generation()) Reload();
}

void Localization::loadTables() {
    languages.clear();
    tables.Clear();

    // The language list; without a usable one, every table found.
    bool listed = false;
    // Any JSON array counts as usable, even an empty one: "[]" gives no languages and no search of
    // the folder.
    if (auto text = Assets::LoadText(listName)) {
        std::string error;
        auto j = json::Parse(*text, &error);
        if (j && j->is_array()) {
            listed = true;
            for (auto& item : *j) {
                if (!item.is_string()) {
                    Log::Warning("Localization: skipped a language that is not a name in " + std::string(listName));
                    continue;
                }
                auto name = item.get<std::string>();
                // A repeated name keeps its first position.
                if (std::find(languages.begin(), languages.end(), name) == languages.end())
                    languages.push_back(std::move(name));
            }
        } else {
            Log::Error("Localization: malformed language list " + std::string(listName) + ": " +
                       (j ? std::string("not a JSON array") : error));
        }
    }
    if (!listed) {
        for (auto& name : Assets::List(folder)) {
            // Drops the folder and the slash: "Localization/German" loses 13 characters and leaves
            // "German".
            std::string language = name.substr(folder.size() + 1);
            // The list asset shares the folder with the tables and must not become a language
            // itself.
            if (name != listName) languages.push_back(std::move(language));
        }
    }

    for (auto& language : languages) {
        // Inserted before the asset is read, so a language whose table is absent or malformed
        // stays selectable, and its lookups give nullopt.
        auto& table = tables.GetOrInsert(language);
        std::string asset = TableName(language);
        auto text = Assets::LoadText(asset);
        if (!text) {
            Log::Warning("Localization: no table " + asset + " for the listed language " + language);
            continue;
        }
        std::string error;
        auto j = json::Parse(*text, &error);
        if (!j || !j->is_object()) {
            Log::Error("Localization: malformed table " + asset + ": " + (j ? std::string("not a JSON object") : error));
            continue;
        }
        for (auto& [key, value] : j->items()) {
            if (!value.is_string()) {
                Log::Warning("Localization: skipped \"" + key + "\" in " + asset + ": not a text");
                continue;
            }
            table.Set(key, value.get<std::string>());
        }
    }
}

}  // namespace engine

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredLocalizationReset = engine::ResetRegistry::Add("Localization", [] { engine::Localization::Instance().Reset(); });
}  // namespace
