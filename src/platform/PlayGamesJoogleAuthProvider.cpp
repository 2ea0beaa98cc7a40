/*
 * Signs the player in to the games service and collects server auth codes, with at most one
 * attempt waiting at a time. begin opens the attempt with a fresh token, the service's callbacks
 * carry that token back, and finish closes the attempt and emits the result. Tick closes it as
 * failed once its deadline passes, so it has to be called regularly. Calls refused before begin
 * emit their failure directly. Codes gathered on the way wait in usedServerAuthCodes until
 * getAuthenticationLogin takes the newest.
 */
#include "platform/PlayGamesJoogleAuthProvider.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/GamesService.h"
#include "framework/Tracking.h"

namespace pryl {

namespace {

std::optional<std::string> storedAuth() {
    auto& settings = engine::Settings::Main();
    if (!settings.HasKey(PlayGamesJoogleAuthProvider::GPS_SERVER_AUTH)) return std::nullopt;
    return settings.GetString(PlayGamesJoogleAuthProvider::GPS_SERVER_AUTH);
}

// A missing key compares unequal to DECLINED, so a player who is merely signed out does not count
// as having declined.
bool declined() { return storedAuth() == std::string(PlayGamesJoogleAuthProvider::DECLINED); }

void store(const std::string& value) {
    auto& settings = engine::Settings::Main();
    settings.SetString(PlayGamesJoogleAuthProvider::GPS_SERVER_AUTH, value);
    settings.Flush();
}

}  // namespace

std::optional<std::string> PlayGamesJoogleAuthProvider::Username() const {
    auto& service = GamesService::Sdk();
    if (!service.IsAuthenticated()) return std::nullopt;
    return service.LocalUserName();
}

// Judged by the stored setting alone, so it can differ from Username, which asks the service
// itself.
bool PlayGamesJoogleAuthProvider::IsSignedIn() const {
    const auto stored = storedAuth();
    return stored && *stored != DECLINED;
}

void PlayGamesJoogleAuthProvider::OnAchievement() { GamesService::Sdk().ShowAchievementsUI(); }
void PlayGamesJoogleAuthProvider::OnLeaderboards() { GamesService::Sdk().ShowLeaderboardUI(); }

void PlayGamesJoogleAuthProvider::SignOut() {
    auto& settings = engine::Settings::Main();
    // Deletes the key whatever it holds, so a stored DECLINED goes too and declined() turns false.
    settings.DeleteKey(GPS_SERVER_AUTH);
    settings.Flush();
    syncInProgress = false;
}

// ---- the call waiting for the service -------------------------------------------------------------

void PlayGamesJoogleAuthProvider::begin(double timeout, bool sync) {
    // A call still waiting answers now: the new one takes its place.
    if (attempt) finish(attempt->Token, false);
    // A new Attempt brings a new token, which is what makes late answers to the previous call fail
    // their comparison. Its Deadline starts empty.
    attempt = Attempt{};
    attempt->Timeout = timeout;
    syncInProgress = sync;
}

bool PlayGamesJoogleAuthProvider::finish(const std::weak_ptr<int>& token, bool success) {
    // A token from an ended attempt locks to null, which differs from the live one, so a stale
    // call returns false without emitting.
    if (!attempt || token.lock() != attempt->Token) return false;
    // The state is cleared before the emit: a handler then sees SyncInProgress as false, and one
    // that starts another call finds no old attempt to end.
    attempt.reset();
    syncInProgress = false;
    OnAuthenticationFinished.Emit(success);
    return true;
}

void PlayGamesJoogleAuthProvider::Tick(double realtime) {
    if (!attempt) return;
    // Time counts from the first tick after begin, which has no clock value of its own. A silent
    // attempt first ticked at 100.0 gets the deadline 110.0: a tick at 109.9 still waits, one at
    // 110.0 reports failure.
    if (!attempt->Deadline) attempt->Deadline = realtime + attempt->Timeout;
    if (realtime < *attempt->Deadline) return;
    engine::Log::Warning("PlayGamesJoogleAuthProvider: the games service did not answer in time");
    finish(attempt->Token, false);
}

// ---- sign-in ------------------------------------------------------------------------------------------

void PlayGamesJoogleAuthProvider::StartUpCheck() {
    try {
        if (declined()) {
            OnAuthenticationFinished.Emit(false);
            return;
        }
        begin(SILENT_TIMEOUT, true);
        authenticate(false);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("PlayGamesJoogleAuthProvider.Start: ") + e.what());
        // If begin had already opened an attempt, it must be closed here, or Tick would report it
        // again later. Without one finish would emit nothing, so the failure is emitted directly.
        if (attempt) finish(attempt->Token, false);
        else OnAuthenticationFinished.Emit(false);
    }
}

