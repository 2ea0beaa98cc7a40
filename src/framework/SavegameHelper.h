#pragma once
// Inspecting and rewriting save files outside the running game (the host's
// `qel save show`, support work on a player's file). The game never calls it.
//
// The operations raise their errors (SavegameError with its Kind); the
// pretty-printer catches them and answers a text either way.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Json.h"
#include "framework/SavegameData.h"

namespace pryl {

struct SavegameError : std::runtime_error {
    enum class Kind { FileNotFound, InvalidData, NotImplemented };
    SavegameError(Kind kind, const std::string& message) : std::runtime_error(message), ErrorKind(kind) {}
    Kind ErrorKind;
};

class SavegameHelper {
public:
    enum class Formatting { None, Indented };

    // The data folder joined with "save.dat".
    static std::filesystem::path DefaultSavePath();
    static std::filesystem::path GetHashPath(const std::filesystem::path& path);

    // A stored save file with its hash file. Throws FileNotFound ("The file
    // <path> does not exist.") or InvalidData ("Savegame corrupted, hash
    // mismatch"; also for a text that does not decode).
    static SavegameData LoadDataFromFile(const std::filesystem::path& path);
    static SavegameData LoadDataFromFile();
    // A file holding the plain text (no Base64, gzip or hash).
    static SavegameData LoadDataFromTextFile(const std::filesystem::path& path);
    // Not available: throws NotImplemented.
    static SavegameData LoadDataFromDynamo();

    // Parts 1 to 3 of a plain text, each indented; a fourth part is ignored.
    static SavegameData DeserializeData(std::string_view text);
    // The three texts compact, joined with the separator (no fourth part).
    static std::string SerializeData(const SavegameData& data);
    // Writes the stored text and its hash; no backup is made.
    static void SaveDataToFile(const SavegameData& data, const std::filesystem::path& path);

    // Reads the text as T and writes it again (T = engine::Json keeps every
    // member; a record type shows what the game reads of it).
    template <class T>
    static std::string FormatJsonString(std::string_view text, Formatting formatting) {
        std::string error;
        auto j = engine::json::Parse(text, &error);
        if (!j) throw SavegameError(SavegameError::Kind::InvalidData, "Savegame corrupted: " + error);
        if constexpr (std::is_same_v<T, engine::Json>) {
            return engine::json::Dump(*j, formatting == Formatting::Indented);
        } else {
            T value{};
            try {
                engine::json::FromJson(*j, value);
            } catch (const engine::JsonError& e) {
                throw SavegameError(SavegameError::Kind::InvalidData, std::string("Savegame corrupted: ") + e.what());
            }
            return engine::json::Dump(engine::json::ToJson(value), formatting == Formatting::Indented);
        }
    }

    // Deletes every stored setting, then the whole data folder.
    static void DeleteDataFolder();

    // The save of a data folder as readable text, or the reason it cannot be
    // shown (for `qel save show`). Never throws.
    static std::string PrettyPrint(const std::filesystem::path& dataFolder, bool* ok = nullptr);
};

}  // namespace pryl
