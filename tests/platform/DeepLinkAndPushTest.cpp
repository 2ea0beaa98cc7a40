// Links from outside (cold, warm, deferred) and push messages: analytics and
// promotion progress from links, untrusted links refused, the push token as
// the device id, campaign pushes reported once the network is ready, and the
// game side opening the event after the tutorial.
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "framework/GenericPopupContext.h"
#include "framework/PopupManager.h"
#include "game/screens/DeepLinkManager.h"
#include "game/QelGameSave.h"
#include "game/screens/QelGameContext.h"
#include "platform/FirebaseManager.h"
#include "platform/KazNotificationManager.h"
#include "support/FakePushMessagingSdk.h"
#include "support/FrameHarness.h"
#include "support/RecordingTrackingProvider.h"
#include "support/RunningQelGame.h"
#include "support/SdkFakes.h"
#include "support/StartupHarness.h"
#include "support/TempProfile.h"
#include "framework/AppManagers.h"
#include "framework/SaveSchedule.h"
#include "framework/TransactionEngine.h"

namespace {

using pryl::FirebaseManager;
using testsupport::ReplyMode;

TEST(DeepLinkQuery, ParametersAreExactPairsAndPercentDecoded) {
    struct Case {
        const char* url;
        const char* key;
        std::optional<std::string> value;
    };
    // A pair counts when it splits at the equals signs into exactly two parts: Promo=a=b gives
    // three, so the search goes on to Promo=c. Decoding takes complete escapes: in a+b%2Fc the %2F
    // becomes a slash and the plus stays a plus, while %zz%4 comes through unchanged.
    const std::vector<Case> cases = {
        {"qel://open?Promo=spring%20sale&LinkType=x", "Promo", "spring sale"},
        {"qel://open?Promo=a=b&Promo=c", "Promo", "c"},  // three parts: skipped
        {"qel://open?promo=1", "Promo", std::nullopt},   // case-sensitive
        {"qel://open", "Promo", std::nullopt},
        {"qel://open?Promo", "Promo", std::nullopt},
        {"qel://open?Promo=1#Link=2", "Link", std::nullopt},  // the fragment is not the query
        {"qel://open?Link=%zz%4", "Link", "%zz%4"},          // broken escapes stay as they are
        {"qel://open?Link=a+b%2Fc", "Link", "a+b/c"},
        {"?Link=", "Link", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FirebaseManager::GetQueryParam(c.url, c.key), c.value) << c.url;
}

// Application and device are global and reset on both sides of a test. The manager is added by the
// test itself through AddManager, after a launch link has been set, since the component picks that
// link up when it starts. Later links come in through fakes.Links, and their effects are read from
// the recorded tracking calls and the captured log.
class Links : public ::testing::Test {
protected:
    Links() {
        engine::Application::Reset();
        engine::Device::Reset();
    }
    ~Links() override {
        engine::Application::Reset();
        engine::Device::Reset();
    }

    FirebaseManager& AddManager() {
        return frames.Engine().CreateGameObject("Platform").AddComponent<FirebaseManager>();
    }
    // The recording keeps growing, so a test that adds several managers has to compare the part
    // after its earlier count. Both kinds share one list, which keeps their order visible.
    std::vector<std::string> LinkEvents() const {
        std::vector<std::string> events;
        for (const auto& call : tracking.Provider->Calls())
            if (call.starts_with("Event PromoLink") || call.starts_with("Event DeepLink")) events.push_back(call);
        return events;
    }

    engine::CapturingLogSink log;
    testsupport::TempProfile profile;
    testsupport::RecordingTracking tracking;
    testsupport::FakeSdks sdks;
    testsupport::PushSdkFakes fakes;
    testsupport::FrameHarness frames;
};

TEST_F(Links, AColdLinkReportsItsPromoThenItsLinkAndSkipsTheDeferredFetch) {
    fakes.Links->SetLaunchUrl("qel://open?Promo=spring%20sale&LinkType=x&Link=shop");
    AddManager();
    // With the social SDK ready, the zero count of deferred fetches below comes from the cold
    // link, not from waiting. LinkType=x in the address is ignored: the reported type is how the
    // link arrived.
    fakes.Links->Ready = true;
    frames.Step(10, 0.1f);
    EXPECT_EQ(LinkEvents(), (std::vector<std::string>{R"(Event PromoLink {"Promo":"spring sale","LinkType":"Cold"})",
                                                      R"(Event DeepLink {"Link":"shop","LinkType":"Cold"})"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Received Promo param: spring sale"));
    EXPECT_EQ(fakes.Links->Deferred.Calls(), 0);
}

// A promo link that comes before the save has loaded (the app started from
// it) is reported at once and counts as progress once the save is there.
std::vector<std::string> PromoEvents(const testsupport::StartupHarness& h) {
    std::vector<std::string> events;
    for (const auto& call : h.Tracking.Provider->Calls())
        if (call.starts_with("Event PromoLink")) events.push_back(call);
    return events;
}

TEST(PromoLinkBeforeTheSave, CountsOnceTheSaveHasLoaded) {
    for (const char* linkType : {"Cold", "Warm"}) {
        SCOPED_TRACE(linkType);
        testsupport::StartupHarness h;
        testsupport::PushSdkFakes fakes;
        const bool cold = std::string(linkType) == "Cold";
        // A cold link has to be in place before the start, while a warm one is received once the
        // link component runs. In both cases the save must not be loaded yet, or the test would
        // prove nothing; the assertion on the save schedule makes sure of it.
        if (cold) fakes.Links->SetLaunchUrl("qel://open?Promo=Level5");
        h.Network.SetReady(true);
        h.StartMain();
        h.Step(2);  // the platform manager adds the link component, which starts
        if (!cold) fakes.Links->Receive("qel://open?Promo=Level5");
        ASSERT_FALSE(pryl::AppSaveSchedule() && pryl::AppSaveSchedule()->DataLoaded()) << "the link came first";
        EXPECT_EQ(PromoEvents(h),
                  std::vector<std::string>{std::string(R"(Event PromoLink {"Promo":"Level5","LinkType":")") + linkType +
                                           "\"}"});
        ASSERT_TRUE(h.StepUntilState(pryl::GameLoadingState::RUNNING));
        // Two more frames leave room for the remembered promo to be counted in the loaded save.
        // Counting it must not report it again, so the total stays at one event.
        h.Step(2);
        auto& save = *pryl::AppTransactions()->CurrentData->Savedata;
        EXPECT_TRUE(save.ProgressPromoStartTimes().Contains("Level5"));
        EXPECT_FALSE(h.Log.Contains(engine::LogLevel::Warning, "AddProgressForCampaigns Level5: no data loaded"));
        EXPECT_EQ(PromoEvents(h).size(), 1u) << "reported once";
    }
}

TEST_F(Links, WarmLinksArriveWhileTheManagerLivesOnly) {
    auto& manager = AddManager();
    frames.Step();
    fakes.Links->Receive("https://qel.example.org/link?Link=event");
    EXPECT_EQ(LinkEvents(), (std::vector<std::string>{R"(Event DeepLink {"Link":"event","LinkType":"Warm"})"}));
    // The frame after Destroy lets the component go away and stop listening, so the second link
    // finds no receiver and the count stays at 1.
    frames.Engine().Destroy(manager.gameObject());
    frames.Step();
    fakes.Links->Receive("https://qel.example.org/link?Link=again");
    EXPECT_EQ(LinkEvents().size(), 1u);
}

TEST_F(Links, UntrustedLinksAndValuesAreRefused) {
    auto& manager = AddManager();
    frames.Step();
    // These fail as whole links, before a parameter is reported: among them a scheme that starts
    // with a digit, a raw line break and an address of more than 3000 characters. An encoded line
    // break, as in the later call, costs just the one value.
    const std::vector<std::string> bad = {
        "",
        "no scheme?Promo=x",
        "1qel://open?Promo=x",
        "qel://open?Promo=a\nb",
        "qel://open?Promo=" + std::string(3000, 'a'),
    };
    for (const auto& url : bad) manager.OnAnyDeeplink(url, "Warm");
    EXPECT_TRUE(LinkEvents().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Ignored deep link (Warm): not a valid link"));

    // A value that decodes to control characters, or is too long, is dropped;
    // the link's other parameter still counts.
    manager.OnAnyDeeplink("qel://open?Promo=a%0Ab&Link=ok", "Warm");
    manager.OnAnyDeeplink("qel://open?Promo=" + std::string(300, 'p'), "Warm");
    EXPECT_EQ(LinkEvents(), (std::vector<std::string>{R"(Event DeepLink {"Link":"ok","LinkType":"Warm"})"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Ignored Promo param of a deep link"));
}

TEST_F(Links, TheDeferredLinkIsFetchedOnceTheSocialSdkRunsAndTakenFromTheFirstUsableField) {
    struct Case {
        const char* name;
        sdk::DeferredAppLink answer;
        std::vector<std::string> events;
        const char* log;
    };
    const auto result = [](const char* json) {
        sdk::DeferredAppLink a;
        a.Result = engine::Json::parse(json);
        return a;
    };
    sdk::DeferredAppLink direct;
    direct.Url = "qel://d?Promo=p1";
    // The address is looked for in the direct field, then in target_url, then in the extras, which
    // are JSON text inside the JSON and are therefore parsed a second time. A target_url that is
    // present but is the number 5 ends the search, so the usable link in its extras is not taken.
    const std::vector<Case> cases = {
        {"the URL", direct, {R"(Event PromoLink {"Promo":"p1","LinkType":"Deferred"})"}, nullptr},
        {"target_url", result(R"({"target_url": "qel://d?Link=l1", "extras": "{}"})"),
         {R"(Event DeepLink {"Link":"l1","LinkType":"Deferred"})"}, nullptr},
        {"a target_url that is no text hides the extras",
         result(R"({"target_url": 5, "extras": "{\"com.facebook.platform.APPLINK_NATIVE_URL\": \"qel://d?Link=x\"}"})"),
         {}, "Deferred deep link fetch returned no URL."},
        {"the native URL in the extras",
         result(R"({"extras": "{\"com.facebook.platform.APPLINK_NATIVE_URL\": \"qel://d?Link=l2\"}"})"),
         {R"(Event DeepLink {"Link":"l2","LinkType":"Deferred"})"}, nullptr},
        {"malformed extras", result(R"({"extras": "{not json"})"), {}, "Error parsing deferred link: "},
        {"nothing", sdk::DeferredAppLink{}, {}, "Deferred deep link fetch returned no URL."},
    };
    for (const auto& c : cases) {
        // Two rows expect the same message, so the log is emptied to keep an earlier row's entry
        // from passing for this one's.
        log.Clear();
        const auto eventsBefore = LinkEvents().size();
        // Readiness is taken back before the manager is added: the first half second of frames
        // must pass without a fetch, and the next must bring exactly one.
        fakes.Links->Ready = false;
        fakes.Links->Deferred.Script(ReplyMode::Now, c.answer);
        const int before = fakes.Links->Deferred.Calls();
        auto& manager = AddManager();
        frames.Step(5, 0.1f);
        EXPECT_EQ(fakes.Links->Deferred.Calls(), before) << c.name << ": waits for the social SDK";
        fakes.Links->Ready = true;
        frames.Step(5, 0.1f);
        EXPECT_EQ(fakes.Links->Deferred.Calls(), before + 1) << c.name;
        const auto events = LinkEvents();
        EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<std::ptrdiff_t>(eventsBefore), events.end()),
                  c.events)
            << c.name;
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.log)) << c.name;
        }
        // Each row uses its own manager; the old one has to be gone before the next row changes
        // the answer and the readiness it would react to.
        frames.Engine().Destroy(manager.gameObject());
        frames.Step();
    }
}

// ---- push ----------------------------------------------------------------------------

class Push : public ::testing::Test {
protected:
    Push() {
        h.Network.SetReady(false);
        h.UseTimeServer();
    }
    // Starts the game and allows at most 600 steps of 0.1 s, a simulated minute. The API level and
    // the token script have to be set before the call. A failed assertion in here leaves this
    // helper but not the calling test, which goes on after it.
    void Run() {
        h.StartMain();
        ASSERT_TRUE(h.StepUntilState(pryl::GameLoadingState::RUNNING, 600, 0.1f));
        ASSERT_TRUE(h.WaitForTrustedClock());
    }
    // The component is there after Run, when the platform manager has added it; a null pointer
    // would be dereferenced here, so the first push test asserts its presence before using this.
    FirebaseManager& Manager() { return *h.App.GetComponent<FirebaseManager>(); }
    static sdk::PushMessage Message(const char* campaign, const char* type) {
        sdk::PushMessage m;
        m.From = "sender-1";
        // A null argument leaves its key out of the message altogether, as for a push without a
        // messageType.
        if (campaign) m.Data.Set("campaignId", campaign);
        if (type) m.Data.Set("messageType", type);
        return m;
    }

    testsupport::StartupHarness h;
    testsupport::PushSdkFakes fakes;
};

TEST_F(Push, ThePushTokenWaitsForTheNotificationPermissionAndBecomesTheDeviceId) {
    // From API level 33 on Android asks the player for the notification permission, so at 34 the
    // listener and the token have to wait; the tests with 32 run without that step.
    engine::Device::SetApiLevel(34);
    Run();
    ASSERT_NE(h.App.GetComponent<FirebaseManager>(), nullptr) << "the platform manager adds it";
    h.Step(5);
    EXPECT_FALSE(Manager().WasAdded());
    EXPECT_EQ(fakes.Push->Listeners(), 0u);
    EXPECT_EQ(h.Platform.DeviceId(), std::nullopt);

    engine::Application::RequestNotificationPermission();  // the player allows it
    h.Step();
    EXPECT_TRUE(Manager().WasAdded());
    EXPECT_TRUE(fakes.Push->TokenRegistrationOnInit());
    EXPECT_EQ(h.Platform.DeviceId(), std::optional<std::string>("push-token-1"));
    fakes.Push->SendToken("push-token-2");
    EXPECT_EQ(h.Platform.DeviceId(), std::optional<std::string>("push-token-2"));
    h.Step(3);
    EXPECT_EQ(fakes.Push->Dependencies.Calls(), 1) << "set up once per run";
    EXPECT_FALSE(h.Log.Contains("push-token-")) << "the token is never logged";
}

TEST_F(Push, AFailedOrMissingTokenLeavesTheDeviceIdEmpty) {
    engine::Device::SetApiLevel(32);  // no permission to ask for
    // The token comes back empty from another thread, so the test steps until the error is logged.
    // A token sent later with a line break in it is refused too, and the id stays unset.
    fakes.Push->Token.Script(ReplyMode::FromThread, std::nullopt);
    Run();
    ASSERT_TRUE(h.StepUntilAnswered([&] { return h.Log.Contains(engine::LogLevel::Error, "Failed Fetching"); }));
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Error, "Failed Fetching Registration Token from Firebase"));
    EXPECT_EQ(h.Platform.DeviceId(), std::nullopt);
    fakes.Push->SendToken(std::string("bad\ntoken"));
    EXPECT_EQ(h.Platform.DeviceId(), std::nullopt);
}

TEST_F(Push, CampaignPushesWaitForTheNetworkThenAreReportedOnceWithANewsRequest) {
    engine::Device::SetApiLevel(32);
    Run();
    h.Step();
    ASSERT_EQ(fakes.Push->Listeners(), 1u);
    // Of the five messages, c1 and c2 are held for a report. A dismissed push, one without a type
    // and one whose id has a line break are dropped.
    fakes.Push->SendMessage(Message("c1", "clicked"));
    fakes.Push->SendMessage(Message("c2", "opened"));
    fakes.Push->SendMessage(Message("c3", "dismissed"));
    fakes.Push->SendMessage(Message("c4", nullptr));
    fakes.Push->SendMessage(Message("bad\nid", "clicked"));
    h.Step(5);
    EXPECT_TRUE(h.Network.Reports.empty()) << "not before the network login";

    // The held reports go out in the order of arrival, followed by one GetNews for both: 2 + 1 = 3
    // entries. Five more frames must not add to them, so a report may not stay queued once it is
    // sent.
    h.Network.SetReady(true);
    h.Step();
    EXPECT_EQ(h.Network.Reports, (std::vector<std::string>{"push_clicked c1", "push_opened c2", "GetNews"}));
    h.Step(5);
    EXPECT_EQ(h.Network.Reports.size(), 3u);
}

// ---- the game side -------------------------------------------------------------------

TEST(DeepLinkManager, AnEventLinkOpensTheEventOnlyAfterTheTutorialWithoutAnotherLink) {
    testsupport::RunningQelGame g;
    testsupport::PushSdkFakes fakes;
    ASSERT_TRUE(g.Start());
    auto& frames = g.H.Frames;
    auto& first = frames.Engine().CreateGameObject("DeepLinks").AddComponent<qel::DeepLinkManager>();
    auto& second = frames.Engine().CreateGameObject("DeepLinks2").AddComponent<qel::DeepLinkManager>();
    g.H.Step();
    EXPECT_EQ(qel::DeepLinkManager::Instance(), &first);
    EXPECT_TRUE(second.Destroyed()) << "one per run";
    EXPECT_EQ(first.DeeplinkURL(), "[none]");

    // No context for the popup counts as not shown. The title is accepted as the bare key or as
    // its translation, so the check does not depend on which of them the context holds.
    const auto noEventShown = [&] {
        auto context = std::dynamic_pointer_cast<pryl::GenericPopupContext>(
            g.H.Popups.PopupContext(pryl::GenericPopupContext::PopupName));
        if (!context) return false;
        const auto title = context->Title.Get();
        return title == "NoEventTitle" || title == engine::Localization::Instance().Translate("NoEventTitle");
    };
    ASSERT_NE(g.Save().TutorialEnumStep, qel::TutorialEnum::FTUE_FINISHED);
    // The later links replace the stored address but not the request made by the first one:
    // DeeplinkURL ends as the plain link, and the event request is still acted on once the
    // tutorial is over, without a new link.
    fakes.Links->Receive("qel://open?event=1");
    fakes.Links->Receive("qel://open?Promo=x");  // no event in it
    fakes.Links->Receive("qel://open");
    EXPECT_EQ(first.DeeplinkURL(), "qel://open");
    g.H.Step(30, 0.1f);
    EXPECT_FALSE(noEventShown());

    g.Save().TutorialEnumStep = qel::TutorialEnum::FTUE_FINISHED;
    g.H.Step(10, 0.1f);
    EXPECT_TRUE(noEventShown());
    const auto open = g.H.Popups.OpenPopups();
    EXPECT_EQ(std::count(open.begin(), open.end(), std::string(pryl::GenericPopupContext::PopupName)), 1)
        << "opened once";
}

// The address has to split at the question marks into two parts; a=1?event=2 makes it three, so it
// does not count. The word event in the path, or events without a value, does not open it either.
TEST(DeepLinkManager, OnlyAQueryBeforeASecondQuestionMarkCounts) {
    struct Case {
        const char* url;
        bool opens;
    };
    for (const auto& c : {Case{"qel://open?event=1", true}, Case{"qel://open?a=1&event=2", true},
                          Case{"qel://open?a=1?event=2", false}, Case{"qel://open/event=1", false},
                          Case{"qel://open?events", false}})
        EXPECT_EQ(qel::DeepLinkManager::OpensEvent(c.url), c.opens) << c.url;
}

}  // namespace
