// The offer wall through the platform manager: the page opened in the
// browser, the reward service asked on the way back, and which of its
// records are booked (once each, their ids kept in the save across a
// restart), against a loopback reward service.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/GameSave.h"
#include "framework/PrylMain.h"
#include "framework/SerializedSaveType.h"
#include "platform/MobileAdProviderAppLovin.h"
#include "platform/PlatformManager.h"
#include "platform/PrivacyHelper.h"
#include "sdk/TaskThreads.h"
#include "support/LoopbackServer.h"
#include "support/StartupHarness.h"

namespace {

namespace fs = std::filesystem;
using pryl::MobileAdProviderBase;
using testsupport::ScriptedAnswer;
using testsupport::StartupHarness;

// One unit of the reward costs nothing and yields 1 Premium, so a record with 50 rewards adds 50
// Premium.
constexpr const char* WallDefinitions = R"({
  "Gem": {}, "Premium": {},
  "OfferWallReward": {"Cost": {"Type": "Premium", "Amount": 0}, "Result": {"Type": "Premium", "Amount": 1}}
})";
constexpr const char* NoRewardDefinitions = R"({"Gem": {}, "Premium": {}})";

ScriptedAnswer Json(int status, std::string body) {
    return ScriptedAnswer{.Status = status, .Body = std::move(body), .ContentType = "application/json"};
}

// Each test starts a whole app through the harness, scripts the answers of the loopback service
// and then steps frames until the answer has been booked. The harness sits behind a pointer
// because some tests end the app and start another one within the same test, while the service
// keeps running.
class OfferWall : public ::testing::Test {
protected:
    ~OfferWall() override {
        // The app ends first, then its background tasks get up to five seconds. Only after that
        // are the shared offer wall settings cleared, and the loopback service, being a member, is
        // still there for requests that finish late.
        h.reset();
        sdk::TaskThreads::WaitIdle(5.0);
        MobileAdProviderBase::OfferWallConfig() = {};
        std::error_code ec;
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program.
        if (!backup.empty()) fs::remove_all(backup, ec);
    }

    // Registered as "u1", cloud save on, running, the first sync over.
    // With a profile folder, the start continues what that folder holds.
    void Start(const char* definitions = WallDefinitions, const char* revUId = "wall-7",
               const fs::path& profileFrom = {}) {
        // The new harness is built before the assignment drops the old one. A test that starts
        // twice therefore resets `h` first, or two apps would exist at once.
        h = std::make_unique<StartupHarness>();
        if (!profileFrom.empty()) {
            fs::copy(profileFrom, h->Profile.Root(),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            // The settings must be read again from the copied files, and before the app starts on
            // them.
            h->Profile.Reopen();
        }
        h->Definitions = definitions;
        // After the harness: its start-up reset puts the settings back.
        MobileAdProviderBase::OfferWallConfig().RewardBaseAddress = Rewards.Url("");
        MobileAdProviderBase::OfferWallConfig().PageBaseAddress = "https://wall.example/";
        // Short enough for the case with a delayed answer: that one takes four seconds and runs
        // into this limit.
        MobileAdProviderBase::OfferWallConfig().TimeoutSeconds = 2;
        // Null leaves the value unset on the server, while a blank text is passed on as it is.
        if (revUId) h->RemoteConfig.Fake->SetServerValue("RevUOfferwallId", revUId);
        // A failed ASSERT leaves only this function, not the test that called it.
        ASSERT_TRUE(h->StartRegistered());
        h->Step(4);
    }
    // These accessors look their object up on each call, since a restart replaces the app and
    // references kept from before would dangle.
    pryl::TransactionEngine& Data() { return *pryl::AppTransactions(); }
    pryl::PlatformManager& Platform() { return h->Platform; }
    MobileAdProviderBase& Provider() { return *h->App.GetComponent<pryl::MobileAdProviderAppLovin>(); }
    int Premium() { return Data().GetItemAmount("Premium"); }
    std::vector<std::string> BookedIds() {
        return Data().CurrentData->Savedata->FrameworkSave()->OfferWallEventIds;
    }
    // Fetches and lets the answer arrive and be booked.
    void Fetch() {
        const auto before = Rewards.Requests("GET", "/dev/rewards").size();
        Platform().FetchOfferwallRewards();
        // Both conditions are needed. A cleared fetching flag alone could also mean that the fetch
        // has not begun, and a new request alone only shows that the service was reached, not that
        // its answer has been handled.
        ASSERT_TRUE(h->StepUntilAnswered([&] {
            return Rewards.Requests("GET", "/dev/rewards").size() > before && !Provider().IsFetchingOfferwallRewards();
        }));
        h->Step(4);
    }
    bool Logged(engine::LogLevel level, const std::string& text) const { return h->Log.Contains(level, text); }

    // Declared before the harness and so destroyed after it: the service outlives the app that
    // talks to it.
    testsupport::LoopbackServer Rewards;
    std::unique_ptr<StartupHarness> h;
    // Stays empty unless a test copies a profile, and the destructor removes it only when it is
    // set.
    fs::path backup;
};

TEST_F(OfferWall, OnlyWholeRewardsOfThisPlayerNotClaimedAndNotBookedBeforeAreBooked) {
    Start();
    const int before = Premium();
    Rewards.Answer("GET", "/dev/rewards", Json(200, R"([
        {"UserId":"u1","EventId":"e-good","Rewards":50,"Claimed":false,"ItemName":"Survey"},
        {"UserId":"u1","EventId":"e-zero","Rewards":0,"Claimed":false},
        {"UserId":"u1","EventId":"e-negative","Rewards":-5,"Claimed":false},
        {"UserId":"u1","EventId":"e-fraction","Rewards":2.5,"Claimed":false},
        {"UserId":"u1","EventId":"e-text","Rewards":"20","Claimed":false},
        {"UserId":"u1","EventId":"e-huge","Rewards":4294967296,"Claimed":false},
        {"UserId":"u2","EventId":"e-other-user","Rewards":10,"Claimed":false},
        {"UserId":"u1","EventId":"e-claimed","Rewards":10,"Claimed":true},
        {"UserId":"u1","Rewards":10,"Claimed":false},
        {"UserId":"u1","EventId":"e-good","Rewards":50,"Claimed":false},
        "garbage",
        {"UserId":" u1 ","EventId":"e-second","Rewards":20.0}
    ])"));
    Fetch();
    // Two records count: 50 from "e-good" and 20 from "e-second" make 70. The latter shows that
    // spaces around the user id are ignored, that 20.0 is a whole number and that a missing
    // "Claimed" means not claimed. The second "e-good" is a duplicate within one answer, and
    // 4294967296 does not fit into 32 bits.
    EXPECT_EQ(Premium() - before, 70);
    EXPECT_EQ(BookedIds(), (std::vector<std::string>{"e-good", "e-second"}));
    // The logged number is the length of the array before any record is sorted out, including the
    // entry that is no object.
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "Received 12 pending rewards from Offerwall"));
    EXPECT_FALSE(h->Remote.Uploads.empty());

    // The service reports the same records again: nothing is booked twice.
    Fetch();
    EXPECT_EQ(Premium() - before, 70);
    EXPECT_EQ(BookedIds().size(), 2u);
}

