#pragma once
// The platform's games service (sign-in, achievements, leaderboards), as far
// as the achievement reports need it. A report's callback is called exactly
// once with whether the service took it, possibly on one of the SDK's threads:
// callers only log there.
#include <cstdint>
#include <functional>
#include <string>

namespace sdk {

class GamesServiceSdk {
public:
    using ReportCallback = std::function<void(bool success)>;

    virtual ~GamesServiceSdk() = default;

    // A games-service user is signed in. Any thread may ask.
    virtual bool IsAuthenticated() const = 0;
    // Progress of an achievement in percent (100: unlocked).
    virtual void ReportProgress(const std::string& achievementId, double progress, ReportCallback done) = 0;
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback done) = 0;
};

}  // namespace sdk
