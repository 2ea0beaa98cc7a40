// The network back-end client against a loopback back end: each operation's
// answer or failure value reaches its callback exactly once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FakeKazEnvironment.h"
#include "engine/Json.h"
#include "support/FrameHarness.h"
#include "support/LoopbackServer.h"
#include "engine/Log.h"
#include "network/KazDataProvider.h"

namespace {

using namespace std::chrono_literals;
using testsupport::JsonAnswer;
using testsupport::ScriptedAnswer;

// The record a successful answer carries. Its id matches the user that SetUp installs, and its
// single "qel" save slot is what GetNewestSavegame("qel") must find after a save slot operation
// succeeds.
const char* ClientUserJson = R"({"id":"kaz-1","authToken":"net-token","gameUsers":{"qel":[{"id":"47651","lastlogin":"5"}]}})";

// Each test scripts an answer on the loopback server, starts one or more provider routines on the
// engine, and steps frames until a callback has run. It then checks the callback's value and, in
// many tests, the request the server recorded or the captured log. Nothing progresses between
// frames on the client side unless the test steps them, so every wait has to go through RunUntil.
class NetworkClient : public ::testing::Test {
protected:
    void SetUp() override {
        // The address and the time limit are static settings of the provider, shared by all its
        // instances, so they are set for each test and reset in TearDown. Otherwise one test's
        // server address or short limit would carry over into the next.
        kaz::KazDataProvider::SetBaseAddress(Server.Url("/live"));
        kaz::KazDataProvider::SetRequestTimeoutSeconds(5);
        // The operations take the token from this user rather than as an argument; the tests later
        // look for "net-token" under kazAuthToken in the request bodies.
        Env.User = std::make_shared<kaz::KazUser>();
        Env.User->id = "kaz-1";
        Env.User->authToken = "net-token";
        // The engine's game object owns the component, and the fixture keeps only a plain pointer
        // to it. The pointer is valid as long as Frames lives.
        Provider = &Frames.Engine().CreateGameObject("Kaz").AddComponent<kaz::KazDataProvider>();
    }
    // The engine (and with it the client's open connections) goes before the
    // server, so the server need not wait for idle keep-alive connections.
    void TearDown() override {
        kaz::KazDataProvider::SetBaseAddress("");
        kaz::KazDataProvider::SetRequestTimeoutSeconds(0);
        kaz::KazTrackingEvent::ResetSession();
    }

    // Hands the routine over to the engine by move. It then advances as RunUntil steps frames, so
    // the objects its callbacks capture by reference must outlive those steps.
    void Start(engine::Routine routine) { Frames.Engine().StartRoutine(std::move(routine)); }

    // Steps frames (with real time passing for the sockets) until done() or
    // the limit; then a few more frames, so that a second call would show.
    template <class Pred>
    bool RunUntil(Pred done, std::chrono::milliseconds limit = 3000ms) {
        // A steady clock keeps the limit unaffected by changes to the system time. The limit
        // bounds a test whose callback never comes: it fails after about three seconds by default
        // instead of hanging.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            Frames.Step();
            std::this_thread::sleep_for(1ms);
        }
        // The result is taken before the extra frames, so they cannot turn a missed limit into
        // success. They only give a wrong second callback the chance to run before the caller
        // compares its counts. With a condition that is always false, the method serves as a plain
        // pause that keeps stepping frames for the whole limit.
        const bool reached = done();
        for (int i = 0; i < 5; ++i) {
            Frames.Step();
            std::this_thread::sleep_for(1ms);
        }
        return reached;
    }

    // The order of these members matters: C++ destroys them in reverse, so Frames goes first and
    // takes the engine with it, while the environment and the server are still alive. Moving
    // Server below Frames would reverse that.
    testsupport::LoopbackServer Server;
    testsupport::FakeKazEnvironment Env;
    testsupport::FrameHarness Frames;
    kaz::KazDataProvider* Provider = nullptr;
};

// ---- login -------------------------------------------------------------------------------

struct LoginResult {
    // Both callbacks append to this one list, so a single comparison checks which of them ran, how
    // often and in which order.
    std::vector<std::string> calls;  // "user:<id>", "user:null", "errors:<n>" in call order
    std::vector<kaz::KazErrorResponse> errors;
};

