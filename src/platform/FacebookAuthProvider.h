#pragma once
// The social network's sign-in ("Facebook", login method "facebook"), over
// the social SDK (sdk::Services::Social). The SDK is started by the social
// analytics provider once the player allowed ads; until then it knows no
// logged-in user.
//
// Stored settings: "FACEBOOK_LOGGED_IN" (the first name; its presence means
// signed in) and "FACEBOOK_TOKEN_FOR_BUSINESS" (the app-scoped id, kept in
// CredentialProtection's form, a clear value of an earlier install read).
// The SDK's access token lives in memory only. A sign-in stores both or
// neither: an answer without a first name or a business token, or a login
// without an access token, is a failure.
//
// Re-login: with a stored sign-in it waits for the SDK to be started (at
// most SDK_READY_WAIT seconds of real time, checked each frame through
// Tick): a ready SDK with a logged-in user refreshes the access token, a
// ready SDK without one signs out; an SDK that is not ready in time reports
// failure and keeps the sign-in (a refresh once it is ready still happens).
// Every call reports exactly once; SDK answers come on the main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/SocialAuthProvider.h"

namespace pryl {

class FacebookAuthProvider : public SocialAuthProvider {
public:
    static constexpr const char* FACEBOOK_LOGGED_IN = "FACEBOOK_LOGGED_IN";
    static constexpr const char* FACEBOOK_TOKEN_FOR_BUSINESS = "FACEBOOK_TOKEN_FOR_BUSINESS";
    static constexpr const char* LOGIN_METHOD = "facebook";
    static constexpr const char* PROFILE_QUERY = "/me?fields=first_name,token_for_business";
    static constexpr double SDK_READY_WAIT = 10.0;

    FacebookAuthProvider();

    std::optional<std::string> Username() const override { return username; }
    bool IsSignedIn() const override;
    bool SyncInProgress() const override { return syncInProgress; }
    std::optional<std::string> AchievementIcon() const override { return std::string(); }
    std::optional<std::string> LeaderboardIcon() const override { return std::string(); }
    std::optional<std::string> SignInIcon() const override { return std::string(); }
    void StartUpCheck() override { ReAddLogin(); }
    void ReAddLogin() override;
    void SignIn() override;
    void SignOut() override;
    void Tick(double realtime) override;
    std::optional<kaz::AuthenticationLoginMethod> getAuthenticationLogin() override;
    engine::OrderedMap<std::string, std::string> getPlayerPrefValues() const override;

private:
    void refresh(bool reportAnswer);
    void onProfile(const std::string& accessToken, const std::optional<std::string>& error, const std::string& body);
    void report(bool success) { OnAuthenticationFinished.Emit(success); }

    std::optional<std::string> username;
    bool syncInProgress = false;
    std::optional<std::string> currentAccessToken;
    // A re-login waits for the SDK: since when (real time; none: not waiting).
    std::optional<double> waitingSince;
    // The re-login's report is still owed (false after the wait ran out).
    bool reportOwed = false;
    // Renewed by SignOut and each re-login: answers for an older one are dropped.
    std::shared_ptr<int> session = std::make_shared<int>(0);
};

}  // namespace pryl
