// The cloud-save client against a loopback back end: addresses, the request
// bodies and headers, the error table with its one repeat, answers applied
// to the data model, the back end's copy replacing the game (or not), the
// registration and the generic authentication.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/DiscordHelper.h"
#include "framework/TembricTime.h"
#include "framework/kaz/KazUser.h"
#include "support/FrameHarness.h"
#include "support/TempProfile.h"
#include "CloudSaveFixture.h"

namespace {

using namespace std::chrono_literals;
using cloudtest::BackupTransfer;
using cloudtest::CloudSaveFixture;
using cloudtest::Zipped;
using cloudtest::ZippedText;
using pryl::GameLoadingState;
using pryl::RemoteDataProvider;
using testsupport::ScriptedAnswer;

// ---- addresses ------------------------------------------------------------------

struct AddressCase {
    const char* Name;
    const char* LiveUrl;
    const char* Gateway;
    // The expected result. An empty string means that no usable address was found, and the test
    // then expects cloud save to be unavailable.
    const char* Stage;
};

class CloudSaveAddress : public ::testing::TestWithParam<AddressCase> {
protected:
    // The gateway address and the asset overrides are static state. They are reset here so that
    // one case's configuration can't leak into the next test.
    ~CloudSaveAddress() override {
        RemoteDataProvider::ResetSettings();
        engine::Assets::ClearOverrides();
    }
    engine::CapturingLogSink log;
    testsupport::TempProfile profile;
    testsupport::FrameHarness frames;
};

TEST_P(CloudSaveAddress, TheSaveRoutesFollowTheLiveUrlOrTheGatewaysHostRoot) {
    const auto& c = GetParam();
    engine::Json consts = {{"Version", "1.0"}, {"HiddenVersion", "0"}, {"LiveUrl", c.LiveUrl},
                           {"GamePrefix", "QEL"}, {"UseCloudSave", true}};
    // The override has to be in place before the Constants object is made, and both before the
    // component, so that the client starts with this case's values.
    engine::Assets::Override(pryl::Constants::AssetName, engine::json::Dump(consts));
    pryl::Constants configuration;
    RemoteDataProvider::SaveGatewayAddress = c.Gateway;
    auto& client = frames.Engine().CreateGameObject("App").AddComponent<RemoteDataProvider>();
    EXPECT_EQ(client.StageUrl(), c.Stage);
    // No address, no cloud save, even with the local switch on.
    EXPECT_EQ(client.Available(), std::string(c.Stage) != "");
    EXPECT_EQ(client.UseCloudSave(), std::string(c.Stage) != "");
    // The id keeps the prefix as configured; only the path in the address is put in lower case.
    EXPECT_EQ(client.GameId(), "QEL");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloudSaveAddress,
    ::testing::Values(AddressCase{"NothingConfigured", "", "", ""},
                      AddressCase{"GatewayPathIsReplaced", "", "https://gw.example:8443/prod/v2", "https://gw.example:8443/qel/"},
                      AddressCase{"GatewayWithoutPath", "", "https://gw.example", "https://gw.example/qel/"},
                      AddressCase{"LiveUrlWins", "https://live.example/api/", "https://gw.example/prod", "https://live.example/api/"},
                      AddressCase{"LiveUrlGetsItsSlash", "https://live.example/api", "", "https://live.example/api/"},
                      AddressCase{"LiveUrlNotAnAddress", "live.example/api/", "", ""},
                      AddressCase{"GatewayOtherScheme", "", "ftp://gw.example/", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- uploads ----------------------------------------------------------------------

class CloudSaveClient : public CloudSaveFixture {};

TEST_F(CloudSaveClient, AnUploadSendsTheStoredTextInATransferObjectWithTheFixedHeaders) {
    // A zipped empty object is a success that brings nothing to apply, so the upload answers no
    // error.
    Server.Answer("PUT", "/qel/save", {.Body = Zipped(engine::Json::object())});
    StartRegistered();
    // The text is already zipped when it is handed over. The client must send it unchanged, and
    // the hash is taken over this zipped form, not over the text inside it.
    const std::string stored = ZippedText("the save text");
    EXPECT_EQ(Upload(stored), std::nullopt);

    auto requests = Server.Requests("PUT", "/qel/save");
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    const std::string version = pryl::Constants::Instance().GetFullVersion();
    // Compared as raw text, so the order of the keys and the spacing count: the outer keys have a
    // space after the colon, while the transfer object inside has none. Parsing it below shows
    // that the assembled pieces also form valid JSON.
    EXPECT_EQ(r.Body, "{\"SaveJson\": {\"Meta\":{\"Hash\":\"" + cloudtest::Hash(stored) +
                          "\",\"Error\":null,\"RealTimediff\":0.0},\"Wrapper\":\"" + stored +
                          "\"},\"Version\": \"" + version + "\"}");
    EXPECT_TRUE(engine::json::Parse(r.Body));
    EXPECT_EQ(r.Header("gameid"), "QEL");
    EXPECT_EQ(r.Header("userid"), "u1");
    EXPECT_EQ(r.Header("gameauthtoken"), "token1");
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    // No network user: no network id, no league.
    EXPECT_EQ(r.Header("veskhubid"), std::nullopt);
    EXPECT_EQ(r.Body.find("LeageJson"), std::string::npos);
    // The token never reaches the log.
    for (const auto& line : h.Log.Lines()) EXPECT_EQ(line.Text.find("token1"), std::string::npos) << line.Text;
}

TEST_F(CloudSaveClient, ASignedInNetworkUserAddsItsIdAndTheLeagueOfThisGameUser) {
    Server.Answer("PUT", "/qel/save", {.Body = Zipped(engine::Json::object())});
    StartRegistered();
    auto user = std::make_shared<kaz::KazUser>();
    user->id = "hub-7";
    user->leagues.emplace();
    kaz::KazLeagueGeneral mine;
    mine.tier = 3;
    // Two leagues are stored under different user ids, so the test shows that the entry is chosen
    // by the game user u1 and not by its position.
    user->leagues->Set("other", kaz::KazLeagueGeneral{});
    user->leagues->Set("u1", mine);
    Network->SetUser(user);
    EXPECT_EQ(Upload(), std::nullopt);

    auto requests = Server.Requests("PUT", "/qel/save");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("veskhubid"), "hub-7");
    // Parsing shows the values but not the layout, so the order of the keys is checked on the raw
    // text afterwards.
    auto body = engine::json::Parse(requests[0].Body);
    ASSERT_TRUE(body);
    ASSERT_TRUE(body->contains("LeageJson"));
    EXPECT_EQ((*body)["LeageJson"], engine::json::ToJson(mine));
    // In order: the save, the league, the version.
    EXPECT_LT(requests[0].Body.find("\"SaveJson\""), requests[0].Body.find("\"LeageJson\": {"));
    EXPECT_LT(requests[0].Body.find("\"LeageJson\""), requests[0].Body.find("\"Version\": \""));
}

TEST_F(CloudSaveClient, CloudSaveSwitchedOffReportsSuccessWithoutARequest) {
    // The user is registered and the network is ready, so only the switch can be what stops the
    // request.
    h.Platform.Register("u1", "token1");
    Network->SetReady(true);
    h.StartMain();
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
    // Guards the premise of the test: without it, a client that is switched on would make the next
    // checks fail for an unclear reason.
    ASSERT_FALSE(Client->UseCloudSave());
    EXPECT_EQ(Upload(), std::nullopt);
    EXPECT_EQ(Server.RequestCount(), 0u);
}

// ---- the error table ----------------------------------------------------------------

struct ErrorCase {
    const char* Name;
    int Status;
    const char* Body;
    // Compared only as a prefix, since the message may go on, for example with the text of the
    // answer.
    const char* ErrorStart;
    const char* Event;
    // 1 where sending the same request again would be refused again, 2 where a second try may
    // succeed. The tracking event is expected equally often, because each attempt is tracked.
    std::size_t Attempts;
};

class CloudSaveErrors : public CloudSaveFixture, public ::testing::WithParamInterface<ErrorCase> {};

// The body can outweigh the status: a 400 whose text starts with an auth error is handled as a 403
// and not repeated, and a 200 with null or an errorMessage is an error. Statuses 201 and 204
// aren't successes here either; only a 200 with a usable body is.
TEST_P(CloudSaveErrors, AreReportedTrackedAndRepeatedOnceWhenARepeatCanHelp) {
    const auto& c = GetParam();
    // The same answer is given to every attempt, so a repeat fails the same way and the count
    // shows whether one was made.
    Server.Answer("PUT", "/qel/save", {.Status = c.Status, .Body = c.Body});
    StartRegistered();
    auto error = Upload();
    ASSERT_TRUE(error);
    // rfind with position 0 can match only at the start, which makes it a test for a prefix.
    EXPECT_EQ(error->rfind(c.ErrorStart, 0), 0u) << *error;
    EXPECT_EQ(Server.Requests("PUT", "/qel/save").size(), c.Attempts);
    EXPECT_EQ(Events(c.Event), c.Attempts);
    // The game and its data are untouched.
    EXPECT_EQ(h.Main().LoadingState(), GameLoadingState::RUNNING);
    EXPECT_TRUE(Data().CurrentData);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CloudSaveErrors,
    ::testing::Values(
        ErrorCase{"Integrity", 409, "conflict", "Code 409: Savegame integrity violation!", "Error_409", 1},
        ErrorCase{"Forbidden", 403, "no", "Code 403: Authentication failed!", "Error_403", 1},
        ErrorCase{"AuthErrorText", 400, "auth error: token expired", "Code 400: Authentication failed!", "Error_403", 1},
        ErrorCase{"ServerError", 500, "boom", "Code 500: Unhandled server error!\n", "Error_500", 2},
        ErrorCase{"TaskTimedOut", 504, "Task timed out after 3.00 seconds",
                  "Code 504: Server timed out. Please try again in a few seconds.", "Error_timeout", 2},
        ErrorCase{"CloudFront", 502, "Generated by CloudFront", "Code 502: CloudFront connection problem.",
                  "Error_cloudfront", 2},
        ErrorCase{"OtherStatus", 418, "teapot", "Code 418: Unhandled response!\nteapot", "Error_unhandled", 2},
        ErrorCase{"Created", 201, "", "Code 201: Unhandled response!", "Error_unhandled", 2},
        ErrorCase{"NoContent", 204, "", "Code 204: Unhandled response!", "Error_unhandled", 2},
        ErrorCase{"NullBody", 200, "null", "Code 200: Unhandled response!\nnull", "Error_unhandled", 2},
        ErrorCase{"QuotedNullBody", 200, "\"null\"", "Code 200: Unhandled response!\nnull", "Error_unhandled", 2},
        ErrorCase{"ErrorMessage", 200, "{\"errorMessage\":\"bad\"}", "Code 200: Unhandled response!\n{\"errorMessage\"",
                  "Error_unhandled", 2}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CloudSaveClient, ARepeatedErrorEndsWithTheSecondAttemptsTextAndOneExceptionReportEach) {
    // Two different failures show which one reaches the caller: the second. The first is left only
    // in the log and the tracking.
    Server.AnswerSequence("PUT", "/qel/save", {{.Status = 500, .Body = "first"}, {.Status = 418, .Body = "second"}});
    StartRegistered();
    auto error = Upload();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->rfind("Code 418: Unhandled response!\nsecond", 0), 0u) << *error;
    std::size_t exceptions = 0;
    // Counts the exception reports of the save request; with one per attempt there must be two,
    // although the caller gets a single error.
    for (const auto& call : h.Tracking.Provider->Calls())
        if (call.rfind("Exception save: Code ", 0) == 0) ++exceptions;
    EXPECT_EQ(exceptions, 2u);
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Warning, "Received error response: Code 500: Unhandled server error!"));
}

TEST_F(CloudSaveClient, ARepeatThatSucceedsIsASuccess) {
    // The first answer fails and the repeat succeeds, so the caller sees no error at all, while
    // the server has counted two requests.
    Server.AnswerSequence("PUT", "/qel/save", {{.Status = 500}, {.Body = Zipped(engine::Json::object())}});
    StartRegistered();
    EXPECT_EQ(Upload(), std::nullopt);
    EXPECT_EQ(Server.Requests("PUT", "/qel/save").size(), 2u);
}

TEST_F(CloudSaveClient, TimeOutsAreConnectionErrorsReportedOncePerSeriesAndNeverRepeated) {
    // Far below the 2000 ms delay of the slow answer, so those requests time out long before the
    // server replies.
    RemoteDataProvider::RequestTimeoutSeconds = 0.3;
    const ScriptedAnswer slow{.Body = Zipped(engine::Json::object()), .Delay = 2000ms};
    const ScriptedAnswer fast{.Body = Zipped(engine::Json::object())};
    // One answer per upload. The first two time-outs form one series and track one event; the fast
    // answer ends the series, so the last time-out starts a new one and the count goes to 2.
    Server.AnswerSequence("PUT", "/qel/save", {slow, slow, fast, slow});
    StartRegistered();
    const std::string noConnection = "Code 0: Local error! Please check your internet connection!";

    EXPECT_EQ(Upload(), noConnection);
    EXPECT_EQ(Upload(), noConnection);
    EXPECT_EQ(Events("Error_0"), 1u);
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Warning, "Cloud save request save got no answer: "));
    EXPECT_EQ(Upload(), std::nullopt);
    EXPECT_EQ(Upload(), noConnection);
    EXPECT_EQ(Events("Error_0"), 2u);
    // The client has given up on the delayed requests, so the server is given time to record them
    // before they are counted. Four uploads and four requests mean that no time-out was repeated.
    EXPECT_TRUE(Server.WaitForRequests(4, 2000ms));
    EXPECT_EQ(Server.Requests("PUT", "/qel/save").size(), 4u);
}

