/*
 * Runs the e-mail account's sign-up, sign-in, token refresh and password reset as coroutines
 * against UserPoolClient. The public requests check their input and hand a routine to start; the
 * routine sends, reads the answer and ends in a callback or in report. Sign-in takes two round
 * trips with one SrpHelper, after which completeSignIn stores the id token. Settings keep the
 * sign-in between runs while currentAccessToken lives in memory, so getAuthenticationLogin gives
 * nothing until a sign-in or a re-login has succeeded. SignOut renews sessionToken, which makes
 * refreshRoutine drop a late answer.
 */
#include "platform/EmailAuthProvider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <utility>
#include <vector>

#include "engine/Codecs.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/CredentialProtection.h"
#include "platform/SrpHelper.h"
#include "framework/Tracking.h"
#include "platform/UserPoolClient.h"

namespace pryl {

namespace {

using Answer = UserPoolClient::Answer;

constexpr const char* BadPassword = "EmailErrorBadPassword";
constexpr const char* EmailUsed = "EmailErrorEmailUsed";
constexpr const char* EmailInvalid = "EmailErrorEmailInvalid";
constexpr const char* PasswordResetRequired = "EmailErrorPasswordResetRequired";
constexpr const char* UserNotConfirmed = "EmailErrorUserNotConfirmed";
constexpr const char* UserNotFound = "EmailErrorUserNotFound";
// Also the message for the confirmation code: ConfirmForgotPassword uses it for an empty code and
// confirmMessage for a mismatched one.
constexpr const char* WrongPassword = "EmailErrorWrongPassword";
constexpr const char* Unhandled = "EmailErrorUnhandled";
constexpr const char* TokenSent = "EmailAuthTokenSent";

struct KindToKey {
    const char* Kind;
    const char* Key;
};

// The first entry whose text equals kind wins; an unlisted kind falls back to Unhandled, so a new
// service error still gives the screen a message. The keys returned are string constants and
// outlive the temporary table.
const char* messageFor(const std::string& kind, std::initializer_list<KindToKey> table) {
    for (const auto& entry : table)
        if (kind == entry.Kind) return entry.Key;
    return Unhandled;
}

const char* signUpMessage(const std::string& kind) {
    return messageFor(kind, {{UserPoolClient::InvalidPassword, BadPassword},
                             {UserPoolClient::UsernameExists, EmailUsed},
                             {UserPoolClient::CodeDeliveryFailure, EmailInvalid}});
}

// NotAuthorized shares BadPassword with InvalidPassword here, so a refused password shows the same
// text as a malformed one.
const char* signInMessage(const std::string& kind) {
    return messageFor(kind, {{UserPoolClient::PasswordResetRequired, PasswordResetRequired},
                             {UserPoolClient::UserNotConfirmed, UserNotConfirmed},
                             {UserPoolClient::UserNotFound, UserNotFound},
                             {UserPoolClient::InvalidPassword, BadPassword},
                             {UserPoolClient::NotAuthorized, BadPassword},
                             {UserPoolClient::CodeMismatch, WrongPassword}});
}

// Has no password or code entries because the forgot request carries neither; such a kind would
// end as Unhandled.
const char* forgotMessage(const std::string& kind) {
    return messageFor(kind, {{UserPoolClient::UserNotConfirmed, UserNotConfirmed},
                             {UserPoolClient::UserNotFound, UserNotFound}});
}

const char* confirmMessage(const std::string& kind) {
    return messageFor(kind, {{UserPoolClient::UserNotConfirmed, UserNotConfirmed},
                             {UserPoolClient::UserNotFound, UserNotFound},
                             {UserPoolClient::InvalidPassword, BadPassword},
                             {UserPoolClient::NotAuthorized, BadPassword},
                             {UserPoolClient::CodeMismatch, WrongPassword}});
}

// Never the body or the address: only which call failed and of what kind.
void logFailure(const char* operation, const Answer& answer) {
    engine::Log::Warning(std::string("EmailAuthProvider::") + operation + " failed: " +
                         (answer.ErrorKind.empty() ? std::string("no usable answer") : answer.ErrorKind));
}

// A non-empty text member of an answer object.
std::optional<std::string> text(const engine::Json& object, const char* name) {
    // Asking find on a JSON value that is no object would not give a usable member, so a null or
    // array answer counts as a missing text. Callers can therefore chain member and text without
    // checks between them.
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    auto value = it->get<std::string>();
    if (value.empty()) return std::nullopt;
    return value;
}

// Gives a reference into object, or to one shared null value when the name is absent. The object
// must outlive the result, which is why the routines keep their Answer in a local while they read
// its members.
const engine::Json& member(const engine::Json& object, const char* name) {
    static const engine::Json none;
    if (!object.is_object()) return none;
    const auto it = object.find(name);
    return it == object.end() ? none : *it;
}

// The UTF-8 characters of a text, each as its bytes.
std::vector<std::string_view> characters(std::string_view text) {
    // The pieces are views into the caller's text and hold at least one byte each, which
    // IsValidPassword relies on when it calls front. A lead byte takes the continuation bytes
    // (10xxxxxx) after it, so "é" is one piece of two bytes. Malformed input is not refused: a
    // stray continuation byte at the start simply opens a piece of its own.
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i + 1;
        while (j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80) ++j;
        out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

// Neither '.' nor '@' is in the set. isDotAtom handles dots itself, and a second '@' in an address
// fails here as part of the domain.
bool isAtext(unsigned char c) {
    if (c >= 0x80) return true;  // UTF-8 of an international address
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-/=?^_`{|}~").find(static_cast<char>(c)) != std::string_view::npos;
}

// Atoms joined by single dots, none empty.
bool isDotAtom(std::string_view text) {
    // The ends are checked first, so the loop only has to catch two dots in a row: "a.b" passes,
    // while ".a", "a." and "a..b" do not.
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    bool lastDot = false;
    for (unsigned char c : text) {
        if (c == '.') {
            if (lastDot) return false;
            lastDot = true;
            continue;
        }
        lastDot = false;
        if (!isAtext(c)) return false;
    }
    return true;
}

}  // namespace

EmailAuthProvider::~EmailAuthProvider() {
    // The routines use this object, so they must be stopped before it goes. The pointer is
    // compared with the current engine before it is used, because the engine that started them may
    // itself be gone or replaced by now.
    if (routineEngine && routineEngine == engine::Engine::Instance()) routineEngine->StopAllRoutines(this);
}

// ---- state -----------------------------------------------------------------------------------

bool EmailAuthProvider::IsSignedIn() const {
    // Looks only at the stored id, not at its readability or at the access token. It can therefore
    // be true right after a start, while getAuthenticationLogin still gives nullopt.
    const auto& settings = engine::Settings::Main();
    return settings.HasKey(EMAIL_ID) && settings.GetString(EMAIL_ID) != SignedOutId;
}

// EMAIL_ID is overwritten with the marker instead of deleted, so the key still exists afterwards
// and IsSignedIn has to compare its value.
void EmailAuthProvider::SignOut() {
    auto& settings = engine::Settings::Main();
    settings.SetString(EMAIL_ID, SignedOutId);
    settings.DeleteKey(EMAIL_SHORT);
    settings.DeleteKey(EMAIL_REFRESH_TOKEN);
    settings.Flush();
    currentAccessToken.clear();
    username = std::nullopt;
    // Replacing the only owning pointer expires the weak_ptr held by a running refreshRoutine.
    // Storing another copy of sessionToken elsewhere would keep the old session alive and defeat
    // that check.
    sessionToken = std::make_shared<int>(0);
}

std::optional<kaz::AuthenticationLoginMethod> EmailAuthProvider::getAuthenticationLogin() {
    const auto& settings = engine::Settings::Main();
    // The access token test also covers the signed-out state: SignOut clears the token but leaves
    // "NONE" under EMAIL_ID, which Unprotect would hand back as a clear legacy value.
    if (!settings.HasKey(EMAIL_ID) || currentAccessToken.empty()) return std::nullopt;
    auto idToken = CredentialProtection::Unprotect(settings.GetString(EMAIL_ID));
    if (!idToken) {
        engine::Log::Warning("EmailAuthProvider: the stored e-mail sign-in cannot be read");
        return std::nullopt;
    }
    return kaz::AuthenticationLoginMethod(LOGIN_METHOD, std::move(idToken), currentAccessToken);
}

// Values go out exactly as stored, so a protected token stays protected here; keys that are not
// set are left out.
engine::OrderedMap<std::string, std::string> EmailAuthProvider::getPlayerPrefValues() const {
    engine::OrderedMap<std::string, std::string> values;
    const auto& settings = engine::Settings::Main();
    for (const char* key : {EMAIL_ID, EMAIL_SHORT, EMAIL_REFRESH_TOKEN})
        if (settings.HasKey(key)) values.Set(key, settings.GetString(key));
    return values;
}

// Sets one flag and clears the other, so a notice replaces a waiting error and the reverse. The
// message is a localisation key, not display text.
void EmailAuthProvider::handleError(const std::string& key, bool isInfo) {
    ErrorMessage = key;
    InfoDisplayed = isInfo;
    ErrorDisplayed = !isInfo;
}

// Needs a current engine; the callers check Instance before they come here. Passing this as the
// owner is what lets the destructor stop these routines, and no others, through the remembered
// engine.
void EmailAuthProvider::start(engine::Routine routine) {
    routineEngine = engine::Engine::Instance();
    routineEngine->StartRoutine(std::move(routine), this);
}

// ---- sign-in ------------------------------------------------------------------------------------

void EmailAuthProvider::SignIn() {
    // Has to be caught before hashing: the MD5 of an empty text is still 32 digits, so the empty
    // check in TrySignInRequest would let it through.
    if (CurrentPassword.empty()) {
        handleError(BadPassword, false);
        report(false);
        return;
    }
    // TrySignInRequest itself emits no report. The two callbacks add it, so other callers of that
    // request can handle the outcome in their own way.
    TrySignInRequest(
        CurrentEmail, GetHashString(CurrentPassword), [this] { report(false); },
        [this](const std::string& idToken, const std::string& accessToken) { completeSignIn(idToken, accessToken); });
}

void EmailAuthProvider::completeSignIn(const std::string& idToken, const std::string& accessToken) {
    auto& settings = engine::Settings::Main();
    // Protected before any setting changes, so a cipher failure ends the sign-in without a
    // half-written state and without a clear token in the settings.
    const auto storedId = CredentialProtection::Protect(idToken);
    if (!storedId) {
        engine::Log::Error("EmailAuthProvider: the e-mail sign-in could not be protected");
        handleError(Unhandled, false);
        report(false);
        return;
    }
    // With an empty field, username and EMAIL_SHORT keep their earlier values and no event is
    // tracked.
    if (!CurrentEmail.empty()) {
        username = ShortEmail(CurrentEmail);
        settings.SetString(EMAIL_SHORT, *username);
        Tracking::TrackEvent("SignInMail");
    }
    settings.SetString(EMAIL_ID, *storedId);
    settings.Flush();
    // Set before report, because a listener may call getAuthenticationLogin at once and that needs
    // both the stored id and this token.
    currentAccessToken = accessToken;
    report(true);
}

// On success EMAIL_ID is not written here: storing the id token is left to onSuccess, as
// completeSignIn does. The refresh token is the exception, saved by signInRoutine, since the
// callback does not receive it.
void EmailAuthProvider::TrySignInRequest(const std::string& userName, const std::string& hashedPassword,
                                         Failure onFailure, SignInSuccess onSuccess) {
    if (!engine::Engine::Instance() || hashedPassword.empty() || !IsValidEmail(userName)) {
        // Tests in the same order as the condition above, so the message names the first check
        // that failed. With neither an engine nor a password the result is Unhandled.
        handleError(!engine::Engine::Instance() ? Unhandled : hashedPassword.empty() ? BadPassword : EmailInvalid,
                    false);
        if (onFailure) onFailure();
        return;
    }
    start(signInRoutine(userName, hashedPassword, std::move(onFailure), std::move(onSuccess)));
}

// Takes its texts and callbacks by value because the coroutine is suspended across network calls,
// when references to the caller's arguments could be dangling. Failures are collected in one
// variable instead of returning early, so every path passes the single decrement of syncRequests
// and exactly one outcome is delivered.
engine::Routine EmailAuthProvider::signInRoutine(std::string userName, std::string hashedPassword,
                                                 Failure onFailure, SignInSuccess onSuccess) {
    ++syncRequests;
    std::optional<std::string> failure;
    std::string idToken;
    std::string accessToken;
    {
        // Kept alive across the first co_await: the claim must be computed with the same key pair
        // whose public half went out as SRP_A. A new helper per step would not match the service's
        // challenge.
        std::unique_ptr<SrpHelper> srp;
        try {
            srp = std::make_unique<SrpHelper>();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("EmailAuthProvider::SignIn ") + e.what());
        }
        const auto& config = UserPoolClient::Config();
        Answer answer;
        if (srp) {
            engine::Json body = {{"flow", "user-srp"},
                                 {"clientId", config.ClientId},
                                 {"parameters", {{"USERNAME", userName}, {"SRP_A", srp->PublicKeyHex()}}}};
            auto op = co_await UserPoolClient::Send(UserPoolClient::InitiateAuth, body);
            answer = UserPoolClient::Read(op);
        }
        // Tested before answer, which was never filled in when the helper could not be made.
        if (!srp) {
            failure = Unhandled;
        } else if (!answer.Ok) {
            logFailure("SignIn", answer);
            failure = signInMessage(answer.ErrorKind);
        } else {
            // A reference into answer.Body; answer lives in the enclosing block and so outlasts
            // the second request as well.
            const auto& challenge = member(answer.Body, "parameters");
            const auto challengeName = text(answer.Body, "challengeName");
            const auto challengeUser = text(challenge, "USERNAME");
            const auto salt = text(challenge, "SALT");
            const auto serverB = text(challenge, "SRP_B");
            const auto secretBlock = text(challenge, "SECRET_BLOCK");
            std::optional<std::string> claim;
            // Formatted once and used twice, in the claim and as TIMESTAMP in the answer.
            // Formatting it again for the second use could give another second and a claim that
            // does not fit. The clock's fraction is floored to whole seconds first.
            const std::string timestamp = ChallengeTimestamp(static_cast<std::int64_t>(
                std::floor(engine::Engine::Instance()->GetClock().UtcNowSeconds())));
            // All five values are needed. If one is missing, claim stays empty and takes the same
            // path as a failed computation, so nothing is sent for an incomplete challenge.
            if (challengeName && challengeUser && salt && serverB && secretBlock) {
                try {
                    claim = srp->PasswordClaim(*challengeUser, hashedPassword, config.PoolName, *salt, *serverB,
                                               *secretBlock, timestamp);
                } catch (const std::exception& e) {
                    engine::Log::Error(std::string("EmailAuthProvider::SignIn ") + e.what());
                }
            }
            if (!claim) {
                engine::Log::Warning("EmailAuthProvider::SignIn failed: the challenge cannot be answered");
                failure = Unhandled;
            } else {
                engine::Json responses = {{"PASSWORD_CLAIM_SECRET_BLOCK", *secretBlock},
                                          {"PASSWORD_CLAIM_SIGNATURE", *claim},
                                          {"USERNAME", userName},
                                          {"TIMESTAMP", timestamp}};
                engine::Json body = {
                    {"challengeName", *challengeName}, {"clientId", config.ClientId}, {"responses", responses}};
                auto op = co_await UserPoolClient::Send(UserPoolClient::RespondToChallenge, body);
                const Answer result = UserPoolClient::Read(op);
                const auto& tokens = member(result.Body, "result");
                const auto id = text(tokens, "idToken");
                const auto access = text(tokens, "accessToken");
                // The service's refusal is tested before the tokens, so its error kind picks the
                // message; an accepted answer without both tokens ends as Unhandled.
                if (!result.Ok) {
                    logFailure("SignIn", result);
                    failure = signInMessage(result.ErrorKind);
                } else if (!id || !access) {
                    engine::Log::Warning("EmailAuthProvider::SignIn failed: the answer holds no tokens");
                    failure = Unhandled;
                } else {
                    idToken = *id;
                    accessToken = *access;
                    // Optional: without a refresh token, or when it cannot be protected, the
                    // sign-in still succeeds on the id and access tokens.
                    if (const auto refresh = text(tokens, "refreshToken")) {
                        if (const auto stored = CredentialProtection::Protect(*refresh)) {
                            engine::Settings::Main().SetString(EMAIL_REFRESH_TOKEN, *stored);
                            engine::Settings::Main().Flush();
                        } else {
                            engine::Log::Error("EmailAuthProvider: the refresh token could not be protected");
                        }
                    }
                }
            }
        }
        // The key pair goes here, whatever the outcome.
    }
    // Lowered before the callbacks, so this request no longer counts when one of them asks
    // SyncInProgress or starts another request.
    --syncRequests;
    if (failure) {
        handleError(*failure, false);
        if (onFailure) onFailure();
    } else if (onSuccess) {
        onSuccess(idToken, accessToken);
    }
}

// ---- refresh re-login ---------------------------------------------------------------------------

void EmailAuthProvider::ReAddLogin() {
    auto& settings = engine::Settings::Main();
    if (!settings.HasKey(EMAIL_REFRESH_TOKEN)) {
        report(false);
        return;
    }
    // Set before the request so the name can be shown while it runs. Without a stored short form
    // it becomes an empty text, not nullopt.
    username = settings.GetString(EMAIL_SHORT, "");
    if (!engine::Engine::Instance()) {
        // Nothing can be asked now; the stored sign-in stays for the next try.
        report(false);
        return;
    }
    auto refreshToken = CredentialProtection::Unprotect(settings.GetString(EMAIL_REFRESH_TOKEN));
    // A token that cannot be read or is empty would fail at every later start too, so the sign-in
    // is ended here. SignOut comes before report, so listeners already see the signed-out state.
    if (!refreshToken || refreshToken->empty()) {
        engine::Log::Warning("EmailAuthProvider: the stored refresh token cannot be read");
        SignOut();
        report(false);
        return;
    }
    start(refreshRoutine(std::move(*refreshToken)));
}

// Ends in exactly one report on each path and does not raise syncRequests, so SyncInProgress stays
// false during a re-login.
engine::Routine EmailAuthProvider::refreshRoutine(std::string refreshToken) {
    // Held weakly, as a shared_ptr here would keep the session from ever expiring. The check after
    // co_await comes before any write: a late answer could otherwise restore the old id token, or
    // its refusal could sign out an account signed in since.
    std::weak_ptr<int> session = sessionToken;
    engine::Json body = {{"flow", "refresh-token"},
                         {"clientId", UserPoolClient::Config().ClientId},
                         {"parameters", {{"REFRESH_TOKEN", refreshToken}}}};
    auto op = co_await UserPoolClient::Send(UserPoolClient::InitiateAuth, body);
    const Answer answer = UserPoolClient::Read(op);
    if (session.expired()) {
        // Signed out meanwhile: this answer belongs to the account left behind.
        report(false);
        co_return;
    }
    const auto& tokens = member(answer.Body, "result");
    const auto id = text(tokens, "idToken");
    const auto access = text(tokens, "accessToken");
    std::optional<std::string> storedId;
    // Folds three conditions into one result: a failed call, a missing token and a cipher failure
    // all leave storedId empty and share the exit below.
    if (answer.Ok && id && access) storedId = CredentialProtection::Protect(*id);
    if (!storedId) {
        if (!answer.Ok) logFailure("ReAddLogin", answer);
        // Only the service's refusal of the token ends the sign-in: without
        // network (or with a server fault) the stored sign-in is tried again
        // at the next re-login.
        if (answer.Refused) SignOut();
        report(false);
        co_return;
    }
    // Only the id and access tokens are renewed; EMAIL_REFRESH_TOKEN stays as ReAddLogin read it.
    engine::Settings::Main().SetString(EMAIL_ID, *storedId);
    engine::Settings::Main().Flush();
    currentAccessToken = *access;
    report(true);
}

// ---- sign-up and passwords ------------------------------------------------------------------------

void EmailAuthProvider::TrySignupRequest(const std::string& email, const std::string& password, Failure onFailure,
                                         Success onSuccess) {
    // The first failing check picks the message, and null means that the request may go out. The
    // password rule has to see the typed text: its hash is 32 characters from 0-9 and A-F and
    // could never meet the rule.
    const char* refused = !engine::Engine::Instance() ? Unhandled
                          : !IsValidEmail(email)       ? EmailInvalid
                          : !IsValidPassword(password) ? BadPassword
                                                       : nullptr;
    if (refused) {
        handleError(refused, false);
        if (onFailure) onFailure();
        return;
    }
    start(signUpRoutine(email, GetHashString(password), std::move(onFailure), std::move(onSuccess)));
}

// Success does not sign the user in: no token is read and no setting written, only the notice is
// raised.
engine::Routine EmailAuthProvider::signUpRoutine(std::string email, std::string hashedPassword, Failure onFailure,
                                                 Success onSuccess) {
    engine::Json body = {
        {"clientId", UserPoolClient::Config().ClientId},
        {"username", email},
        {"password", hashedPassword},
        {"attributes",
         {{"email", email}, {"custom:language", engine::Localization::Instance().CurrentLanguage()}}}};
    ++syncRequests;
    auto op = co_await UserPoolClient::Send(UserPoolClient::SignUp, body);
    const Answer answer = UserPoolClient::Read(op);
    --syncRequests;
    if (answer.Ok) {
        // The message is set before the callback, here and in the failure branch, so the callback
        // can read it or replace it with its own.
        handleError(TokenSent, true);
        if (onSuccess) onSuccess();
    } else {
        logFailure("SignUp", answer);
        handleError(signUpMessage(answer.ErrorKind), false);
        if (onFailure) onFailure();
    }
}

void EmailAuthProvider::ForgotPassword(const std::string& email, Failure onFailure, Success onSuccess) {
    const char* refused = !engine::Engine::Instance() ? Unhandled : !IsValidEmail(email) ? EmailInvalid : nullptr;
    if (refused) {
        handleError(refused, false);
        if (onFailure) onFailure();
        return;
    }
    start(forgotRoutine(email, std::move(onFailure), std::move(onSuccess)));
}

// Success sets no message and leaves the flags as they were; what the screen shows next is up to
// onSuccess.
engine::Routine EmailAuthProvider::forgotRoutine(std::string email, Failure onFailure, Success onSuccess) {
    engine::Json body = {{"clientId", UserPoolClient::Config().ClientId}, {"username", email}};
    ++syncRequests;
    auto op = co_await UserPoolClient::Send(UserPoolClient::ForgotPassword, body);
    const Answer answer = UserPoolClient::Read(op);
    --syncRequests;
    if (answer.Ok) {
        if (onSuccess) onSuccess();
    } else {
        logFailure("ForgotPassword", answer);
        handleError(forgotMessage(answer.ErrorKind), false);
        if (onFailure) onFailure();
    }
}

// The code is only checked for being non-empty, since its form is the service's matter. As at
// sign-up, the new password is checked in clear and leaves as its hash.
void EmailAuthProvider::ConfirmForgotPassword(const std::string& email, const std::string& confirmationCode,
                                              const std::string& newPassword, Failure onFailure, Success onSuccess) {
    const char* refused = !engine::Engine::Instance()     ? Unhandled
                          : !IsValidEmail(email)           ? EmailInvalid
                          : confirmationCode.empty()       ? WrongPassword
                          : !IsValidPassword(newPassword)  ? BadPassword
                                                           : nullptr;
    if (refused) {
        handleError(refused, false);
        if (onFailure) onFailure();
        return;
    }
    start(confirmRoutine(email, confirmationCode, GetHashString(newPassword), std::move(onFailure),
                         std::move(onSuccess)));
}

// Changes the password at the service only. Stored tokens and username are untouched, and signing
// in with the new password is a separate request.
engine::Routine EmailAuthProvider::confirmRoutine(std::string email, std::string code, std::string hashedPassword,
                                                  Failure onFailure, Success onSuccess) {
    engine::Json body = {{"clientId", UserPoolClient::Config().ClientId},
                         {"username", email},
                         {"confirmationCode", code},
                         {"password", hashedPassword}};
    ++syncRequests;
    auto op = co_await UserPoolClient::Send(UserPoolClient::ConfirmForgotPassword, body);
    const Answer answer = UserPoolClient::Read(op);
    --syncRequests;
    if (answer.Ok) {
        if (onSuccess) onSuccess();
    } else {
        logFailure("ConfirmForgotPassword", answer);
        handleError(confirmMessage(answer.ErrorKind), false);
        if (onFailure) onFailure();
    }
}

// ---- checks and forms -------------------------------------------------------------------------------

bool EmailAuthProvider::IsValidPassword(std::string_view password) {
    const auto chars = characters(password);
    // Under 6 characters is refused before the rule, which wants 8 anyway.
    if (chars.size() < 8) return false;
    // Only ASCII letters and digits count for the first three kinds; everything else, a blank or
    // an accented letter included, counts as other. "Passw0rd" has 8 characters but no other kind
    // and fails, while "Passw0r!" and "Pässw0rd" pass.
    bool lower = false, upper = false, digit = false, other = false;
    for (const auto c : chars) {
        const unsigned char first = static_cast<unsigned char>(c.front());
        if (c.size() == 1 && first == '\n') return false;
        if (c.size() == 1 && first >= 'a' && first <= 'z') lower = true;
        else if (c.size() == 1 && first >= 'A' && first <= 'Z') upper = true;
        else if (c.size() == 1 && first >= '0' && first <= '9') digit = true;
        else other = true;
    }
    return lower && upper && digit && other;
}

bool EmailAuthProvider::IsValidEmail(std::string_view email) {
    if (email.empty() || email.size() > 254) return false;
    std::size_t at = 0;
    if (email.front() == '"') {
        // Quoted local part: printable characters, quote and backslash escaped.
        std::size_t i = 1;
        bool closed = false;
        while (i < email.size()) {
            const unsigned char c = static_cast<unsigned char>(email[i]);
            if (c == '\\') {
                if (i + 1 >= email.size()) return false;
                const unsigned char next = static_cast<unsigned char>(email[i + 1]);
                if (next < 0x20 || next == 0x7F) return false;
                // Skips the backslash together with the character after it, so an escaped quote
                // does not close the local part.
                i += 2;
                continue;
            }
            if (c == '"') {
                closed = true;
                break;
            }
            if (c < 0x20 || c == 0x7F) return false;
            ++i;
        }
        // The closing quote must be followed directly by "@". An "@" inside the quotes is plain
        // content, which is why this form cannot simply search for the first one.
        if (!closed || i + 1 >= email.size() || email[i + 1] != '@') return false;
        at = i + 1;
    } else {
        at = email.find('@');
        if (at == std::string_view::npos || !isDotAtom(email.substr(0, at))) return false;
    }
    // For a quoted local part the two quotes count towards the 64.
    if (at == 0 || at > 64) return false;
    const std::string_view domain = email.substr(at + 1);
    if (domain.empty()) return false;
    if (domain.front() == '[') {
        // Three characters at least, so "[]" is refused. The content is checked only for printable
        // characters without blanks, brackets or backslash; it is not parsed as an IP address.
        if (domain.size() < 3 || domain.back() != ']') return false;
        for (unsigned char c : domain.substr(1, domain.size() - 2))
            if (c < 33 || c > 126 || c == '[' || c == ']' || c == '\\') return false;
        return true;
    }
    // The same rule as for the local part, so a single label without a dot, as in "a@b", is
    // accepted.
    return isDotAtom(domain);
}

std::string EmailAuthProvider::GetHashString(std::string_view text) {
    std::string hex = engine::Md5Hex(text);
    // The case matters because this text is itself the password the service knows: lower-case
    // digits would be a different password, and existing accounts could no longer sign in.
    for (auto& c : hex)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return hex;
}

std::string EmailAuthProvider::ShortEmail(std::string_view email) {
    const auto chars = characters(email);
    const int n = static_cast<int>(chars.size());
    int a = -1;
    for (int i = 0; i < n; ++i)
        if (chars[static_cast<std::size_t>(i)] == "@") {
            a = i;
            break;
        }
    const int r = n - a - 1;
    const int first = std::min(a < 14 ? a / 2 : 6, n);
    const int last = std::min(r < 14 ? r / 2 : 6, n);
    std::string out;
    for (int i = 0; i < first; ++i) out += chars[static_cast<std::size_t>(i)];
    out += "...";
    for (int i = n - last; i < n; ++i) out += chars[static_cast<std::size_t>(i)];
    return out;
}

// Uses its own English names because strftime would follow the locale. The day has no padding but
// the clock has two digits per part: 1709629623 gives tm_wday 2, tm_mon 2, tm_mday 5 and tm_year
// 124, hence "Tue Mar 5 09:07:03 UTC 2024".
std::string EmailAuthProvider::ChallengeTimestamp(std::int64_t utcSeconds) {
    static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t time = static_cast<std::time_t>(utcSeconds);
    std::tm tm{};
    // The reentrant form fills a local tm, so no static buffer is shared with other callers, and
    // it gives UTC whatever the device's time zone.
    gmtime_r(&time, &tm);
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return std::string(days[tm.tm_wday]) + " " + months[tm.tm_mon] + " " + std::to_string(tm.tm_mday) + " " +
           clock + " UTC " + std::to_string(tm.tm_year + 1900);
}

}  // namespace pryl