TEST_F(OfferWall, ABookingSurvivesTheAppDyingBeforeItsUploadAndIsNotBookedAgain) {
    Start();
    const int before = Premium();
    h->Remote.HoldUploads = true;  // the upload never ends: the app dies first
    Rewards.Answer("GET", "/dev/rewards", Json(200, R"([{"UserId":"u1","EventId":"e-1","Rewards":40}])"));
    Fetch();
    // The reward is in the player's hands although the upload is still pending; booking does not
    // wait for the cloud.
    ASSERT_EQ(Premium() - before, 40);

    // What the dead app left on disk is what the next start reads.
    engine::Settings::FlushAll();
    // Lets background work finish, so that the copy below is not taken in the middle of a write.
    sdk::TaskThreads::WaitIdle(5.0);
    // The address of the fixture keeps the folder name apart from those of other fixtures alive at
    // the same time.
    backup = fs::temp_directory_path() /
             ("offerwall-restart-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::remove_all(backup);
    // Has to happen before the reset, as the profile belongs to the harness.
    fs::copy(h->Profile.Root(), backup, fs::copy_options::recursive);
    h.reset();
    sdk::TaskThreads::WaitIdle(5.0);
    Start(WallDefinitions, "wall-7", backup);
    EXPECT_EQ(BookedIds(), std::vector<std::string>{"e-1"});
    // `before` still dates from the first app, so the 40 can only have come from the copied
    // profile.
    EXPECT_EQ(Premium() - before, 40);
    // The service did not hear of the booking and reports the reward again.
    Fetch();
    // The event id restored from the save is what stops the second booking.
    EXPECT_EQ(Premium() - before, 40);
}

TEST_F(OfferWall, AnAnswerThatCannotBeReadBooksNothingAndTheNextFetchAsksAgain) {
    struct Case {
        const char* name;
        ScriptedAnswer answer;
        const char* logged;
    };
    // The object and the 503 answer both carry a usable record. The shape of the answer and its
    // status decide before any record in it is looked at.
    const std::vector<Case> cases = {
        {"garbage", Json(200, "<html>busy</html>"), "Error while deserializing offerwall reward response"},
        {"an object", Json(200, R"({"UserId":"u1","EventId":"e1","Rewards":5})"),
         "Error while deserializing offerwall reward response: expected an array"},
        {"server error", Json(503, R"([{"UserId":"u1","EventId":"e1","Rewards":5}])"),
         "Error while fetching pending offerwall rewards: status 503"},
        {"no answer in time", ScriptedAnswer{.Body = "[]", .Delay = std::chrono::milliseconds(4000)},
         "Error while fetching pending offerwall rewards"},
        {"empty array", Json(200, "[]"), "Received 0 pending rewards from Offerwall"},
    };
    Start();
    const int before = Premium();
    // All cases run in one app, so each fetch also shows that the failure before it did not leave
    // the provider stuck in fetching.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rewards.Answer("GET", "/dev/rewards", c.answer);
        Fetch();
        EXPECT_EQ(Premium(), before);
        EXPECT_TRUE(BookedIds().empty());
        EXPECT_TRUE(h->Log.Contains(engine::LogLevel::Info, c.logged) ||
                    h->Log.Contains(engine::LogLevel::Error, c.logged));
    }
    // A good answer after all of them is booked.
    Rewards.Answer("GET", "/dev/rewards", Json(200, R"([{"UserId":"u1","EventId":"e1","Rewards":5}])"));
    Fetch();
    // "e1" already appeared in two of the unreadable answers. That it is booked now shows that
    // those did not put its id on the list.
    EXPECT_EQ(Premium() - before, 5);
}