TEST_F(CloudSaveClient, ARefusedConnectionIsACodeZeroError) {
    StartRegistered();
    // Port 1 on the loopback address is expected to have no listener, so the connection is refused
    // at once instead of timing out.
    RemoteDataProvider::SaveGatewayAddress = "http://127.0.0.1:1/";
    // The client is already running with the address of the test server, so it has to read the
    // changed setting again before the upload.
    Client->RefreshAddresses();
    EXPECT_EQ(Upload(), "Code 0: Local error! Please check your internet connection!");
    EXPECT_EQ(Events("Error_0"), 1u);
}

// ---- answers applied to the model ------------------------------------------------------

TEST_F(CloudSaveClient, ASuccessfulAnswerCarriesTheIdentityTransactionsAndItems) {
    engine::Json model = engine::Json::object();
    // Keeps the user id u1 and changes only the token, so the new token shows that the identity
    // was taken from the answer.
    model["Base"] = {{"UserId", "u1"}, {"AuthToken", "server-token"}, {"UserBucket", "Default"}};
    model["LoggedTransactions"] = engine::Json::array();
    model["TransactionsFromServer"] = engine::Json::array({{{"TransactionId", "Gem"}, {"SaveCount", 4}}});
    // The item carries no type of its own. The check further down expects it to be filled from the
    // key, Gem.
    model["Items"] = {{"Gem", {{"LastUpdate", 12.5}, {"Amount", 7}}}};
    // Null means that no backup came with the answer; the game is therefore not replaced and the
    // upload reports success, not SyncError.
    model["Savedata"] = nullptr;
    // Quoted, as some gateways send it.
    Server.Answer("PUT", "/qel/save", {.Body = "\"" + Zipped(model) + "\""});
    StartRegistered();
    EXPECT_EQ(Upload(), std::nullopt);

    const auto& current = *Data().CurrentData;
    ASSERT_TRUE(current.Base);
    EXPECT_EQ(current.Base->AuthToken, "server-token");
    ASSERT_EQ(current.TransactionsFromServer.size(), 1u);
    EXPECT_EQ(current.TransactionsFromServer[0]->TransactionId, "Gem");
    EXPECT_EQ(Data().GetItemAmount("Gem"), 7);
    ASSERT_TRUE(current.Items().Find("Gem"));
    EXPECT_EQ((*current.Items().Find("Gem"))->Type, "Gem");
    // The token was applied to the model above, yet it must not appear in any log line.
    EXPECT_FALSE(h.Log.Contains("server-token"));
}