void PlayGamesJoogleAuthProvider::SignIn() {
    if (ignoreLogin) {
        OnAuthenticationFinished.Emit(false);
        return;
    }
    // There is no declined() test here, unlike in StartUpCheck and ReAddLogin: an explicit request
    // may ask again, and a success overwrites DECLINED.
    begin(INTERACTIVE_TIMEOUT, true);
    authenticate(true);
}

void PlayGamesJoogleAuthProvider::authenticate(bool interactive) {
    // Needs an open attempt, so begin comes first. The weak copy lets the callback recognise its
    // attempt without keeping the token alive.
    std::weak_ptr<int> token = attempt->Token;
    auto& service = GamesService::Sdk();
    service.Activate();
    service.Authenticate(interactive, [this, token](bool success, const std::string& reason) {
        onAuthenticated(token, success, reason);
    });
}

void PlayGamesJoogleAuthProvider::onAuthenticated(const std::weak_ptr<int>& token, bool success,
                                                  const std::string& reason) {
    if (!attempt || token.lock() != attempt->Token) return;  // timed out or replaced
    if (!success) {
        onAuthFailure(token, reason);
        return;
    }
    GamesService::Sdk().RequestServerSideAccess(true, [this, token](const std::string& code) {
        // The code request is a second wait, and the attempt may have timed out or been replaced
        // during it, so the token is tested again.
        if (!attempt || token.lock() != attempt->Token) return;
        if (code.empty()) {
            onAuthFailure(token, "Failed to retrieve auth code.");
            return;
        }
        // The id and the code are stored before finish emits, so handlers already find IsSignedIn
        // true and a login record to fetch.
        store(GamesService::Sdk().LocalUserId());
        if (addCode(code)) Tracking::TrackEvent("SignInJoogle");
        finish(token, true);
    });
}

void PlayGamesJoogleAuthProvider::onAuthFailure(const std::weak_ptr<int>& token, const std::string& reason) {
    engine::Log::Warning("PlayGamesJoogleAuthProvider: sign-in failed: " + reason);
    // The reason's text decides. One containing "canceled" replaces even a stored id with
    // DECLINED; another reason deletes a stored id but leaves DECLINED alone, since IsSignedIn is
    // false for it.
    if (reason.find("canceled") != std::string::npos) {
        // The player declined: later starts do not ask again.
        store(DECLINED);
    } else if (IsSignedIn()) {
        // The stored id is not a sign-in any more.
        SignOut();
    }
    finish(token, false);
}

// Returns false for a code already in the list, which keeps a repeat from being counted as unsent.
bool PlayGamesJoogleAuthProvider::addCode(const std::string& code) {
    if (std::find(usedServerAuthCodes.begin(), usedServerAuthCodes.end(), code) != usedServerAuthCodes.end())
        return false;
    usedServerAuthCodes.push_back(code);
    return true;
}

// ---- re-login ------------------------------------------------------------------------------------------

void PlayGamesJoogleAuthProvider::ReAddLogin() {
    if (ignoreLogin || declined()) {
        OnAuthenticationFinished.Emit(false);
        return;
    }
    auto& service = GamesService::Sdk();
    if (!service.IsAuthenticated()) {
        SignOut();
        OnAuthenticationFinished.Emit(false);
        return;
    }
    // Passing false keeps SyncInProgress down while a re-login waits.
    begin(SILENT_TIMEOUT, false);
    std::weak_ptr<int> token = attempt->Token;
    service.RequestServerSideAccess(true, [this, token](const std::string& code) {
        if (!attempt || token.lock() != attempt->Token) return;
        if (code.empty()) {
            engine::Log::Error("PlayGamesJoogleAuthProvider: no server auth code for the re-login");
            finish(token, false);
            return;
        }
        addCode(code);
        finish(token, true);
    });
}

// ---- login record ----------------------------------------------------------------------------------------

std::optional<kaz::AuthenticationLoginMethod> PlayGamesJoogleAuthProvider::getAuthenticationLogin() {
    // codesSent is compared with the list's length. With two codes received and none sent, the
    // second is handed out and codesSent becomes 2; further calls return nothing until a third
    // arrives.
    if (ignoreLogin || usedServerAuthCodes.empty() || codesSent >= usedServerAuthCodes.size()) return std::nullopt;
    // One-time codes: the newest goes to this login and to no later one.
    codesSent = usedServerAuthCodes.size();
    return kaz::AuthenticationLoginMethod(LOGIN_METHOD, GamesService::Sdk().LocalUserId(),
                                          usedServerAuthCodes.back());
}

engine::OrderedMap<std::string, std::string> PlayGamesJoogleAuthProvider::getPlayerPrefValues() const {
    engine::OrderedMap<std::string, std::string> values;
    // A stored DECLINED is passed on just like an id; a missing key leaves the map empty.
    if (const auto stored = storedAuth()) values.Set(GPS_SERVER_AUTH, *stored);
    return values;
}

}  // namespace pryl
