// Attribution and revenue reporting: the SDK's start and app-start reports,
// the attributed network, the lifetime revenue with its conversion value and
// revenue steps, and the social copies of ad and purchase revenue.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/Constants.h"
#include "platform/Firebase.h"
#include "platform/MobileAdProviderBase.h"
#include "platform/MobileIAPProvider.h"
#include "platform/TenjinSetup.h"
#include "framework/Tracking.h"
#include "support/FakeRemoteConfig.h"
#include "support/FrameHarness.h"
#include "support/PlatformDoubles.h"
#include "support/StartupHarness.h"
#include "support/TempProfile.h"
#include "support/TrackingSdkFakes.h"

namespace {

using pryl::TenjinSetup;
using Lines = std::vector<std::string>;

// The trusted clock and the network user, as the test sets them.
class ScriptedTenjinSetup : public TenjinSetup {
public:
    // In seconds. Tests move it forward by adding to it, as the length of a pause is the
    // difference between two readings.
    double Now = 1000;
    // Starts as false, so the additional app-start report for the network user stays out of tests
    // that do not ask for it.
    bool NetworkUser = false;

protected:
    // These overrides replace the sources the component asks, so a pause of an hour takes no real
    // time and no network session is needed.
    double trustedNow() const override { return Now; }
    bool networkUserExists() const override { return NetworkUser; }
};

// Puts a real configuration on top of a scripted remote config and records both sides: recorder
// sees what reaches the tracking facade, sdks what reaches the attribution and social SDKs. Tests
// usually call Remote first, then use the static functions of TenjinSetup or add a component.
class Attribution : public ::testing::Test {
protected:
    Attribution() {
        // Has to come before the configuration is created, which reads its local values from an
        // asset.
        engine::Assets::SetRoot(QEL_TEST_ASSETS);
        // Fetch and activation both answer at once, so a refresh can run to its end within Remote.
        remote.Fake->Fetch.Script(testsupport::ReplyMode::Now);
        remote.Fake->Activate.Script(testsupport::ReplyMode::Now);
        configuration = std::make_unique<pryl::Constants>();
        pryl::Tracking::AddTrackingProvider(recorder);
    }
    ~Attribution() override {
        // These hooks are static and outlive the test. One left in place could call into a
        // component or a local variable that no longer exists.
        pryl::MobileAdProviderBase::OnAdRevenue() = nullptr;
        pryl::MobileIAPProvider::Attribution() = {};
    }

