// The online network manager against a loopback back end: the login with its
// retry and failure report, the frame trigger, the save slots, the news, and
// the offline variant.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FakeKazEnvironment.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/Constants.h"
#include "framework/MainThreadDispatcher.h"
#include "framework/PromotionManager.h"
#include "framework/TembricTime.h"
#include "network/KazCampaignCache.h"
#include "network/KazDataProvider.h"
#include "network/KazManagerHOL.h"
#include "network/KazManagerImpl.h"
#include "platform/KazAuthProvider.h"
#include "platform/PlatformManager.h"
#include "framework/Tracking.h"
#include "support/FrameHarness.h"
#include "support/LoopbackServer.h"
#include "support/PlatformDoubles.h"
#include "support/SignInDoubles.h"
#include "support/StartupHarness.h"
#include "support/TempProfile.h"

namespace {

using namespace std::chrono_literals;
using testsupport::JsonAnswer;
using testsupport::ScriptedAnswer;

// The platform's game user, listed in the account so the platform manager
// neither adds nor adopts a save.
const char* ManagerUserJson =
    R"({"id":"kaz-1","authToken":"net-secret","gameUsers":{"qel":[{"id":"47651","authToken":"game-secret","lastlogin":"5"}]}})";
// The window from 1 to 2 lies long in the past, yet the tests expect this campaign in the
// manager's list. An ended campaign therefore still counts as fetched news, and one entry gives
// the list size of 1 that the login test checks.
const char* NewsCampaignsJson = R"([{"campaignid":"c1","campaignHashId":"h1","campaignType":"News","startTime":1,"endTime":2}])";

// Both arguments are pasted in as raw JSON, so the caller supplies the quotes. R"("email")"
// becomes the text "email", while a bare 5 or 1 becomes a number. That lets the retry test send a
// method or a code of the wrong type.
std::string AuthFailure(const std::string& errorCode, const std::string& authMethodJson) {
    return R"([{"errorCode":)" + errorCode + R"(,"errorMessage":"rejected","errorData":{"authMethod":)" +
           authMethodJson + "}}]";
}

// Request records take the held user from the manager under test.
class ManagerEnvironment : public testsupport::FakeKazEnvironment {
public:
    // Null until Start sets it, and HeldUser then answers null, so the environment can exist
    // before the manager does. It is a plain pointer and owns nothing.
    kaz::KazManager* Manager = nullptr;
    std::shared_ptr<kaz::KazUser> HeldUser() const override { return Manager ? Manager->KazUser() : nullptr; }
};

// Runs the real manager against a server on the loopback address. The constructor prepares the
// process-wide state and the stored identity, a test then scripts the server's answers, and Start
// builds the components. Signals and tracking calls are recorded as text, so a test can compare
// whole sequences including their order.
class NetworkManager : public ::testing::Test {
protected:
    NetworkManager() {
        engine::Assets::SetRoot(QEL_TEST_ASSETS);
        configuration = std::make_unique<pryl::Constants>();
        pryl::Tracking::AddTrackingProvider(analytics);
        // The base address is static and ends in /live, which is why answers are registered under
        // "/live/..." while Requests takes the path without that prefix. The destructor has to put
        // it back, or the next test in the process would call a server that is gone.
        kaz::KazDataProvider::SetBaseAddress(Server.Url("/live"));
        kaz::KazDataProvider::SetRequestTimeoutSeconds(5);
        // Registered for all tests because a successful login goes on to fetch the news. Tests
        // that need another outcome register a new answer for the same path.
        Server.Answer("POST", "/live/campaigns", JsonAnswer(200, NewsCampaignsJson));
        // The platform's stored identity: a clear token, as an earlier install wrote it.
        std::filesystem::create_directories(profile.DataPath());
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before Start can read it. The id 47651 is the one listed under "qel" in
        // ManagerUserJson; with a different id the platform manager would add a slot during login
        // and disturb the request counts.
        std::ofstream(profile.DataPath() / pryl::PlatformManager::AUTH_DATA_FILENAME) << "47651;game-secret";
    }
    // The body runs before the members are destroyed, so the engine still exists while the static
    // settings are put back. The empty address and the zero timeout undo what the constructor, or
    // a test with its own timeout, has set.
    ~NetworkManager() override {
        kaz::KazDataProvider::SetBaseAddress("");
        kaz::KazDataProvider::SetRequestTimeoutSeconds(0);
        kaz::KazTrackingEvent::ResetSession();
    }