TEST_F(OfferWall, WithoutTheRewardDefinitionNothingIsBooked) {
    Start(NoRewardDefinitions);
    Rewards.Answer("GET", "/dev/rewards", Json(200, R"([{"UserId":"u1","EventId":"e1","Rewards":5}])"));
    Fetch();
    // An id kept without its booking would block the reward for good, since listed ids are skipped
    // on later fetches.
    EXPECT_TRUE(BookedIds().empty());
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "Error while deserializing offerwall reward response: no transaction definition OfferWallReward"));
}

TEST_F(OfferWall, TheRequestCarriesEscapedValuesAndTheAdvertisingIdOnlyWithConsent) {
    Start();
    Rewards.Answer("GET", "/dev/rewards", Json(200, "[]"));
    // Unescaped, the value would break apart at the "&" and arrive as an extra parameter "x",
    // which is checked below.
    Platform().SetAdvertisingId("ad-1&x=2");
    for (const bool consent : {false, true}) {
        SCOPED_TRACE(consent);
        // Consent is changed between two fetches of the same app, so it has to be looked at when
        // the request is built.
        pryl::PrivacyHelper::AnalyticsConsent = consent;
        Fetch();
        const auto request = Rewards.Requests("GET", "/dev/rewards").back();
        EXPECT_EQ(request.Param("userid"), "u1");
        EXPECT_EQ(request.Param("app"), "QEL");
        EXPECT_EQ(request.Param("x"), std::nullopt);
        EXPECT_EQ(request.Param("advertisingid"), consent ? std::optional<std::string>("ad-1&x=2") : std::nullopt);
    }
    // The id must not reach the log in any form. Only its start is searched, because the rest
    // would look different once escaped.
    for (const auto& line : h->Log.Lines()) EXPECT_EQ(line.Text.find("ad-1"), std::string::npos) << line.Text;
}

TEST_F(OfferWall, ThePageOpensOnlyWhenConfiguredAndTheWayBackFetches) {
    struct Case {
        const char* revUId;
        bool opens;
    };
    // A blank id counts as not set, just like a missing one.
    for (const Case& c : {Case{"wall-7", true}, Case{"  ", false}}) {
        SCOPED_TRACE(c.revUId);
        Start(WallDefinitions, c.revUId);
        Rewards.Answer("GET", "/dev/rewards", Json(200, R"([{"UserId":"u1","EventId":"e1","Rewards":3}])"));
        // The service outlives the app of each case and keeps its list of requests, so only the
        // difference counts.
        const auto requests = Rewards.Requests("GET", "/dev/rewards").size();
        // Drops whatever the start recorded, leaving only what opening the wall causes.
        engine::Application::ClearRecorded();
        const int before = Premium();
        Platform().OpenOfferwall();
        std::vector<std::string> opened;
        for (const auto& record : engine::Application::Recorded())
            if (record.Kind == engine::ApplicationRequest::OpenUrl) opened.push_back(record.Value);
        if (c.opens) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], "https://wall.example/mobile/wall-7/offers?uid=u1&sid3=");
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_TRUE(Logged(engine::LogLevel::Warning,
                               "MobileAdProvider:: OpenOfferWall called, but revUId is not set."));
        }
        // The player comes back from the browser.
        h->Frames.Engine().SendApplicationPause(true);
        h->Frames.Engine().SendApplicationPause(false);
        // Ends as soon as the reward arrives. Where none is expected the full time passes, hence
        // the much shorter limit.
        h->StepUntilAnswered([&] { return Premium() != before; }, c.opens ? 5.0 : 0.3);
        EXPECT_EQ(Rewards.Requests("GET", "/dev/rewards").size() - requests, c.opens ? 1u : 0u);
        EXPECT_EQ(Premium() - before, c.opens ? 3 : 0);
        // The app must be gone before the next case starts its own.
        h.reset();
    }
}

}  // namespace
