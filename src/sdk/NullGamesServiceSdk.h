#pragma once
// The games service of a device without one: nobody ever signs in, so the
// reports wait for good. A report that is made anyway is refused at once.
#include <string>

#include "sdk/GamesServiceSdk.h"

namespace sdk {

class NullGamesServiceSdk : public GamesServiceSdk {
public:
    bool IsAuthenticated() const override { return false; }
    void ReportProgress(const std::string& achievementId, double progress, ReportCallback done) override;
    void ReportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback done) override;
    void Activate() override {}
    // Fails at once: there is no service to sign in with.
    void Authenticate(bool interactive, AuthenticateCallback done) override;
    void RequestServerSideAccess(bool forceRefresh, ServerAuthCodeCallback done) override;
    std::string LocalUserId() const override { return {}; }
    std::string LocalUserName() const override { return {}; }
    void ShowAchievementsUI() override {}
    void ShowLeaderboardUI() override {}
};

}  // namespace sdk
