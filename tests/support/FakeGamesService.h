#pragma once
// A games service whose sign-in the test switches and whose reports it reads.
// Reports are answered at once with Success. The sign-in answers as scripted
// (ScriptedReply: now, or when the test delivers it); a successful
// authentication signs the local user in.
//
//   testsupport::FakeGamesServiceInstalled games;   // in pryl::GamesService
//   games.Fake->Authenticated = true;
//   ... games.Fake->Reports() == {"Progress ach_1 100", "Score board 3"}
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/GamesServiceSdk.h"
#include "support/ScriptedReply.h"

namespace testsupport {

class FakeGamesService : public sdk::GamesServiceSdk {
public:
    std::atomic<bool> Authenticated{false};
    std::atomic<bool> Success{true};

    bool IsAuthenticated() const override { return Authenticated.load(); }
    void ReportProgress(const std::string& achievementId, double progress, ReportCallback done) override;
    void ReportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback done) override;

    // "Progress <id> <percent>" and "Score <board> <score>", in call order.
    std::vector<std::string> Reports() const;

    struct AuthAnswer {
        bool Success = true;
        std::string Reason;
    };
    ScriptedReply<AuthAnswer> Authentication;
    ScriptedReply<std::string> ServerCode{std::string("code-1")};
    std::string UserId = "g-player";
    std::string UserName = "Ann";
    // "Activate", "Authenticate silent|interactive", "ServerAccess", "Achievements", "Leaderboards".
    std::vector<std::string> SignInCalls;

    void Activate() override { SignInCalls.push_back("Activate"); }
    void Authenticate(bool interactive, AuthenticateCallback done) override;
    void RequestServerSideAccess(bool forceRefresh, ServerAuthCodeCallback done) override;
    std::string LocalUserId() const override { return Authenticated ? UserId : std::string(); }
    std::string LocalUserName() const override { return Authenticated ? UserName : std::string(); }
    void ShowAchievementsUI() override { SignInCalls.push_back("Achievements"); }
    void ShowLeaderboardUI() override { SignInCalls.push_back("Leaderboards"); }

private:
    mutable std::mutex mutex;
    std::vector<std::string> reports;
};

// Installs a fresh fake for the fixture's life, then puts the null service back.
class FakeGamesServiceInstalled {
public:
    FakeGamesServiceInstalled();
    ~FakeGamesServiceInstalled();
    FakeGamesServiceInstalled(const FakeGamesServiceInstalled&) = delete;
    FakeGamesServiceInstalled& operator=(const FakeGamesServiceInstalled&) = delete;

    std::shared_ptr<FakeGamesService> Fake = std::make_shared<FakeGamesService>();
};

}  // namespace testsupport
