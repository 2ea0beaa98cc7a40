#include "framework/LocalDataProvider.h"

#include <array>
#include <cerrno>
#include <exception>
#include <utility>

#include "engine/Assets.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Profile.h"
#include "engine/Text.h"
#include "framework/Constants.h"
#include "framework/SerializationHelper.h"

namespace pryl {

namespace fs = std::filesystem;

namespace {

using engine::Files;
using engine::FileStatus;

// Largest stored text read back (Base64 of at most the largest plain text,
// SerializationHelper::MaxPlainTextBytes, even if it did not compress).
constexpr std::size_t MaxStoredBytes = SerializationHelper::MaxPlainTextBytes / 3 * 4 + 4096;
// A hash file holds 32 characters; anything much longer is not one.
constexpr std::size_t MaxHashBytes = 4096;
// Pairs kept aside per file name: F.damaged, F.damaged.2, F.damaged.3.
constexpr int DamagedGenerations = 3;

fs::path WithSuffix(fs::path p, std::string_view suffix) {
    p += std::string(suffix);
    return p;
}

// The reading failure as the load reports it.
std::string ReadFailureText(const FileStatus& status, const fs::path& path) {
    if (status.Error == ENOENT) return "Could not find file '" + path.string() + "'";
    return status.Text;
}

// Whether the pair on disk is whole: the data file and a hash file that
// matches it. `stored` gets the data when it is.
bool PairVerifies(const fs::path& path, const fs::path& hashPath, std::string* stored = nullptr) {
    std::string hashText;
    std::string text;
    if (!Files::ReadRegular(hashPath, MaxHashBytes, hashText).Ok()) return false;
    if (!Files::ReadRegular(path, MaxStoredBytes, text).Ok()) return false;
    if (text.empty() || SerializationHelper::Hash(text, SerializationHelper::IntegritySalt()) != hashText) return false;
    if (stored) *stored = std::move(text);
    return true;
}

FileStatus CopyFile(const fs::path& from, const fs::path& to) {
    std::string bytes;
    if (auto read = Files::ReadRegular(from, MaxStoredBytes, bytes); !read.Ok()) return read;
    return Files::WriteDurable(to, bytes);
}

// A second name for a file of the current pair, which is never written in
// place (it is only ever replaced by a rename): a hard link, or a durable
// copy where the storage has none.
FileStatus CopyForBackup(const fs::path& from, const fs::path& to) {
    if (auto removed = Files::Remove(to); !removed.Ok()) return removed;
    if (Files::Link(from, to).Ok()) return FileStatus::Success();
    return CopyFile(from, to);
}

fs::path Generation(const fs::path& p, int generation) {
    return WithSuffix(p, generation == 1 ? std::string(".damaged") : ".damaged." + std::to_string(generation));
}

// Same content, or both absent.
bool SameFile(const fs::path& a, const fs::path& b) {
    const bool hasA = Files::Present(a);
    const bool hasB = Files::Present(b);
    if (!hasA || !hasB) return hasA == hasB;
    std::string left;
    std::string right;
    return Files::ReadRegular(a, MaxStoredBytes, left).Ok() && Files::ReadRegular(b, MaxStoredBytes, right).Ok() &&
           left == right;
}

// Keeps a pair that failed to load where no save rotates it away: moved (or,
// when it stays in place, copied) to F.damaged and F.hash.damaged. Earlier
// pairs kept aside move down to .damaged.2 and .damaged.3, the oldest goes;
// a pair identical to the newest kept one is not kept twice. Failures only
// log: the pair then stays where it is.
void SetAside(const fs::path& path, const fs::path& hashPath, bool keepOriginals) {
    if (!Files::Present(path) && !Files::Present(hashPath)) return;
    const std::array<fs::path, 2> pair{path, hashPath};
    const bool alreadyKept = SameFile(path, Generation(path, 1)) && SameFile(hashPath, Generation(hashPath, 1));
    if (alreadyKept) {
        if (!keepOriginals)
            for (const auto& p : pair) Files::Remove(p);
        return;
    }
    for (int generation = DamagedGenerations - 1; generation >= 1; --generation) {
        for (const auto& p : pair) {
            const fs::path older = Generation(p, generation + 1);
            const fs::path newer = Generation(p, generation);
            // Both files of a generation move together, also when one is missing.
            FileStatus moved = Files::Present(newer) ? Files::Rename(newer, older) : Files::Remove(older);
            if (!moved.Ok()) engine::Log::Warning("Could not keep an older damaged save: " + moved.Text);
        }
    }
    for (const auto& p : pair) {
        if (!Files::Present(p)) continue;
        const fs::path aside = Generation(p, 1);
        FileStatus kept = FileStatus::Success();
        if (!keepOriginals) kept = Files::Rename(p, aside);
        // A copy of its own: a file left in place may yet be changed in place.
        else if (Files::IsRegular(p)) kept = CopyFile(p, aside);
        if (!kept.Ok())
            engine::Log::Warning("Could not keep " + p.filename().string() + " aside: " + kept.Text);
    }
    Files::SyncFolder(path.parent_path());
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// What one load attempt read; all or nothing.
struct LoadedRecords {
    std::shared_ptr<SerializedSaveType> Savedata;
    TransactionList Transactions;
    std::optional<Inventory> Items;
    std::shared_ptr<IdentData> Base;
};

// One part of the plain text as a parsed document; nullopt with the reason,
// naming the part, when it is not JSON.
std::optional<engine::JsonDocument> ParsePart(std::string_view text, const char* part, std::string& failure) {
    std::string error;
    auto doc = engine::JsonDocument::Parse(text, &error);
    if (!doc) failure = std::string(part) + ": " + error;
    return doc;
}

// The game's save root read from its JSON; the reason when the record does
// not read (a member of the wrong type, say).
std::optional<std::string> ReadSaveRoot(SerializedSaveType& root, const engine::JsonValue& j) {
    try {
        root.ReadJson(j);
        return std::nullopt;
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

// The records of a stored text into `records`; nullopt, or why the text
// cannot be used (`records` is then left as it was).
std::optional<std::string> Decode(const std::string& stored, const LocalDataProvider::SaveRootFactory& makeRoot,
                                  const LocalDataProvider::SaveRootCheck& check, LoadedRecords& records) {
    std::string failure;
    auto plain = SerializationHelper::Unzip(stored, &failure);
    if (!plain) return failure;
    // Read in place: each document reads from the plain text.
    const std::vector<std::string_view> sections = SaveText::Split(*plain);

    LoadedRecords read;
    const auto root = ParsePart(sections[0], "save root", failure);
    if (!root) return failure;
    // A save always has its root: without one it would start a new game.
    if (root->Root().is_null()) return "the save root is null";
    read.Savedata = makeRoot();
    if (auto unread = ReadSaveRoot(*read.Savedata, root->Root())) return unread;
    if (check)
        if (auto refused = check(*read.Savedata)) return refused;
    if (sections.size() > 1) {
        const auto transactions = ParsePart(sections[1], "transactions", failure);
        if (!transactions || !engine::json::TryFromJson(transactions->Root(), read.Transactions, &failure))
            return failure;
    }
    if (sections.size() > 2) {
        const auto inventory = ParsePart(sections[2], "inventory", failure);
        Inventory items;
        if (!inventory || !engine::json::TryFromJson(inventory->Root(), items, &failure)) return failure;
        read.Items = std::move(items);
    }
    if (sections.size() > 3 && !sections[3].empty()) {
        const auto ident = ParsePart(sections[3], "identity", failure);
        if (!ident) return failure;
        if (!ident->Root().is_null()) {
            read.Base = std::make_shared<IdentData>();
            if (!engine::json::TryFromJson(ident->Root(), *read.Base, &failure)) return failure;
        }
    }
    records = std::move(read);
    return std::nullopt;
}

}  // namespace

// ---- paths and files -----------------------------------------------------------

fs::path LocalDataProvider::getFullPath(const std::string& filename) { return engine::Profile::DataPath() / filename; }

void LocalDataProvider::deleteFile(const std::string& filename) { Files::Remove(getFullPath(filename)); }

std::uint64_t LocalDataProvider::takeSnapshot(const std::string& filename) {
    return ++snapshotsTaken.GetOrInsert(filename);
}

// The order keeps one whole pair on disk at every moment, the last completed
// save or the one before it, whatever point a crash (or a second crash in
// the next save) hits:
//   1. the new pair is written beside the current one (F.tmp, F.hash.tmp);
//   2. only a current pair that verifies becomes the backup pair (each file
//      linked or copied to a temporary name, then both renamed), so a torn
//      or damaged pair never replaces a good backup;
//   3. the new pair is renamed into place.
// Each step's renames are made durable by syncing the folder before the
// next step. While the backup pair is being replaced the current pair is
// whole; while the current pair is being replaced the backup pair is.
std::optional<std::string> LocalDataProvider::trySaveFile(const std::string& filename,
                                                          const std::string& zippedString, std::uint64_t snapshot) {
    if (snapshotsWritten.Get(filename, 0) > snapshot) {
        engine::Log::Info("Skipped an older snapshot of " + filename + ": a newer save is on disk");
        return std::nullopt;
    }
    const std::string hash = SerializationHelper::Hash(zippedString, SerializationHelper::IntegritySalt());
    const fs::path folder = engine::Profile::DataPath();
    const fs::path path = getFullPath(filename);
    const fs::path hashPath = getFullPath(filename + ".hash");
    const fs::path backupPath = getFullPath(filename + ".bak");
    const fs::path backupHashPath = getFullPath(filename + ".bak.hash");
    const fs::path newPath = WithSuffix(path, ".tmp");
    const fs::path newHashPath = WithSuffix(hashPath, ".tmp");
    const fs::path newBackupPath = WithSuffix(backupPath, ".tmp");
    const fs::path newBackupHashPath = WithSuffix(backupHashPath, ".tmp");

    auto failed = [&](const std::string& reason) {
        std::string text = "Failed saving file: " + reason + ", " + filename;
        engine::Log::Warning(text);
        // Only the unfinished new files go; the pairs on disk stay as they are.
        for (const auto& p : {newPath, newHashPath, newBackupPath, newBackupHashPath}) Files::Remove(p);
        return text;
    };

    if (folder.empty()) return failed("no application data folder");
    if (auto made = Files::MakeFolders(folder); !made.Ok()) return failed(made.Text);
    // A folder in the place of a file of the pair cannot be replaced: fail
    // before anything is touched.
    for (const auto& p : {path, hashPath})
        if (Files::IsFolder(p)) return failed("cannot replace " + p.string() + ": it is a folder");

    // 1. The new pair beside the current one.
    if (auto written = Files::WriteDurable(newPath, zippedString); !written.Ok()) return failed(written.Text);
    if (auto written = Files::WriteDurable(newHashPath, hash); !written.Ok()) return failed(written.Text);

    // 2. The current pair becomes the backup pair, if it is whole.
    bool rotated = false;
    if (PairVerifies(path, hashPath)) {
        for (const auto& [from, to] : {std::pair{path, newBackupPath}, std::pair{hashPath, newBackupHashPath}})
            if (auto copied = CopyForBackup(from, to); !copied.Ok()) return failed(copied.Text);
        if (auto renamed = Files::Rename(newBackupPath, backupPath); !renamed.Ok()) return failed(renamed.Text);
        if (auto renamed = Files::Rename(newBackupHashPath, backupHashPath); !renamed.Ok())
            return failed(renamed.Text);
        if (auto synced = Files::SyncFolder(folder); !synced.Ok()) return failed(synced.Text);
        rotated = true;
    } else if (Files::Present(path) || Files::Present(hashPath)) {
        engine::Log::Warning("The pair of " + filename + " does not verify; the backup pair stays as it is");
    }

    // 3. The new pair in place.
    if (auto renamed = Files::Rename(newPath, path); !renamed.Ok()) return failed(renamed.Text);
    if (auto renamed = Files::Rename(newHashPath, hashPath); !renamed.Ok()) {
        // The data file is new, its hash old: put the previous save back.
        if (rotated) {
            if (CopyForBackup(backupPath, newPath).Ok()) Files::Rename(newPath, path);
            Files::SyncFolder(folder);
        }
        return failed(renamed.Text);
    }
    if (auto synced = Files::SyncFolder(folder); !synced.Ok()) return failed(synced.Text);
    snapshotsWritten.Set(filename, snapshot);
    return std::nullopt;
}

// ---- saving --------------------------------------------------------------------

void LocalDataProvider::SaveData(const std::string& filename, const SerializedSaveType* data,
                                 const TransactionList& transactions, const Inventory& inventory,
                                 std::shared_ptr<const IdentData> identData, SaveCallback callback) {
    // First step, inside this call: the snapshot that is saved.
    SaveText::Parts parts;
    try {
        parts.Savedata = SaveText::SavedataJson(data);
        parts.Transactions = SaveText::TransactionsJson(transactions);
        parts.Inventory = SaveText::InventoryJson(inventory);
    } catch (const std::exception& e) {
        std::string text = "Failed saving file: " + std::string(e.what()) + ", " + filename;
        engine::Log::Warning(text);
        if (callback) callback(text, std::string());
        return;
    }
    std::uint64_t snapshot = takeSnapshot(filename);
    StartRoutine(saveData(filename, std::move(parts), std::move(identData), snapshot, std::move(callback)));
}

void LocalDataProvider::SaveData(const std::string& filename, const DataModel& model, SaveCallback callback) {
    SaveData(filename, model.Savedata.get(), model.LoggedTransactions, model.Items(), model.Base, std::move(callback));
}

engine::Routine LocalDataProvider::saveData(std::string filename, SaveText::Parts parts,
                                            std::shared_ptr<const IdentData> identData, std::uint64_t snapshot,
                                            SaveCallback callback) {
    co_await engine::NextFrame{};
    std::string plain = SaveText::Join(parts);
    if (identData) {
        std::string ident = SaveText::IdentJson(*identData);
        co_await engine::NextFrame{};
        plain += SaveText::Separator;
        plain += ident;
    }
    ZipResult zipped;
    co_await SerializationHelper::Zip(std::move(plain), [&zipped](const ZipResult& r) { zipped = r; });
    if (!zipped.Ok()) {
        std::string text = "Failed saving file: " + zipped.Error + ", " + filename;
        engine::Log::Warning(text);
        if (callback) callback(text, std::string());
        co_return;
    }
    auto result = trySaveFile(filename, *zipped.Zipped, snapshot);
    if (callback) callback(result, *zipped.Zipped);
}

std::optional<std::string> LocalDataProvider::SyncSaveData(const std::string& filename,
                                                           const SerializedSaveType* data,
                                                           const TransactionList& transactions,
                                                           const Inventory& inventory, const IdentData* identData) {
    std::string plain;
    try {
        plain = SaveText::Compose(data, transactions, inventory, identData);
    } catch (const std::exception& e) {
        std::string text = "Failed saving file: " + std::string(e.what()) + ", " + filename;
        engine::Log::Warning(text);
        return text;
    }
    std::uint64_t snapshot = takeSnapshot(filename);
    std::string error;
    auto zipped = SerializationHelper::SyncZip(plain, &error);
    if (!zipped) {
        std::string text = "Failed saving file: " + error + ", " + filename;
        engine::Log::Warning(text);
        return text;
    }
    return trySaveFile(filename, *zipped, snapshot);
}

std::optional<std::string> LocalDataProvider::SyncSaveData(const std::string& filename, const DataModel& model) {
    return SyncSaveData(filename, model.Savedata.get(), model.LoggedTransactions, model.Items(), model.Base.get());
}

void LocalDataProvider::DeleteLocalSave(const std::string& filename) {
    engine::Log::Warning("Deleting local savedata!");
    deleteFile(filename);
    deleteFile(filename + ".hash");
    deleteFile(filename + ".bak");
    deleteFile(filename + ".bak.hash");
    for (const char* leftover : {".tmp", ".hash.tmp", ".bak.tmp", ".bak.hash.tmp"}) deleteFile(filename + leftover);
    for (const char* kept : {"", ".hash", ".bak", ".bak.hash"})
        for (int generation = 1; generation <= DamagedGenerations; ++generation)
            deleteFile(Generation(filename + kept, generation).string());
    // A save still on its way holds an older snapshot: it must not bring the
    // deleted data back.
    snapshotsWritten.Set(filename, takeSnapshot(filename));
}

void LocalDataProvider::KeepAside(const std::string& filename) {
    engine::Log::Warning("Keeping " + filename + " aside");
    SetAside(getFullPath(filename), getFullPath(filename + ".hash"), false);
}

// ---- loading -------------------------------------------------------------------

void LocalDataProvider::LoadData(const std::string& filename, SaveRootFactory makeRoot, LoadCallback callback) {
    LoadData(filename, std::move(makeRoot), nullptr, std::move(callback));
}

void LocalDataProvider::LoadData(const std::string& filename, SaveRootFactory makeRoot, SaveRootCheck check,
                                 LoadCallback callback) {
    StartRoutine(loadData(filename, std::move(makeRoot), std::move(check), std::move(callback)));
}

engine::Routine LocalDataProvider::loadData(std::string filename, SaveRootFactory makeRoot, SaveRootCheck check,
                                            LoadCallback callback) {
    std::string text;
    std::string hashText;
    std::optional<std::string> error;
    LoadedRecords records;
    const fs::path path = getFullPath(filename);
    const fs::path hashPath = getFullPath(filename + ".hash");

    auto readFailed = [&](const FileStatus& status, const fs::path& failedPath) {
        error = "Error loading file: " + ReadFailureText(status, failedPath) + ":" + filename;
        engine::Log::Warning(*error);
        SetAside(path, hashPath, false);
    };

    bool haveText = false;
    if (Files::Present(path)) {
        if (auto read = Files::ReadRegular(path, MaxStoredBytes, text); read.Ok()) haveText = true;
        else readFailed(read, path);
        co_await engine::NextFrame{};
    }
    if (haveText) {
        auto read = Files::ReadRegular(hashPath, MaxHashBytes, hashText);
        // A first save that stopped between its two renames has no hash file yet.
        const bool finished = !read.Ok() && read.Error == ENOENT && !text.empty() &&
                              finishInterruptedSave(filename, SerializationHelper::Hash(
                                                                  text, SerializationHelper::IntegritySalt()));
        if (finished) hashText = SerializationHelper::Hash(text, SerializationHelper::IntegritySalt());
        else if (!read.Ok()) readFailed(read, hashPath);
    }

    if (!error) {
        if (!text.empty()) {
            co_await engine::NextFrame{};
            std::string hash = SerializationHelper::Hash(text, SerializationHelper::IntegritySalt());
            if (hash != hashText && finishInterruptedSave(filename, hash)) hashText = hash;
            if (hash.empty() || hash != hashText) {
                error = "Error deserializing data: Hash doesn't match:" + filename;
                engine::Log::Warning(*error);
                SetAside(path, hashPath, true);
            }
        }
        if (!error) {
            co_await engine::NextFrame{};
            if (text.empty()) {
                error = "Error no data: " + filename;
                // No file at all is a game that has not saved yet; an empty one is damage.
                if (haveText) engine::Log::Warning(*error);
                else engine::Log::Info(*error);
            } else {
                if (auto unusable = Decode(text, makeRoot, check, records)) {
                    error = "Error deserializing data: " + *unusable + ":" + filename;
                    engine::Log::Warning(*error);
                    SetAside(path, hashPath, false);
                }
            }
        }
    }

    if (!error || EndsWith(filename, "bak")) {
        auto model = std::make_shared<DataModel>();
        if (!error) model->LoadedFrom = filename;
        model->Savedata = std::move(records.Savedata);
        model->LoggedTransactions = std::move(records.Transactions);
        model->Base = std::move(records.Base);
        if (callback) callback(error, std::move(model), std::move(records.Items));
        co_return;
    }
    co_await loadData(filename + ".bak", std::move(makeRoot), std::move(check), std::move(callback));
}

// A save that stopped between renaming its data file and its hash file left
// the matching hash as F.hash.tmp: finish it, the pair is whole.
bool LocalDataProvider::finishInterruptedSave(const std::string& filename, const std::string& hash) {
    const fs::path hashPath = getFullPath(filename + ".hash");
    const fs::path newHashPath = WithSuffix(hashPath, ".tmp");
    std::string newHash;
    if (!Files::Present(newHashPath) || !Files::ReadRegular(newHashPath, MaxHashBytes, newHash).Ok() ||
        newHash != hash)
        return false;
    if (auto renamed = Files::Rename(newHashPath, hashPath); !renamed.Ok()) {
        engine::Log::Warning("Could not finish the interrupted save of " + filename + ": " + renamed.Text);
        return true;  // the pair is whole all the same, under the temporary name
    }
    Files::SyncFolder(hashPath.parent_path());
    engine::Log::Warning("Finished the interrupted save of " + filename);
    return true;
}

// ---- transaction definitions ---------------------------------------------------

std::string LocalDataProvider::TransactionDefinitionsAsset(std::string_view bucket) {
    Constants& config = Constants::Instance();
    std::string path = config.Get(Constants::Type::FallbackTransactions).value_or("");
    std::string version;
    if (bucket == DataModel::DefaultBucket) {
        constexpr auto type = Constants::Type::TransactionsVersion;
        if (auto number = config.FindInt(type)) {
            version = std::to_string(*number);
        } else {
            engine::Log::Error("Consts: " + std::string(Constants::TypeName(type)) + " is not an integer");
            version = config.Get(type).value_or("");
        }
    } else {
        version = std::string(bucket);
    }
    static constexpr std::string_view marker = "[VERSION]";
    for (std::size_t at = path.find(marker); at != std::string::npos; at = path.find(marker, at + version.size()))
        path.replace(at, marker.size(), version);
    if (path.empty() || path.back() < '0' || path.back() > '9') path += "1";
    return path;
}

void LocalDataProvider::LoadTransactionDefinitions(DefinitionsCallback callback) {
    StartRoutine(loadAllTransactionDefinitions(std::move(callback)));
}

engine::Routine LocalDataProvider::loadAllTransactionDefinitions(DefinitionsCallback callback) {
    TransactionDefinitionBuckets result;
    co_await loadTransactionDefinitions(DataModel::DefaultBucket, result);
    const std::string buckets =
        Constants::Instance().Get(Constants::Type::AvailableUserBucketDefinitions).value_or("");
    for (const std::string& bucket : engine::Split(buckets, ','))
        co_await loadTransactionDefinitions(std::string(engine::Trim(bucket)), result);
    if (callback) callback(std::move(result));
}

engine::Routine LocalDataProvider::loadTransactionDefinitions(std::string bucket,
                                                              TransactionDefinitionBuckets& result) {
    const std::string asset = TransactionDefinitionsAsset(bucket);
    auto text = engine::Assets::LoadText(asset);
    co_await engine::NextFrame{};
    TransactionDefinitions definitions;
    std::string error;
    if (!text) {
        error = "the asset is missing";
    } else if (!engine::json::TryParse(*text, definitions, &error)) {
        definitions = TransactionDefinitions{};
    } else {
        result.Set(bucket, std::move(definitions));
        co_return;
    }
    // "Default" is always present, empty if need be, so the loading never waits
    // for it in vain; a broken user bucket is left out.
    engine::Log::Error("Transaction definitions of bucket '" + bucket + "' (" + asset + ") not loaded: " + error);
    if (bucket == DataModel::DefaultBucket) result.Set(bucket, TransactionDefinitions{});
}

}  // namespace pryl
