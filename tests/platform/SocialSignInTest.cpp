// The social network's and the games service's sign-in providers over
// scriptable SDKs: the re-login after a restart with the SDK ready early,
// late or never, the interactive logins and what they store, the games
// service's silent sign-in with its time-out, declines and one-time codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/Constants.h"
#include "framework/Tracking.h"
#include "platform/CredentialProtection.h"
#include "platform/FacebookAuthProvider.h"
#include "platform/PlayGamesJoogleAuthProvider.h"
#include "support/FakeGamesService.h"
#include "support/PlatformDoubles.h"
#include "support/StartupHarness.h"
#include "support/TempProfile.h"
#include "support/TrackingSdkFakes.h"

namespace {

using pryl::FacebookAuthProvider;
using pryl::PlayGamesJoogleAuthProvider;
using testsupport::ReplyMode;

using Record = std::optional<std::pair<std::optional<std::string>, std::optional<std::string>>>;

// Fetching the login is not a plain read: the games provider hands out each code once, so a second
// call without a new code would find no login. RecordOf therefore asks once and copies both fields
// from that one answer. No login at all gives an empty record, which differs from a login whose
// fields are empty.
template <class Provider>
Record RecordOf(Provider& provider, const char* method) {
    auto login = provider.getAuthenticationLogin();
    if (!login) return std::nullopt;
    EXPECT_EQ(login->authMethod, method);
    return std::make_pair(login->authPlayerId, login->authToken);
}

// Shared ground for both providers. Members are built in declaration order and destroyed in
// reverse, so the state reset comes first and is undone last, after the profile, the log sink and
// the recorder are gone.
class SignInProviders : public ::testing::Test {
protected:
    // The body runs after the members exist, so the temporary profile is in place before the
    // constants are made. The asset root is set before the constants are built.
    SignInProviders() {
        engine::Assets::SetRoot(QEL_TEST_ASSETS);
        configuration = std::make_unique<pryl::Constants>();
        pryl::Tracking::AddTrackingProvider(analytics);
    }
    // The count covers the whole test and is not reset between table rows, so the tables compare
    // it before and after a sign-in.
    int Events(const std::string& name) const {
        const auto calls = analytics->Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), "Event " + name));
    }
    engine::Settings& Settings() { return engine::Settings::Main(); }

    testsupport::StartupStateReset reset;
    engine::CapturingLogSink log;
    testsupport::TempProfile profile;
    std::unique_ptr<pryl::Constants> configuration;
    std::shared_ptr<testsupport::RecordingAnalyticsProvider> analytics =
        std::make_shared<testsupport::RecordingAnalyticsProvider>();
    // Filled by the handlers the derived fixtures connect. Comparing the whole list checks the
    // number of reports as well as their values, so a second report would fail a test.
    std::vector<bool> reports;
};

// ---- the social network --------------------------------------------------------------------------

class SocialSignIn : public SignInProviders {
protected:
    // The sign-in of an earlier run, the business token in its protected form.
    void StoreSignIn() {
        // The name is stored as plain text and the business token in protected form, the same form
        // the login test below expects to find after a real login.
        Settings().SetString(FacebookAuthProvider::FACEBOOK_LOGGED_IN, "Ann");
        Settings().SetString(FacebookAuthProvider::FACEBOOK_TOKEN_FOR_BUSINESS,
                             *pryl::CredentialProtection::Protect("biz-1"));
    }
    // The handler is connected before the caller gets the provider, so a report sent directly from
    // StartUpCheck or SignIn is caught too. A provider made here reads settings already stored, so
    // StoreSignIn has to come first.
    std::unique_ptr<FacebookAuthProvider> Make() {
        auto provider = std::make_unique<FacebookAuthProvider>();
        connection = provider->OnAuthenticationFinished.Connect([this](bool ok) { reports.push_back(ok); });
        return provider;
    }

    testsupport::TrackingSdksInstalled sdks;
    engine::Connection connection;
};

