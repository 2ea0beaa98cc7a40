// The three analytics back ends behind the facade: each report in the hub's,
// the app-analytics SDK's and the social SDK's own form, the app-analytics
// parameter conversion and cuts, consent at both SDKs, and the social back
// end's queue around its start.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/Facebook.h"
#include "platform/Firebase.h"
#include "framework/Tracking.h"
#include "platform/VeskHubTracking.h"
#include "support/StartupHarness.h"
#include "support/TrackingSdkFakes.h"

namespace {

using pryl::TrackingParameters;
using pryl::TrackingProvider;
using Lines = std::vector<std::string>;

// GUIDs differ per event: tests see "<guid>" in their place.
std::string WithoutGuids(const std::string& line) {
    // Matches the lower-case form with the version digit 4 and a variant digit of 8, 9, a or b. An
    // id in any other form stays in the line, so a comparison with "<guid>" fails on it.
    static const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    return std::regex_replace(line, guid, "<guid>");
}

// Keeps the number and order of the lines, so whole call lists can be compared after the
// replacement.
Lines WithoutGuids(const Lines& lines) {
    Lines out;
    for (const auto& l : lines) out.push_back(WithoutGuids(l));
    return out;
}

// Holds one instance of each back end, with recorders in place of what they send to. Tests call a
// back end directly, or call RegisterAll first and go through the facade. Consent is not given
// here, so social events wait in the queue until a test calls SetConsent or StartSocial.
class AnalyticsProviders : public ::testing::Test {
protected:
    // The hub back end has no SDK fake; it hands its reports to the callback given here, which
    // turns each into one line of hubCalls.
    AnalyticsProviders() {
        hub = std::make_shared<pryl::VeskHubTracking>(
            [this](const std::string& id, const std::optional<TrackingParameters>& parameters) {
                // An event without parameters is written as "null", which keeps it apart from an
                // event with an empty object.
                hubCalls.Add(id + " " + (parameters ? engine::json::Dump(engine::json::ToJson(*parameters)) : "null"));
            });
        app = std::make_shared<pryl::Firebase>();
        social = std::make_shared<pryl::Facebook>();
        sdks.Analytics->Calls.Clear();  // the language property of the construction
    }
    // The provider list belongs to the facade and not to the fixture, and the hub's callback
    // writes into this fixture. The list is emptied here so that no later report reaches a
    // hubCalls that is gone.
    ~AnalyticsProviders() override { pryl::Tracking::ClearTrackingProviders(); }

    // The facade with the three back ends in the application root's order.
    void RegisterAll() {
        // Kept out of the constructor, because several tests need the back ends on their own or
        // watch just one of them.
        pryl::Tracking::AddTrackingProvider(hub);
        pryl::Tracking::AddTrackingProvider(app);
        pryl::Tracking::AddTrackingProvider(social);
    }
    // Consent to everything, the social SDK started; the calls so far forgotten.
    void StartSocial() {
        // In the fake's initial mode the start is answered within this call, so Initialized can be
        // checked right after it. A failing ASSERT leaves only this helper, and the calling test
        // would run on.
        social->SetConsent(true, true, true, true);
        ASSERT_TRUE(social->Initialized());
        sdks.Social->Calls.Clear();
    }
    // Filters out the start and settings calls such as "Init" or "AutoLog 1", for tests that care
    // just about which events were sent and in what order.
    Lines AppEvents() const { return sdks.Social->Calls.Starting("AppEvent "); }