    // The application object with the dispatcher, the platform manager (with
    // a second provider beside the network's own) and the manager; the
    // platform's first round of reports starts the login in the first frame.
    void Start() {
        // The order matters here. The components are created first, then main gets its two
        // managers, then the e-mail provider is registered and the signals are connected, and the
        // first frame comes last. That frame starts the login, so a provider or listener added
        // after it would miss the first round.
        main = &app.AddComponent<testsupport::SignInMain>();
        app.AddComponent<pryl::MainThreadDispatcher>();
        platform = &app.AddComponent<testsupport::SignInPlatformManager>();
        network = &app.AddComponent<kaz::KazManagerImpl>();
        main->Use(platform, network);
        Env.Manager = network;
        // Id and token are filled in before the provider is registered, so its first report
        // already carries them. They are the values expected in the second record of the login
        // request.
        email->PlayerId = "player@example.org";
        email->Token = "email-secret";
        platform->RegisterAuthProvider("Email", email);
        // The connections are collected in a member declared after Journal. Members are destroyed
        // in reverse order, so the listeners are disconnected while the Journal they write to
        // still exists.
        connections += network->OnKazUserAvailable.Connect(
            [this](const std::shared_ptr<kaz::KazUser>& user) { Journal.push_back("available " + name(user)); });
        connections += network->OnKazUserChanged.Connect(
            [this](const std::shared_ptr<kaz::KazUser>& user, const std::shared_ptr<kaz::KazUser>& old) {
                Journal.push_back("changed " + name(user) + " " + name(old));
            });
        connections += network->OnKazNewNews.Connect([this] { Journal.push_back("news"); });
        Frames.Step();
    }
    // Waits for the campaigns rather than the user, because the news is the last thing a login
    // delivers. The journal is then emptied, so a test sees just the events it causes itself. The
    // function returns void because ASSERT_TRUE returns from the function it stands in.
    void StartLoggedIn() {
        Server.Answer("POST", "/live/auth", JsonAnswer(200, ManagerUserJson));
        Start();
        ASSERT_TRUE(RunUntil([&] { return network->Campaigns() != nullptr; }));
        Journal.clear();
    }
    // A trusted clock that works: the time source on the loopback server.
    void StartTrustedClock() {
        // The time is read once and captured by value, so the handler answers with a fixed date
        // and does not touch the harness clock while frames are being stepped.
        const auto utc = static_cast<std::time_t>(Frames.Clock().UtcNowSeconds());
        Server.Handle("GET", "/tmstmp.txt", [utc](const httplib::Request&, httplib::Response& response) {
            std::tm tm{};
            gmtime_r(&utc, &tm);
            // A date in this format takes 29 characters, for example "Thu, 01 Jan 1970 00:00:00
            // GMT", so 64 bytes leave room for it and the terminating zero.
            char date[64];
            std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", &tm);
            response.set_header("Date", date);
            response.set_content("ok", "text/plain");
        });
        // Both addresses point at the same handler, so the clock gets its answer from the loopback
        // server whichever of them it asks. They are static and are set before Initialize, which
        // starts the clock.
        pryl::TembricTime::NETWORK_TIME_ADDRESS = Server.Url("/tmstmp.txt?");
        pryl::TembricTime::NETWORK_TIME_ADDRESS_ALT = Server.Url("/tmstmp.txt?");
        pryl::TembricTime::Instance().Initialize();
    }

    // Writes a missing user as "null", so a journal entry such as "changed kaz-1 null" shows that
    // nobody was held before.
    static std::string name(const std::shared_ptr<kaz::KazUser>& user) { return user ? user->id : "null"; }

    // Frames with real time between them (answers come over a socket) until
    // done() or the limit; then a few more, so that a later call would show.
    template <class Pred>
    bool RunUntil(Pred done, std::chrono::milliseconds limit = 3000ms) {
        // Uses the steady clock, since the limit concerns real socket time and not the harness's
        // own clock. If done() already holds, no frame is stepped in the loop and the function
        // goes straight on to Settle.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            Frames.Step();
            std::this_thread::sleep_for(1ms);
        }
        // The result is taken before the extra frames, so those cannot change it. It is also a
        // last look after the limit has passed: a condition met by the final frame still counts as
        // reached.
        const bool reached = done();
        Settle(20ms);
        return reached;
    }
    void Settle(std::chrono::milliseconds span = 100ms) {
        const auto end = std::chrono::steady_clock::now() + span;
        // The loop tests its condition at the end, so at least one frame runs even for a span of
        // zero.
        do {
            Frames.Step();
            std::this_thread::sleep_for(1ms);
        } while (std::chrono::steady_clock::now() < end);
    }
    std::size_t Requests(const char* path) const { return Server.Requests("POST", std::string("/live") + path).size(); }
    // Picks the login failure events out of all recorded tracking calls and returns just their
    // parameters. The prefix "Event KazAuthFailed " is 20 characters long, so substr(20) starts at
    // the opening brace of the JSON. If the event name changes, prefix and number must change
    // together.
    std::vector<std::string> FailureReports() const {
        std::vector<std::string> reports;
        for (const auto& call : analytics->Calls())
            if (call.rfind("Event KazAuthFailed ", 0) == 0) reports.push_back(call.substr(20));
        return reports;
    }