struct MalformedCase {
    const char* Name;
    std::string Body;
    const char* Warning;  // empty: none
};

class CloudSaveMalformedAnswers : public CloudSaveFixture, public ::testing::WithParamInterface<MalformedCase> {};

// The upload itself was accepted with status 200, so an unreadable answer isn't an error for the
// caller. What matters is that no part of it gets into the model.
TEST_P(CloudSaveMalformedAnswers, ChangeNothingAndCountAsSuccess) {
    Server.Answer("PUT", "/qel/save", {.Body = GetParam().Body});
    StartRegistered();
    // Bound before the upload and read after it; the data object itself has to survive an answer
    // that can't be used.
    auto& current = *Data().CurrentData;
    const auto baseBefore = current.Base;
    const auto itemsBefore = current.Items().size();
    const auto level = h.Main().LastGame()->Save->Level;

    EXPECT_EQ(Upload(), std::nullopt);
    EXPECT_EQ(current.Base, baseBefore);
    EXPECT_EQ(current.Items().size(), itemsBefore);
    // Looks at the first character: for an empty text that is the terminating zero, so no warning
    // is demanded for that case.
    if (*GetParam().Warning) {
        EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Warning, GetParam().Warning));
    }
    // A few more frames give a wrongly started reload the chance to show up in the state or in the
    // level.
    h.Step(3);
    EXPECT_EQ(h.Main().LoadingState(), GameLoadingState::RUNNING);
    EXPECT_EQ(h.Main().LastGame()->Save->Level, level);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloudSaveMalformedAnswers,
    ::testing::Values(
        MalformedCase{"NotBase64", "plain words", ""},
        MalformedCase{"SingleQuoteCharacter", "\"", ""},
        MalformedCase{"NotGzip", "QUJDRA==", "Received data can't be deserialized as DataModel: "},
        MalformedCase{"NotJson", ZippedText("{\"Base\": "), "Received data can't be deserialized as DataModel: "},
        MalformedCase{"NotAnObject", Zipped(engine::Json::array({1, 2})),
                      "Received data can't be deserialized as DataModel: not a JSON object"},
        // A valid identity beside broken items: nothing of it is applied.
        MalformedCase{"WrongTypes", Zipped({{"Base", {{"UserId", "intruder"}}}, {"Items", 5}}),
                      "Received data can't be deserialized as DataModel: "}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- the back end's copy -------------------------------------------------------------------

TEST_F(CloudSaveClient, ABackupThatPassesItsHashReplacesTheGameAndReportsSyncError) {
    // The back end may send the transfer object directly or as a string of JSON. Both forms run in
    // the same game with different levels, 42 and then 43, so the second pass can't succeed on the
    // result of the first.
    for (bool asString : {false, true}) {
        SCOPED_TRACE(asString ? "Savedata as a string" : "Savedata as an object");
        engine::Json model = engine::Json::object();
        const auto transfer = BackupTransfer(asString ? 43 : 42, 50, 1000);
        model["Savedata"] = asString ? engine::Json(engine::json::Dump(transfer)) : transfer;
        Server.Answer("PUT", "/qel/save", {.Body = Zipped(model)});
        // The game is started once; the second pass uploads from the game that the first one put
        // in place.
        if (!asString) StartRegistered();

        // The general text for a replaced game, used because this transfer brings no message of
        // its own.
        EXPECT_EQ(Upload(), "SyncError");
        // The state can still be RUNNING from the old game when this wait first looks. Stepping a
        // frame and waiting again makes sure that the replaced game is the one examined.
        ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
        h.Step();
        ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
        EXPECT_EQ(h.Main().LastGame()->Save->Level, asString ? 43 : 42);
        // The back end's time offset moves the trusted clock to its reading.
        EXPECT_NEAR(h.TrustedNow(), 1050, 5);
    }
}

TEST_F(CloudSaveClient, TheBackEndsMessageComesWithTheReplacedGame) {
    // The fourth argument is the message in the transfer; with it set, the caller gets that text
    // instead of SyncError.
    engine::Json model = {{"Savedata", BackupTransfer(9, 5, 0, std::string("Newer save on another device"))}};
    Server.Answer("PUT", "/qel/save", {.Body = Zipped(model)});
    StartRegistered();
    EXPECT_EQ(Upload(), "Newer save on another device");
    // Lets the replacement begin before the wait, which could otherwise be satisfied by the old
    // game's state.
    h.Step(2);
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
    EXPECT_EQ(h.Main().LastGame()->Save->Level, 9);
}

struct RejectedBackup {
    const char* Name;
    // Damages one aspect of an otherwise valid transfer, so each case reaches exactly the check it
    // is meant for.
    std::function<void(engine::Json& transfer)> Spoil;
    const char* Warning;
};

class CloudSaveRejectedBackups : public CloudSaveFixture, public ::testing::WithParamInterface<RejectedBackup> {};

TEST_P(CloudSaveRejectedBackups, NeverReplaceTheGame) {
    // Level 77 differs from the local level 5 set below, so a backup that was loaded by mistake
    // would be visible at once.
    auto transfer = BackupTransfer(77, 5);
    GetParam().Spoil(transfer);
    Server.Answer("PUT", "/qel/save",
                  {.Body = Zipped({{"Base", {{"UserId", "u1"}, {"UserBucket", "Default"}}}, {"Savedata", transfer}})});
    StartRegistered();
    h.Main().LastGame()->Save->Level = 5;
    // A rejected backup isn't an error of the upload: the caller sees success, and only the log
    // tells of it.
    EXPECT_EQ(Upload(), std::nullopt);
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Warning, GetParam().Warning));
    // The identity of the same answer is still taken.
    ASSERT_TRUE(Data().CurrentData->Base);
    EXPECT_EQ(Data().CurrentData->Base->UserId, "u1");
    // Gives a replacement that was started by mistake several frames to take effect before the
    // state and the level are checked.
    h.Step(5);
    EXPECT_EQ(h.Main().LoadingState(), GameLoadingState::RUNNING);
    EXPECT_EQ(h.Main().LastGame()->Save->Level, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloudSaveRejectedBackups,
    ::testing::Values(
        RejectedBackup{"HashMismatch", [](engine::Json& t) { t["Meta"]["Hash"] = std::string(32, '0'); },
                       "Wrong save hash from server! "},
        RejectedBackup{"HashUpperCase",
                       [](engine::Json& t) {
                           // The digits are the same and only the letters change case, so this
                           // case requires the comparison to be exact. The cast to unsigned char
                           // is needed because toupper is undefined for negative values.
                           std::string hash = t["Meta"]["Hash"];
                           for (char& ch : hash) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                           t["Meta"]["Hash"] = hash;
                       },
                       "Wrong save hash from server! "},
        RejectedBackup{"NoHash", [](engine::Json& t) { t["Meta"]["Hash"] = nullptr; }, "Wrong save hash from server! "},
        RejectedBackup{"WrapperNotGzip",
                       [](engine::Json& t) {
                           // The hash is recomputed for the bad text. Otherwise the hash check
                           // would reject it first and the unzipping would never be reached.
                           t["Wrapper"] = "QUJDRA==";
                           t["Meta"]["Hash"] = cloudtest::Hash("QUJDRA==");
                       },
                       "Save from server can't be unzipped: "},
        RejectedBackup{"WrapperNotASave",
                       [](engine::Json& t) {
                           // Properly zipped and hashed again, but the JSON inside breaks off, so
                           // only the parser can reject it.
                           const auto text = ZippedText("{\"Game\": [");
                           t["Wrapper"] = text;
                           t["Meta"]["Hash"] = cloudtest::Hash(text);
                       },
                       "Save from server is not JSON"},
        RejectedBackup{"NoWrapper", [](engine::Json& t) { t["Wrapper"] = nullptr; },
                       "Save from server can't be read: no save text"},
        RejectedBackup{"TransferOfWrongTypes", [](engine::Json& t) { t["Meta"] = "meta"; },
                       "Save from server can't be read: "},
        RejectedBackup{"TransferTextNotJson", [](engine::Json& t) { t = "{\"Meta\": "; },
                       "Save from server can't be read: "}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CloudSaveClient, AnAnswerForDataClearedMeanwhileIsDropped) {
    engine::Json model = {{"Base", {{"UserId", "old-player"}}}, {"Savedata", BackupTransfer(66, 5)}};
    // The delay leaves time to clear the data while the request is still under way.
    Server.Answer("PUT", "/qel/save", {.Body = Zipped(model), .Delay = 300ms});
    StartRegistered();
    bool done = false;
    std::optional<std::string> error;
    // Called directly because the test has to act between the request and its answer, without
    // first waiting for the upload to finish.
    Client->saveToCloud("U1RPUkVE", [&](const std::optional<std::string>& e) {
        done = true;
        error = e;
    });
    // Replaces the data that the request was sent for; the late answer now belongs to a game that
    // no longer exists.
    h.Main().CreateNewGame();
    ASSERT_TRUE(h.StepUntilAnswered([&] { return done; }));
    // Dropping the answer must still complete the callback, with an error saying that it was
    // ignored, so that a caller isn't left waiting.
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("ignored"), std::string::npos) << *error;
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
    ASSERT_TRUE(Data().CurrentData);
    // The new data may have no identity yet or one of its own; the only thing ruled out is the one
    // from the late answer. The level 66 of its backup must not appear either.
    EXPECT_FALSE(Data().CurrentData->Base && Data().CurrentData->Base->UserId == "old-player");
    EXPECT_NE(h.Main().LastGame()->Save->Level, 66);
}