    // Members are destroyed in reverse order. The back ends stand last, so they go while the call
    // log, the SDK fakes and the log sink still exist; keep them below those.
    testsupport::StartupStateReset reset;
    engine::CapturingLogSink log;
    testsupport::TrackingSdksInstalled sdks;
    testsupport::CallLog hubCalls;
    std::shared_ptr<pryl::VeskHubTracking> hub;
    std::shared_ptr<pryl::Firebase> app;
    std::shared_ptr<pryl::Facebook> social;
};

// Runs every report against the three back ends side by side. The social SDK has to be started
// first, or its events would stay in the queue and its column would be empty throughout.
TEST_F(AnalyticsProviders, EachReportGoesToEachBackEndInItsOwnForm) {
    StartSocial();
    // An empty list is an expectation too: that back end must send nothing for the report.
    struct Case {
        const char* name;
        std::function<void(TrackingProvider&)> report;
        Lines hub;
        Lines app;
        Lines social;
    };
    // One parameter of each simple type. The app-analytics form writes 1.5 as the double "1.5d"
    // and true as the integer 1, while the hub and the social SDK get the JSON as it is, in the
    // order given here.
    const TrackingParameters typed{{"n", 3}, {"x", 1.5}, {"s", "a"}, {"b", true}};
    const std::string typedJson = R"({"n":3,"x":1.5,"s":"a","b":true})";
    // Rules to read out of the table: one item bought sends no amount, three send amount=3, and
    // bought plus consumed gives two events. App analytics adds a value derived from the cents,
    // 199 becoming 1.99, and leaves out an empty referrer. The hub and the social back end keep an
    // empty referrer, except for the finished purchase flow, which then has no parameters.
    const std::vector<Case> cases = {
        {"user id", [](TrackingProvider& p) { p.SetUserId("u7"); }, {}, {"UserId u7"}, {}},
        {"user property", [](TrackingProvider& p) { p.SetUserProperty("Tier", "Gold"); }, {},
         {"UserProperty Tier=Gold"}, {}},
        {"exception", [](TrackingProvider& p) { p.TrackException("boom", nullptr); },
         {R"(exception {"message":"boom"})"}, {R"(Event exception content="boom")"},
         {R"(AppEvent exception {"message":"boom"})"}},
        {"plain event", [](TrackingProvider& p) { p.TrackEvent("Open_Shop"); }, {"Open_Shop null"},
         {"Event Open_Shop"}, {"AppEvent Open_Shop {}"}},
        {"event with parameters", [&](TrackingProvider& p) { p.TrackEvent("Level", typed); }, {"Level " + typedJson},
         {R"(Event Level n=3 x=1.5d s="a" b=1)"}, {"AppEvent Level " + typedJson}},
        {"linear progress", [](TrackingProvider& p) { p.TrackLinearProgress("Step3"); }, {"Step3 null"},
         {"UserProperty GameProgress=Step3", "Event Step3"}, {"AppEvent Step3 {}"}},
        {"one bought", [](TrackingProvider& p) { p.TrackTransaction("Gem", true, false, 1); }, {"BuyGem null"},
         {"Event BuyGem"}, {"AppEvent BuyGem {}"}},
        {"three bought and consumed", [](TrackingProvider& p) { p.TrackTransaction("Gem", true, true, 3); },
         {R"(BuyGem {"amount":3})", R"(ConsumeGem {"amount":3})"}, {"Event BuyGem amount=3", "Event ConsumeGem amount=3"},
         {R"(AppEvent BuyGem {"amount":3})", R"(AppEvent ConsumeGem {"amount":3})"}},
        {"ad revenue", [](TrackingProvider& p) { p.TrackAdRevenueTransaction(150); }, {},
         {R"(Event ad_revenue_transaction transaction_id="<guid>" currency="USD" value_in_cent=150 value=1.5d)"}, {}},
        {"revenue by count", [](TrackingProvider& p) { p.TrackAdRevenueAggregationByCountTransaction(0.25f); },
         {R"(ad_revenue_aggregation_by_count {"transaction_id":"<guid>","currency":"USD","value":0.25})"},
         {R"(Event ad_revenue_aggregation_by_count transaction_id="<guid>" currency="USD" value=0.25d)"}, {}},
        {"revenue by cent", [](TrackingProvider& p) { p.TrackAdRevenueAggregationByCentTransaction(0.1f); },
         {R"(ad_revenue_aggregation_by_cent {"transaction_id":"<guid>","currency":"USD","value":0.1})"},
         {R"(Event ad_revenue_aggregation_by_cent transaction_id="<guid>" currency="USD" value=0.1d)"}, {}},
        {"rewarded video", [](TrackingProvider& p) { p.TrackRewardedVideo("Shop"); },
         {R"(watched_video {"placement":"Shop"})"},
         {"UserProperty WatchedVideos=1", R"(Event watched_video placement="Shop")"},
         {R"(AppEvent watched_video {"placement":"Shop"})"}},
        {"opened store, default referrer", [](TrackingProvider& p) { p.TrackOpenedStore("None"); },
         {R"(opened_store {"referrer":"None"})"}, {R"(Event opened_store referrer="None")"},
         {R"(AppEvent opened_store {"referrer":"None"})"}},
        {"IAP button, empty referrer", [](TrackingProvider& p) { p.TrackClickIAPButton("Gems100", ""); },
         {R"(iap_clicked {"transaction_id":"Gems100","referrer":""})"}, {R"(Event iap_clicked transaction_id="Gems100")"},
         {R"(AppEvent iap_clicked {"transaction_id":"Gems100","referrer":""})"}},
        {"IAP button, referrer", [](TrackingProvider& p) { p.TrackClickIAPButton("Gems100", "None"); },
         {R"(iap_clicked {"transaction_id":"Gems100","referrer":"None"})"},
         {R"(Event iap_clicked transaction_id="Gems100" referrer="None")"},
         {R"(AppEvent iap_clicked {"transaction_id":"Gems100","referrer":"None"})"}},
        {"flow success, empty referrer", [](TrackingProvider& p) { p.TrackPurchaseFlowFinished(true, ""); },
         {"purchase_flow_finished_success null"}, {"Event purchase_flow_finished_success"},
         {"AppEvent purchase_flow_finished_success {}"}},
        {"flow failure, referrer", [](TrackingProvider& p) { p.TrackPurchaseFlowFinished(false, "None"); },
         {R"(purchase_flow_finished_fail {"referrer":"None"})"}, {R"(Event purchase_flow_finished_fail referrer="None")"},
         {R"(AppEvent purchase_flow_finished_fail {"referrer":"None"})"}},
        {"validation success, empty referrer",
         [](TrackingProvider& p) { p.TrackPurchaseValidationDone(true, "Pack", "EUR", 199, ""); },
         {R"(purchase_validation_success {"transaction_id":"Pack","currency":"EUR","value_in_cent":199,"referrer":""})"},
         {R"(Event purchase_validation_success transaction_id="Pack" currency="EUR" value_in_cent=199 value=1.99d)"},
         {R"(AppEvent purchase_validation_success {"transaction_id":"Pack","currency":"EUR","value_in_cent":199,"referrer":""})"}},
        {"validation failure, referrer",
         [](TrackingProvider& p) { p.TrackPurchaseValidationDone(false, "Pack", "USD", 99, "Sale"); },
         {R"(purchase_validation_fail {"transaction_id":"Pack","currency":"USD","value_in_cent":99,"referrer":"Sale"})"},
         {R"(Event purchase_validation_fail transaction_id="Pack" currency="USD" value_in_cent=99 value=0.99d referrer="Sale")"},
         {R"(AppEvent purchase_validation_fail {"transaction_id":"Pack","currency":"USD","value_in_cent":99,"referrer":"Sale"})"}},
        {"tutorial", [](TrackingProvider& p) { p.TrackTutorialCompleted(); }, {"TutorialCompleted null"},
         {"Event tutorial_complete"}, {R"(AppEvent fb_mobile_tutorial_completion {"fb_success":1})"}},
        {"activated", [](TrackingProvider& p) { p.TrackUserActivated(); }, {"UserActivated null"},
         {"Event generate_lead"}, {R"(AppEvent fb_mobile_complete_registration {"fb_registration_method":"default"})"}},
        {"retained", [](TrackingProvider& p) { p.TrackActivatedUserRetained(); }, {"ActivatedUserRetained null"},
         {"Event add_to_cart"}, {R"(AppEvent fb_mobile_add_payment_info {"fb_success":1})"}},
        {"hooked", [](TrackingProvider& p) { p.TrackActivatedUserHooked(); }, {"ActivatedUserHooked null"},
         {"Event begin_checkout"},
         {R"(AppEvent fb_mobile_initiated_checkout {"fb_content_id":"default","fb_content_type":"default","fb_num_items":1,"fb_payment_info_available":1,"fb_currency":"USD"})"}},
    };
    // The same three back ends serve all cases, so the recorders are cleared before each one;
    // otherwise a case would also see the lines of its predecessors.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hubCalls.Clear();
        sdks.Analytics->Calls.Clear();
        sdks.Social->Calls.Clear();
        // The report goes to each object directly and not through the facade, so what the facade
        // itself may add or store plays no part here.
        c.report(*hub);
        c.report(*app);
        c.report(*social);
        EXPECT_EQ(WithoutGuids(hubCalls.Lines()), c.hub);
        EXPECT_EQ(WithoutGuids(sdks.Analytics->Calls.Lines()), c.app);
        // Compared without replacing GUIDs, since the events that carry one are not sent to the
        // social SDK at all.
        EXPECT_EQ(sdks.Social->Calls.Lines(), c.social);
    }