    // Declared first and so destroyed last, after the engine, the server and the recorders are
    // gone.
    testsupport::StartupStateReset reset;
    engine::CapturingLogSink log;
    testsupport::TempProfile profile;
    std::unique_ptr<pryl::Constants> configuration;
    std::shared_ptr<testsupport::RecordingAnalyticsProvider> analytics =
        std::make_shared<testsupport::RecordingAnalyticsProvider>();
    std::shared_ptr<testsupport::ScriptedSignInProvider> email =
        std::make_shared<testsupport::ScriptedSignInProvider>("email");
    // Holds the signals in the order they were raised, as "available id", "changed new old" and
    // "news". Some tests add their own "callback id" entries to show how an answer is ordered
    // against the signals.
    std::vector<std::string> Journal;
    engine::Connections connections;
    testsupport::LoopbackServer Server;
    ManagerEnvironment Env;
    // Declared last: the engine goes first, before the server and the fakes.
    testsupport::FrameHarness Frames;
    // Initialised from Frames, so it has to stay below that member: default member initialisers
    // run in declaration order.
    engine::GameObject& app = Frames.Engine().CreateGameObject("PrylMain");
    testsupport::SignInMain* main = nullptr;
    testsupport::SignInPlatformManager* platform = nullptr;
    // Null until Start has run. The test with the table of failures relies on this to tell its
    // first case, which starts the game, from the later ones, which log in again.
    kaz::KazManagerImpl* network = nullptr;
};

// ---- login ---------------------------------------------------------------------------------

TEST_F(NetworkManager, TheFirstReportRoundLogsInWithEveryRecordAndTheUserArrivesWithItsNews) {
    Server.Answer("POST", "/live/auth", JsonAnswer(200, ManagerUserJson));
    Start();
    EXPECT_TRUE(platform->LoginStarted);
    EXPECT_TRUE(log.Contains("KAZ - Started Login Routine"));
    ASSERT_TRUE(RunUntil([&] { return network->Campaigns() != nullptr; }));

    EXPECT_TRUE(network->KazIsReady());
    ASSERT_TRUE(network->KazUser());
    EXPECT_EQ(network->KazUser()->id, "kaz-1");
    // The exact order is part of the contract: the user is first announced as available, then
    // reported as a change from no user, and the news follows once the campaigns have arrived.
    EXPECT_EQ(Journal, (std::vector<std::string>{"available kaz-1", "changed kaz-1 null", "news"}));
    ASSERT_EQ(network->Campaigns()->size(), 1u);
    EXPECT_EQ(network->GameId(), "qel");

    // One login, with the network's own record (no account yet) and the e-mail one.
    ASSERT_EQ(Requests("/auth"), 1u);
    const auto body = engine::json::Parse(Server.Requests("POST", "/live/auth")[0].Body);
    // The size is checked before the elements are read, since at() would throw on a shorter list.
    // The network's own record is expected at index 0 and the registered provider's at index 1.
    ASSERT_TRUE(body && body->is_array() && body->size() == 2);
    EXPECT_EQ(body->at(0).at("authMethod"), "kaz");
    EXPECT_TRUE(body->at(0).at("authPlayerId").is_null());
    EXPECT_EQ(body->at(1).at("authMethod"), "email");
    EXPECT_EQ(body->at(1).at("authToken"), "email-secret");
    EXPECT_EQ(body->at(1).at("gameId"), "qel");

    // No token reaches the log.
    for (const auto& line : log.Lines()) {
        // The tokens used here, net-secret, game-secret and email-secret, share the word "secret",
        // so one search per line covers them all. A new token in these tests should contain it
        // too.
        EXPECT_EQ(line.Text.find("secret"), std::string::npos) << line.Text;
    }
}