// ---- registration ---------------------------------------------------------------------------

TEST_F(CloudSaveClient, RegistrationPostsTheDeviceAndAnswersTheNewIdentity) {
    // The new identity differs from the registered u1, so the values in the callback can only come
    // from this answer.
    engine::Json model = {{"Base", {{"UserId", "u9"}, {"AuthToken", "secret-token-9"}, {"UserBucket", "Default"}}}};
    Server.Answer("POST", "/qel/register", {.Body = Zipped(model)});
    StartRegistered();
    bool done = false;
    std::optional<std::string> userId, token;
    Client->Register("device-1", "ident-1", "BucketB", false,
                     [&](const std::optional<std::string>& u, const std::optional<std::string>& t) {
                         done = true;
                         userId = u;
                         token = t;
                     });
    ASSERT_TRUE(h.StepUntilAnswered([&] { return done; }));
    EXPECT_EQ(userId, "u9");
    EXPECT_EQ(token, "secret-token-9");
    auto requests = Server.Requests("POST", "/qel/register");
    ASSERT_EQ(requests.size(), 1u);
    // Compact JSON in a fixed order, unlike the body of an upload. The first argument is sent as
    // PushToken and the second as IdentId; swapping them would still give valid JSON, which is why
    // the whole text is compared.
    EXPECT_EQ(requests[0].Body, "{\"PlatformName\":\"Android\",\"UserBucket\":\"BucketB\",\"IdentId\":\"ident-1\","
                                "\"PushToken\":\"device-1\",\"Version\":\"" +
                                    pryl::Constants::Instance().GetFullVersion() + "\"}");
    EXPECT_FALSE(h.Log.Contains("secret-token-9"));
}