    // Only the hub and the social back end know the video-available report.
    hubCalls.Clear();
    sdks.Social->Calls.Clear();
    // Called on the concrete objects outside the table, because the table's cases run against all
    // three back ends.
    hub->TrackRewardedVideoAvailable(2.5f);
    social->TrackRewardedVideoAvailable(2.5f);
    EXPECT_EQ(hubCalls.Lines(), (Lines{R"(rewarded_video_available {"time_since_start":2.5})"}));
    EXPECT_EQ(sdks.Social->Calls.Lines(), (Lines{R"(AppEvent rewarded_video_available {"time_since_start":2.5})"}));
}

// Two reports with the same amount must differ as sent and be equal once the GUIDs are replaced,
// which proves that the id is the only difference between them.
TEST_F(AnalyticsProviders, EveryRevenueEventCarriesAGuidOfItsOwn) {
    app->TrackAdRevenueTransaction(5);
    app->TrackAdRevenueTransaction(5);
    const Lines lines = sdks.Analytics->Calls.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0], lines[1]);
    EXPECT_EQ(WithoutGuids(lines[0]), WithoutGuids(lines[1]));
}

// Goes through the facade to show that the cut happens inside one back end: the other two receive
// the full text from the same call.
TEST_F(AnalyticsProviders, OnlyTheAppAnalyticsBackEndCutsLongIdsAndExceptionTexts) {
    RegisterAll();
    StartSocial();
    // "Event_" has 6 characters, so 39 more make 45, which is 5 above the 40 that app analytics
    // keeps of an event name.
    const std::string id45 = "Event_" + std::string(39, 'x');
    ASSERT_EQ(id45.size(), 45u);
    pryl::Tracking::TrackEvent(id45);
    EXPECT_EQ(hubCalls.Lines(), (Lines{id45 + " null"}));
    EXPECT_EQ(sdks.Analytics->Calls.Lines(), (Lines{"Event " + id45.substr(0, 40)}));
    EXPECT_EQ(AppEvents(), (Lines{"AppEvent " + id45 + " {}"}));

    // A transaction's name is cut too; the linear progress step is not.
    sdks.Analytics->Calls.Clear();
    // The cut comes after the prefix is added: "Buy" and 40 letters make 43 characters, of which
    // "Buy" and 37 letters remain. The parameters are not affected.
    pryl::Tracking::TrackTransaction(std::string(40, 'g'), true, false, 2);
    // Both the user property and the event of a progress step keep all 45 characters.
    pryl::Tracking::TrackLinearProgress(id45);
    EXPECT_EQ(sdks.Analytics->Calls.Lines(),
              (Lines{"Event Buy" + std::string(37, 'g') + " amount=2", "UserProperty GameProgress=" + id45, "Event " + id45}));

    // The length of the message handed in and the length expected in the event's content.
    struct Length {
        std::size_t given, sent;
    };
    // Texts above 99 characters are cut to 99. The pair 100 and 99 pins the limit: the first loses
    // one character, the second none.
    for (const auto& [given, sent] : {Length{150, 99}, Length{100, 99}, Length{99, 99}, Length{20, 20}}) {
        SCOPED_TRACE(given);
        sdks.Analytics->Calls.Clear();
        hubCalls.Clear();
        const std::string message(given, 'm');
        pryl::Tracking::TrackException(message);
        EXPECT_EQ(sdks.Analytics->Calls.Lines(), (Lines{"Event exception content=\"" + std::string(sent, 'm') + "\""}));
        // The hub gets the message uncut for every length, even for 150 characters.
        EXPECT_EQ(hubCalls.Lines(), (Lines{"exception {\"message\":\"" + message + "\"}"}));
    }
    // Characters, not bytes: a cut never splits one.
    EXPECT_EQ(pryl::Firebase::FirstCharacters("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
}

// One unsupported value costs the whole event at app analytics, not just that parameter. The other
// back ends pass arrays through as JSON.
TEST_F(AnalyticsProviders, AParameterOfAnotherTypeDropsTheEventAtTheAppAnalyticsBackEndOnly) {
    RegisterAll();
    StartSocial();
    // The valid "ok" stands before the array, so an event sent with the parameters converted up to
    // that point would be noticed.
    const TrackingParameters parameters{{"ok", 1}, {"list", engine::Json::array({1, 2})}};
    pryl::Tracking::TrackEvent("Bad", parameters);
    EXPECT_TRUE(sdks.Analytics->Calls.Lines().empty());
    // The log entry names the parameter and its type, which is how a dropped event can be traced
    // to its caller.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Invalid object type for Firebase tracking! list: array"));
    EXPECT_EQ(hubCalls.Lines(), (Lines{R"(Bad {"ok":1,"list":[1,2]})"}));
    EXPECT_EQ(AppEvents(), (Lines{R"(AppEvent Bad {"ok":1,"list":[1,2]})"}));

    sdks.Analytics->Calls.Clear();
    // A null value counts as an unsupported type as well: it is neither skipped nor sent as an
    // empty text, and the event is dropped.
    app->TrackEvent("Nothing", TrackingParameters{{"gone", nullptr}});
    EXPECT_TRUE(sdks.Analytics->Calls.Lines().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Invalid object type for Firebase tracking! gone: null"));
}

// The flags alternate between false and true, so mixing up two neighbouring arguments would change
// the consent line. Collection is switched before the four consent types are set.
TEST_F(AnalyticsProviders, AppAnalyticsConsentSwitchesCollectionAndSetsTheFourTypes) {
    app->SetConsent(false, true, false, true);
    EXPECT_EQ(sdks.Analytics->Calls.Lines(),
              (Lines{"Collection 0",
                     "Consent AnalyticsStorage=Denied AdStorage=Granted AdUserData=Denied AdPersonalization=Granted"}));
    EXPECT_FALSE(app->CollectionEnabled());

    // The construction names the device language.
    sdks.Analytics->Calls.Clear();
    // A second instance is needed here, because the fixture's constructor has already cleared what
    // the first one sent.
    pryl::Firebase other;
    const Lines lines = sdks.Analytics->Calls.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Accepts any two letters, so the test does not depend on the language of the machine it runs
    // on.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("UserProperty SystemLanguage=[A-Za-z]{2}"))) << lines[0];
}

// ---- the social back end around consent and its start ------------------------------------

TEST_F(AnalyticsProviders, EventsBeforeConsentReachTheSocialSdkAfterItsStartInOrder) {
    RegisterAll();
    pryl::Tracking::TrackEvent("First");
    pryl::Tracking::TrackTransaction("Gem", true, false, 1);
    // The hub and app analytics pass the events on at once, before any consent was set; only the
    // social back end holds them back.
    EXPECT_EQ(hubCalls.Lines(), (Lines{"First null", "BuyGem null"}));
    EXPECT_EQ(sdks.Analytics->Calls.Lines(), (Lines{"Event First", "Event BuyGem"}));
    EXPECT_TRUE(sdks.Social->Calls.Lines().empty());
    // Nothing is lost while waiting: both events are counted as pending, and the SDK has not even
    // been asked to start.
    EXPECT_EQ(social->PendingEvents(), 2u);

    // One consent call does everything here: it starts the SDK, applies the privacy settings,
    // activates the app and then empties the queue.
    pryl::Tracking::SetConsent(true, true, true, true);
    // The order matters: the settings are in place before the first event leaves, and the queued
    // events follow in the order in which they were tracked.
    EXPECT_EQ(sdks.Social->Calls.Lines(),
              (Lines{"Init", "AutoLog 1", "AdvertiserIdCollection 1", "DataProcessing [] 0 0", "ActivateApp",
                     "AppEvent First {}", "AppEvent BuyGem {}"}));
    EXPECT_EQ(social->PendingEvents(), 0u);

    sdks.Social->Calls.Clear();
    // With the queue empty and the SDK running, an event goes straight through and triggers no
    // second start.
    pryl::Tracking::TrackEvent("Later");
    EXPECT_EQ(sdks.Social->Calls.Lines(), (Lines{"AppEvent Later {}"}));
}

// Covers the time between asking for the start and its answer. Events tracked before and during it
// share one queue, and a failed answer must leave that queue whole.
TEST_F(AnalyticsProviders, EventsWaitWhileTheStartRunsAndAFailedStartIsTriedAgainAtTheNextConsent) {
    // In this mode the fake records "Init" but answers only when the test calls FinishStart.
    sdks.Social->Start = testsupport::FakeSocialSdk::StartMode::Later;
    social->TrackEvent("A");
    social->SetConsent(true, true, true, true);
    social->TrackEvent("B");
    social->SetConsent(true, true, true, true);  // a start is already running
    // Two consents, but a single "Init". No settings are sent either, as they belong to the
    // answered start.
    EXPECT_EQ(sdks.Social->Calls.Lines(), (Lines{"Init"}));
    EXPECT_EQ(social->PendingEvents(), 2u);

    // A failed start leaves the back end uninitialised with both events still waiting, so the next
    // consent can try again.
    ASSERT_TRUE(sdks.Social->FinishStart(false));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error while initializing Facebook SDK."));
    EXPECT_FALSE(social->Initialized());
    EXPECT_EQ(social->PendingEvents(), 2u);

    sdks.Social->Calls.Clear();
    // Back to an answer within the call, so the retry completes inside the following SetConsent.
    sdks.Social->Start = testsupport::FakeSocialSdk::StartMode::Ready;
    social->SetConsent(true, true, true, true);
    EXPECT_EQ(AppEvents(), (Lines{"AppEvent A {}", "AppEvent B {}"}));
    // Each event is counted once; the failed attempt added nothing to the number sent.
    EXPECT_EQ(social->SentEvents(), 2u);
}

// A denial discards what is queued and whatever is tracked while it lasts. A later consent lets
// new events through but does not bring the old ones back.
TEST_F(AnalyticsProviders, ADenialEmptiesTheQueueForGoodAndLimitsAStartedSdk) {
    social->TrackEvent("Queued");
    // Only the fourth flag is false here, and further down only the second. Either one alone is
    // enough to count as a denial.
    social->SetConsent(true, true, true, false);
    EXPECT_TRUE(log.Contains("[Facebook] User denied ad consent. Discarding pending events."));
    EXPECT_EQ(social->PendingEvents(), 0u);
    EXPECT_TRUE(sdks.Social->Calls.Lines().empty());  // not started: nothing to switch off
    // While consent is denied an event is not even queued, otherwise a later grant would send it.
    social->TrackEvent("Dropped");
    EXPECT_EQ(social->PendingEvents(), 0u);

    // This first grant also starts the SDK. Just "Sent" arrives; "Queued" and "Dropped" are gone.
    social->SetConsent(true, true, true, true);
    social->TrackEvent("Sent");
    EXPECT_EQ(AppEvents(), (Lines{"AppEvent Sent {}"}));

    sdks.Social->Calls.Clear();
    // The SDK runs by now, so this denial has to be told to it: advertiser tracking goes off and
    // data processing is limited with "LDU".
    social->SetConsent(true, false, true, true);
    social->TrackEvent("DroppedToo");
    // Compares the full call list, which also proves that "DroppedToo" was not sent.
    EXPECT_EQ(sdks.Social->Calls.Lines(), (Lines{"AdvertiserTracking 0", "DataProcessing [LDU] 0 0"}));

    // Granted again on a started SDK: the settings follow, events flow.
    sdks.Social->Calls.Clear();
    // The SDK is not started or activated a second time: the expected list has neither "Init" nor
    // "ActivateApp".
    social->SetConsent(true, true, true, true);
    social->TrackEvent("Back");
    EXPECT_EQ(sdks.Social->Calls.Lines(),
              (Lines{"AutoLog 1", "AdvertiserIdCollection 1", "DataProcessing [] 0 0", "AppEvent Back {}"}));
}

// The consent can change while the start is running, so the answer must be handled with the
// consent valid at that moment and not with the one that triggered the start.
TEST_F(AnalyticsProviders, AStartAnsweredAfterADenialSendsNothingAndUsesTheLastPersonalisation) {
    sdks.Social->Start = testsupport::FakeSocialSdk::StartMode::Later;
    social->TrackEvent("A");
    social->SetConsent(true, true, true, true);
    // Arrives before the start is answered. It discards "A" at once, while its settings can only
    // be applied after the answer.
    social->SetConsent(true, true, true, false);
    ASSERT_TRUE(sdks.Social->FinishStart(true));
    // The settings are those of the denial, 0 and "LDU". The app is still activated, but no event
    // follows.
    EXPECT_EQ(sdks.Social->Calls.Lines(),
              (Lines{"Init", "AutoLog 0", "AdvertiserIdCollection 0", "DataProcessing [LDU] 0 0", "ActivateApp"}));
    social->TrackEvent("B");
    EXPECT_TRUE(AppEvents().empty());
}

// The queue is bounded. When it is full, each new event pushes out the oldest one, so the start of
// the sequence is lost and not its end.
TEST_F(AnalyticsProviders, TheQueueKeepsTheNewestEventsWhenItOverflows) {
    // The number of events above the limit, and so also the number in the name of the oldest one
    // that survives.
    const std::size_t extra = 5;
    // Numbered names show which events were kept: with 5 too many, E0 to E4 are dropped and E5
    // comes first.
    for (std::size_t i = 0; i < pryl::Facebook::MaxPendingEvents + extra; ++i)
        social->TrackEvent(std::string("E").append(std::to_string(i)));
    EXPECT_EQ(social->PendingEvents(), pryl::Facebook::MaxPendingEvents);
    social->SetConsent(true, true, true, true);
    const Lines sent = AppEvents();
    // Must hold before front and back are read, which are undefined on an empty vector.
    ASSERT_EQ(sent.size(), pryl::Facebook::MaxPendingEvents);
    EXPECT_EQ(sent.front(), "AppEvent E" + std::to_string(extra) + " {}");
    EXPECT_EQ(sent.back(), "AppEvent E" + std::to_string(pryl::Facebook::MaxPendingEvents + extra - 1) + " {}");
}

// The social back end must look at the SDK's own state and not just at whether it started the SDK
// itself.
TEST_F(AnalyticsProviders, ASocialSdkStartedElsewhereTakesTheQueueAtTheNextConsent) {
    social->TrackEvent("Waiting");
    // Set on the fake directly, so the back end is not told about it and finds out only at the
    // next SetConsent.
    sdks.Social->Ready = true;  // started by the sign-in, say
    social->SetConsent(true, true, true, true);
    EXPECT_EQ(AppEvents(), (Lines{"AppEvent Waiting {}"}));
    // A second start of a running SDK would show up here as "Init".
    EXPECT_EQ(sdks.Social->Calls.Starting("Init").size(), 0u);
}

}  // namespace