TEST_F(NetworkManager, AuthenticationFailuresOfKnownMethodsAreRetriedOnceAndReported) {
    // The expected number of login requests and the expected failure reports are separate, because
    // they differ: a refused login can be reported without being retried, and a server error is
    // neither reported nor retried.
    struct Case {
        const char* name;
        ScriptedAnswer answer;
        std::size_t logins;
        std::vector<std::string> reports;
    };
    // The report of a first attempt refused for the e-mail method. The table uses it alone for the
    // error code that is not retried, and followed by the same report with attempt 2 for the known
    // method.
    const std::string once = R"({"attempt":1,"errorMessage0":"rejected","email":true})";
    const std::vector<Case> cases = {
        {"known method", JsonAnswer(400, AuthFailure(R"("AUTH_FAILED")", R"("email")")), 2,
         {once, R"({"attempt":2,"errorMessage0":"rejected","email":true})"}},
        {"the network's own method", JsonAnswer(400, AuthFailure(R"("AUTH_FAILED")", R"("kaz")")), 1,
         {R"({"attempt":1,"errorMessage0":"rejected","kaz":true})"}},
        {"method in another case", JsonAnswer(400, AuthFailure(R"("AUTH_FAILED")", R"("Email")")), 1,
         {R"({"attempt":1,"errorMessage0":"rejected","Email":true})"}},
        {"method not a text", JsonAnswer(400, AuthFailure(R"("AUTH_FAILED")", "5")), 1,
         {R"({"attempt":1,"errorMessage0":"rejected","5":true})"}},
        {"another error code", JsonAnswer(400, AuthFailure("1", R"("email")")), 1, {once}},
        {"server error", JsonAnswer(503, AuthFailure(R"("AUTH_FAILED")", R"("email")")), 1, {}},
        {"unreadable error list", JsonAnswer(400, "not json"), 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Server.ClearRequests();
        analytics->Clear();
        // The answer stays in place for further requests, so a retry is refused in the same way.
        // For the known method this gives two logins and two reports, and then the manager stops.
        Server.Answer("POST", "/live/auth", c.answer);
        // The first case goes through Start, whose first frame logs in. Later cases ask for a
        // fresh login, which also restarts the count, so their reports begin at attempt 1 again.
        if (!network) Start();
        else network->Login(false);
        // Waits for at least the expected numbers, while the checks after Settle demand exact
        // equality. One login or report too many therefore fails the test instead of going
        // unnoticed.
        ASSERT_TRUE(RunUntil([&] { return FailureReports().size() >= c.reports.size() && Requests("/auth") >= c.logins; }));
        Settle();
        EXPECT_EQ(Requests("/auth"), c.logins);
        EXPECT_EQ(FailureReports(), c.reports);
        EXPECT_FALSE(network->KazIsReady());
        EXPECT_FALSE(network->KazUser());
    }
}

TEST_F(NetworkManager, EveryErrorOfOneAnswerIsInTheReportOnce) {
    Server.Answer("POST", "/live/auth",
                  JsonAnswer(401, R"([{"errorCode":"AUTH_FAILED","errorMessage":"first","errorData":{"authMethod":"kaz","reason":"expired"}},)"
                            R"({"errorCode":1,"errorMessage":"second","errorData":{"authMethod":"kaz"}}])"));
    Start();
    ASSERT_TRUE(RunUntil([&] { return !FailureReports().empty(); }));
    // The messages are numbered by their place in the answer, errorMessage0 and errorMessage1, and
    // method and reason become flags. Both errors name "kaz", yet the key appears once. The second
    // error is listed although its code is the number 1.
    EXPECT_EQ(FailureReports(), (std::vector<std::string>{
                                    R"({"attempt":1,"errorMessage0":"first","kaz":true,"expired":true,"errorMessage1":"second"})"}));
}

TEST_F(NetworkManager, AFreshLoginAndOneRetryAreSentAndAFurtherRetryWaitsForTheNextFreshLogin) {
    // A server error neither produces a failure report nor triggers a retry by itself, so the
    // requests counted below come from the Login calls and the first round alone.
    Server.Answer("POST", "/live/auth", JsonAnswer(503, "down"));
    Start();  // the fresh login of the first round
    // Called without waiting for the first answer. Up to here the count is one fresh login and one
    // retry, which is the allowance the next call runs into.
    network->Login(true);
    network->Login(true);  // refused: two logins since the fresh one
    ASSERT_TRUE(RunUntil([&] { return Requests("/auth") >= 2; }));
    Settle();
    EXPECT_EQ(Requests("/auth"), 2u);
    network->Login(false);
    // Accepted again, because the fresh login just before it restarted the count. The total goes
    // from 2 to 4: one fresh login and one retry in each of the two rounds.
    network->Login(true);
    ASSERT_TRUE(RunUntil([&] { return Requests("/auth") >= 4; }));
    Settle();
    EXPECT_EQ(Requests("/auth"), 4u);
}

TEST_F(NetworkManager, ALoginThatTimesOutFailsAndTheFrameTriggerTriesOnceMoreThisRun) {
    // Replaces the 5 seconds from the constructor before Start sends anything. The answer is
    // delayed by 2 seconds, so a login gives up after 0.2 seconds. The delayed body is a valid
    // account, and a late answer that was wrongly accepted would show up as a user.
    kaz::KazDataProvider::SetRequestTimeoutSeconds(0.2);
    Server.Answer("POST", "/live/auth", ScriptedAnswer{.Body = ManagerUserJson, .Delay = 2000ms});
    // Started before the login because the frame trigger depends on a clock that works; the next
    // test shows that without one no second login is sent.
    StartTrustedClock();
    Start();
    ASSERT_TRUE(RunUntil([&] { return !pryl::TembricTime::Instance().failed; }));
    // Waits for both logins to be sent and for both to have failed. Counting requests alone would
    // let the test go on while the second one was still running.
    ASSERT_TRUE(RunUntil([&] { return Requests("/auth") >= 2 && log.Count("KazDataProvider::Login Error") >= 2; }));
    // Twice the request timeout, so a third attempt by the frame trigger would have time to reach
    // the server and raise the count above 2.
    Settle(400ms);
    EXPECT_EQ(Requests("/auth"), 2u);
    EXPECT_FALSE(network->KazIsReady());
    EXPECT_FALSE(network->KazUser());
    EXPECT_TRUE(FailureReports().empty());  // no error items: nothing to report
}

// The counterpart of the test before it: StartTrustedClock is not called, so after the failed
// first login the further frames must not send another one.
TEST_F(NetworkManager, WithoutAClockThatWorksTheFrameTriggerWaits) {
    Server.Answer("POST", "/live/auth", JsonAnswer(503, "down"));
    Start();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("KazDataProvider::Login Error"); }));
    Settle(200ms);
    EXPECT_EQ(Requests("/auth"), 1u);
}