    // Remote values as the configuration answers them after a fetch.
    void Remote(const std::vector<std::pair<std::string, std::string>>& values) {
        // Only the given keys are written. A test that needs the defaults again clears the server
        // values first.
        for (const auto& [key, value] : values) remote.Fake->SetServerValue(key, value);
        pryl::Firebase::FirebaseReady.store(true);
        configuration->RefreshRemoteConfig();
        // The refresh has to be finished before the test goes on, or it could still read the old
        // values. The recorder is cleared after that, so events of the refresh are not counted as
        // the test's own.
        remote.WaitIdle();
        recorder->Clear();
    }
    // The engine owns the component. The reference is good until its game object is destroyed and
    // must not be used after that.
    ScriptedTenjinSetup& AddSetup() {
        return frames.Engine().CreateGameObject("PrylMain").AddComponent<ScriptedTenjinSetup>();
    }
    // Writes the stored sum directly, without the conversion and step events that adding revenue
    // would send.
    static void SetRevenue(float usd) { engine::Settings::Main().SetFloat(TenjinSetup::ConvRevValueKey, usd); }
    // The default of -1 tells a sum that was never stored from a stored 0.
    static float Revenue() { return engine::Settings::Main().GetFloat(TenjinSetup::ConvRevValueKey, -1); }
    // Picks the recorded calls that begin with the prefix. The default takes tracked events only;
    // "AdRevenue " or "UserProperty " select other kinds of report.
    Lines Events(const std::string& prefix = "Event ") const {
        Lines out;
        for (const auto& c : recorder->Calls())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    Lines Attributions(const std::string& prefix) const { return sdks.Attribution->Calls.Starting(prefix); }

    // The order counts: frames is declared last and destroyed first, so components shut down while
    // the recorder, the SDK fakes and the settings they may use are still there.
    testsupport::StartupStateReset reset;
    engine::CapturingLogSink log;
    testsupport::TempProfile profile;
    testsupport::FakeRemoteConfigInstalled remote;
    std::unique_ptr<pryl::Constants> configuration;
    testsupport::TrackingSdksInstalled sdks;
    std::shared_ptr<testsupport::RecordingAnalyticsProvider> recorder =
        std::make_shared<testsupport::RecordingAnalyticsProvider>();
    testsupport::FrameHarness frames;
};

// ---- conversion value --------------------------------------------------------------------------

TEST(AttributionConversion, TheRevenueBucketWinsOverTheMilestoneFromTenCentsOn) {
    // A revenue in US dollars, the milestone reported with it if there is one, and the conversion
    // value the two must give.
    struct Case {
        float revenue;
        std::optional<std::string> milestone;
        std::int32_t value;
    };
    // Below 0.10 the milestone decides, and an unknown or missing one gives 0. From 0.10 on only
    // the revenue counts: 0.25 is 7 with or without "generate_lead". The pairs around 3, 10, 50,
    // 100 and 150 pin the bucket limits, where the upper amount already belongs to the next
    // bucket. Above 150 the value stays at 63.
    const std::vector<Case> cases = {
        {0.0f, std::nullopt, 0},
        {0.05f, "generate_lead", 4},
        {0.05f, "tutorial_complete", 1},
        {0.05f, "ad_revenue_aggregation_by_count", 5},
        {0.05f, "not_a_milestone", 0},
        {0.1f, std::nullopt, 6},
        {0.25f, "generate_lead", 7},
        {0.25f, std::nullopt, 7},
        {2.99f, std::nullopt, 34},
        {2.9999998f, std::nullopt, 34},  // rounding must not spill into the next bucket
        {3.0f, std::nullopt, 35},
        {9.99f, std::nullopt, 48},
        {10.0f, std::nullopt, 49},
        {49.99f, std::nullopt, 56},
        {50.0f, std::nullopt, 57},
        {99.99f, std::nullopt, 61},
        {100.0f, std::nullopt, 62},
        {149.99f, std::nullopt, 62},
        {150.0f, std::nullopt, 63},
        {1e9f, std::nullopt, 63},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.revenue) + " " + c.milestone.value_or("-"));
        EXPECT_EQ(TenjinSetup::ConversionValue(c.revenue, c.milestone), c.value);
    }
}

// The static function works without a component, but milestones tracked at the facade arrive only
// after Init has connected the two.
TEST_F(Attribution, MilestonesOfTheFacadeReachTheConversionValueOnceConnected) {
    Remote({});
    // No revenue is stored yet, which counts as below ten cents, so the milestone alone gives 4.
    TenjinSetup::TrackConversionValueEvent("generate_lead");
    EXPECT_EQ(Events("Event ConvPostback"), (Lines{"Event ConvPostback4"}));

    recorder->Clear();
    pryl::Tracking::TrackTutorialCompleted();
    EXPECT_TRUE(Events("Event ConvPostback").empty());  // nobody listens yet

    auto& setup = AddSetup();
    setup.Init();
    // Init reports an app start of its own, which must not mix with the events checked below.
    recorder->Clear();
    // Below the first bucket on purpose, so the milestone still shows in the value.
    SetRevenue(0.05f);
    // The tutorial was already tracked once above. The stored activation state is removed so that
    // the second report starts from the same state as the first.
    engine::Settings::Main().DeleteKey(pryl::Tracking::ACTIVATION_COMPONENT_KEY);
    pryl::Tracking::TrackTutorialCompleted();
    EXPECT_EQ(Events("Event ConvPostback"), (Lines{"Event ConvPostback1"}));

    recorder->Clear();
    // The same milestone as at the start of the test now gives 7 instead of 4, because 0.25 is
    // inside a revenue bucket.
    SetRevenue(0.25f);
    TenjinSetup::TrackConversionValueEvent("generate_lead");
    EXPECT_EQ(Events("Event ConvPostback"), (Lines{"Event ConvPostback7"}));
}