// On success only the user callback may run. Both callbacks write to the same list, so an
// additional error call would make the comparison with the single entry "user:kaz-1" fail.
TEST_F(NetworkClient, LoginSendsBareArrayAndPassesTheUser) {
    Server.Answer("POST", "/live/auth", JsonAnswer(200, ClientUserJson));
    LoginResult result;
    Start(Provider->Login({kaz::AuthenticationLoginMethod("kaz", "p", "secret")},
                          [&](std::shared_ptr<kaz::KazUser> user) {
                              result.calls.push_back(user ? "user:" + user->id : "user:null");
                          },
                          [&](const std::vector<kaz::KazErrorResponse>&) { result.calls.push_back("errors"); }));
    ASSERT_TRUE(RunUntil([&] { return !result.calls.empty(); }));
    EXPECT_EQ(result.calls, (std::vector<std::string>{"user:kaz-1"}));

    const auto requests = Server.Requests("POST", "/live/auth");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    // The credentials travel in the body, so no Authorization header may be present.
    EXPECT_FALSE(requests[0].Header("Authorization"));
    const auto body = engine::json::Parse(requests[0].Body);
    // The login methods form the top-level JSON array, with no object around them. The third
    // constructor argument, "secret", must come out as authToken of the first element.
    ASSERT_TRUE(body && body->is_array());
    EXPECT_EQ(body->at(0).at("authToken"), "secret");
}

// Every kind of failure must produce the same two calls, null to the user callback first and then
// the error list, even when that list is empty. A caller can therefore rely on the error callback
// as the end of a failed login.
TEST_F(NetworkClient, LoginFailuresGiveNullThenTheErrorList) {
    struct Case {
        const char* name;
        std::optional<ScriptedAnswer> answer;  // none: the back end is gone
        std::size_t errorItems;
        bool errorsLogged;
    };
    // The item list is filled for the 400 answer and stays empty for the 503, although its body
    // holds a well-formed item. An item whose errorCode is a number still counts, which gives 2 in
    // the first case. A 200 with an unusable body fails without the error log line. The deeply
    // nested body must be refused as unreadable rather than exhaust the stack.
    const std::vector<Case> cases = {
        {"400 with error items",
         JsonAnswer(400, R"([{"errorCode":"AUTH_FAILED","errorData":{"authMethod":"google"}},{"errorCode":1}])"), 2, true},
        {"401 without an error array", JsonAnswer(401, R"({"message":"Unauthorized"})"), 0, true},
        {"503", JsonAnswer(503, R"([{"errorCode":"AUTH_FAILED"}])"), 0, true},
        {"200 with malformed JSON", JsonAnswer(200, R"({"id":"kaz-1",)"), 0, false},
        {"200 with null", JsonAnswer(200, "null"), 0, false},
        {"200 nested 70,000 deep", JsonAnswer(200, std::string(70000, '[') + std::string(70000, ']')), 0, false},
        {"no connection", std::nullopt, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A server of its own for the case without a connection: its address is taken while it
        // runs, then it is stopped, so the client has a well-formed address with nobody answering.
        // The shared Server stays up for the other cases.
        testsupport::LoopbackServer gone;
        if (c.answer) {
            kaz::KazDataProvider::SetBaseAddress(Server.Url("/live"));
            Server.Answer("POST", "/live/auth", *c.answer);
        } else {
            kaz::KazDataProvider::SetBaseAddress(gone.Url("/live"));
            gone.Stop();
        }
        // A new sink for each case, so that an error line logged by an earlier case cannot satisfy
        // the check for this one.
        engine::CapturingLogSink log;
        LoginResult result;
        Start(Provider->Login({}, [&](std::shared_ptr<kaz::KazUser> user) {
                                  result.calls.push_back(user ? "user:" + user->id : "user:null");
                              },
                              [&](const std::vector<kaz::KazErrorResponse>& errors) {
                                  result.calls.push_back("errors");
                                  result.errors = errors;
                              }));
        // Waits for two entries because null and the error list arrive as separate calls. The
        // frames RunUntil adds afterwards would reveal a third.
        ASSERT_TRUE(RunUntil([&] { return result.calls.size() >= 2; }));
        EXPECT_EQ(result.calls, (std::vector<std::string>{"user:null", "errors"}));
        EXPECT_EQ(result.errors.size(), c.errorItems);
        // Comparing against the flag checks both directions: the line must be there for the failed
        // requests and must be absent for the 200 answers that could not be read.
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "KazDataProvider::Login Error: "), c.errorsLogged);
    }
}

