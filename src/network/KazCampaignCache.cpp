/*
 * Stores the campaign answer as a compressed text with a salted hash beside it, and gives it back
 * only when the two agree. Saving zips, hashes, then writes both files through saveLocalFile;
 * loading goes the other way, with the hash checked before anything is unzipped. File errors end
 * as a log line and a null or false result, not as an exception from the stream or from the calls
 * that take an error code. The prefix must be the same for saving and loading, as it is part of
 * both file names.
 */
#include "network/KazCampaignCache.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Profile.h"
#include "framework/SerializationHelper.h"

namespace kaz {

namespace fs = std::filesystem;

namespace {

void loadError(const fs::path& filename, const std::string& reason) {
    engine::Log::Warning("Local file $" + filename.string() + " load error: " + reason);
}

void saveError(const fs::path& filename, const std::string& reason) {
    engine::Log::Warning("Local file $" + filename.string() + " save error: " + reason);
}

// Appends to the file name itself: "campaigns.dat" with ".tmp" becomes "campaigns.dat.tmp" in the
// same folder. The slash operator would make a child path instead.
fs::path withSuffix(fs::path path, const char* suffix) {
    path += suffix;
    return path;
}

// Both saving and loading hash the stored (zipped) text, not the plain answer, so the check needs
// no unzipping.
std::string hashOf(const std::string& stored) {
    return pryl::SerializationHelper::Hash(stored, pryl::SerializationHelper::IntegritySalt());
}

}  // namespace

fs::path KazCampaignCache::getLocalPath(const std::string& name) {
    const fs::path folder = engine::Profile::DataPath();
    // An empty folder must give an empty path; joined with the name it would become a relative
    // path in the working directory. Callers test for the empty path.
    if (folder.empty()) return {};
    return folder / name;
}

std::optional<std::string> KazCampaignCache::loadLocalFile(const fs::path& filename) {
    if (filename.empty()) return std::nullopt;
    std::error_code ec;
    // With an error code the call does not throw; the code tells a file that is absent from one
    // that could not be looked up.
    if (!fs::exists(filename, ec)) {
        if (ec) loadError(filename, ec.message());
        return std::nullopt;
    }
    // Binary mode keeps the bytes as written, since a converted line end would change the hash.
    std::ifstream in(filename, std::ios::binary);
    if (!in) {
        loadError(filename, "cannot open the file");
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        loadError(filename, "cannot read the file");
        return std::nullopt;
    }
    return text;
}

bool KazCampaignCache::saveLocalFile(const fs::path& filename, const std::string& data) {
    if (filename.empty()) {
        saveError(filename, "no application data folder");
        return false;
    }
    // The temporary file lies beside the target, so the rename stays within one folder and
    // replaces the old file in one step.
    const fs::path temporary = withSuffix(filename, ".tmp");
    std::error_code ec;
    {
        // The inner block ends the stream's life before the rename, so the file is no longer open
        // when it is moved.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(data.data(), static_cast<std::streamsize>(data.size()));
            // Closing flushes the buffer, so a full disk may show only here; the stream state is
            // therefore tested after the close.
            out.close();
        }
        if (!out) {
            fs::remove(temporary, ec);
            saveError(filename, "cannot write " + temporary.string());
            return false;
        }
    }
    fs::rename(temporary, filename, ec);
    if (ec) {
        // The message is taken first because the clean-up below overwrites the error code.
        const std::string reason = ec.message();
        fs::remove(temporary, ec);
        saveError(filename, reason);
        return false;
    }
    return true;
}

