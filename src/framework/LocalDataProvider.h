#pragma once
// The save files in the application's data folder, for a file name F:
//   F            the stored text (Base64 of gzip of the plain text, SaveText)
//   F.hash       32 lower-case hex digits: the integrity hash of the stored text
//   F.bak        the previous F, copied just before each write
//   F.bak.hash   the previous F.hash
//
// Writing keeps one whole pair on disk at every moment: the new pair is
// written beside the current one (F.tmp, F.hash.tmp); the current pair
// becomes the backup pair only when it verifies, so a torn or damaged pair
// never replaces a good backup; then the new pair is renamed into place, and
// the folder is synced after each step. A crash at any point, and a second
// one in the next save, leaves the last completed save or the one before it.
// A failed save leaves both pairs as they were.
//
// Loading falls back to the backup pair when the main pair is missing,
// empty, fails its hash, does not decode, has no save root, or is refused by
// the caller's check. A pair that cannot be read or decoded is moved aside
// (F.damaged, F.hash.damaged; three such pairs are kept, newest first), a
// pair whose hash does not match is copied there, so no player data is
// thrown away. A save that stopped between its two renames is finished at
// the next load (its hash is still in F.hash.tmp). Only regular files are
// read, and only up to a bounded size.
//
// The newest snapshot wins: a save whose snapshot is older than one already
// written for the same file does not overwrite it (it reports success, as
// newer data is on disk).
//
// Every save ends with exactly one answer (the callback, or the returned
// text), also when compression fails. A save routine stopped because the
// provider is destroyed does not answer: its owner is going away with it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/OrderedMap.h"
#include "engine/Routine.h"
#include "framework/DataModel.h"
#include "framework/IdentData.h"
#include "framework/InventoryItem.h"
#include "framework/SaveText.h"
#include "framework/SerializedSaveType.h"
#include "framework/Transaction.h"
#include "framework/TransactionDefinition.h"

namespace pryl {

class LocalDataProvider : public engine::Component {
public:
    // error: nullopt on success, else the failure text; zippedString: the
    // stored text that was written (or that failed to be written).
    using SaveCallback = std::function<void(const std::optional<std::string>& error, const std::string& zippedString)>;
    // error: nullopt or the failure text; model: a new model holding the save
    // root, the logged transactions and the identity read (null or empty
    // where none was read); inventory: the items read, or nullopt.
    using LoadCallback = std::function<void(const std::optional<std::string>& error, std::shared_ptr<DataModel> model,
                                            std::optional<Inventory> inventory)>;
    using DefinitionsCallback = std::function<void(TransactionDefinitionBuckets allDefinitions)>;
    // Builds an empty save root of the game's type.
    using SaveRootFactory = std::function<std::shared_ptr<SerializedSaveType>()>;
    // Why a save root that was read cannot be used (the pair then counts as
    // damaged), or nullopt.
    using SaveRootCheck = std::function<std::optional<std::string>(const SerializedSaveType& root)>;

    // Frame-stepped save: snapshot now (the JSON of the records), join next
    // frame, identity a frame later, then the time-sliced compression and
    // the write. `callback` is called once.
    void SaveData(const std::string& filename, const SerializedSaveType* data, const TransactionList& transactions,
                  const Inventory& inventory, std::shared_ptr<const IdentData> identData, SaveCallback callback);
    // The same at once; the failure text or nullopt.
    std::optional<std::string> SyncSaveData(const std::string& filename, const SerializedSaveType* data,
                                            const TransactionList& transactions, const Inventory& inventory,
                                            const IdentData* identData);
    // The model's four records, for the data manager.
    void SaveData(const std::string& filename, const DataModel& model, SaveCallback callback);
    std::optional<std::string> SyncSaveData(const std::string& filename, const DataModel& model);

    // Frame-stepped load of the save root type T (a CoreData over the game's
    // save), with the fallback to the backup pair.
    template <class T>
    void LoadData(const std::string& filename, LoadCallback callback) {
        LoadData(filename, [] { return std::shared_ptr<SerializedSaveType>(std::make_shared<T>()); },
                 std::move(callback));
    }
    void LoadData(const std::string& filename, SaveRootFactory makeRoot, LoadCallback callback);
    void LoadData(const std::string& filename, SaveRootFactory makeRoot, SaveRootCheck check, LoadCallback callback);

    // Loads "Default" and every bucket of AvailableUserBucketDefinitions.
    void LoadTransactionDefinitions(DefinitionsCallback callback);
    // The asset name of one bucket's definitions.
    static std::string TransactionDefinitionsAsset(std::string_view bucket);

    // Deletes F, F.hash, F.bak, F.bak.hash (each if present), then the
    // leftovers of interrupted writes and the pairs moved aside.
    void DeleteLocalSave(const std::string& filename);
    // Moves the pair F, F.hash aside, as a damaged pair is.
    void KeepAside(const std::string& filename);

private:
    static std::filesystem::path getFullPath(const std::string& filename);
    std::optional<std::string> trySaveFile(const std::string& filename, const std::string& zippedString,
                                           std::uint64_t snapshot);
    static void deleteFile(const std::string& filename);

    std::uint64_t takeSnapshot(const std::string& filename);
    engine::Routine saveData(std::string filename, SaveText::Parts parts, std::shared_ptr<const IdentData> identData,
                             std::uint64_t snapshot, SaveCallback callback);
    engine::Routine loadData(std::string filename, SaveRootFactory makeRoot, SaveRootCheck check,
                             LoadCallback callback);
    bool finishInterruptedSave(const std::string& filename, const std::string& hash);
    engine::Routine loadAllTransactionDefinitions(DefinitionsCallback callback);
    engine::Routine loadTransactionDefinitions(std::string bucket, TransactionDefinitionBuckets& result);

    // Per file name: the newest snapshot taken and the newest written.
    engine::OrderedMap<std::string, std::uint64_t> snapshotsTaken;
    engine::OrderedMap<std::string, std::uint64_t> snapshotsWritten;
};

}  // namespace pryl
