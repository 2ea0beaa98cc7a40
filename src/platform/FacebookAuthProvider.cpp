/*
 * Signs the player in through the social SDK, keeps the sign-in in the settings and renews its
 * access token on later runs. SignIn logs in, requests the profile and lets onProfile store the
 * result; ReAddLogin refreshes an existing sign-in, either at once or through Tick when the SDK is
 * not started yet. Outcomes go to listeners through report, with reportOwed marking a re-login
 * that has not answered. SDK callbacks hold a weak reference to session, so they do nothing once
 * SignOut has replaced it or the provider is gone. getAuthenticationLogin needs both the stored
 * business token and the access token in memory.
 */
#include "platform/FacebookAuthProvider.h"

#include <utility>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/Tracking.h"
#include "platform/CredentialProtection.h"
#include "sdk/Services.h"

namespace pryl {

namespace {

// The business token as stored: protected, or a clear value of an earlier install.
std::optional<std::string> storedBusinessToken() {
    // A missing token and an unreadable one both give no value, but only the unreadable one is
    // logged, since a missing one is normal for a signed-out player.
    auto& settings = engine::Settings::Main();
    if (!settings.HasKey(FacebookAuthProvider::FACEBOOK_TOKEN_FOR_BUSINESS)) return std::nullopt;
    auto token = CredentialProtection::Unprotect(settings.GetString(FacebookAuthProvider::FACEBOOK_TOKEN_FOR_BUSINESS));
    if (!token) engine::Log::Warning("FacebookAuthProvider: the stored business token cannot be read");
    return token;
}

// A non-empty text member of the profile answer.
std::optional<std::string> profileText(const engine::Json& profile, const char* name) {
    // The kind is checked before the value is read, so an answer of an unexpected shape counts as
    // a missing member.
    if (!profile.is_object()) return std::nullopt;
    const auto it = profile.find(name);
    if (it == profile.end() || !it->is_string()) return std::nullopt;
    auto value = it->get<std::string>();
    if (value.empty()) return std::nullopt;
    return value;
}

}  // namespace

// Only the name is restored. After a restart IsSignedIn can be true while getAuthenticationLogin
// still returns nothing, until a refresh has brought an access token.
FacebookAuthProvider::FacebookAuthProvider() {
    auto& settings = engine::Settings::Main();
    if (settings.HasKey(FACEBOOK_LOGGED_IN)) username = settings.GetString(FACEBOOK_LOGGED_IN);
}

bool FacebookAuthProvider::IsSignedIn() const { return engine::Settings::Main().HasKey(FACEBOOK_LOGGED_IN); }

void FacebookAuthProvider::SignOut() {
    // A re-login still waiting answers once, now.
    waitingSince = std::nullopt;
    // The flag is cleared before the report, so a listener that calls back into this class cannot
    // cause a second answer. The keys still exist at this moment, so IsSignedIn has not changed
    // yet for that listener.
    if (std::exchange(reportOwed, false)) report(false);
    auto& settings = engine::Settings::Main();
    settings.DeleteKey(FACEBOOK_LOGGED_IN);
    settings.DeleteKey(FACEBOOK_TOKEN_FOR_BUSINESS);
    settings.Flush();
    currentAccessToken = std::nullopt;
    username = std::nullopt;
    // Dropping the old object expires the weak references in callbacks still under way; a late
    // token or profile answer can then not bring the sign-in back.
    session = std::make_shared<int>(0);
    sdk::Services::Social().LogOut();
}

// ---- re-login -----------------------------------------------------------------------------------

void FacebookAuthProvider::ReAddLogin() {
    // Until the refresh succeeds, getAuthenticationLogin returns nothing rather than a record with
    // an old token.
    currentAccessToken = std::nullopt;
    // A re-login still owed answers now: the new call takes its place.
    if (reportOwed) {
        reportOwed = false;
        waitingSince = std::nullopt;
        report(false);
    }
    if (!engine::Settings::Main().HasKey(FACEBOOK_TOKEN_FOR_BUSINESS)) {
        // Nothing to refresh.
        report(true);
        return;
    }
    // Set before refresh, because an SDK that answers inside the call checks this flag in its
    // callback.
    reportOwed = true;
    if (sdk::Services::Social().IsInitialized()) {
        refresh(true);
        return;
    }
    // Not started yet (it starts after the ad consent): never a sign-out for that.
    waitingSince = -1.0;  // set to the real time at the next tick
}

void FacebookAuthProvider::Tick(double realtime) {
    if (!waitingSince) return;
    // A negative value marks a wait whose start time is not known yet. If the first tick comes at
    // 50.0, the wait counts from 50.0 and the failure is reported from 60.0 on.
    if (*waitingSince < 0) waitingSince = realtime;
    // Readiness is tested before the time limit, so an SDK that becomes ready just as the wait
    // runs out is still used.
    if (sdk::Services::Social().IsInitialized()) {
        waitingSince = std::nullopt;
        // The flag is true while the answer is still due. After the wait has run out it is false,
        // and the token is refreshed without a second report.
        refresh(reportOwed);
        return;
    }
    if (reportOwed && realtime - *waitingSince >= SDK_READY_WAIT) {
        // Keeps waiting for the SDK, but this round goes on without the record.
        reportOwed = false;
        engine::Log::Info("FacebookAuthProvider: the social SDK is not started yet; the sign-in is kept");
        report(false);
    }
}

void FacebookAuthProvider::refresh(bool reportAnswer) {
    auto& social = sdk::Services::Social();
    if (!social.IsLoggedIn()) {
        // The SDK is started and knows no user: the stored sign-in is over.
        if (reportAnswer) {
            // Cleared first, otherwise the SignOut below would find the answer still owed and
            // report a failure as well.
            reportOwed = false;
            report(true);
        }
        // The key is looked up again because a listener of the report may already have signed out.
        if (engine::Settings::Main().HasKey(FACEBOOK_TOKEN_FOR_BUSINESS)) SignOut();
        return;
    }
    std::weak_ptr<int> alive = session;
    social.RefreshCurrentAccessToken([this, alive, reportAnswer](const std::optional<std::string>& token) {
        // This test must come before any use of the provider, which may no longer exist.
        if (alive.expired()) return;
        // An empty token counts as a failure. The stored sign-in is kept, so a later re-login can
        // try again.
        const bool ok = token && !token->empty();
        if (ok) currentAccessToken = *token;
        else engine::Log::Warning("FacebookAuthProvider: the access token could not be refreshed");
        if (reportAnswer && reportOwed) {
            reportOwed = false;
            report(ok);
        }
    });
}

// ---- interactive login ----------------------------------------------------------------------------

void FacebookAuthProvider::SignIn() {
    syncInProgress = true;
    std::weak_ptr<int> alive = session;
    sdk::Services::Social().LogInWithReadPermissions([this, alive](const sdk::SocialLoginResult& login) {
        if (alive.expired()) return;
        if (login.Cancelled || login.Error) {
            engine::Log::Warning(std::string("FacebookAuthProvider::SignIn - Error while connecting with Facebook "
                                             "cancelled = ") +
                                 (login.Cancelled ? "True" : "False") + ", error = " + login.Error.value_or(""));
            // Cleared before the report, so listeners find SyncInProgress already false.
            syncInProgress = false;
            report(false);
            return;
        }
        // A missing access token becomes an empty text, which onProfile rejects.
        const std::string accessToken = login.AccessToken.value_or("");
        syncInProgress = false;
        sdk::Services::Social().GraphRequest(
            PROFILE_QUERY, [this, alive, accessToken](const std::optional<std::string>& error, const std::string& body) {
                if (alive.expired()) return;
                onProfile(accessToken, error, body);
            });
    });
}

void FacebookAuthProvider::onProfile(const std::string& accessToken, const std::optional<std::string>& error,
                                     const std::string& body) {
    std::optional<std::string> firstName;
    std::optional<std::string> businessToken;
    if (!error) {
        if (const auto profile = engine::json::Parse(body)) {
            firstName = profileText(*profile, "first_name");
            businessToken = profileText(*profile, "token_for_business");
        }
    }
    std::optional<std::string> stored;
    // If the token cannot be protected, stored stays empty and the sign-in fails; the clear value
    // is never written instead.
    if (businessToken) stored = CredentialProtection::Protect(*businessToken);
    // All three parts are checked before the first write. A body with first_name but no
    // token_for_business, for example, ends here and leaves the settings as they were.
    if (!firstName || !stored || accessToken.empty()) {
        // No partial sign-in: nothing is stored.
        engine::Log::Warning(std::string("FacebookAuthProvider::SignIn - the profile answer is not usable") +
                             (error ? ": " + *error : std::string()));
        report(false);
        return;
    }
    auto& settings = engine::Settings::Main();
    username = firstName;
    settings.SetString(FACEBOOK_LOGGED_IN, *firstName);
    settings.SetString(FACEBOOK_TOKEN_FOR_BUSINESS, *stored);
    settings.Flush();
    // Settings and access token are both in place before the report, so a listener can call
    // getAuthenticationLogin straight away and get the full record.
    currentAccessToken = accessToken;
    Tracking::TrackEvent("SignInFacebook");
    report(true);
}

// ---- login record ----------------------------------------------------------------------------------

std::optional<kaz::AuthenticationLoginMethod> FacebookAuthProvider::getAuthenticationLogin() {
    // The access token is tested first, which saves reading the stored token when no record could
    // be built anyway.
    if (!currentAccessToken || currentAccessToken->empty()) return std::nullopt;
    auto businessToken = storedBusinessToken();
    if (!businessToken) return std::nullopt;
    return kaz::AuthenticationLoginMethod(LOGIN_METHOD, std::move(businessToken), currentAccessToken);
}

// The values are returned as stored, so the business token is not unprotected here. Absent keys
// are skipped, and a signed-out player gives an empty map.
engine::OrderedMap<std::string, std::string> FacebookAuthProvider::getPlayerPrefValues() const {
    engine::OrderedMap<std::string, std::string> values;
    auto& settings = engine::Settings::Main();
    for (const char* key : {FACEBOOK_LOGGED_IN, FACEBOOK_TOKEN_FOR_BUSINESS})
        if (settings.HasKey(key)) values.Set(key, settings.GetString(key));
    return values;
}

}  // namespace pryl