TEST_F(CloudSaveClient, AFailedRegistrationAnswersNoIdentity) {
    Server.Answer("POST", "/qel/register", {.Status = 500});
    StartRegistered();
    int calls = 0;
    // Filled with values beforehand, so the empty results below prove that the callback has
    // cleared them.
    std::optional<std::string> userId = "x", token = "y";
    Client->Register("device-1", "", "Default", false,
                     [&](const std::optional<std::string>& u, const std::optional<std::string>& t) {
                         ++calls;
                         userId = u;
                         token = t;
                     });
    ASSERT_TRUE(h.StepUntilAnswered([&] { return calls > 0; }));
    // Two requests are sent because a 500 is repeated, but the caller hears of the outcome only
    // once, after the second.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(userId, std::nullopt);
    EXPECT_EQ(token, std::nullopt);
    EXPECT_EQ(Server.Requests("POST", "/qel/register").size(), 2u);
}

TEST_F(CloudSaveClient, ARegistrationAnsweredBeforeTheDataExistIsAppliedOnceTheyDo) {
    engine::Json model = {{"Base", {{"UserId", "u5"}, {"AuthToken", "t5"}, {"UserBucket", "Default"}}}};
    Server.Answer("POST", "/qel/register", {.Body = Zipped(model)});
    PinCloudSave();
    h.Platform.Register("u1", "token1");
    // Holds the start at WAIT_FOR_LOAD, where CurrentData is still null, so the answer arrives
    // before there is anything to apply it to.
    h.Platform.LoadOnStart = false;
    Network->SetReady(true);
    h.StartMain();
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::WAIT_FOR_LOAD));
    bool done = false;
    std::optional<std::string> userId;
    Client->Register("device-1", "", "Default", false,
                     [&](const std::optional<std::string>& u, const std::optional<std::string>&) {
                         done = true;
                         userId = u;
                     });
    // First makes sure that the request has reached the server; otherwise the missing callback
    // below could simply mean that nothing was sent yet.
    ASSERT_TRUE(h.StepUntilAnswered([&] { return Server.RequestCount() >= 1; }));
    // Not asserted, as this wait is meant to run out: half a second passes in which the answer
    // must be held back.
    h.StepUntilAnswered([&] { return done; }, 0.5);
    EXPECT_FALSE(done);
    EXPECT_EQ(Data().CurrentData, nullptr);

    // Lets the load finish and the data come into being. The waiting answer is applied then, and
    // its u5 takes the place of the u1 the platform had registered.
    h.Platform.FinishIdentityLoad();
    ASSERT_TRUE(h.StepUntilAnswered([&] { return done; }));
    EXPECT_EQ(userId, "u5");
    ASSERT_TRUE(Data().CurrentData && Data().CurrentData->Base);
    EXPECT_EQ(Data().CurrentData->Base->UserId, "u5");
}

