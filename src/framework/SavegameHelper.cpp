/*
 * Converts between save files on disk and indented JSON texts that a person can read or edit.
 * Loading goes from an existence check through hash check, decompression and splitting to parsing;
 * saving goes the other way and hashes the finished stored text. The methods are static and keep
 * no state between calls. What ties the steps together is that the hash belongs to the stored
 * text, not to the JSON inside it.
 */
#include "framework/SavegameHelper.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Profile.h"
#include "engine/Settings.h"
#include "framework/SaveText.h"
#include "framework/SerializationHelper.h"

namespace pryl {

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    // Binary mode keeps line ends as they are; the hash is taken over these exact bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SavegameError(SavegameError::Kind::FileNotFound, "The file " + path.string() + " does not exist.");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void WriteText(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing before the check flushes the buffer, so a full disk is reported here too.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void RequireFile(const fs::path& path) {
    std::error_code ec;
    // The error_code form answers false for a path that cannot be queried, so that case and a
    // folder also end as FileNotFound.
    if (!fs::is_regular_file(path, ec))
        throw SavegameError(SavegameError::Kind::FileNotFound, "The file " + path.string() + " does not exist.");
}

}  // namespace

fs::path SavegameHelper::DefaultSavePath() { return engine::Profile::DataPath() / "save.dat"; }

fs::path SavegameHelper::GetHashPath(const fs::path& path) {
    fs::path hash = path;
    // Appends to the file name without a separator: save.dat becomes save.dat.hash.
    hash += ".hash";
    return hash;
}

SavegameData SavegameHelper::LoadDataFromFile(const fs::path& path) {
    RequireFile(path);
    std::string stored = ReadText(path);
    std::string hash = ReadText(GetHashPath(path));
    // The comparison is exact, so a line break at the end of the hash file counts as a mismatch.
    if (SerializationHelper::Hash(stored, SerializationHelper::IntegritySalt()) != hash)
        throw SavegameError(SavegameError::Kind::InvalidData, "Savegame corrupted, hash mismatch");
    std::string reason;
    auto plain = SerializationHelper::Unzip(stored, &reason);
    if (!plain) throw SavegameError(SavegameError::Kind::InvalidData, "Savegame corrupted: " + reason);
    return DeserializeData(*plain);
}

SavegameData SavegameHelper::LoadDataFromFile() { return LoadDataFromFile(DefaultSavePath()); }

SavegameData SavegameHelper::LoadDataFromTextFile(const fs::path& path) {
    RequireFile(path);
    return DeserializeData(ReadText(path));
}

SavegameData SavegameHelper::LoadDataFromDynamo() {
    throw SavegameError(SavegameError::Kind::NotImplemented, "Loading a save from the cloud store is not implemented");
}

SavegameData SavegameHelper::DeserializeData(std::string_view text) {
    auto pieces = SaveText::Split(text);
    if (pieces.size() < 3)
        throw SavegameError(SavegameError::Kind::InvalidData,
                            "Savegame corrupted: " + std::to_string(pieces.size()) + " parts instead of 3 or 4");
    return SavegameData(FormatJsonString<engine::Json>(pieces[0], Formatting::Indented),
                        FormatJsonString<engine::Json>(pieces[1], Formatting::Indented),
                        FormatJsonString<engine::Json>(pieces[2], Formatting::Indented));
}

std::string SavegameHelper::SerializeData(const SavegameData& data) {
    // A fourth part of a loaded file does not come back on saving, since SavegameData has no place
    // for it.
    SaveText::Parts parts{FormatJsonString<engine::Json>(data.Save, Formatting::None),
                          FormatJsonString<engine::Json>(data.Transactions, Formatting::None),
                          FormatJsonString<engine::Json>(data.Inventory, Formatting::None), std::nullopt};
    return SaveText::Join(parts);
}

void SavegameHelper::SaveDataToFile(const SavegameData& data, const fs::path& path) {
    std::string error;
    auto zipped = SerializationHelper::SyncZip(SerializeData(data), &error);
    if (!zipped) throw std::runtime_error("cannot compress the save: " + error);
    WriteText(path, *zipped);
    // Hashes the same string that was just written; any other input would make LoadDataFromFile
    // refuse the file.
    WriteText(GetHashPath(path), SerializationHelper::Hash(*zipped, SerializationHelper::IntegritySalt()));
}

void SavegameHelper::DeleteDataFolder() {
    auto& settings = engine::Settings::Main();
    settings.DeleteAll();
    settings.Save();
    fs::path folder = engine::Profile::DataPath();
    // An empty path leaves no folder to delete; the settings are cleared by then.
    if (folder.empty()) return;
    std::error_code ec;
    fs::remove_all(folder, ec);
}

std::string SavegameHelper::PrettyPrint(const fs::path& dataFolder, bool* ok) {
    if (ok) *ok = false;
    try {
        SavegameData data = LoadDataFromFile(dataFolder / "save.dat");
        // Set after the load has succeeded; a throw leaves the false from above, and the caller
        // gets the message as text.
        if (ok) *ok = true;
        return "Save:\n" + data.Save + "\n\nTransactions:\n" + data.Transactions + "\n\nInventory:\n" +
               data.Inventory + "\n";
    } catch (const std::exception& e) {
        return e.what();
    }
}

}  // namespace pryl
