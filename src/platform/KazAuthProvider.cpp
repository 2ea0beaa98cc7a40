/*
 * Supplies the login record for the network and stores the account that a login delivers. Asking
 * for the record runs loadAccount, which tries the hand-over file, the account file and the
 * settings in turn. StartUpCheck connects OnKazUserAvailable, which writes the delivered id and
 * token to the settings, where a later login can find them. The settings alone decide Username and
 * IsSignedIn. The handler is static and works on settings and files only, so a provider's own
 * kazId and kazAuthToken change just in loadAccount.
 */
#include "platform/KazAuthProvider.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/Log.h"
#include "engine/Profile.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "framework/PrylMain.h"
#include "framework/SerializationHelper.h"
#include "framework/kaz/KazManager.h"
#include "framework/kaz/KazUser.h"
#include "platform/CredentialProtection.h"

namespace pryl {

namespace {

namespace fs = std::filesystem;

fs::path dataFile(const char* name) {
    const fs::path folder = engine::Profile::DataPath();
    return folder.empty() ? fs::path() : folder / name;
}

// The whole file; nullopt when it does not exist or cannot be read (then
// with the reason in failure).
std::optional<std::string> readFile(const fs::path& path, std::string& failure) {
    std::error_code ec;
    // A missing file leaves failure untouched, which is how callers tell a normal absence from a
    // read problem worth a warning.
    if (path.empty() || !fs::exists(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        failure = "cannot open " + path.filename().string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        failure = "cannot read " + path.filename().string();
        return std::nullopt;
    }
    return text.str();
}

}  // namespace

std::optional<std::string> KazAuthProvider::Username() const {
    auto& settings = engine::Settings::Main();
    if (!settings.HasKey(VESKHUB_USER_ID)) return std::string("Guest");
    return settings.GetString(VESKHUB_USER_ID);
}

bool KazAuthProvider::IsSignedIn() const { return engine::Settings::Main().HasKey(VESKHUB_USER_ID); }

void KazAuthProvider::StartUpCheck() {
    auto* main = PrylMain<>::Instance();
    // Connected before success is reported, so a login that a listener starts in answer finds the
    // handler in place. Without a main object or network manager nothing is connected, and success
    // is still reported.
    if (auto* network = main ? main->KazManager() : nullptr)
        userAvailableConnection = network->OnKazUserAvailable.Connect(&KazAuthProvider::OnKazUserAvailable);
    OnAuthenticationFinished.Emit(true);
}

void KazAuthProvider::deleteHandOver() {
    const fs::path handOver = dataFile(ACCOUNT_FILENAME);
    std::error_code ec;
    if (handOver.empty() || !fs::exists(handOver, ec)) return;
    fs::remove(handOver, ec);
    if (ec)
        engine::Log::Warning(std::string("KazAuthProvider: ") + ACCOUNT_FILENAME + " cannot be deleted: " +
                             ec.message());
}

void KazAuthProvider::ForgetAccount() {
    auto& settings = engine::Settings::Main();
    settings.DeleteKey(VESKHUB_USER_ID);
    settings.DeleteKey(VESKHUB_AUTH_TOKEN);
    settings.Flush();
    deleteHandOver();
    const fs::path accountFile = dataFile(ACCOUNT_AUTH_FILENAME);
    std::error_code ec;
    // ec serves both the check and the removal; an absent file leaves it clear and gives no
    // warning.
    if (!accountFile.empty() && fs::exists(accountFile, ec)) fs::remove(accountFile, ec);
    if (ec)
        engine::Log::Warning(std::string("KazAuthProvider: ") + ACCOUNT_AUTH_FILENAME + " cannot be deleted: " +
                             ec.message());
}

void KazAuthProvider::OnKazUserAvailable(const std::shared_ptr<kaz::KazUser>& user) {
    // Without a user nothing was delivered, so the hand-over file must stay for the next login.
    if (!user) return;
    // The login has taken the handed-over account.
    deleteHandOver();
    auto& settings = engine::Settings::Main();
    settings.SetString(VESKHUB_USER_ID, user->id);
    std::optional<std::string> protectedToken;
    // Stays empty both when the user has no token and when protection fails; a clear token is
    // never stored in its place.
    if (user->authToken) protectedToken = CredentialProtection::Protect(*user->authToken);
    if (protectedToken) {
        settings.SetString(VESKHUB_AUTH_TOKEN, *protectedToken);
    } else {
        // No token of this account (or it could not be protected): an old
        // account's token must not stay next to the new id.
        if (user->authToken) engine::Log::Error("KazAuthProvider: the network token could not be protected");
        settings.DeleteKey(VESKHUB_AUTH_TOKEN);
    }
    settings.Flush();
}

void KazAuthProvider::loadAccount() {
    // 1. The one-time account hand-over. A damaged one is deleted at once; a
    // valid one stays until a network login has taken the account (a login
    // that fails must not lose it).
    kazId = std::nullopt;
    const fs::path handOver = dataFile(ACCOUNT_FILENAME);
    std::error_code ec;
    if (!handOver.empty() && fs::exists(handOver, ec)) {
        std::string failure;
        if (auto text = readFile(handOver, failure)) {
            const auto fields = engine::Split(*text, ';');
            // For "123;h" the fields are 123 and h, and h must equal the salted hash of 123. On a
            // mismatch kazId stays empty, which leads to the deletion below.
            if (fields.size() == 2 &&
                fields[1] == SerializationHelper::Hash(fields[0], SerializationHelper::IntegritySalt()))
                kazId = fields[0];
        }
        if (!failure.empty())
            engine::Log::Warning(std::string("KazAuthProvider: ") + ACCOUNT_FILENAME + " cannot be read: " + failure);
        if (kazId) return;
        deleteHandOver();
    }

    // 2. The account file with its token.
    kazId = std::nullopt;
    // Both members are cleared because they may still hold the account of an earlier call, which
    // would otherwise show through when the file and the settings hold nothing.
    kazAuthToken = std::nullopt;
    std::string failure;
    if (auto text = readFile(dataFile(ACCOUNT_AUTH_FILENAME), failure)) {
        const auto fields = engine::Split(*text, ';');
        // A file with other than two fields is passed over without a warning, since failure is set
        // only by a failed read, and the settings are tried next. The token is taken as it stands,
        // unlike the one in the settings, which goes through Unprotect.
        if (fields.size() == 2) {
            kazId = fields[0];
            kazAuthToken = fields[1];
            return;
        }
    }
    if (!failure.empty())
        engine::Log::Warning(std::string("KazAuthProvider: ") + ACCOUNT_AUTH_FILENAME + " cannot be read: " + failure);

    // 3. The account of the last network login.
    auto& settings = engine::Settings::Main();
    // Id and token are looked up separately, so the record can carry an id alone, or neither.
    if (settings.HasKey(VESKHUB_USER_ID)) kazId = settings.GetString(VESKHUB_USER_ID);
    if (settings.HasKey(VESKHUB_AUTH_TOKEN)) {
        kazAuthToken = CredentialProtection::Unprotect(settings.GetString(VESKHUB_AUTH_TOKEN));
        if (!kazAuthToken) engine::Log::Warning("KazAuthProvider: the stored network token cannot be read");
    }
}

std::optional<kaz::AuthenticationLoginMethod> KazAuthProvider::getAuthenticationLogin() {
    loadAccount();
    return kaz::AuthenticationLoginMethod(LOGIN_METHOD, kazId, kazAuthToken);
}

// Copies the stored strings as they are: the token is not unprotected here, and a key that is not
// set is left out rather than given empty.
engine::OrderedMap<std::string, std::string> KazAuthProvider::getPlayerPrefValues() const {
    engine::OrderedMap<std::string, std::string> values;
    auto& settings = engine::Settings::Main();
    for (const char* key : {VESKHUB_USER_ID, VESKHUB_AUTH_TOKEN})
        if (settings.HasKey(key)) values.Set(key, settings.GetString(key));
    return values;
}

}  // namespace pryl