// Follows one error item all the way: the code string becomes a KazErrorCodes value, errorData
// stays readable by key, and the log line holds the status and the answer's body unchanged.
TEST_F(NetworkClient, LoginErrorItemsAndLogText) {
    Server.Answer("POST", "/live/auth", JsonAnswer(400, R"([{"errorCode":"AUTH_FAILED","errorData":{"authMethod":"google"}}])"));
    engine::CapturingLogSink log;
    std::vector<kaz::KazErrorResponse> errors;
    Start(Provider->Login({}, [](std::shared_ptr<kaz::KazUser>) {},
                          [&](const std::vector<kaz::KazErrorResponse>& e) { errors = e; }));
    ASSERT_TRUE(RunUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors[0].errorCode, kaz::KazErrorCodes::AUTH_FAILED);
    EXPECT_EQ(errors[0].errorData.At("authMethod"), "google");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "KazDataProvider::Login Error: 400 Text: "
                             R"([{"errorCode":"AUTH_FAILED","errorData":{"authMethod":"google"}}])"));
}

// The error callback is optional. Without it a failed login must still report null, exactly once,
// and must not try to call the missing callback.
TEST_F(NetworkClient, LoginWithoutErrorCallbackOnlyCallsBack) {
    Server.Answer("POST", "/live/auth", JsonAnswer(503, ""));
    int calls = 0;
    bool gotNull = false;
    Start(Provider->Login({}, [&](std::shared_ptr<kaz::KazUser> user) {
        ++calls;
        gotNull = !user;
    }));
    ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gotNull);
}

// ---- save slots and account ---------------------------------------------------------------

TEST_F(NetworkClient, SaveSlotOperationsPassTheUserOrNull) {
    // Add, update and delete share one contract, so one table drives all three: a 2xx answer with
    // a readable user record passes the user, and the other answers here pass null.
    enum class Op { Add, Update, Delete };
    struct Case {
        Op op;
        const char* path;
        ScriptedAnswer answer;
        bool expectUser;
    };
    // Status and body must both be good. The 500 carries a perfectly readable user and still gives
    // null, while 201 counts as success just like 200. Among the 200 answers, an HTML page is not
    // JSON, and {"id": 7} is JSON but has a number where the id must be a string, so both give
    // null.
    const std::vector<Case> cases = {
        {Op::Add, "/live/addsavegame", JsonAnswer(200, ClientUserJson), true},
        {Op::Add, "/live/addsavegame", JsonAnswer(500, ClientUserJson), false},
        {Op::Update, "/live/updatesavegame", JsonAnswer(201, ClientUserJson), true},
        {Op::Update, "/live/updatesavegame", JsonAnswer(200, "<html>gateway</html>"), false},
        {Op::Delete, "/live/deletesavegame", JsonAnswer(200, ClientUserJson), true},
        {Op::Delete, "/live/deletesavegame", JsonAnswer(404, ""), false},
        {Op::Delete, "/live/deletesavegame", JsonAnswer(200, R"({"id": 7})"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.answer.Status));
        // The paths repeat from case to case, so earlier requests have to be dropped for the later
        // check of exactly one request to hold.
        Server.ClearRequests();
        Server.Answer("POST", c.path, c.answer);
        int calls = 0;
        std::shared_ptr<kaz::KazUser> got;
        // Each operation takes a copy of this callback, but the captures are references, so the
        // results end up in the variables of the current case.
        auto done = [&](std::shared_ptr<kaz::KazUser> user) {
            ++calls;
            got = std::move(user);
        };
        kaz::KazMeta meta;
        meta.Set("Level", "3");
        switch (c.op) {
            case Op::Add: Start(Provider->AddGame("47651", "game-token", std::nullopt, done)); break;
            case Op::Update: Start(Provider->UpdateGame("47651", meta, done)); break;
            case Op::Delete: Start(Provider->DeleteGame("47651", done)); break;
        }
        ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
        EXPECT_EQ(calls, 1);
        // calls has already shown that the callback ran, so a null here really is the passed value
        // and not just the initial state of got.
        EXPECT_EQ(got != nullptr, c.expectUser);
        if (got) {
            EXPECT_EQ(got->GetNewestSavegame("qel")->id, "47651");
        }

        const auto requests = Server.Requests("POST", c.path);
        // A single request also for the failing answers: the client does not repeat an operation
        // by itself.
        ASSERT_EQ(requests.size(), 1u);
        const auto body = engine::json::Parse(requests[0].Body);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->at("kazAuthToken"), "net-token");
        // userId in these bodies is the id of the save slot, "47651", and not the id of the
        // logged-in user, "kaz-1". The user is represented by the token alone.
        EXPECT_EQ(body->at("userId"), "47651");
        EXPECT_EQ(body->at("gameId"), "qel");
        if (c.op == Op::Update) {
            EXPECT_EQ(body->at("meta").at("Level"), "3");
        }
    }
}

