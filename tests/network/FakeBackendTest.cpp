// The network client against the stand-in back end: what each operation sends
// and how its answer comes back, and failures, time-outs and garbage scripted
// on any route.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "FakeKazBackend.h"
#include "FakeKazEnvironment.h"
#include "engine/Codecs.h"
#include "network/KazDataProvider.h"
#include "support/FrameHarness.h"
#include "support/TempProfile.h"

namespace {

using namespace std::chrono_literals;

// Runs the network client over real local sockets against a back end started for each test. Run
// advances frames until a callback has answered, and Login and Slot wrap it and store the returned
// user in the environment, from which later operations take the user's token. A test therefore
// logs in before it touches save slots, campaigns or the account. Requests recorded by the back
// end show what was sent, and faults scripted per route show how failures come back. The
// cloud-save and picture tests bypass the client and speak HTTP directly.
class FakeBackend : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Backend.Start());
        kaz::KazDataProvider::SetBaseAddress(Backend.NetworkBaseUrl());
        // One second lies well under the 3000 ms limit in Run, so a request that gets no answer
        // reports its failure through the callback before Run gives up.
        kaz::KazDataProvider::SetRequestTimeoutSeconds(1);
        Provider = &Frames.Engine().CreateGameObject("Kaz").AddComponent<kaz::KazDataProvider>();
    }
    void TearDown() override {
        // The address, time-out and tracking session are reached through static functions and
        // outlive the fixture, so they are put back for the next test.
        kaz::KazDataProvider::SetBaseAddress("");
        kaz::KazDataProvider::SetRequestTimeoutSeconds(0);
        kaz::KazTrackingEvent::ResetSession();
    }

    // Runs the routine until done() (real time passes for the sockets).
    template <class Pred>
    bool Run(engine::Routine routine, Pred done) {
        Frames.Engine().StartRoutine(std::move(routine));
        const auto end = std::chrono::steady_clock::now() + 3000ms;
        // The condition is tested before each step, so the loop ends in the frame that delivers
        // the answer, and a condition that already holds costs no frame.
        while (!done() && std::chrono::steady_clock::now() < end) {
            Frames.Step();
            // Gives the back end and the sockets time to work; stepping frames alone would just
            // spin.
            std::this_thread::sleep_for(1ms);
        }
        // Asks once more, so an answer delivered by the last step before the limit still counts.
        // False means the time ran out.
        return done();
    }
    // Logs in with the methods and holds the user in the environment.
    std::shared_ptr<kaz::KazUser> Login(std::vector<kaz::AuthenticationLoginMethod> methods,
                                        std::vector<kaz::KazErrorResponse>* errors = nullptr) {
        std::shared_ptr<kaz::KazUser> user;
        bool answered = false;
        // A rejected login must also answer, through the error callback, so running out of time is
        // a failure even where no user is expected.
        EXPECT_TRUE(Run(Provider->Login(
                            std::move(methods),
                            [&](std::shared_ptr<kaz::KazUser> u) {
                                user = std::move(u);
                                // A null user does not count as an answer here: the wait goes on
                                // until the error callback has delivered its list.
                                answered = user != nullptr;
                            },
                            [&](const std::vector<kaz::KazErrorResponse>& e) {
                                answered = true;
                                if (errors) *errors = e;
                            }),
                        [&] { return answered; }));
        // A rejected login leaves the earlier user in the environment.
        if (user) Env.User = user;
        return user;
    }
    // Takes a function that receives the callback and returns the routine, so adding, updating and
    // deleting a slot share one wait. Unlike in Login, null is an answer here and means the
    // operation failed; null also comes back if Run reaches its limit.
    std::shared_ptr<kaz::KazUser> Slot(std::function<engine::Routine(kaz::KazDataProvider::UserCallback)> operation) {
        std::shared_ptr<kaz::KazUser> user;
        bool answered = false;
        Run(operation([&](std::shared_ptr<kaz::KazUser> u) {
                user = std::move(u);
                answered = true;
            }),
            [&] { return answered; });
        if (user) Env.User = user;
        return user;
    }
    // Lists the ids in the order the user holds them. A user without an entry for qel gives an
    // empty list, and a slot without an id gives an empty text.
    static std::vector<std::string> SlotIds(const kaz::KazUser& user) {
        std::vector<std::string> ids;
        if (const auto* slots = user.gameUsers.Find("qel"))
            for (const auto& slot : *slots) ids.push_back(slot.id.value_or(""));
        return ids;
    }

    // Members are destroyed in reverse order, so the frames and the provider living in them go
    // first and the back end they talk to goes last.
    kazbackend::FakeKazBackend Backend;
    testsupport::TempProfile Profile;
    testsupport::FakeKazEnvironment Env;
    testsupport::FrameHarness Frames;
    // Owned by the game object created in SetUp; this is just a pointer to it.
    kaz::KazDataProvider* Provider = nullptr;
};

