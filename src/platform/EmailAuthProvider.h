#pragma once
// The e-mail sign-in ("Email", login method "email"): an account of the
// hosted user-pool service (UserPoolClient), with sign-up and e-mail
// confirmation, SRP password sign-in (SrpHelper), refresh-token re-login at
// start, and forgot / confirm password. The hub's e-mail screens drive it:
// they copy the typed address and password into CurrentEmail and
// CurrentPassword every frame, call the sign-up and password requests
// directly, sign in through PlatformManager::SocialSignIn("Email"), and show
// ErrorMessage when ErrorDisplayed or InfoDisplayed is set.
//
// Passwords. The service only ever sees GetHashString of a password (the
// account format). The typed password stays in memory and is never logged
// or stored. Each request checks what it sends first (address syntax,
// password rule, a code); a request that fails the check is not sent and
// ends like a refused one, with its message and the failure callback.
//
// Stored settings: "EMAIL_ID" (the id token; "NONE" after a sign-out),
// "EMAIL_SHORT" (the short form of the address), "EMAIL_REFRESH_TOKEN".
// The two tokens are kept in CredentialProtection's form; a clear value of
// an earlier install is read as it is and protected at the next write. The
// access token lives in memory only.
//
// Requests run as routines of the current engine; their completions (flags,
// settings, callbacks, reports) run on the main thread. Destroying the
// provider stops them: no callback comes after that.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Routine.h"
#include "platform/SocialAuthProvider.h"

namespace engine {
class Engine;
}

namespace pryl {

class EmailAuthProvider : public SocialAuthProvider {
public:
    static constexpr const char* EMAIL_ID = "EMAIL_ID";
    static constexpr const char* EMAIL_SHORT = "EMAIL_SHORT";
    static constexpr const char* EMAIL_REFRESH_TOKEN = "EMAIL_REFRESH_TOKEN";
    static constexpr const char* SignedOutId = "NONE";
    static constexpr const char* LOGIN_METHOD = "email";

    using Failure = std::function<void()>;
    using Success = std::function<void()>;
    using SignInSuccess = std::function<void(const std::string& idToken, const std::string& accessToken)>;

    EmailAuthProvider() = default;
    ~EmailAuthProvider() override;
    EmailAuthProvider(const EmailAuthProvider&) = delete;
    EmailAuthProvider& operator=(const EmailAuthProvider&) = delete;

    // Typed on the screen; the password in clear, memory only.
    std::string CurrentEmail;
    std::string CurrentPassword;

    // Localisation key of the last error or notice, and which of the two waits.
    std::string ErrorMessage;
    bool ErrorDisplayed = false;
    bool InfoDisplayed = false;

    // ---- SocialAuthProvider ----------------------------------------------------
    std::optional<std::string> Username() const override { return username; }
    bool IsSignedIn() const override;
    bool SyncInProgress() const override { return syncRequests > 0; }
    // The refresh re-login.
    void StartUpCheck() override { ReAddLogin(); }
    void ReAddLogin() override;
    void SignIn() override;
    void SignOut() override;
    std::optional<kaz::AuthenticationLoginMethod> getAuthenticationLogin() override;
    engine::OrderedMap<std::string, std::string> getPlayerPrefValues() const override;
    static constexpr const char* PlayerPrefsKey() { return EMAIL_ID; }

    // ---- requests ----------------------------------------------------------------
    void TrySignupRequest(const std::string& email, const std::string& password, Failure onFailure,
                          Success onSuccess);
    // The password is already hashed.
    void TrySignInRequest(const std::string& userName, const std::string& hashedPassword, Failure onFailure,
                          SignInSuccess onSuccess);
    void ForgotPassword(const std::string& email, Failure onFailure, Success onSuccess);
    void ConfirmForgotPassword(const std::string& email, const std::string& confirmationCode,
                               const std::string& newPassword, Failure onFailure, Success onSuccess);

    // ---- checks and forms -----------------------------------------------------------
    // Shorter than 6: false; else at least 8 characters with a lower-case
    // and an upper-case letter, a digit and a character that is none of
    // these, and no line feed.
    static bool IsValidPassword(std::string_view password);
    // An address of RFC 5322's addr-spec form: local part (dot-atom or
    // quoted string) "@" domain (dot-atom or literal), no blanks or control
    // characters around, at most 64 octets before the "@" and 254 in all.
    static bool IsValidEmail(std::string_view email);
    // MD5 of the UTF-8 bytes as 32 upper-case hexadecimal digits.
    static std::string GetHashString(std::string_view text);
    // "ab...domain" form shown for a signed-in address (characters, not bytes).
    static std::string ShortEmail(std::string_view email);
    // The service's timestamp of a challenge answer: "Tue Mar 5 09:07:03 UTC 2024".
    static std::string ChallengeTimestamp(std::int64_t utcSeconds);

    void handleError(const std::string& key, bool isInfo);

private:
    void start(engine::Routine routine);
    void completeSignIn(const std::string& idToken, const std::string& accessToken);
    void report(bool success) { OnAuthenticationFinished.Emit(success); }

    engine::Routine signUpRoutine(std::string email, std::string password, Failure onFailure, Success onSuccess);
    engine::Routine signInRoutine(std::string userName, std::string hashedPassword, Failure onFailure,
                                  SignInSuccess onSuccess);
    engine::Routine refreshRoutine(std::string refreshToken);
    engine::Routine forgotRoutine(std::string email, Failure onFailure, Success onSuccess);
    engine::Routine confirmRoutine(std::string email, std::string code, std::string password, Failure onFailure,
                                   Success onSuccess);

    std::optional<std::string> username;
    // Requests running (sign-up, sign-in, forgot, confirm; not the re-login).
    int syncRequests = 0;
    std::string currentAccessToken;
    // The engine whose routines run the requests (routines are stopped on it).
    engine::Engine* routineEngine = nullptr;
    // Renewed by SignOut: a re-login that answers after it is dropped.
    std::shared_ptr<int> sessionToken = std::make_shared<int>(0);
};

}  // namespace pryl