// The body plays no part here: "not even json" with 200 and an empty 204 both succeed. A 302 fails
// although it is no error status, so success must be tested as the 2xx range and not as "below
// 400".
TEST_F(NetworkClient, DeleteAccountJudgesOnlyTheStatusAndOnly2xxSucceeds) {
    const std::pair<ScriptedAnswer, bool> cases[] = {
        {JsonAnswer(200, "not even json"), true}, {JsonAnswer(204, ""), true}, {JsonAnswer(302, ""), false},
        {JsonAnswer(404, "{}"), false},           {JsonAnswer(500, ""), false},
    };
    for (const auto& [answer, expected] : cases) {
        SCOPED_TRACE(answer.Status);
        Server.Answer("POST", "/live/delete", answer);
        std::vector<bool> results;
        Start(Provider->DeleteKazAccount([&](bool ok) { results.push_back(ok); }));
        ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
        EXPECT_EQ(results, std::vector<bool>{expected});
    }
    // The request body does not depend on the scripted answer, so looking at the first of the
    // recorded requests is enough.
    const auto body = engine::json::Parse(Server.Requests("POST", "/live/delete").at(0).Body);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->at("kazAuthToken"), "net-token");
    EXPECT_EQ(body->at("version"), "2");
}

TEST_F(NetworkClient, ARedirectIsNoUserAnswer) {
    // A 3xx carries no record even when its body looks like one.
    Server.Answer("POST", "/live/addsavegame", JsonAnswer(302, ClientUserJson));
    int calls = 0;
    // Starts as true so that the final check can pass only if the callback ran and set it to
    // false.
    bool gotUser = true;
    Start(Provider->AddGame("47651", "game-token", std::nullopt, [&](std::shared_ptr<kaz::KazUser> user) {
        ++calls;
        gotUser = user != nullptr;
    }));
    ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(gotUser);
}

// ---- values ------------------------------------------------------------------------------

TEST_F(NetworkClient, ConversionValueIsTheBodyAsWholeNumberOrMinusOne) {
    // The whole body has to be one integer, apart from surrounding white space: " 7\n" gives 7,
    // while "1.5" gives -1 and is not cut down to 1. The status counts first, so "12" with a 500
    // is also -1.
    const std::pair<ScriptedAnswer, int> cases[] = {
        {JsonAnswer(200, "12"), 12}, {JsonAnswer(200, " 7\n"), 7}, {JsonAnswer(500, "12"), -1},
        {JsonAnswer(200, "twelve"), -1}, {JsonAnswer(200, "1.5"), -1}, {JsonAnswer(200, ""), -1},
    };
    for (const auto& [answer, expected] : cases) {
        SCOPED_TRACE(answer.Body + " " + std::to_string(answer.Status));
        Server.Answer("POST", "/live/conversionvalue", answer);
        engine::CapturingLogSink log;
        std::vector<int> results;
        Start(Provider->RequestConversionValue("kaz-1", "qel", 0.5f, "USD", 4.99f,
                                               [&](int value) { results.push_back(value); }));
        ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
        EXPECT_EQ(results, std::vector<int>{expected});
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "requesting conversion value with data:\n{"));
        // An answer with a 200 that is not a whole number yields -1 without this error line; only
        // an error status logs the request as failed.
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "conversion request failed:\n"), answer.Status >= 400);
    }
    const auto body = engine::json::Parse(Server.Requests("POST", "/live/conversionvalue").at(0).Body);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->at("eventType"), "conversion_request");
    EXPECT_EQ(body->at("iapCurrency"), "USD");
}