// ---- save slots ---------------------------------------------------------------------------------

TEST_F(NetworkManager, AddGameIsRefusedWithoutARequestWhenItCannotAddASlot) {
    struct Case {
        const char* name;
        const char* gameUserId;
        // The missing values are empty strings here, not null pointers, although the expected log
        // text speaks of null. An empty id or token is thus refused like an absent one.
        const char* token;
        const char* logText;
    };
    const std::vector<Case> cases = {
        {"no game user id", "", "t", "KazManager::AddGame gameUserId or authToken null, aborting..."},
        {"no token", "g-2", "", "KazManager::AddGame gameUserId or authToken null, aborting..."},
        {"slot already there", "47651", "t",
         "KazManager::AddGame Already found game with user 47651 when trying to add game to KAZ user, skipping..."},
    };
    StartLoggedIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int answers = 0;
        // Starts as a real object, so the later check for null proves that the callback delivered
        // null and was not simply left out.
        std::shared_ptr<kaz::KazUser> answered = std::make_shared<kaz::KazUser>();
        network->AddGame(c.gameUserId, c.token, std::nullopt, [&](std::shared_ptr<kaz::KazUser> user) {
            ++answers;
            answered = user;
        });
        // Checked straight after the call with no frame in between: a refusal has to call back
        // before AddGame returns, and exactly once.
        EXPECT_EQ(answers, 1);
        EXPECT_FALSE(answered);
        EXPECT_TRUE(log.Contains(c.logText));
    }
    Settle();
    EXPECT_EQ(Requests("/addsavegame"), 0u);
    EXPECT_TRUE(Journal.empty());
}

TEST_F(NetworkManager, AddGameWithoutAUserAnswersNull) {
    Server.Answer("POST", "/live/auth", JsonAnswer(503, "down"));
    Start();
    int answers = 0;
    // Id and token are both valid here, so the missing user is the sole reason for the refusal.
    // The login is answered with 503, which leaves the manager without one.
    network->AddGame("g-2", "t", std::nullopt, [&](std::shared_ptr<kaz::KazUser> user) {
        ++answers;
        EXPECT_FALSE(user);
    });
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(log.Contains("KazManager::AddGame No KazUser loaded, aborting..."));
    Settle();
    EXPECT_EQ(Requests("/addsavegame"), 0u);
}

TEST_F(NetworkManager, AnAddedSlotReplacesTheUserAfterTheCallerHeardOfIt) {
    StartLoggedIn();
    // Old and new user both have the id "kaz-1", so the journal cannot tell them apart. Keeping
    // the pointer lets the test see that the object itself was replaced.
    const auto before = network->KazUser();
    Server.Answer("POST", "/live/addsavegame",
                  JsonAnswer(200, R"({"id":"kaz-1","gameUsers":{"qel":[{"id":"47651"},{"id":"g-2"}]}})"));
    network->AddGame("g-2", "token-2", kaz::KazMeta{}, [&](std::shared_ptr<kaz::KazUser> user) {
        Journal.push_back("callback " + name(user));
    });
    ASSERT_TRUE(RunUntil([&] { return !Journal.empty(); }));
    // The caller's callback comes first and the change signal second. Code in the callback
    // therefore runs before the listeners have heard of the new slot.
    EXPECT_EQ(Journal, (std::vector<std::string>{"callback kaz-1", "changed kaz-1 kaz-1"}));
    ASSERT_NE(network->KazUser(), before);
    EXPECT_EQ(network->KazUser()->gameUsers.At("qel").size(), 2u);
    const auto body = engine::json::Parse(Server.Requests("POST", "/live/addsavegame")[0].Body);
    ASSERT_TRUE(body);
    // "userId" is the slot being added, not the network account. The account is proved by
    // "kazAuthToken", which carries the token received at login.
    EXPECT_EQ(body->at("userId"), "g-2");
    EXPECT_EQ(body->at("kazAuthToken"), "net-secret");

    // A failed addition answers null and keeps the user.
    Journal.clear();
    const auto held = network->KazUser();
    Server.Answer("POST", "/live/addsavegame", JsonAnswer(500, "oops"));
    network->AddGame("g-3", "token-3", std::nullopt, [&](std::shared_ptr<kaz::KazUser> user) {
        Journal.push_back("callback " + name(user));
    });
    ASSERT_TRUE(RunUntil([&] { return !Journal.empty(); }));
    EXPECT_EQ(Journal, (std::vector<std::string>{"callback null"}));
    EXPECT_EQ(network->KazUser(), held);
}

