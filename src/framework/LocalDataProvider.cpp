#include "framework/LocalDataProvider.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/Assets.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Profile.h"
#include "framework/Constants.h"
#include "framework/SerializationHelper.h"

namespace pryl {

namespace fs = std::filesystem;

namespace {

constexpr int NoInterruption = -1;
std::atomic<int> interruptAt{NoInterruption};

bool InterruptedAt(LocalDataProvider::WriteStage stage) { return interruptAt.load() == static_cast<int>(stage); }

struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string ErrnoText(const std::string& what, const fs::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// Writes the bytes as the whole file and makes them durable before it returns.
void WriteWholeFile(const fs::path& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw FileError(ErrnoText("cannot create", path));
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string text = ErrnoText("cannot write", path);
            ::close(fd);
            throw FileError(text);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        std::string text = ErrnoText("cannot flush", path);
        ::close(fd);
        throw FileError(text);
    }
    if (::close(fd) != 0) throw FileError(ErrnoText("cannot close", path));
}

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError("Could not find file '" + path.string() + "'");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) throw FileError("cannot read " + path.string());
    return buffer.str();
}

void RenameInto(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) throw FileError("cannot rename " + from.string() + " to " + to.string() + ": " + ec.message());
}

void RemoveIfPresent(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Copies a file by writing a temporary copy beside the target and renaming
// it over, so the target is either the old file or the whole new one.
void CopyOver(const fs::path& from, const fs::path& to) {
    fs::path tmp = to;
    tmp += ".tmp";
    try {
        WriteWholeFile(tmp, ReadWholeFile(from));
        RenameInto(tmp, to);
    } catch (...) {
        RemoveIfPresent(tmp);
        throw;
    }
}

fs::path WithSuffix(fs::path p, std::string_view suffix) {
    p += std::string(suffix);
    return p;
}

// Keeps a pair that failed to load where it cannot be overwritten by the
// next save. Moving fails quietly: the pair then stays where it is.
void SetAside(const fs::path& path, const fs::path& hashPath, bool keepOriginals) {
    for (const auto& p : {path, hashPath}) {
        if (!Exists(p)) continue;
        fs::path aside = WithSuffix(p, ".damaged");
        std::error_code ec;
        if (keepOriginals) fs::copy_file(p, aside, fs::copy_options::overwrite_existing, ec);
        else fs::rename(p, aside, ec);
        if (ec) engine::Log::Warning("Could not keep " + p.filename().string() + " aside: " + ec.message());
    }
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// What one load attempt read; all or nothing.
struct LoadedRecords {
    std::shared_ptr<SerializedSaveType> Savedata;
    TransactionList Transactions;
    std::optional<Inventory> Items;
    std::shared_ptr<IdentData> Base;
};

LoadedRecords Decode(const std::string& stored, const LocalDataProvider::SaveRootFactory& makeRoot) {
    std::string reason;
    auto plain = SerializationHelper::Unzip(stored, &reason);
    if (!plain) throw engine::JsonError(reason);
    auto pieces = SaveText::Split(*plain);

    auto parse = [](const std::string& text, const char* part) {
        std::string error;
        auto j = engine::json::Parse(text, &error);
        if (!j) throw engine::JsonError(std::string(part) + ": " + error);
        return std::move(*j);
    };

    LoadedRecords records;
    auto root = parse(pieces[0], "save root");
    if (!root.is_null()) {
        records.Savedata = makeRoot();
        records.Savedata->ReadJson(root);
    }
    if (pieces.size() > 1) engine::json::FromJson(parse(pieces[1], "transactions"), records.Transactions);
    if (pieces.size() > 2) {
        Inventory items;
        engine::json::FromJson(parse(pieces[2], "inventory"), items);
        records.Items = std::move(items);
    }
    if (pieces.size() > 3 && !pieces[3].empty()) {
        auto ident = parse(pieces[3], "identity");
        if (!ident.is_null()) {
            records.Base = std::make_shared<IdentData>();
            engine::json::FromJson(ident, *records.Base);
        }
    }
    return records;
}

}  // namespace

// ---- paths and files -----------------------------------------------------------

fs::path LocalDataProvider::getFullPath(const std::string& filename) { return engine::Profile::DataPath() / filename; }

void LocalDataProvider::deleteFile(const std::string& filename) {
    fs::path path = getFullPath(filename);
    if (Exists(path)) RemoveIfPresent(path);
}

void LocalDataProvider::InterruptWritesAt(std::optional<WriteStage> stage) {
    interruptAt.store(stage ? static_cast<int>(*stage) : NoInterruption);
}

std::uint64_t LocalDataProvider::takeSnapshot(const std::string& filename) {
    return ++snapshotsTaken.GetOrInsert(filename);
}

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
    const fs::path newPath = WithSuffix(path, ".tmp");
    const fs::path newHashPath = WithSuffix(hashPath, ".tmp");
    try {
        if (folder.empty()) throw FileError("no application data folder");
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) throw FileError("cannot create " + folder.string() + ": " + ec.message());

        // The new pair beside the old one.
        WriteWholeFile(newPath, zippedString);
        WriteWholeFile(newHashPath, hash);
        if (InterruptedAt(WriteStage::NewPairWritten)) return "Failed saving file: interrupted, " + filename;

        // The current pair becomes the backup pair.
        if (Exists(path)) CopyOver(path, WithSuffix(path, ".bak"));
        if (Exists(hashPath)) CopyOver(hashPath, WithSuffix(path, ".bak.hash"));
        if (InterruptedAt(WriteStage::BackupWritten)) return "Failed saving file: interrupted, " + filename;

        RenameInto(newPath, path);
        if (InterruptedAt(WriteStage::DataRenamed)) return "Failed saving file: interrupted, " + filename;
        RenameInto(newHashPath, hashPath);
    } catch (const std::exception& e) {
        std::string text = "Failed saving file: " + std::string(e.what()) + ", " + filename;
        engine::Log::Warning(text);
        // Only the unfinished new pair goes; the saves on disk stay as they were.
        RemoveIfPresent(newPath);
        RemoveIfPresent(newHashPath);
        return text;
    }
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
    for (const char* leftover : {".tmp", ".hash.tmp", ".bak.tmp", ".bak.hash.tmp", ".damaged", ".hash.damaged",
                                 ".bak.damaged", ".bak.hash.damaged"})
        deleteFile(filename + leftover);
    // A save still on its way holds an older snapshot: it must not bring the
    // deleted data back.
    snapshotsWritten.Set(filename, takeSnapshot(filename));
}