TEST_F(NetworkClient, PredictionValueIsTheBodyAsNumberOrMinusOne) {
    // "3" without a decimal point is accepted as 3.0. "nan" must be refused even though common
    // text-to-float functions accept it; a NaN would get past a caller's test for -1, as it
    // compares unequal to everything. The expected values are exactly representable in binary, so
    // comparing floats with == is sound here.
    const std::pair<ScriptedAnswer, float> cases[] = {
        {JsonAnswer(200, "0.25"), 0.25f}, {JsonAnswer(200, "3"), 3.0f}, {JsonAnswer(503, "0.25"), -1.0f},
        {JsonAnswer(200, "nan"), -1.0f},  {JsonAnswer(200, "{}"), -1.0f},
    };
    for (const auto& [answer, expected] : cases) {
        SCOPED_TRACE(answer.Body);
        Server.Answer("POST", "/live/predictionvalue", answer);
        std::vector<float> results;
        Start(Provider->RequestPredictionValue("kaz-1", "qel", [&](float value) { results.push_back(value); }));
        ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
        EXPECT_EQ(results, std::vector<float>{expected});
    }
    const auto body = engine::json::Parse(Server.Requests("POST", "/live/predictionvalue").at(0).Body);
    EXPECT_EQ(body->at("eventType"), "prediction_value_request");
}

// ---- leagues -----------------------------------------------------------------------------

TEST_F(NetworkClient, JoinLeagueFailureCarriesOnlyTheErrorText) {
    // The 404 body deliberately contains a leagueId. The checks below make sure that it does not
    // leak into the response, which may hold only the error text.
    Server.Answer("POST", "/live/joinleague", JsonAnswer(404, R"({"leagueId":"x"})"));
    std::vector<std::shared_ptr<kaz::KazJoinLeagueResponse>> results;
    Start(Provider->JoinLeague("kaz-1", "47651", "Player", "device-1", "obj_3", "qel", std::nullopt,
                               [&](auto response) { results.push_back(std::move(response)); }));
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0]);
    // The text is built from the league id the caller passed, not from the answer, followed by the
    // HTTP status line.
    EXPECT_EQ(results[0]->error, "Issue while joining the league obj_3: HTTP/1.1 404 Not Found");
    EXPECT_FALSE(results[0]->leagueId);
    EXPECT_FALSE(results[0]->tier);
    EXPECT_FALSE(results[0]->kazUser);

    const auto body = engine::json::Parse(Server.Requests("POST", "/live/joinleague").at(0).Body);
    ASSERT_TRUE(body);
    // Unlike the save slot bodies, this one carries no token. A campaign hash the caller left out
    // is still sent, as an explicit null, so the key is present in the body.
    EXPECT_FALSE(body->contains("kazAuthToken"));
    EXPECT_EQ(body->at("fcmpushtoken"), "device-1");
    EXPECT_TRUE(body->at("campaignhashid").is_null());
}

