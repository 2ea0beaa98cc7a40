#pragma once
// The platform games service's sign-in ("Google Play Games", login method
// "joogle"), over pryl::GamesService's SDK: a silent sign-in at start,
// one-time server auth codes for the network login, and the service's
// achievements and leaderboards views.
//
// Stored setting "GPS_SERVER_AUTH": the service's id of the local user after
// a sign-in; "DECLINED" after the player cancelled the service's sign-in
// (then no automatic sign-in until an explicit SignIn); missing when signed
// out. A sign-in or re-login that the service answers with a failure deletes
// a stored id, so IsSignedIn never outlives the service's sign-in.
//
// Every call reports exactly once. A silent sign-in or re-login that the
// service does not answer within SILENT_TIMEOUT seconds of real time (an
// interactive one: INTERACTIVE_TIMEOUT) reports failure and clears
// SyncInProgress; its late answer is dropped. A server auth code is one-time:
// each is handed to one login record only, a code received again is not
// sent again.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/SocialAuthProvider.h"

namespace pryl {

class PlayGamesJoogleAuthProvider : public SocialAuthProvider {
public:
    static constexpr const char* GPS_SERVER_AUTH = "GPS_SERVER_AUTH";
    static constexpr const char* DECLINED = "DECLINED";
    static constexpr const char* LOGIN_METHOD = "joogle";
    static constexpr double SILENT_TIMEOUT = 10.0;
    static constexpr double INTERACTIVE_TIMEOUT = 120.0;

    static constexpr const char* PlayerPrefsKey() { return GPS_SERVER_AUTH; }

    std::optional<std::string> Username() const override;
    bool IsSignedIn() const override;
    bool SyncInProgress() const override { return syncInProgress; }
    std::optional<std::string> SignInIcon() const override { return std::string("Social/games_controller"); }
    std::optional<std::string> AchievementIcon() const override { return std::string("Social/games_achievements"); }
    std::optional<std::string> LeaderboardIcon() const override { return std::string("Social/games_leaderboards"); }
    void OnAchievement() override;
    void OnLeaderboards() override;
    void StartUpCheck() override;
    void ReAddLogin() override;
    void SignIn() override;
    void SignOut() override;
    void Tick(double realtime) override;
    void DisableLogin() { ignoreLogin = true; }
    std::optional<kaz::AuthenticationLoginMethod> getAuthenticationLogin() override;
    engine::OrderedMap<std::string, std::string> getPlayerPrefValues() const override;

private:
    // One call waiting for the service: its deadline and whether it raised SyncInProgress.
    struct Attempt {
        std::shared_ptr<int> Token = std::make_shared<int>(0);
        double Timeout = 0;
        std::optional<double> Deadline;  // set at the next tick
    };
    void begin(double timeout, bool sync);
    // Ends the call waiting (if it is still the one of token) with this report.
    bool finish(const std::weak_ptr<int>& token, bool success);
    void authenticate(bool interactive);
    void onAuthenticated(const std::weak_ptr<int>& token, bool success, const std::string& reason);
    void onAuthFailure(const std::weak_ptr<int>& token, const std::string& reason);
    bool addCode(const std::string& code);

    bool syncInProgress = false;
    bool ignoreLogin = false;
    std::optional<Attempt> attempt;
    // Codes received this run, in arrival order; how many were handed to a login.
    std::vector<std::string> usedServerAuthCodes;
    std::size_t codesSent = 0;
};

}  // namespace pryl