// ---- generic authentication ---------------------------------------------------------------------

TEST_F(CloudSaveClient, GenericAuthPostsToTheAuthRouteAndAnswersItsText) {
    // This route doesn't lie under the game's own /qel/ path. The first answer is quoted and must
    // arrive without its quotes; the second is a plain failure.
    Server.AnswerSequence("POST", "/auth/live/index", {{.Body = "\"welcome\""}, {.Status = 400, .Body = "bad"}});
    StartRegistered();
    struct Result {
        bool Done = false;
        std::optional<std::string> Text;
        bool Success = false;
    };
    // Sends one authentication and waits for its callback. r is captured by reference, so the wait
    // has to come before the return.
    auto auth = [&] {
        Result r;
        Data().GenericAuth("email", "p1", "ident", "tok-secret", [&r](const std::optional<std::string>& t, bool s) {
            r.Done = true;
            r.Text = t;
            r.Success = s;
        });
        EXPECT_TRUE(h.StepUntilAnswered([&] { return r.Done; }));
        return r;
    };
    auto first = auth();
    EXPECT_EQ(first.Text, "welcome");
    EXPECT_TRUE(first.Success);
    auto second = auth();
    // The text of a failed answer isn't passed on: the caller gets no text, only the false flag.
    EXPECT_EQ(second.Text, std::nullopt);
    EXPECT_FALSE(second.Success);
    EXPECT_EQ(Events("Error_409"), 1u);  // the back end's code for a wrong input

    auto requests = Server.Requests("POST", "/auth/live/index");
    ASSERT_EQ(requests.size(), 2u);  // never repeated
    // The game id is sent both in the body and as a header, and the exact text fixes the order of
    // the fields.
    EXPECT_EQ(requests[0].Body,
              R"({"authMethod":"email","playerId":"p1","identity":"ident","token":"tok-secret","gameId":"QEL"})");
    EXPECT_EQ(requests[0].Header("gameid"), "QEL");
    EXPECT_FALSE(h.Log.Contains("tok-secret"));
}