// Both routines run at the same time and each must get its own answer. The formats differ: join
// sends leagueId and the tier as the string "2", collect sends leagueid and the tier as the number
// 2.
TEST_F(NetworkClient, JoinAndCollectPassTheirAnswers) {
    Server.Answer("POST", "/live/joinleague",
                  JsonAnswer(200, R"({"leagueId":"obj_3","tier":"2","kazUser":{"id":"kaz-1"},"error":""})"));
    Server.Answer("POST", "/live/collectleaguereward",
                  JsonAnswer(200, R"({"leagueid":"obj_3","oldTier":1,"tier":2,"rank":1,"rewards":{"Gems":50}})"));
    std::shared_ptr<kaz::KazJoinLeagueResponse> joined;
    std::shared_ptr<kaz::KazCollectLeagueRewardResponse> collected;
    Start(Provider->JoinLeague("kaz-1", "47651", "Player", "device-1", "obj_3", "qel", "h",
                               [&](auto response) { joined = std::move(response); }));
    Start(Provider->CollectLeagueReward("qel", "obj_3", "kaz-1", "47651", "s", "s0", "s9",
                                        [&](auto response) { collected = std::move(response); }));
    ASSERT_TRUE(RunUntil([&] { return joined && collected; }));
    EXPECT_EQ(joined->tier, "2");
    EXPECT_EQ(joined->kazUser->id, "kaz-1");
    EXPECT_EQ(collected->rewards.At("Gems"), 50);
    // The collect answer has no error key at all, and the field must then stay unset, since
    // callers tell success from failure by it.
    EXPECT_FALSE(collected->error);
}

// Failure is reported through a response object and not through null. "[]" is valid JSON but no
// object, so it counts as unreadable and gets its own wording in place of the status line. The
// remaining fields keep their defaults, here tier 0 and no rewards.
TEST_F(NetworkClient, CollectRewardFailureAndUnreadableAnswer) {
    const std::pair<ScriptedAnswer, std::string> cases[] = {
        {JsonAnswer(500, ""), "Issue while collecting the league reward for obj_3: HTTP/1.1 500 Internal Server Error"},
        {JsonAnswer(200, "[]"), "Issue while collecting the league reward for obj_3: the answer could not be read"},
    };
    for (const auto& [answer, error] : cases) {
        Server.Answer("POST", "/live/collectleaguereward", answer);
        std::vector<std::shared_ptr<kaz::KazCollectLeagueRewardResponse>> results;
        Start(Provider->CollectLeagueReward("qel", "obj_3", "kaz-1", "47651", "s", "s0", "s9",
                                            [&](auto response) { results.push_back(std::move(response)); }));
        ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0]->error, error);
        EXPECT_EQ(results[0]->tier, 0);
        EXPECT_TRUE(results[0]->rewards.empty());
    }
}

TEST_F(NetworkClient, FetchLeagueRowsOrNull) {
    struct Case {
        ScriptedAnswer answer;
        bool rows;
    };
    // Only a 2xx answer with a JSON array gives a table. An empty body, a single row without the
    // array around it, and an array sent with a 500 all give null, so a caller can tell a failed
    // fetch from a table.
    const Case cases[] = {
        {JsonAnswer(200, R"([{"score":5,"name":"A"},{"score":3,"name":"B"}])"), true},
        {JsonAnswer(200, ""), false},
        {JsonAnswer(200, R"({"score":5})"), false},
        {JsonAnswer(500, "[]"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.Body);
        Server.Answer("POST", "/live/fetchleague", c.answer);
        int calls = 0;
        std::shared_ptr<kaz::KazDataProvider::LeagueTable> table;
        Start(Provider->FetchLeague("qel", "obj_3", "kaz-1", "s", "s0", "s9", "h", [&](auto rows) {
            ++calls;
            table = std::move(rows);
        }));
        ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(table != nullptr, c.rows);
        if (table) {
            ASSERT_EQ(table->size(), 2u);
            // The second row must be "B": rows keep the order in which the back end sent them.
            EXPECT_EQ((*table)[1].name, "B");
        }
    }
}

// ---- campaigns and tracking ----------------------------------------------------------------

TEST_F(NetworkClient, CampaignsWaitForTheSaveThenPassTheList) {
    Server.Answer("POST", "/live/campaigns",
                  JsonAnswer(200, R"([{"campaignid":"c1","campaignType":"Promo","promoData":{"promoName":"p"}}])"));
    // A negative game time makes GetCampaigns wait inside its routine. During the pause below it
    // may neither send a request nor run its callback.
    Env.GameTime = -1;
    int calls = 0;
    std::shared_ptr<kaz::KazDataProvider::CampaignList> list;
    Start(Provider->GetCampaigns([&](auto campaigns) {
        ++calls;
        list = std::move(campaigns);
    }));
    RunUntil([] { return false; }, 100ms);
    EXPECT_EQ(Server.RequestCount(), 0u);
    EXPECT_EQ(calls, 0);

    // Zero is the smallest value that lets the routine go on, so the pair -1 and 0 pins the
    // boundary exactly. The same routine continues; it is not started again.
    Env.GameTime = 0;
    ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_TRUE(list->at(0)->IsPromo());
    const auto body = engine::json::Parse(Server.Requests("POST", "/live/campaigns").at(0).Body);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->at("transactionsVersion"), "1");
    EXPECT_EQ(body->at("language"), "English");
}