TEST_F(FakeBackend, ALoginFindsTheAccountOfAKnownSignInAndRejectsAWrongNetworkToken) {
    const auto created = Login({kaz::AuthenticationLoginMethod("email", "a@example.org", "mail-token")});
    ASSERT_TRUE(created);
    EXPECT_FALSE(created->id.empty());
    EXPECT_EQ(created->identities, std::vector<std::string>{"email"});
    ASSERT_TRUE(created->vip);
    EXPECT_EQ(created->vip->pointsNextRank, 100);

    const auto again = Login({kaz::AuthenticationLoginMethod("email", "a@example.org", "mail-token")});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, created->id);
    // Signs in by the account's own id and token instead of the mail address, and must reach the
    // same account.
    const auto byNetwork = Login({kaz::AuthenticationLoginMethod("kaz", created->id, *created->authToken)});
    ASSERT_TRUE(byNetwork);
    EXPECT_EQ(byNetwork->id, created->id);
    // Three logins so far, yet one account: the repeated sign-ins found it instead of creating
    // more.
    EXPECT_EQ(Backend.UserIds().size(), 1u);

    std::vector<kaz::KazErrorResponse> errors;
    // The id is right and the token wrong, so the refusal rests on the token.
    EXPECT_FALSE(Login({kaz::AuthenticationLoginMethod("kaz", created->id, "stolen")}, &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].errorCode, kaz::KazErrorCodes::AUTH_FAILED);

    // The first recorded request belongs to the first login. The body is an array whose entry also
    // carries the game and its user id, neither of which was passed to Login.
    const auto body = Backend.Requests("/live/auth").at(0).Json();
    ASSERT_TRUE(body.is_array());
    EXPECT_EQ(body.at(0).at("authMethod"), "email");
    EXPECT_EQ(body.at(0).at("gameId"), "qel");
    EXPECT_EQ(body.at(0).at("gameUserId"), "47651");
}

TEST_F(FakeBackend, SaveSlotsAreAddedUpdatedAndDeletedForTheAuthenticatedUser) {
    ASSERT_TRUE(Login({kaz::AuthenticationLoginMethod("email", "a@example.org", "t")}));
    auto user = Slot([&](auto done) { return Provider->AddGame("47651", "game-token", std::nullopt, done); });
    ASSERT_TRUE(user);
    EXPECT_EQ(SlotIds(*user), std::vector<std::string>{"47651"});
    user = Slot([&](auto done) { return Provider->AddGame("50000", "other-token", std::nullopt, done); });
    ASSERT_TRUE(user);
    EXPECT_EQ(SlotIds(*user), (std::vector<std::string>{"47651", "50000"}));
    // New slots go to the end: 47651 is at index 0 and 50000 at index 1, which the index lookups
    // here and below rely on.
    EXPECT_EQ(user->gameUsers.Find("qel")->at(1).authToken, "other-token");

    kaz::KazMeta meta;
    meta.Set("Premium currency", "120");
    user = Slot([&](auto done) { return Provider->UpdateGame("47651", meta, done); });
    ASSERT_TRUE(user);
    EXPECT_EQ(user->gameUsers.Find("qel")->at(0).meta.Get("Premium currency"), "120");
    const auto update = Backend.Requests("/live/updatesavegame").at(0).Json();
    // Slot has already replaced the stored user with the one from the answer, so this also shows
    // that the update kept the same token.
    EXPECT_EQ(update.at("kazAuthToken"), *Env.User->authToken);
    EXPECT_EQ(update.at("endpointData").at("platform"), "Android");

    user = Slot([&](auto done) { return Provider->DeleteGame("50000", done); });
    ASSERT_TRUE(user);
    EXPECT_EQ(SlotIds(*user), std::vector<std::string>{"47651"});

    // Another user's token is refused: the operation answers null.
    Env.User->authToken = "not-the-token";
    // Slot 47651 still exists at this point, so null comes from the token and not from a missing
    // slot.
    EXPECT_FALSE(Slot([&](auto done) { return Provider->DeleteGame("47651", done); }));
}