TEST_F(NetworkManager, AnAccountThatDoesNotListThisSaveGetsItAdded) {
    Server.Answer("POST", "/live/auth", JsonAnswer(200, R"({"id":"kaz-1","authToken":"net-secret","gameUsers":{}})"));
    Server.Answer("POST", "/live/addsavegame",
                  JsonAnswer(200, R"({"id":"kaz-1","gameUsers":{"qel":[{"id":"47651","authToken":"game-secret"}]}})"));
    Start();
    // The user is already there after login, so its existence does not show that the addition was
    // answered. The "qel" entry comes with the second answer alone. The null check has to come
    // before the access to gameUsers.
    ASSERT_TRUE(RunUntil([&] { return Requests("/addsavegame") == 1 && network->KazUser() &&
                                      network->KazUser()->gameUsers.Contains("qel"); }));
    const auto body = engine::json::Parse(Server.Requests("POST", "/live/addsavegame")[0].Body);
    ASSERT_TRUE(body);
    // Id and token come from the stored identity the constructor wrote. The login answer lists no
    // slots at all, so they cannot stem from there.
    EXPECT_EQ(body->at("userId"), "47651");
    EXPECT_EQ(body->at("authToken"), "game-secret");
    // Adding the present save to the account must not count as changing to another save.
    EXPECT_EQ(main->UserSwitches, 0);
}

TEST_F(NetworkManager, SlotReportsWaitForTheLoginAndTheirAnswerReplacesTheUser) {
    Server.Answer("POST", "/live/auth", JsonAnswer(503, "down"));
    Server.Answer("POST", "/live/updatesavegame", JsonAnswer(200, R"({"id":"kaz-1","lastLogin":7})"));
    Start();
    // Neither call takes a callback, and without a user neither sends anything, which the sum of
    // both request counts confirms.
    network->UpdateGame("47651", {});
    network->DeleteGame("47651");
    Settle();
    EXPECT_EQ(Requests("/updatesavegame") + Requests("/deletesavegame"), 0u);

    Server.Answer("POST", "/live/auth", JsonAnswer(200, ManagerUserJson));
    network->Login(false);
    ASSERT_TRUE(RunUntil([&] { return network->KazIsReady(); }));
    Journal.clear();
    engine::OrderedMap<std::string, std::string> meta;
    meta.Set("Level", "3");
    network->UpdateGame("47651", meta);
    ASSERT_TRUE(RunUntil([&] { return !Journal.empty(); }));
    EXPECT_EQ(Journal, (std::vector<std::string>{"changed kaz-1 kaz-1"}));
    EXPECT_EQ(network->KazUser()->lastLogin, 7);
    // Index 0 also shows that the early UpdateGame was not kept and sent after the login. That
    // call had empty meta data, and reading "Level" from it would throw.
    const auto body = engine::json::Parse(Server.Requests("POST", "/live/updatesavegame")[0].Body);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->at("meta").at("Level"), "3");
}

// ---- news, account and leagues --------------------------------------------------------------------

TEST_F(NetworkManager, AFailedNewsFetchKeepsTheCampaignsAndRaisesNothing) {
    StartLoggedIn();
    // Keeps the address of the list, not a copy, so the later comparison shows that the manager
    // still holds the very same list after the failed fetch.
    auto* before = network->Campaigns();
    // Without the cached pair the failed fetch has nothing to deliver.
    kaz::KazCampaignCache::DeleteLocalCampaigns();
    Server.Answer("POST", "/live/campaigns", JsonAnswer(500, "oops"));
    network->GetNews();
    // The login already fetched the campaigns once, so the second request is the one from GetNews.
    ASSERT_TRUE(RunUntil([&] { return Requests("/campaigns") >= 2; }));
    Settle();
    EXPECT_EQ(network->Campaigns(), before);
    EXPECT_TRUE(Journal.empty());

    // Deleting the local campaigns drops them and fetches again.
    Server.Answer("POST", "/live/campaigns", JsonAnswer(200, NewsCampaignsJson));
    // The order is visible from outside: the list is null as soon as the call returns, and the new
    // one follows in a later frame with a single "news". A caller must be ready for null in
    // between.
    network->DeleteLocalCampaigns();
    EXPECT_EQ(network->Campaigns(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return network->Campaigns() != nullptr; }));
    EXPECT_EQ(Journal, (std::vector<std::string>{"news"}));
}