// ---- loading -------------------------------------------------------------------

void LocalDataProvider::LoadData(const std::string& filename, SaveRootFactory makeRoot, LoadCallback callback) {
    StartRoutine(loadData(filename, std::move(makeRoot), std::move(callback)));
}

engine::Routine LocalDataProvider::loadData(std::string filename, SaveRootFactory makeRoot, LoadCallback callback) {
    std::string text;
    std::string hashText;
    std::optional<std::string> error;
    LoadedRecords records;
    const fs::path path = getFullPath(filename);
    const fs::path hashPath = getFullPath(filename + ".hash");

    auto readFailed = [&](const std::exception& e) {
        error = "Error loading file: " + std::string(e.what()) + ":" + filename;
        engine::Log::Warning(*error);
        SetAside(path, hashPath, false);
    };

    bool haveText = false;
    if (Exists(path)) {
        try {
            text = ReadWholeFile(path);
            haveText = true;
        } catch (const std::exception& e) {
            readFailed(e);
        }
        co_await engine::NextFrame{};
    }
    if (haveText) {
        try {
            hashText = ReadWholeFile(hashPath);
        } catch (const std::exception& e) {
            readFailed(e);
        }
    }

    if (!error) {
        if (!text.empty()) {
            co_await engine::NextFrame{};
            std::string hash = SerializationHelper::Hash(text, SerializationHelper::IntegritySalt());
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
                engine::Log::Warning(*error);
            } else {
                try {
                    records = Decode(text, makeRoot);
                } catch (const std::exception& e) {
                    records = LoadedRecords{};
                    error = "Error deserializing data: " + std::string(e.what()) + ":" + filename;
                    engine::Log::Warning(*error);
                    SetAside(path, hashPath, false);
                }
            }
        }
    }

    if (!error || EndsWith(filename, "bak")) {
        auto model = std::make_shared<DataModel>();
        model->Savedata = std::move(records.Savedata);
        model->LoggedTransactions = std::move(records.Transactions);
        model->Base = std::move(records.Base);
        if (callback) callback(error, std::move(model), std::move(records.Items));
        co_return;
    }
    co_await loadData(filename + ".bak", std::move(makeRoot), std::move(callback));
}

// ---- transaction definitions ---------------------------------------------------

std::string LocalDataProvider::TransactionDefinitionsAsset(std::string_view bucket) {
    Constants& config = Constants::Instance();
    std::string path = config.Get(Constants::Type::FallbackTransactions).value_or("");
    std::string version;
    if (bucket == DataModel::DefaultBucket) {
        try {
            version = std::to_string(config.GetInt(Constants::Type::TransactionsVersion));
        } catch (const ConfigurationError& e) {
            engine::Log::Error(e.what());
            version = config.Get(Constants::Type::TransactionsVersion).value_or("");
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
    std::string buckets =
        Constants::Instance().Get(Constants::Type::AvailableUserBucketDefinitions).value_or("");
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = buckets.find(',', start);
        std::string piece = buckets.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        co_await loadTransactionDefinitions(Trim(piece), result);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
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
