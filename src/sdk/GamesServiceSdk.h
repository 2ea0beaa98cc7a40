#pragma once
// The platform's games service: sign-in of the local user, one-time server
// auth codes, achievements and leaderboards. A report's callback is called
// exactly once with whether the service took it, possibly on one of the SDK's
// threads: callers only log there. The sign-in answers (Authenticate,
// RequestServerSideAccess) come on the main thread, at most once each; a
// service may also never answer.
#include <cstdint>
#include <functional>
#include <string>

namespace sdk {

class GamesServiceSdk {
public:
    using ReportCallback = std::function<void(bool success)>;
    // reason: the service's text of a failure ("canceled" when the player declined).
    using AuthenticateCallback = std::function<void(bool success, const std::string& reason)>;
    // code: a one-time server auth code; empty when none could be had.
    using ServerAuthCodeCallback = std::function<void(const std::string& code)>;

    virtual ~GamesServiceSdk() = default;

    // A games-service user is signed in. Any thread may ask.
    virtual bool IsAuthenticated() const = 0;
    // Progress of an achievement in percent (100: unlocked).
    virtual void ReportProgress(const std::string& achievementId, double progress, ReportCallback done) = 0;
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback done) = 0;

    virtual void Activate() = 0;
    // Signs the local user in: silently, or with the service's own prompt.
    virtual void Authenticate(bool interactive, AuthenticateCallback done) = 0;
    virtual void RequestServerSideAccess(bool forceRefresh, ServerAuthCodeCallback done) = 0;
    // The local user's id and name at the service (empty when nobody is signed in).
    virtual std::string LocalUserId() const = 0;
    virtual std::string LocalUserName() const = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
};

}  // namespace sdk