engine::Routine KazCampaignCache::saveLocalCampaigns(std::string newCampaigns, std::string prefix) {
    pryl::ZipResult zipped;
    // The result is copied into a local of this routine, which stays alive in its frame while the
    // zip routine is awaited.
    co_await pryl::SerializationHelper::Zip(std::move(newCampaigns),
                                            [&zipped](const pryl::ZipResult& result) { zipped = result; });
    if (!zipped.Ok()) {
        engine::Log::Warning("KAZ campaign data not saved: " + zipped.Error);
        co_return;
    }
    // Waiting a frame between the steps spreads the work, so zipping, hashing and writing do not
    // all fall in one frame.
    co_await engine::NextFrame{};
    const std::string hash = hashOf(*zipped.Zipped);
    co_await engine::NextFrame{};

    const fs::path hashPath = getLocalPath(prefix + LOCAL_CAMPAIGNS_HASH);
    const fs::path dataPath = getLocalPath(prefix + LOCAL_CAMPAIGNS);
    if (dataPath.empty()) {
        engine::Log::Warning("KAZ campaign data not saved: no application data folder");
        co_return;
    }
    // A failed hash write still writes the data: the next load rejects the pair.
    saveLocalFile(hashPath, hash);
    if (saveLocalFile(dataPath, *zipped.Zipped)) engine::Log::Info("KAZ campaign data saved to filesystem");
}

engine::Routine KazCampaignCache::loadLocalCampaigns(TextCallback callback, std::string prefix) {
    // Each exit below calls this once. The reference to the callback is valid across the waits
    // because the parameter lives in the routine's frame.
    const auto answer = [&callback](std::optional<std::string> text) {
        if (callback) callback(std::move(text));
    };
    // The small hash file is read first: without it the data could not be checked, so the larger
    // read is saved.
    const auto storedHash = loadLocalFile(getLocalPath(prefix + LOCAL_CAMPAIGNS_HASH));
    if (!storedHash || storedHash->empty()) {
        answer(std::nullopt);
        co_return;
    }
    co_await engine::NextFrame{};
    const auto stored = loadLocalFile(getLocalPath(prefix + LOCAL_CAMPAIGNS));
    if (!stored || stored->empty()) {
        answer(std::nullopt);
        co_return;
    }
    co_await engine::NextFrame{};
    // A pair left by an interrupted save ends here, for example a new hash beside the old data.
    if (hashOf(*stored) != *storedHash) {
        engine::Log::Warning("KAZ campaign data on filesystem does not match its hash; not used");
        answer(std::nullopt);
        co_return;
    }
    co_await engine::NextFrame{};
    std::string reason;
    auto text = pryl::SerializationHelper::Unzip(*stored, &reason);
    if (!text) {
        engine::Log::Warning("KAZ campaign data on filesystem is damaged (" + reason + "); not used");
        answer(std::nullopt);
        co_return;
    }
    engine::Log::Info("KAZ campaign data loaded from filesystem");
    answer(std::move(text));
}

void KazCampaignCache::StartSavingLocalCampaigns(std::string newCampaigns) {
    auto* engine = engine::Engine::Instance();
    // Without an engine there is nothing to run the routine, so the text is dropped without a
    // message.
    if (!engine) return;
    engine->StartRoutine(saveLocalCampaigns(std::move(newCampaigns), ""));
}

void KazCampaignCache::DeleteLocalCampaigns() {
    // The two files are handled independently, so a missing or locked data file does not keep the
    // hash from being deleted. Only the names without a prefix are covered.
    const auto remove = [](const char* name, const char* deleted, const char* missing) {
        const fs::path path = getLocalPath(name);
        std::error_code ec;
        if (!path.empty() && fs::exists(path, ec)) {
            if (fs::remove(path, ec)) {
                engine::Log::Info(deleted);
            } else {
                engine::Log::Warning(std::string("KAZ cannot delete ") + name + ": " + ec.message());
            }
        } else {
            engine::Log::Warning(missing);
        }
    };
    remove(LOCAL_CAMPAIGNS, "KAZ campaign data deleted from filesystem", "KAZ campaign data not found on filesystem");
    remove(LOCAL_CAMPAIGNS_HASH, "KAZ campaign hash data deleted from filesystem",
           "KAZ campaign hash data not found on filesystem");
}

}  // namespace kaz