// ---- revenue sum and steps ---------------------------------------------------------------------

TEST_F(Attribution, EveryWholeRevenueStepCrossedSendsOneRevenueBaseEvent) {
    // The configured step size, the stored sum before the purchase, the amount added and the
    // events expected in order.
    struct Case {
        const char* steps;
        float before;
        float added;
        Lines events;
    };
    // What counts is how many multiples of the step lie between the old and the new sum. From 4.5
    // to 7.2 with step 1 these are 5, 6 and 7, so three events; with step 5 it is only 5. From 0
    // to 1.9 with step 2 there is none. A step of 0 or below turns these events off, but the
    // conversion value is still sent.
    const std::vector<Case> cases = {
        {"1", 4.5f, 2.7f,
         {"Event ConvPostback43", "Event RevenueBase1", "Event RevenueBase1", "Event RevenueBase1"}},
        {"0", 4.5f, 2.7f, {"Event ConvPostback43"}},
        {"5", 4.5f, 2.7f, {"Event ConvPostback43", "Event RevenueBase5"}},
        {"2", 0.0f, 1.9f, {"Event ConvPostback24"}},
        {"-3", 0.0f, 20.0f, {"Event ConvPostback51"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("steps ") + c.steps);
        Remote({{"RevenueEventSteps", c.steps}});
        // Set anew in each case, since the sum is kept in the settings and would otherwise grow
        // from case to case.
        SetRevenue(c.before);
        TenjinSetup::AddIapRevenue(c.added, "gems_100");
        EXPECT_EQ(Events(), c.events);
        // The sum is stored as a float, so 4.5 plus 2.7 is compared with a tolerance.
        EXPECT_NEAR(Revenue(), c.before + c.added, 1e-5);
    }
}

// The sum is kept for the lifetime of the installation. A single NaN or infinity added to it would
// stay in it for good, so such amounts are turned away before anything is stored.
TEST_F(Attribution, ARevenueThatIsNoAmountLeavesTheLifetimeSumAlone) {
    Remote({{"RevenueEventSteps", "1"}});
    SetRevenue(2.0f);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0f}) {
        TenjinSetup::AddIapRevenue(bad, "x");
        // Compared exactly, as the stored value must not have been touched at all.
        EXPECT_EQ(Revenue(), 2.0f);
    }
    // A rejected amount sends no conversion value either; it leaves only a warning in the log.
    EXPECT_TRUE(Events("Event ConvPostback").empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "TenjinSetup ignores a revenue that is not an amount"));
}

// ---- ad and purchase revenue at the facade and the social SDK ------------------------------------

