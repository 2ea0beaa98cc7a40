/*
 * Logs reports and sign-in calls as text and answers them as the test has set. Reports are
 * answered inside the call, while sign-in and server codes go through their scripts.
 */
#include "support/FakeGamesService.h"

#include "engine/Numerics.h"
#include "framework/GamesService.h"

namespace testsupport {

void FakeGamesService::ReportProgress(const std::string& achievementId, double progress, ReportCallback done) {
    {
        std::lock_guard guard(mutex);
        reports.push_back("Progress " + achievementId + " " + engine::num::FormatInvariant(progress));
    }
    if (done) done(Success.load());
}

void FakeGamesService::ReportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback done) {
    {
        std::lock_guard guard(mutex);
        reports.push_back("Score " + leaderboardId + " " + std::to_string(score));
    }
    if (done) done(Success.load());
}

std::vector<std::string> FakeGamesService::Reports() const {
    std::lock_guard guard(mutex);
    return reports;
}

void FakeGamesService::Authenticate(bool interactive, AuthenticateCallback done) {
    // Logged when the call is made, even if its answer is delivered later.
    SignInCalls.emplace_back(interactive ? "Authenticate interactive" : "Authenticate silent");
    Authentication.Reply([this, done = std::move(done)](const AuthAnswer& answer) {
        // Set before the callback, so that it already sees the user signed in. A failure leaves an
        // earlier sign-in as it was.
        if (answer.Success) Authenticated = true;
        if (done) done(answer.Success, answer.Reason);
    });
}

void FakeGamesService::RequestServerSideAccess(bool, ServerAuthCodeCallback done) {
    SignInCalls.push_back("ServerAccess");
    ServerCode.Reply(std::move(done));
}

FakeGamesServiceInstalled::FakeGamesServiceInstalled() { pryl::GamesService::SetSdk(Fake); }

FakeGamesServiceInstalled::~FakeGamesServiceInstalled() { pryl::GamesService::SetSdk(nullptr); }

}  // namespace testsupport