TEST_F(FakeBackend, CampaignsTrackingValuesAndTheAccountDeletion) {
    // An empty list of sign-in methods still yields a user, which is enough for the operations
    // below.
    ASSERT_TRUE(Login({}));
    Backend.SeedDemoContent();
    std::shared_ptr<kaz::KazDataProvider::CampaignList> campaigns;
    ASSERT_TRUE(Run(Provider->GetCampaigns([&](auto list) { campaigns = std::move(list); }),
                    [&] { return campaigns != nullptr; }));
    // The order matters as well as the number: the news campaign comes first and the league
    // second.
    ASSERT_EQ(campaigns->size(), 2u);
    EXPECT_TRUE(campaigns->at(0)->IsNews());
    EXPECT_TRUE(campaigns->at(1)->IsLeague());

    // This call has no callback, so arrival is observed at the back end instead.
    Run(Provider->TrackEvent(Env.User->id, "qel", "news_shown", std::nullopt),
        [&] { return Backend.RequestCount("/live/trackevent") > 0; });
    EXPECT_EQ(Backend.Requests("/live/trackevent").at(0).Json().at("eventType"), "news_shown");
    std::optional<int> conversion;
    ASSERT_TRUE(Run(Provider->RequestConversionValue(Env.User->id, "qel", 0.5f, "USD", 1.0f,
                                                     [&](int v) { conversion = v; }),
                    [&] { return conversion.has_value(); }));
    EXPECT_EQ(conversion, 0);

    std::optional<bool> deleted;
    ASSERT_TRUE(Run(Provider->DeleteKazAccount([&](bool ok) { deleted = ok; }), [&] { return deleted.has_value(); }));
    EXPECT_TRUE(*deleted);
    EXPECT_TRUE(Backend.UserIds().empty());
    // Without the reset the second wait would end at once on the first deletion's true.
    deleted.reset();
    ASSERT_TRUE(Run(Provider->DeleteKazAccount([&](bool ok) { deleted = ok; }), [&] { return deleted.has_value(); }));
    // The account is already gone, so deleting it again answers false instead of leaving the
    // caller waiting.
    EXPECT_FALSE(*deleted);
}