TEST_F(NetworkManager, OperationsThatNeedAUserOrIdsAnswerWithoutARequest) {
    Server.Answer("POST", "/live/auth", JsonAnswer(503, "down"));
    Start();
    // Expected to stay at 0. Without a user DeleteKazAccount does not call back at all, unlike
    // JoinLeague and FetchLeague, which answer at once. A caller must not wait for that callback.
    int deleteAnswers = 0;
    network->DeleteKazAccount([&](bool) { ++deleteAnswers; });
    network->GetNews();

    struct Case {
        const char* gameUserId;
        const char* leagueId;
        const char* error;
    };
    for (const Case& c : {Case{"", "league-1", "gameuserid is null or empty!"},
                          Case{"47651", "", "leagueId is null or empty!"}}) {
        std::optional<std::string> error;
        network->JoinLeague(c.gameUserId, c.leagueId, [&](std::shared_ptr<kaz::KazJoinLeagueResponse> response) {
            ASSERT_TRUE(response);
            error = response->error;
        });
        // An empty optional is unequal to any text, so this also proves that the callback ran
        // before JoinLeague returned. Nobody is logged in, and still the error names the empty id,
        // so the ids are checked before the user.
        EXPECT_EQ(error, c.error);
    }
    bool fetched = false;
    network->FetchLeague("", "key", std::nullopt, std::nullopt, [&](auto table) {
        fetched = true;
        EXPECT_FALSE(table);
    });
    EXPECT_TRUE(fetched);
    Settle();
    EXPECT_EQ(deleteAnswers, 0);
    EXPECT_EQ(Requests("/delete") + Requests("/campaigns") + Requests("/joinleague") + Requests("/fetchleague"), 0u);
}

TEST_F(NetworkManager, ADeletedAccountIsForgottenAndOneThatStaysIsKept) {
    struct Case {
        int status;
        bool deleted;
    };
    StartLoggedIn();
    auto& settings = engine::Settings::Main();
    // The failing case has to come first. A successful deletion removes the stored id, and the
    // check at the start of the next round needs it.
    for (const Case& c : {Case{503, false}, Case{200, true}}) {
        SCOPED_TRACE(c.status);
        ASSERT_EQ(settings.GetString(pryl::KazAuthProvider::VESKHUB_USER_ID), "kaz-1");
        Server.Answer("POST", "/live/delete", JsonAnswer(c.status, "{}"));
        // An optional keeps "not answered yet" apart from the answer false, which the 503 case
        // expects.
        std::optional<bool> answered;
        network->DeleteKazAccount([&](bool ok) { answered = ok; });
        ASSERT_TRUE(RunUntil([&] { return answered.has_value(); }));
        EXPECT_EQ(*answered, c.deleted);
        // Id and token are kept or removed together. After a failed deletion both must remain,
        // since the account still exists.
        EXPECT_EQ(settings.HasKey(pryl::KazAuthProvider::VESKHUB_USER_ID), !c.deleted);
        EXPECT_EQ(settings.HasKey(pryl::KazAuthProvider::VESKHUB_AUTH_TOKEN), !c.deleted);
    }
}

TEST_F(NetworkManager, AJoinedLeagueReplacesTheUserAndACollectWithoutUserKeepsIt) {
    StartLoggedIn();
    // The answer carries a whole user under "kazUser". lastLogin is 9 there, where the login
    // answer had none, so the value shows which user is held afterwards.
    Server.Answer("POST", "/live/joinleague",
                  JsonAnswer(200, R"({"leagueId":"league-1","kazUser":{"id":"kaz-1","lastLogin":9}})"));
    std::shared_ptr<kaz::KazJoinLeagueResponse> joined;
    network->JoinLeague("47651", "league-1", [&](auto response) { joined = response; });
    ASSERT_TRUE(RunUntil([&] { return joined != nullptr; }));
    EXPECT_EQ(Journal, (std::vector<std::string>{"changed kaz-1 kaz-1"}));
    EXPECT_EQ(network->KazUser()->lastLogin, 9);

    Journal.clear();
    const auto held = network->KazUser();
    // This answer has no "kazUser". The reward is passed on to the caller, but the held object
    // must stay the same one and no change may be signalled.
    Server.Answer("POST", "/live/collectleaguereward", JsonAnswer(200, R"({"leagueid":"league-1","tier":2})"));
    std::shared_ptr<kaz::KazCollectLeagueRewardResponse> collected;
    network->CollectLeagueReward("47651", "league-1", "key", std::nullopt, std::nullopt,
                                 [&](auto response) { collected = response; });
    ASSERT_TRUE(RunUntil([&] { return collected != nullptr; }));
    EXPECT_EQ(collected->tier, 2);
    EXPECT_EQ(network->KazUser(), held);
    EXPECT_TRUE(Journal.empty());
}