TEST_F(Attribution, AdRevenueIsSummedTrackedAndCopiedToTheSocialSdkAsTheSwitchesSay) {
    // The parameters shared by the ad impression events. The purchase form carries only the last
    // two, as its currency is an argument of the call.
    const std::string four = R"({"Currency":"USD","fb_currency":"USD","ContentID":"Shop","ContentType":"ads"})";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> remote;
        bool socialReady;
        Lines social;
    };
    // A started social SDK gets the geo event in every case. RevenueClientFBTracking adds a second
    // copy, as a purchase or as an app event depending on RevenueClientFBTrackingIap. The
    // normalised event carries the revenue divided by AdRevenueImpressionValue, here 0.02 / 0.01 =
    // 2, and is left out when that value is 0.
    const std::vector<Case> cases = {
        {"social SDK not started", {{"RevenueClientFBTracking", "true"}}, false, {}},
        {"no client tracking", {{"RevenueClientFBTracking", "false"}}, true, {"AppEvent AdImpressionGeo value=0.02 " + four}},
        {"client tracking as app event",
         {{"RevenueClientFBTracking", "true"}, {"RevenueClientFBTrackingIap", "false"}},
         true,
         {"AppEvent AdImpression value=0.02 " + four, "AppEvent AdImpressionGeo value=0.02 " + four}},
        {"client tracking as purchase",
         {{"RevenueClientFBTracking", "true"}, {"RevenueClientFBTrackingIap", "true"}},
         true,
         {R"(Purchase 0.02 USD {"ContentID":"Shop","ContentType":"ads"})", "AppEvent AdImpressionGeo value=0.02 " + four}},
        {"normalised",
         {{"RevenueClientFBTracking", "false"},
          {"RevenueClientFBTrackingIap", "false"},
          {"RevenueClientFBTrackingNormalized", "true"},
          {"AdRevenueImpressionValue", "0.01"}},
         true,
         {"AppEvent AdImpressionGeo value=0.02 " + four, "AppEvent AdImpressionNormalized value=2 " + four}},
        {"normalised by nothing",
         {{"RevenueClientFBTrackingNormalized", "true"}, {"AdRevenueImpressionValue", "0"}},
         true,
         {"AppEvent AdImpressionGeo value=0.02 " + four}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Remote(c.remote);
        // Set on the fake itself, because the revenue code asks the SDK whether it is ready and
        // does not start it.
        sdks.Social->Ready = c.socialReady;
        sdks.Social->Calls.Clear();
        // Starting from 0 keeps the sum at 0.02 in each case, which is below the first bucket and
        // so gives the conversion value 0.
        SetRevenue(0);
        TenjinSetup::AddAdRevenue(0.02f, "Shop", "");
        EXPECT_EQ(sdks.Social->Calls.Lines(), c.social);
        EXPECT_EQ(Events("Event ConvPostback"), (Lines{"Event ConvPostback0"}));
        // The facade receives cents, so 0.02 arrives as 2. It gets them in every case, also when
        // the social SDK is not started.
        EXPECT_EQ(Events("AdRevenue "), (Lines{"AdRevenue 2"}));
        EXPECT_FLOAT_EQ(Revenue(), 0.02f);
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AdRevenueImpressionValue is not above 0"));

    // No placement: "undefined"; the region text names the geo event.
    sdks.Social->Calls.Clear();
    // The configuration of the last case still applies, which is why the geo event is the only
    // copy here.
    TenjinSetup::AddAdRevenue(0.5f, std::nullopt, "DE");
    EXPECT_EQ(sdks.Social->Calls.Lines(),
              (Lines{R"(AppEvent AdImpressionGeoDE value=0.5 {"Currency":"USD","fb_currency":"USD","ContentID":"undefined","ContentType":"ads"})"}));
}

// Purchases follow the same client tracking switch as ads but have no geo or normalised copy.
// Without a product the id is "undefined".
TEST_F(Attribution, APurchaseIsSummedAndCopiedToTheSocialSdkWhenClientTrackingIsOn) {
    Remote({{"RevenueClientFBTracking", "true"}});
    sdks.Social->Ready = true;
    TenjinSetup::AddIapRevenue(1.3f, "gems_100");
    TenjinSetup::AddIapRevenue(0.65f, std::nullopt);
    EXPECT_EQ(sdks.Social->Calls.Lines(),
              (Lines{R"(Purchase 1.3 USD {"ContentID":"gems_100","ContentType":"iap"})",
                     R"(Purchase 0.65 USD {"ContentID":"undefined","ContentType":"iap"})"}));
    // Nothing was stored before, and a missing sum counts as 0: 1.3 + 0.65 = 1.95.
    EXPECT_NEAR(Revenue(), 1.95f, 1e-5);

    // Switches off only the copy to the social SDK, so the expected list is empty although the SDK
    // is ready.
    Remote({{"RevenueClientFBTracking", "false"}});
    sdks.Social->Calls.Clear();
    TenjinSetup::AddIapRevenue(1.0f, "gems_100");
    EXPECT_TRUE(sdks.Social->Calls.Lines().empty());
}

TEST_F(Attribution, InitConnectsTheAdRevenueSeamAndTheDestroyedComponentLetsGo) {
    Remote({});
    auto& setup = AddSetup();
    setup.Init();
    ASSERT_TRUE(pryl::MobileAdProviderBase::OnAdRevenue());
    // Called the way an ad provider would do it, to show that the hook leads to the lifetime sum.
    pryl::MobileAdProviderBase::OnAdRevenue()(0.3f, std::string("Daily"), "");
    EXPECT_FLOAT_EQ(Revenue(), 0.3f);
    auto& purchases = pryl::MobileIAPProvider::Attribution();
    // Both hooks are called next, so they have to be set before the test can go on.
    ASSERT_TRUE(purchases.Purchase && purchases.AddIapRevenue);
    // The two hooks do separate jobs: Purchase passes the transaction to the attribution SDK in
    // its own currency, and AddIapRevenue adds US dollars to the sum. The 4.2 EUR are not part of
    // it, so the sum is 0.3 + 1.3 = 1.6.
    purchases.Purchase("gems_100", "EUR", 1, 4.2);
    purchases.AddIapRevenue(1.3, "gems_100");
    EXPECT_EQ(Attributions("Transaction"), (Lines{"Transaction gems_100 EUR 1 4.2"}));
    EXPECT_NEAR(Revenue(), 1.6f, 1e-5);

    frames.Engine().Destroy(setup.gameObject());
    // The frame lets the engine carry out the destruction; the hooks are checked only after it.
    frames.Step();
    EXPECT_FALSE(pryl::MobileAdProviderBase::OnAdRevenue());
    EXPECT_FALSE(pryl::MobileIAPProvider::Attribution().AddIapRevenue);
    recorder->Clear();
    // Again removes the stored activation state, so a missing event can only mean that the
    // component no longer listens to the facade.
    engine::Settings::Main().DeleteKey(pryl::Tracking::ACTIVATION_COMPONENT_KEY);
    pryl::Tracking::TrackTutorialCompleted();
    EXPECT_TRUE(Events("Event ConvPostback").empty());
}

// Init takes a hook only if it is free, and the destroyed component gives back only what it took
// itself. Clearing without that check would cut off the other owner.
TEST_F(Attribution, ARevenueHookInstalledByAnotherIsLeftAlone) {
    Remote({});
    int theirs = 0;
    // Installed before Init, so the component finds the place taken.
    pryl::MobileAdProviderBase::OnAdRevenue() = [&](float, const std::optional<std::string>&, const std::string&) {
        ++theirs;
    };
    auto& setup = AddSetup();
    setup.Init();
    pryl::MobileAdProviderBase::OnAdRevenue()(0.3f, std::nullopt, "");
    EXPECT_EQ(theirs, 1);
    // The default of -1 comes back, so no sum was ever stored.
    EXPECT_EQ(Revenue(), -1.0f);  // nothing summed
    frames.Engine().Destroy(setup.gameObject());
    frames.Step();
    EXPECT_TRUE(pryl::MobileAdProviderBase::OnAdRevenue());
    // The purchase hooks were free, so they were taken and are given back.
    EXPECT_FALSE(pryl::MobileIAPProvider::Attribution().Purchase);
}

// ---- the SDK, app starts and the attributed network ------------------------------------------------

TEST_F(Attribution, InitOptsInOrOutAndReportsTheFirstAppStartEitherWay) {
    // Opting out changes only the opt call and the log text. Connecting, asking for the deep link
    // and reporting the app start happen in both runs.
    for (const char* enabled : {"true", "false"}) {
        SCOPED_TRACE(enabled);
        Remote({{"AttrbutionTracking", enabled}});
        sdks.Attribution->Calls.Clear();
        log.Clear();
        auto& setup = AddSetup();
        setup.Init();
        const bool on = std::string(enabled) == "true";
        // The prefix matches both the opt-in and the opt-out call, so the comparison also shows
        // that just one of the two was made.
        EXPECT_EQ(Attributions("Opt"), on ? Lines{"OptOutParams imei"} : Lines{"OptOut"});
        EXPECT_TRUE(log.Contains(on ? "Enable attribution tracking" : "Disable attribution tracking"));
        EXPECT_EQ(Attributions("Connect").size(), 1u);
        EXPECT_EQ(Attributions("GetDeeplink").size(), 1u);
        EXPECT_EQ(Attributions("Init ").front(), std::string("Init ") + TenjinSetup::DefaultApiKey);
        EXPECT_EQ(Events(), (Lines{"Event TenjinEvent"}));
        EXPECT_EQ(setup.Sessions(), 1);
        // Destroyed within the loop, so the next run starts with a fresh component and free hooks.
        frames.Engine().Destroy(setup.gameObject());
        frames.Step();
    }
}

// The API key is a build setting of the local configuration, with the
// shipped key as its default; it never reaches the log.
TEST_F(Attribution, TheApiKeyComesFromTheConfigurationWithTheShippedDefault) {
    struct Case {
        const char* Name;
        const char* Consts;
        std::string Key;
    };
    // A missing key and an empty one are treated alike: both fall back to the default.
    const Case cases[] = {
        {"not configured", R"({"TransactionsVersion": 1})", TenjinSetup::DefaultApiKey},
        {"empty", R"({"TransactionsVersion": 1, "TenjinApiKey": ""})", TenjinSetup::DefaultApiKey},
        {"configured", R"({"TransactionsVersion": 1, "TenjinApiKey": "K3YOFTHISBUILD0000000000000000XX"})",
         "K3YOFTHISBUILD0000000000000000XX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The old configuration is released before the new one is built from the overridden asset,
        // so the two never exist side by side.
        configuration.reset();
        engine::Assets::Override("AttributionConsts", c.Consts);
        configuration = std::make_unique<pryl::Constants>("AttributionConsts");
        sdks.Attribution->Calls.Clear();
        log.Clear();
        auto& setup = AddSetup();
        setup.Init();
        const Lines inits = Attributions("Init ");
        ASSERT_FALSE(inits.empty());
        // Every start of the SDK has to use the same key, not just the first.
        for (const auto& init : inits) EXPECT_EQ(init, "Init " + c.Key);
        // Looks through all log lines, whatever their level, and for the default key as well as
        // for a configured one.
        for (const auto& line : log.Lines()) EXPECT_EQ(line.Text.find(c.Key), std::string::npos) << line.Text;
        frames.Engine().Destroy(setup.gameObject());
        frames.Step();
    }
    // Overrides are static and would otherwise still be in place for the tests that follow.
    engine::Assets::ClearOverrides();
}

TEST_F(Attribution, AResumeReportsAnAppStartOnlyAfterTheRemotePauseLength) {
    // The remote pause length in seconds, the time spent away and whether the return counts as a
    // new app start.
    struct Case {
        const char* duration;  // null: not configured
        double away;
        bool reported;
    };
    const std::vector<Case> cases = {
        {nullptr, 1800, false},  // the default of an hour
        {nullptr, 3601, true},
        {"600", 601, true},
        {"600", 599, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.duration ? c.duration : "default") + " " + std::to_string(c.away));
        // Removes a length set by an earlier case, so a case without one really runs with the
        // default.
        remote.Fake->ClearServerValues();
        if (c.duration) Remote({{"AttrbutionSessionDuration", c.duration}});
        else Remote({});
        auto& setup = AddSetup();
        setup.Init();
        // The pause stores the time, and the resume compares it with the clock: paused at 1000 and
        // back at 2800 is 1800 seconds away, less than the default of 3600.
        setup.OnApplicationPause(true);
        setup.Now += c.away;
        setup.OnApplicationPause(false);
        // Init has already reported one start, so 2 means that the resume added another.
        EXPECT_EQ(setup.Sessions(), c.reported ? 2 : 1);
        frames.Engine().Destroy(setup.gameObject());
        frames.Step();
    }
}

// Losing focus and being paused are one state. Whichever signal comes first starts the pause or
// ends it, and the second changes nothing.
TEST_F(Attribution, FocusCountsAsPauseAndARepeatedStateIsIgnored) {
    Remote({});
    auto& setup = AddSetup();
    setup.Init();
    setup.OnApplicationFocus(false);
    setup.OnApplicationPause(true);  // already paused
    // Longer than the default hour, so the return must be reported.
    setup.Now += 4000;
    setup.OnApplicationPause(false);
    setup.OnApplicationFocus(true);  // already running
    // One start from Init and one from the first resume signal; the focus signal after it adds
    // none.
    EXPECT_EQ(setup.Sessions(), 2);
    EXPECT_EQ(Attributions("Connect").size(), 2u);
}

// The component looks for the network user frame by frame. The first sight of one causes a single
// further report.
TEST_F(Attribution, TheAppStartIsReportedOnceMoreWhenTheNetworkUserShowsUp) {
    Remote({});
    auto& setup = AddSetup();
    setup.Init();
    // Several frames without a user must not add a report.
    frames.Step(3);
    EXPECT_EQ(setup.Sessions(), 1);
    setup.NetworkUser = true;
    // The user is present in all three frames, but only the first of them may report; otherwise
    // the count would be 4.
    frames.Step(3);
    EXPECT_EQ(setup.Sessions(), 2);
    EXPECT_EQ(Events(), (Lines{"Event TenjinEvent", "Event TenjinEvent"}));
}

// The network arrives some time after Init through a callback. A stored network is only replaced
// by an answer that names one.
TEST_F(Attribution, TheDeferredAnswerStoresTheNetworkAndAnAnswerWithoutOneKeepsIt) {
    Remote({});
    auto& setup = AddSetup();
    setup.Init();
    ASSERT_TRUE(sdks.Attribution->AnswerDeeplink({{"ad_network", "unityads"},
                                                  {"campaign_id", "c9"},
                                                  {"advertising_id", "adid-secret-42"},
                                                  {"clicked_tenjin_link", "true"},
                                                  {"is_first_session", "true"},
                                                  {"deferred_deeplink_url", "qel://event"}}));
    // The network is stored in the settings and also reported as a user property, so both places
    // are checked.
    EXPECT_EQ(engine::Settings::Main().GetString(TenjinSetup::AttributionKey), "unityads");
    EXPECT_EQ(Events("UserProperty "), (Lines{"UserProperty Attribution=unityads"}));
    EXPECT_TRUE(log.Contains("ad_network: unityads"));
    EXPECT_TRUE(log.Contains("campaign_id: c9"));
    EXPECT_TRUE(log.Contains("First session with deeplink!"));
    // The answer's fields are logged selectively: network and campaign appear, but the advertising
    // id must be in no line.
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.Text.find("adid-secret-42"), std::string::npos) << "the advertising id was logged: " << line.Text;

    recorder->Clear();
    // A second Init on the same component asks for the deep link again, which gives the fake a new
    // callback to answer.
    setup.Init();
    ASSERT_TRUE(sdks.Attribution->AnswerDeeplink({{"is_first_session", "false"}}));
    EXPECT_EQ(engine::Settings::Main().GetString(TenjinSetup::AttributionKey), "unityads");
    // The kept network is not reported again either.
    EXPECT_TRUE(Events("UserProperty ").empty());

    // Without any stored network, "None" is stored and reported.
    engine::Settings::Main().DeleteKey(TenjinSetup::AttributionKey);
    setup.Init();
    ASSERT_TRUE(sdks.Attribution->AnswerDeeplink({}));
    // "None" is a stored value like any other and not a missing key, so later code finds an entry.
    EXPECT_EQ(engine::Settings::Main().GetString(TenjinSetup::AttributionKey), "None");
    EXPECT_EQ(Events("UserProperty "), (Lines{"UserProperty Attribution=None"}));
}

// The SDK holds on to its callback after the component is destroyed, so the callback itself must
// notice that its owner has gone.
TEST_F(Attribution, ADeferredAnswerAfterTheComponentHasGoneIsDropped) {
    Remote({});
    auto& setup = AddSetup();
    setup.Init();
    frames.Engine().Destroy(setup.gameObject());
    frames.Step();
    // The result is true because a callback was still waiting; it runs but must not reach the
    // destroyed component.
    EXPECT_TRUE(sdks.Attribution->AnswerDeeplink({{"ad_network", "late"}}));
    // The key was never written, so the late network left no trace, not even "None".
    EXPECT_FALSE(engine::Settings::Main().HasKey(TenjinSetup::AttributionKey));
}

}  // namespace