TEST_F(NetworkClient, CampaignsFailureOrEmptyAnswerGiveNull) {
    // The last answer is a well-formed array with a startTime that cannot be read. That one entry
    // makes the whole result null; the client does not pass on a list with the entry left out.
    const ScriptedAnswer cases[] = {JsonAnswer(500, "[]"), JsonAnswer(200, ""), JsonAnswer(200, R"([{"startTime":"later"}])")};
    for (const auto& answer : cases) {
        SCOPED_TRACE(answer.Body);
        Server.Answer("POST", "/live/campaigns", answer);
        int calls = 0;
        bool gotList = true;
        Start(Provider->GetCampaigns([&](auto campaigns) {
            ++calls;
            gotList = campaigns != nullptr;
        }));
        ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(gotList);
    }
}

// Tracking has no callback, so the server's request count is the only sign that the event went
// out. A failed answer must have no visible effect.
TEST_F(NetworkClient, TrackingIsSentAndForgotten) {
    Server.Answer("POST", "/live/trackevent", JsonAnswer(500, "broken"));
    engine::CapturingLogSink log;
    kaz::KazAttributes attributes;
    // The attribute is a JSON array and must arrive as an array, not as text that contains one.
    attributes.Set("campaignIds", engine::Json::array({"c1"}));
    Start(Provider->TrackEvent("kaz-1", "qel", "promo_shown", attributes));
    ASSERT_TRUE(RunUntil([&] { return Server.RequestCount() >= 1; }));
    // The request has been counted, but its answer may still be on the way. This pause gives the
    // client time to handle the 500, so that the check for exactly one log line would notice an
    // additional error line.
    RunUntil([] { return false; }, 100ms);
    const auto body = engine::json::Parse(Server.Requests("POST", "/live/trackevent").at(0).Body);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->at("eventType"), "promo_shown");
    EXPECT_EQ(body->at("attributes").at("campaignIds"), engine::Json::array({"c1"}));
    ASSERT_EQ(log.Lines().size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this tests that the line
    // starts with the given text.
    EXPECT_EQ(log.Lines()[0].Text.rfind("tracking event promo_shown with data:\n", 0), 0u);
}