// Each row runs 20 seconds of ticks. The rows put the end of the wait somewhere after 4 and before
// 15 seconds: an SDK ready at 4 still gives a true report, one ready at 15 a false one. In that
// late row the refresh still happens, so the login record is there although the report was false.
TEST_F(SocialSignIn, ARestartKeepsTheSignInWhetherTheSdkIsReadyEarlyLateOrNever) {
    struct Case {
        const char* name;
        bool stored;
        std::optional<double> readyAt;  // real time the SDK is started; none: never
        // What the SDK says about its user, as opposed to signedIn below, which is what the
        // provider is expected to say at the end.
        bool loggedIn;
        // The token the refresh answers with; empty means the refresh came back without one.
        std::optional<std::string> refreshed;
        std::vector<bool> reports;
        bool signedIn;
        Record record;
    };
    // The record joins two sources: the player id is the business token stored by the earlier run,
    // the token is the fresh one from the refresh.
    const Record good = std::make_pair(std::optional<std::string>("biz-1"), std::optional<std::string>("fb-access-2"));
    // A true report does not mean signed in. The fresh install and the SDK without a user both
    // report true and end signed out, while a failed refresh reports false and keeps the stored
    // sign-in without offering a login record.
    const std::vector<Case> cases = {
        {"fresh install", false, 0.0, false, "fb-access-2", {true}, false, std::nullopt},
        {"ready early", true, 0.0, true, "fb-access-2", {true}, true, good},
        {"ready late", true, 4.0, true, "fb-access-2", {true}, true, good},
        {"ready after the wait ran out", true, 15.0, true, "fb-access-2", {false}, true, good},
        {"never ready", true, std::nullopt, true, "fb-access-2", {false}, true, std::nullopt},
        {"ready without a logged-in user", true, 0.0, false, "fb-access-2", {true}, false, std::nullopt},
        {"refresh without a token", true, 0.0, true, std::nullopt, {false}, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().DeleteAll();
        reports.clear();
        // The call list is shared by all rows; without clearing it, a LogOut from an earlier row
        // would count for this one.
        sdks.Social->Calls.Clear();
        if (c.stored) StoreSignIn();
        // An empty optional compares unequal to any number, so the row that is never ready starts
        // with false here as well.
        sdks.Social->Ready = c.readyAt == 0.0;
        sdks.Social->LoggedIn = c.loggedIn;
        sdks.Social->Refresh.Script(ReplyMode::Now, c.refreshed);
        auto provider = Make();
        // The name is available from the settings before the start-up check has run or the SDK has
        // answered.
        if (c.stored) {
            EXPECT_EQ(provider->Username(), "Ann");
        }
        provider->StartUpCheck();
        // A step of 0.5 is exact in binary, so t meets 4.0 and 15.0 precisely. Readiness is set
        // before the tick, so the tick at that same time already sees it.
        for (double t = 0; t <= 20; t += 0.5) {
            if (c.readyAt && t >= *c.readyAt) sdks.Social->Ready = true;
            provider->Tick(t);
        }
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(provider->IsSignedIn(), c.signedIn);
        EXPECT_EQ(RecordOf(*provider, "facebook"), c.record);
        // The SDK is logged out just where a stored sign-in turned out to have no user behind it.
        // The fresh install also ends signed out, but had nothing to log out.
        const bool loggedOut = !sdks.Social->Calls.Starting("LogOut").empty();
        EXPECT_EQ(loggedOut, c.stored && !c.signedIn);
        // The stored token follows the sign-in state: it survives a missing SDK or a failed
        // refresh and goes when the SDK has no user.
        EXPECT_EQ(Settings().HasKey(FacebookAuthProvider::FACEBOOK_TOKEN_FOR_BUSINESS), c.signedIn);
    }
}

// A login has two steps, the SDK's login and then a graph request for the first name and business
// token. Both must deliver before anything is stored, so each failing row breaks one thing and
// expects no token key, no event and a single false report.
TEST_F(SocialSignIn, ALoginStoresTheWholeSignInOrNothing) {
    using Graph = testsupport::FakeSocialSdk::GraphAnswer;
    struct Case {
        const char* name;
        sdk::SocialLoginResult login;
        Graph graph;
        bool success;
    };
    const sdk::SocialLoginResult ok{false, std::nullopt, "fb-access-1"};
    // The row without an access token carries a complete graph answer, so the missing token alone
    // must cause the failure. A business token that is a number is refused, not turned into text.
    const std::vector<Case> cases = {
        {"good", ok, {std::nullopt, R"({"first_name":"Ann","token_for_business":"biz-1"})"}, true},
        {"cancelled", {true, std::nullopt, std::nullopt}, {}, false},
        {"login error", {false, "network", std::nullopt}, {}, false},
        {"no access token", {false, std::nullopt, std::nullopt},
         {std::nullopt, R"({"first_name":"Ann","token_for_business":"biz-1"})"}, false},
        {"graph error", ok, {"permission", ""}, false},
        {"no first name", ok, {std::nullopt, R"({"token_for_business":"biz-1"})"}, false},
        {"empty first name", ok, {std::nullopt, R"({"first_name":"","token_for_business":"biz-1"})"}, false},
        {"no business token", ok, {std::nullopt, R"({"first_name":"Ann"})"}, false},
        {"business token not a text", ok, {std::nullopt, R"({"first_name":"Ann","token_for_business":7})"}, false},
        {"garbage", ok, {std::nullopt, "<html>"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().DeleteAll();
        reports.clear();
        sdks.Social->Ready = true;
        // The login answer is held back so the test can see the sync in progress. The graph
        // answers immediately, so the one DeliverNext below runs the sign-in to its end.
        sdks.Social->Login.Script(ReplyMode::Later, c.login);
        sdks.Social->Graph.Script(ReplyMode::Now, c.graph);
        const int eventsBefore = Events("SignInFacebook");
        auto provider = Make();
        provider->SignIn();
        EXPECT_TRUE(provider->SyncInProgress());
        sdks.Social->Login.DeliverNext();
        EXPECT_FALSE(provider->SyncInProgress());
        EXPECT_EQ(reports, std::vector<bool>{c.success});
        EXPECT_EQ(provider->IsSignedIn(), c.success);
        EXPECT_EQ(Settings().HasKey(FacebookAuthProvider::FACEBOOK_TOKEN_FOR_BUSINESS), c.success);
        // The event is counted for completed sign-ins, not for attempts.
        EXPECT_EQ(Events("SignInFacebook") - eventsBefore, c.success ? 1 : 0);
        if (c.success) {
            EXPECT_EQ(provider->Username(), "Ann");
            // The record carries the business token in readable form, while the settings hold it
            // protected, as checked next.
            EXPECT_EQ(RecordOf(*provider, "facebook"),
                      Record(std::make_pair(std::optional<std::string>("biz-1"),
                                            std::optional<std::string>("fb-access-1"))));
            const std::string stored = Settings().GetString(FacebookAuthProvider::FACEBOOK_TOKEN_FOR_BUSINESS);
            EXPECT_TRUE(pryl::CredentialProtection::IsProtected(stored));
            // A user switch writes the stored values back as they are.
            EXPECT_EQ(*provider->getPlayerPrefValues().Find(FacebookAuthProvider::FACEBOOK_TOKEN_FOR_BUSINESS), stored);
        } else {
            EXPECT_FALSE(provider->getAuthenticationLogin());
        }
    }
    // The captured lines span all rows, failed ones included, since the log is not cleared between
    // them. The access token must appear in none.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.Text.find("fb-access-1"), std::string::npos) << line.Text;
}

// A sign-out has to end the waiting re-login itself: whoever started it still needs one answer,
// and an SDK that becomes ready afterwards must not bring the sign-in back.
TEST_F(SocialSignIn, ASignOutWhileTheReLoginWaitsAnswersItOnceAndForgetsEverything) {
    StoreSignIn();
    sdks.Social->Ready = false;
    auto provider = Make();
    provider->ReAddLogin();
    // With the SDK not ready the tick leaves the re-login waiting, so nothing has been reported
    // when SignOut is called.
    provider->Tick(0);
    EXPECT_TRUE(reports.empty());
    provider->SignOut();
    EXPECT_EQ(reports, std::vector<bool>{false});
    sdks.Social->Ready = true;
    // These ticks run well past the end of the wait. Neither the ready SDK nor the time-out may
    // add a second report.
    for (double t = 1; t < 20; t += 1) provider->Tick(t);
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_FALSE(provider->IsSignedIn());
    EXPECT_FALSE(provider->getAuthenticationLogin());
    // Not even the request goes out, so no late token can arrive for a player who signed out.
    EXPECT_TRUE(sdks.Social->Calls.Starting("RefreshAccessToken").empty());
}

// ---- the games service ---------------------------------------------------------------------------

class GamesSignIn : public SignInProviders {
protected:
    GamesSignIn() {
        connection = provider.OnAuthenticationFinished.Connect([this](bool ok) { reports.push_back(ok); });
    }
    // A missing key and a stored value are kept apart, because a removed id and a stored decline
    // are different outcomes.
    std::optional<std::string> Stored() {
        if (!Settings().HasKey(PlayGamesJoogleAuthProvider::GPS_SERVER_AUTH)) return std::nullopt;
        return Settings().GetString(PlayGamesJoogleAuthProvider::GPS_SERVER_AUTH);
    }
    auto& Service() { return *games.Fake; }

    // Declared before the provider, so the fake service is installed when the provider is built
    // and still there when it is destroyed.
    testsupport::FakeGamesServiceInstalled games;
    PlayGamesJoogleAuthProvider provider;
    engine::Connection connection;
};

// The stored value has three possible ends: the player's id after success, DECLINED after the
// player's own cancel, and no key after any other failure. An old id must not outlive a failed
// sign-in, because it would claim a player who is not signed in.
TEST_F(GamesSignIn, TheSilentSignInAtStartEndsInOneReportAndAStoredStateThatTellsTheTruth) {
    using Auth = testsupport::FakeGamesService::AuthAnswer;
    struct Case {
        const char* name;
        std::optional<std::string> before;  // "GPS_SERVER_AUTH" of an earlier run
        bool authenticated;
        const char* reason;
        const char* code;
        bool success;
        std::optional<std::string> after;
        Record record;
    };
    const Record signedIn = std::make_pair(std::optional<std::string>("g-player"), std::optional<std::string>("code-1"));
    // The reason text decides between decline and plain failure: "Sign-in canceled by the user"
    // stores DECLINED, "network error" removes g-old. A successful authentication with an empty
    // code counts as a failure too.
    const std::vector<Case> cases = {
        {"first sign-in", std::nullopt, true, "", "code-1", true, "g-player", signedIn},
        {"signed in before", "g-player", true, "", "code-1", true, "g-player", signedIn},
        {"player cancels", std::nullopt, false, "Sign-in canceled by the user", "", false, "DECLINED",
         std::nullopt},
        {"silent failure leaves no stale id", "g-old", false, "network error", "", false, std::nullopt,
         std::nullopt},
        {"no auth code", "g-old", true, "", "", false, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().DeleteAll();
        if (c.before) Settings().SetString(PlayGamesJoogleAuthProvider::GPS_SERVER_AUTH, *c.before);
        // A new provider per row keeps state in memory, such as a used code, from reaching the
        // next row. All rows hand out code-1, so a shared provider would treat it as spent.
        PlayGamesJoogleAuthProvider fresh;
        std::vector<bool> seen;
        auto counting = fresh.OnAuthenticationFinished.Connect([&](bool ok) { seen.push_back(ok); });
        Service().Authenticated = false;
        // Held back so that the running sync can be seen; the code request that follows is
        // answered at once, within the same delivery.
        Service().Authentication.Script(ReplyMode::Later, Auth{c.authenticated, c.reason});
        Service().ServerCode.Script(ReplyMode::Now, std::string(c.code));
        const int eventsBefore = Events("SignInJoogle");
        fresh.StartUpCheck();
        EXPECT_TRUE(fresh.SyncInProgress());
        Service().Authentication.DeliverNext();
        EXPECT_FALSE(fresh.SyncInProgress());
        EXPECT_EQ(seen, std::vector<bool>{c.success});
        EXPECT_EQ(Stored(), c.after);
        EXPECT_EQ(fresh.IsSignedIn(), c.success);
        EXPECT_EQ(Events("SignInJoogle") - eventsBefore, c.success ? 1 : 0);
        EXPECT_EQ(RecordOf(fresh, "joogle"), c.record);
    }
}

// The same provider runs both rows, so this also shows that a timed-out sign-in does not block the
// next one, even when the clock starts again at 100.
TEST_F(GamesSignIn, AServiceThatNeverAnswersTimesOutOnceAndItsLateAnswerIsDropped) {
    struct Case {
        const char* name;
        bool lateSuccess;
    };
    for (const Case& c : {Case{"late failure", false}, Case{"late success", true}}) {
        SCOPED_TRACE(c.name);
        reports.clear();
        Settings().DeleteAll();
        Service().Authentication.Script(ReplyMode::Later, {c.lateSuccess, "network error"});
        provider.StartUpCheck();
        // StartUpCheck is given no time, so the wait is measured from the first tick. From 100 it
        // must still be running 0.1 seconds before the limit and be over exactly at it.
        provider.Tick(100);
        provider.Tick(100 + PlayGamesJoogleAuthProvider::SILENT_TIMEOUT - 0.1);
        EXPECT_TRUE(provider.SyncInProgress());
        EXPECT_TRUE(reports.empty());
        provider.Tick(100 + PlayGamesJoogleAuthProvider::SILENT_TIMEOUT);
        EXPECT_FALSE(provider.SyncInProgress());
        EXPECT_EQ(reports, std::vector<bool>{false});
        // The answer now belongs to a request already reported as failed. Even a late success must
        // neither report again nor reopen the sync.
        Service().Authentication.DeliverNext();
        EXPECT_EQ(reports, std::vector<bool>{false});
        EXPECT_FALSE(provider.SyncInProgress());
    }
}

// A stored decline keeps the automatic paths from asking the player again; SignIn is the way past
// it. The second half follows one-time codes through repeated logins.
TEST_F(GamesSignIn, ADeclineHoldsUntilAnExplicitSignInAndEachCodeGoesToOneLogin) {
    Service().Authentication.Script(ReplyMode::Now, {false, "canceled"});
    provider.StartUpCheck();
    EXPECT_EQ(Stored(), "DECLINED");
    const auto asked = Service().SignInCalls.size();
    provider.StartUpCheck();
    provider.ReAddLogin();
    EXPECT_EQ(Service().SignInCalls.size(), asked);  // neither asks the service
    // Every call is still answered: one false from the declined sign-in and one from each of the
    // two calls that did not reach the service.
    EXPECT_EQ(reports, (std::vector<bool>{false, false, false}));

    // The player asks: success replaces the decline.
    Service().Authentication.Script(ReplyMode::Now, {true, ""});
    Service().ServerCode.Script(ReplyMode::Now, "code-1");
    provider.SignIn();
    // The server code is requested last, after the authentication has succeeded.
    EXPECT_EQ(Service().SignInCalls.back(), "ServerAccess");
    EXPECT_EQ(Stored(), "g-player");
    EXPECT_EQ(provider.Username(), "Ann");
    EXPECT_EQ(RecordOf(provider, "joogle"),
              Record(std::make_pair(std::optional<std::string>("g-player"), std::optional<std::string>("code-1"))));
    // The code is used up: the next login has no games-service record until a new code comes.
    EXPECT_FALSE(provider.getAuthenticationLogin());
    // The re-login succeeds and reports true, but the provider recognises code-1 as spent and
    // offers no record with it.
    provider.ReAddLogin();  // the service hands out the same code again
    EXPECT_FALSE(provider.getAuthenticationLogin());
    Service().ServerCode.Script(ReplyMode::Now, "code-2");
    provider.ReAddLogin();
    EXPECT_EQ(RecordOf(provider, "joogle"),
              Record(std::make_pair(std::optional<std::string>("g-player"), std::optional<std::string>("code-2"))));
    // The event belongs to the player's sign-in; the two successful re-logins do not count again.
    EXPECT_EQ(Events("SignInJoogle"), 1);
    // The three true reports come from SignIn, the re-login with the spent code and the re-login
    // with code-2.
    EXPECT_EQ(reports, (std::vector<bool>{false, false, false, true, true, true}));

    // The service's sign-in ended: the re-login signs out.
    Service().Authenticated = false;
    provider.ReAddLogin();
    EXPECT_EQ(reports.back(), false);
    EXPECT_FALSE(provider.IsSignedIn());
    // Both calls come after the sign-out; the last entry shows that the leaderboard request still
    // reaches the service.
    provider.OnAchievement();
    provider.OnLeaderboards();
    EXPECT_EQ(Service().SignInCalls.back(), "Leaderboards");
}

}  // namespace