// ---- the chat webhook -------------------------------------------------------------------------------

TEST(CloudSaveWebhook, PostsTheMessageAsAFormAndReportsTheOutcome) {
    engine::CapturingLogSink log;
    testsupport::LoopbackServer server;
    // For the webhook a 204 is a success, although the save route treats the same status as an
    // error.
    server.AnswerSequence("POST", "/hook/secret-123", {{.Status = 204}, {.Status = 500}});
    testsupport::FrameHarness frames;
    auto send = [&](const std::string& link) {
        std::optional<bool> outcome;
        // The reference captured here stays valid for the loop below, which steps the routine
        // until it has set the outcome.
        frames.Engine().StartRoutine(pryl::DiscordHelper::SendWebhook(link, "Sync failed: 5 & more = bad",
                                                                      [&](bool ok) { outcome = ok; }));
        // Each round runs the routine for a frame and then lets pending requests finish. The limit
        // of 100 rounds ends the test with an empty outcome instead of hanging.
        for (int i = 0; i < 100 && !outcome; ++i) {
            frames.Step();
            frames.Engine().Http().Drain(1.0);
        }
        return outcome;
    };
    EXPECT_EQ(send(server.Url("/hook/secret-123")), true);
    EXPECT_EQ(send(server.Url("/hook/secret-123")), false);
    // No listener is expected on this port, so a refused connection has to be reported as false as
    // well.
    EXPECT_EQ(send("http://127.0.0.1:1/hook/secret-123"), false);
    auto requests = server.Requests("POST", "/hook/secret-123");
    // The third message never reached this server, and the one answered with 500 wasn't sent
    // again.
    ASSERT_EQ(requests.size(), 2u);
    // Form encoding turns spaces into plus signs and escapes the rest. Left as they are, the & and
    // = in the message would split it into further fields.
    EXPECT_EQ(requests[0].Body, "content=Sync+failed%3A+5+%26+more+%3D+bad");
    // The webhook's address is its secret.
    EXPECT_FALSE(log.Contains("secret-123"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "DiscordHelper: webhook message not sent: "));
}

}  // namespace