TEST_F(FakeBackend, ScriptedFailuresTimeOutsAndGarbageGiveTheFailureValue) {
    ASSERT_TRUE(Login({}));
    struct Case {
        const char* name;
        // Sets up one fault on the route; it runs just before the request it is meant for.
        std::function<void()> script;
    };
    const std::vector<Case> cases = {
        {"503", [&] { Backend.Fail("/live/addsavegame", 503, "{}", 1); }},
        {"404", [&] { Backend.Fail("/live/addsavegame", 404, "{}", 1); }},
        {"garbage", [&] { Backend.Garbage("/live/addsavegame", 1); }},
        {"no answer", [&] { Backend.Hang("/live/addsavegame", 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        int calls = 0;
        // Starts as true so that a callback that never comes fails the check below instead of
        // passing as a failure value.
        bool gotUser = true;
        Run(Provider->AddGame("47651", "game-token", std::nullopt,
                              [&](std::shared_ptr<kaz::KazUser> u) {
                                  ++calls;
                                  gotUser = u != nullptr;
                              }),
            [&] { return calls > 0; });
        // A failure must be reported exactly once; a second call within the same step would show
        // up here as 2.
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(gotUser);
        // Lets go of the request held by the no-answer row before the next step of the test.
        Backend.ReleaseHanging();
    }
    // The faults were for one request each: the next one is served.
    EXPECT_TRUE(Slot([&](auto done) { return Provider->AddGame("47651", "game-token", std::nullopt, done); }));
}

// The cloud-save routes as the stand-in serves them: a registration hands out
// an identity; an upload older than the kept copy is answered with that copy.
TEST_F(FakeBackend, TheCloudSaveRoutesKeepTheNewestCopy) {
    httplib::Client client("127.0.0.1", Backend.Port());
    const auto registered = client.Post("/qel/register", R"({"PlatformName":"Android","IdentId":"i"})",
                                        "application/json");
    ASSERT_TRUE(registered);
    // The answer is Base64 text around gzip data around JSON, so it is unpacked in that order. The
    // identity in it is needed for the uploads below.
    const auto model = engine::json::Parse(*engine::GzipDecompress(*engine::Base64Decode(registered->body)));
    ASSERT_TRUE(model);
    const std::string userId = model->at("Base").at("UserId");
    const std::string token = model->at("Base").at("AuthToken");

    // Sends one save with the given count under the registered user. The token is a parameter so
    // that a wrong one can be tried.
    const auto upload = [&](int saveCount, const std::string& authToken) {
        // The count is written both inside the wrapper and beside it. For 5 the text is
        // {"Wrapper":{"Game":{},"SaveCount":5},"SaveCount":5}.
        const std::string root = R"({"Wrapper":{"Game":{},"SaveCount":)" + std::to_string(saveCount) +
                                 R"(},"SaveCount":)" + std::to_string(saveCount) + "}";
        // The save text is followed by an empty array and an empty object, joined by the same
        // separator, then compressed and encoded. Base64 has no quotes or backslashes, so the
        // result fits into the JSON below without escaping.
        const std::string wrapper = engine::Base64Encode(*engine::GzipCompress(root + "-=|=-[]-=|=-{}"));
        const std::string body = R"({"SaveJson":{"Meta":{"Hash":"h"},"Wrapper":")" + wrapper + R"("},"Version":"1"})";
        return client.Put("/qel/save", {{"userid", userId}, {"gameauthtoken", authToken}}, body, "application/json");
    };
    // True when the answer carries a save, which is how the back end hands its kept copy back. An
    // answer that is not JSON counts as false.
    const auto savedata = [](const httplib::Result& answer) {
        auto j = engine::json::Parse(*engine::GzipDecompress(*engine::Base64Decode(answer->body)));
        return j && j->contains("Savedata");
    };
    // Traces the rule: 5 is stored, 1 is older and gets the kept copy back while 5 remains, and 6
    // replaces it.
    auto answer = upload(5, token);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_FALSE(savedata(answer));
    EXPECT_EQ(Backend.StoredSaveCount(userId), 5);
    answer = upload(1, token);
    EXPECT_TRUE(savedata(answer));
    EXPECT_EQ(Backend.StoredSaveCount(userId), 5);
    answer = upload(6, token);
    EXPECT_FALSE(savedata(answer));
    EXPECT_EQ(Backend.StoredSaveCount(userId), 6);
    // 7 would be the newest copy, so the 403 can only come from the wrong token.
    EXPECT_EQ(upload(7, "wrong")->status, 403);
}

TEST_F(FakeBackend, ThePopupCampaignsPicturesAreServedByNameOnly) {
    // The second argument comes back as the bundle reference, and the button image is given as an
    // address on this back end.
    Backend.AddPopupCampaign("popup-1", "Timewarp1h");
    const auto campaigns = Backend.Campaigns();
    ASSERT_EQ(campaigns.size(), 1u);
    EXPECT_EQ(campaigns[0].at("popupData").at("bundleReference"), "Timewarp1h");
    EXPECT_EQ(campaigns[0].at("popupData").at("buttonImage"), Backend.PictureUrl("button"));

    httplib::Client client("127.0.0.1", Backend.Port());
    const auto picture = client.Get("/pictures/button.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->body, kazbackend::FakeKazBackend::PicturePng(64, 64));
    // The names stand for a path separator hidden as %2F, a second dot, a missing extension and an
    // empty name. Each must give 404.
    for (const char* refused : {"/pictures/..%2Fsecret.png", "/pictures/a.b.png", "/pictures/button", "/pictures/.png"})
        EXPECT_EQ(client.Get(refused)->status, 404) << refused;
    Backend.Garbage("/pictures/button.png", 1);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the body begins with the garbage page instead of picture data.
    EXPECT_EQ(client.Get("/pictures/button.png")->body.rfind("<html>", 0), 0u);
}

}  // namespace