// The advertising id goes to the back end (with consent) but never to the log.
TEST_F(NetworkClient, TrackingBodiesAreLoggedWithoutTheAdvertisingId) {
    Env.Advertising = "ad-device-7";
    struct Case {
        const char* Path;
        // Holds a function rather than a finished routine, so that each operation is created
        // inside the loop, after its answer is scripted and its log sink is in place.
        std::function<engine::Routine()> Operation;
    };
    const std::vector<Case> cases = {
        {"/live/trackevent", [&] { return Provider->TrackEvent("kaz-1", "qel", "promo_shown", std::nullopt); }},
        {"/live/conversionvalue",
         [&] { return Provider->RequestConversionValue("kaz-1", "qel", 0.5f, "USD", 4.99f, [](int) {}); }},
        {"/live/predictionvalue", [&] { return Provider->RequestPredictionValue("kaz-1", "qel", [](float) {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        Server.Answer("POST", c.Path, JsonAnswer(200, "1"));
        engine::CapturingLogSink log;
        Start(c.Operation());
        ASSERT_TRUE(RunUntil([&] { return !Server.Requests("POST", c.Path).empty(); }));
        const auto body = engine::json::Parse(Server.Requests("POST", c.Path).at(0).Body);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->at("advertisingId"), "ad-device-7") << "sent with consent";
        // Without this check the loop below would pass on an empty log and prove nothing.
        ASSERT_FALSE(log.Lines().empty()) << "the body is logged";
        for (const auto& line : log.Lines())
            EXPECT_EQ(line.Text.find("ad-device-7"), std::string::npos) << line.Text;
    }
}

// ---- transport -------------------------------------------------------------------------------

TEST_F(NetworkClient, TimeOutEndsInTheFailureValueOnce) {
    kaz::KazDataProvider::SetRequestTimeoutSeconds(0.3);
    // The answer itself is good, a 200 with a readable user, so only the time limit can lead to
    // null. The numbers are kept apart on purpose: the limit is 0.3 seconds, the check allows 1.5,
    // and the server answers after 3, so passing cannot be the result of having waited for the
    // answer.
    Server.Answer("POST", "/live/addsavegame", ScriptedAnswer{.Status = 200, .Body = ClientUserJson, .Delay = 3000ms});
    int calls = 0;
    bool gotNull = false;
    const auto started = std::chrono::steady_clock::now();
    Start(Provider->AddGame("47651", "t", std::nullopt, [&](std::shared_ptr<kaz::KazUser> user) {
        ++calls;
        gotNull = !user;
    }));
    ASSERT_TRUE(RunUntil([&] { return calls > 0; }, 2000ms));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1500ms);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gotNull);
}

TEST_F(NetworkClient, NothingIsSentBeforeTheRoutineStarts) {
    Server.Answer("POST", "/live/delete", JsonAnswer(200, ""));
    int calls = 0;
    {
        // Calling the operation only creates the routine. It is never given to the engine and is
        // destroyed at the end of this block, after which there must still be neither a request
        // nor a callback call.
        auto routine = Provider->DeleteKazAccount([&](bool) { ++calls; });
        RunUntil([] { return false; }, 100ms);
        EXPECT_EQ(Server.RequestCount(), 0u);
    }
    RunUntil([] { return false; }, 50ms);
    EXPECT_EQ(Server.RequestCount(), 0u);
    EXPECT_EQ(calls, 0);
}

TEST_F(NetworkClient, OperationUrlJoinsBaseAndPath) {
    kaz::KazDataProvider::SetBaseAddress("https://api.example.test/live/");
    // The base ends in a slash and the path begins with one; the joined address must contain just
    // one of them.
    EXPECT_EQ(kaz::KazDataProvider::OperationUrl("/auth"), "https://api.example.test/live/auth");
    kaz::KazDataProvider::SetBaseAddress("");
    EXPECT_EQ(kaz::KazDataProvider::BaseAddress(), kaz::KazDataProvider::DefaultBaseAddress);
    const auto request = kaz::KazDataProvider::createPostWebRequest("https://x/live/auth", "[]");
    EXPECT_EQ(request.Method, "POST");
    // Compares the complete header list, so a header added to every request would fail here as
    // well.
    EXPECT_EQ(request.Headers, (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "application/json"}}));
    EXPECT_GT(request.TimeoutSeconds, 0);
}

// The slow operation starts first and its answer is held back for 150 ms, while the second is
// answered at once. The order "kept", "user" shows that the client does not queue requests one
// behind the other, and that the failed delete leaves the pending add untouched.
TEST_F(NetworkClient, ConcurrentOperationsEachAnswerTheirOwn) {
    Server.Answer("POST", "/live/addsavegame", ScriptedAnswer{.Status = 200, .Body = ClientUserJson, .Delay = 150ms});
    Server.Answer("POST", "/live/delete", JsonAnswer(500, ""));
    std::vector<std::string> order;
    Start(Provider->AddGame("47651", "t", std::nullopt,
                            [&](std::shared_ptr<kaz::KazUser> user) { order.push_back(user ? "user" : "null"); }));
    Start(Provider->DeleteKazAccount([&](bool ok) { order.push_back(ok ? "deleted" : "kept"); }));
    ASSERT_TRUE(RunUntil([&] { return order.size() >= 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"kept", "user"}));
}

}  // namespace
