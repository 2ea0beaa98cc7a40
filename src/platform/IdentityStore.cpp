/*
 * Keeps one user id and token in two places, a data file and the stored settings, and reads each
 * back on its own. Save writes the settings first and then the file, protecting the token
 * separately for each, so a failure in one does not stop the other. Reads undo the protection and
 * hand out the clear token; a damaged file is answered with a reason, an unreadable mirror with a
 * log line and no identity.
 */
#include "platform/IdentityStore.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "engine/Profile.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "platform/CredentialProtection.h"

namespace pryl {

namespace {

namespace fs = std::filesystem;

fs::path authDataPath() {
    // An empty data folder must give an empty path: joined to the file name it would become a
    // relative path in the working directory.
    const fs::path folder = engine::Profile::DataPath();
    return folder.empty() ? fs::path() : folder / IdentityStore::AUTH_DATA_FILENAME;
}

// The whole file through a temporary one and a rename, so a failure never
// leaves half an identity behind. Answers the reason of a failure.
std::optional<std::string> writeIdentityAtomically(const fs::path& path, const std::string& text) {
    if (path.empty()) return "no data folder";
    fs::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot open " + temporary.string();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flushing brings a late write error, such as a full disk, into the stream state, so the
        // check below sees it before the old file is replaced.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return "cannot write " + temporary.string();
        }
    }
    std::error_code ec;
    // The inner block has closed the stream by now, so the file is complete before it takes the
    // final name. Both names lie in the same folder, which keeps the rename within one file
    // system.
    fs::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return "cannot replace " + path.string() + ": " + ec.message();
    }
    return std::nullopt;
}

}  // namespace

bool IdentityStore::FileExists() {
    const fs::path path = authDataPath();
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

IdentityStore::FileContent IdentityStore::ReadFile() {
    FileContent content;
    if (!FileExists()) return content;
    std::ifstream in(authDataPath(), std::ios::binary);
    if (!in) {
        content.Damage = "cannot open the file";
        return content;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const auto fields = engine::Split(text.str(), ';');
    // "42;abc" gives the fields 42 and abc; "42" alone is damage. Fields after the second are
    // ignored.
    if (fields.size() < 2) content.Damage = "the file holds no user id and token";
    else if (fields[0].empty() || fields[1].empty()) content.Damage = "the file holds an empty user id or token";
    if (content.Damage) return content;
    auto token = CredentialProtection::Unprotect(fields[1]);
    if (!token) {
        content.Damage = "the stored token cannot be read";
        return content;
    }
    content.Found = Identity{fields[0], std::move(*token)};
    return content;
}

std::optional<IdentityStore::Identity> IdentityStore::ReadMirror() {
    auto& settings = engine::Settings::Main();
    // Half a mirror counts as none and is not logged; the warning below is for keys that are
    // present but unusable.
    if (!settings.HasKey(USER_ID) || !settings.HasKey(AUTH_TOKEN)) return std::nullopt;
    std::string id = settings.GetString(USER_ID);
    auto token = CredentialProtection::Unprotect(settings.GetString(AUTH_TOKEN));
    if (id.empty() || !token || token->empty()) {
        engine::Log::Warning("PlatformManager::loadAuthData the stored identity cannot be read");
        return std::nullopt;
    }
    return Identity{std::move(id), std::move(*token)};
}

void IdentityStore::Mirror(const std::string& userId, const std::string& token) {
    auto& settings = engine::Settings::Main();
    if (!settings.HasKey(USER_ID) || settings.GetString(USER_ID) != userId) settings.SetString(USER_ID, userId);
    // A clear legacy value, or one of another token, is replaced by the protected form.
    const std::string stored = settings.GetString(AUTH_TOKEN);
    // IsProtected is asked as well, since a clear value may equal the token and must still be
    // replaced. A stored value that cannot be unprotected gives an empty optional, which never
    // equals the token, so it does not count as current.
    const bool current = settings.HasKey(AUTH_TOKEN) && CredentialProtection::IsProtected(stored) &&
                         CredentialProtection::Unprotect(stored) == token;
    if (!current) {
        if (auto protectedToken = CredentialProtection::Protect(token)) {
            settings.SetString(AUTH_TOKEN, *protectedToken);
        } else {
            engine::Log::Error("PlatformManager: the token could not be protected; it is not mirrored");
        }
    }
    settings.Flush();
}

void IdentityStore::Save(const std::string& userId, const std::string& token) {
    Mirror(userId, token);
    const auto protectedToken = CredentialProtection::Protect(token);
    const auto failure = protectedToken ? writeIdentityAtomically(authDataPath(), userId + ";" + *protectedToken)
                                        : std::optional<std::string>("the token could not be protected");
    if (failure) engine::Log::Error("PlatformManager::saveAuthData Failed to Save authdata: " + *failure);
}

void IdentityStore::Delete() {
    const fs::path path = authDataPath();
    std::error_code ec;
    // Removing a file that does not exist is no error, so only a real failure is logged. The
    // settings keys are deleted either way.
    if (!path.empty()) fs::remove(path, ec);
    if (ec) engine::Log::Error("PlatformManager::deleteAuthData Failed to Delete authdata: " + ec.message());
    auto& settings = engine::Settings::Main();
    settings.DeleteKey(USER_ID);
    settings.DeleteKey(AUTH_TOKEN);
    settings.Flush();
}

}  // namespace pryl