TEST_F(NetworkManager, EngagementEventsCarryTheCampaignIds) {
    StartLoggedIn();
    network->TrackEngagementEvent(kaz::EngagementTrackingType::promo_shown, {"c1", "c2"});
    ASSERT_TRUE(RunUntil([&] { return Requests("/trackevent") == 1; }));
    const auto body = engine::json::Parse(Server.Requests("POST", "/live/trackevent")[0].Body);
    ASSERT_TRUE(body);
    // The event type is sent as the name of the enum value, so renaming promo_shown would change
    // what the back end receives.
    EXPECT_EQ(body->at("eventType"), "promo_shown");
    EXPECT_EQ(body->at("veskhubId"), "kaz-1");
    EXPECT_EQ(body->at("gameId"), "qel");
    EXPECT_EQ(body->at("attributes").at("campaignIds"), engine::Json::array({"c1", "c2"}));
}

TEST_F(NetworkManager, AnAnswerAfterTheManagerIsGoneIsDropped) {
    Server.Answer("POST", "/live/auth", ScriptedAnswer{.Body = ManagerUserJson, .Delay = 150ms});
    Start();
    // Makes sure the login has reached the server before the manager is removed. Otherwise the
    // test could remove it before anything was under way and would prove nothing.
    ASSERT_TRUE(Server.WaitForRequests(1, 2000ms));
    // The listeners stay connected to the journal, so a signal raised for the late answer would be
    // recorded. A frame is then stepped after the removal, and main is told that there is no
    // network any more.
    app.DestroyComponent(*network);
    Frames.Step();
    main->Use(platform, nullptr);
    Settle(400ms);  // the answer arrives; nothing may touch the removed manager
    EXPECT_TRUE(Journal.empty());
}

// ---- the offline variant ---------------------------------------------------------------------------

class OfflineNetwork : public ::testing::Test {
protected:
    testsupport::TempProfile profile;
    testsupport::FrameHarness Frames;
};

TEST_F(OfflineNetwork, IsReadyAtOnceWithFixedCampaignsTimedFromTheFirstStart) {
    const std::int64_t firstStart = pryl::PromotionManager::nowToUnixTime();
    // The expected start goes through a float, which holds 24 significant bits. For present Unix
    // times the steps are 128 seconds apart, so 1700000100 becomes 1700000128. The campaign
    // windows are measured from that rounded value, and comparing with the exact time would fail
    // for most starts.
    const auto epoch = static_cast<std::int64_t>(static_cast<float>(firstStart));
    auto& network = Frames.Engine().CreateGameObject("PrylMain").AddComponent<kaz::KazManagerHOL>();
    int news = 0;
    auto connection = network.OnKazNewNews.Connect([&] { ++news; });
    Frames.Step(3);
    // Three frames have passed and the news was raised once, so it belongs to the start and not to
    // each update.
    EXPECT_EQ(news, 1);
    EXPECT_TRUE(network.KazIsReady());
    ASSERT_TRUE(network.KazUser() && network.KazUser()->vip);
    EXPECT_EQ(network.KazUser()->vip->rank, 4);
    ASSERT_TRUE(network.Campaigns());
    ASSERT_EQ(network.Campaigns()->size(), 4u);
    const auto& starter = *network.Campaigns()->at(0);
    EXPECT_TRUE(starter.IsPromo());
    EXPECT_EQ(starter.campaignHashId, "Hardcoded-StarterPack");
    EXPECT_TRUE(starter.promoData->onlyOnce);
    // The windows are offsets in seconds from the first start: this one opens after 21600 seconds,
    // which is 6 hours, and closes after 194400, which is 54 hours, so it lasts 48 hours.
    EXPECT_EQ(starter.startTime, epoch + 21600);
    EXPECT_EQ(starter.endTime, epoch + 194400);
    // The last campaign has a fixed start time that does not depend on when the game was first
    // started.
    EXPECT_EQ(network.Campaigns()->at(3)->startTime, 1643472000);

    // A later start keeps the first start's windows.
    Frames.Step(1, 5000.0f);
    auto& later = Frames.Engine().CreateGameObject("Later").AddComponent<kaz::KazManagerHOL>();
    Frames.Step();
    ASSERT_TRUE(later.Campaigns());
    // The second manager gives the same start as the first, so it took over the time recorded
    // earlier instead of measuring from its own start.
    EXPECT_EQ(later.Campaigns()->at(0)->startTime, epoch + 21600);
}

}  // namespace
