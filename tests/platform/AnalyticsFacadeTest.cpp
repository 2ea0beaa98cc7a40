// The analytics facade's derived reports: activation milestones, video and
// revenue units, ad revenue aggregation, purchases, first-day steps and day
// counting, and consent at the back ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/Constants.h"
#include "framework/AppManagers.h"
#include "framework/SaveSchedule.h"
#include "platform/Facebook.h"
#include "platform/Firebase.h"
#include "framework/Tracking.h"
#include "support/FakeRemoteConfig.h"
#include "support/FrameHarness.h"
#include "support/PlatformDoubles.h"
#include "support/StartupHarness.h"
#include "support/TempProfile.h"

namespace {

using pryl::Tracking;
using testsupport::RecordingAnalyticsProvider;
using Lines = std::vector<std::string>;

// Tracking is static, so the fixture registers two recorders with it and holds StartupStateReset
// as its first member, which is destroyed after the others. Reports are read from first; second is
// there to show that a call reaches more than one back end.
class Analytics : public ::testing::Test {
protected:
    Analytics() {
        engine::Assets::SetRoot(QEL_TEST_ASSETS);
        remote.Fake->Fetch.Script(testsupport::ReplyMode::Now);
        remote.Fake->Activate.Script(testsupport::ReplyMode::Now);
        configuration = std::make_unique<pryl::Constants>();
        Tracking::AddTrackingProvider(first);
        Tracking::AddTrackingProvider(second);
    }
    // Remote values as the configuration answers them after a fetch.
    void Remote(const std::vector<std::pair<std::string, std::string>>& values) {
        for (const auto& [key, value] : values) remote.Fake->SetServerValue(key, value);
        // The ready flag is set before the refresh, and WaitIdle lets the refresh finish before
        // the test reads a value. The recorder is emptied last, so Calls starts with what the test
        // itself reports.
        pryl::Firebase::FirebaseReady.store(true);
        configuration->RefreshRemoteConfig();
        remote.WaitIdle();
        first->Clear();
    }
    Lines Calls() const { return first->Calls(); }
    Lines Only(const std::string& prefix) const {
        Lines out;
        for (const auto& c : first->Calls())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    // Answers -1 for a key that was not written, which tells it apart from a stored 0.
    static std::int32_t Pref(const char* key) { return engine::Settings::Main().GetInt(key, -1); }

    testsupport::StartupStateReset reset;
    engine::CapturingLogSink log;
    testsupport::TempProfile profile;
    testsupport::FakeRemoteConfigInstalled remote;
    std::unique_ptr<pryl::Constants> configuration;
    std::shared_ptr<RecordingAnalyticsProvider> first = std::make_shared<RecordingAnalyticsProvider>();
    std::shared_ptr<RecordingAnalyticsProvider> second = std::make_shared<RecordingAnalyticsProvider>();
    testsupport::FrameHarness frames;
};

TEST_F(Analytics, EveryOperationReachesEveryBackEndInOrderWithTheCurrentReferrer) {
    Tracking::SetUserId("u1");
    Tracking::SetConsent(true, false, true, false);
    Tracking::TrackLinearProgress("Step3");
    Tracking::TrackOpenedStore();
    // Changing the referrer sends nothing itself; it is added to the purchase reports that follow,
    // and a null one reads None again.
    Tracking::SetNewReferrer("SummerSale");
    Tracking::TrackClickIAPButton("Gems100");
    Tracking::TrackPurchaseFlowFinished(false);
    Tracking::SetNewReferrer(std::nullopt);
    Tracking::TrackPurchaseFlowFinished(true);
    const Lines expected = {"SetUserId u1",
                            "SetConsent 1 0 1 0",
                            "LinearProgress Step3",
                            "OpenedStore None",
                            "ClickIAPButton Gems100 SummerSale",
                            "PurchaseFlowFinished 0 SummerSale",
                            "PurchaseFlowFinished 1 None"};
    EXPECT_EQ(first->Calls(), expected);
    EXPECT_EQ(second->Calls(), expected);
}

TEST_F(Analytics, ActivationEventsGoOutOnceEachWhenTheirLastBitArrives) {
    Lines conversions;
    Tracking::SetConversionValueListener([&](const std::string& name) { conversions.push_back(name); });
    // The activation state is a set of bits. With 4 stored, the tutorial and the first video add 1
    // and 2 between them, giving 7, and the video completes both milestones in one call.
    engine::Settings::Main().SetInt(Tracking::ACTIVATION_COMPONENT_KEY, 4);  // a second day was played
    Tracking::TrackTutorialCompleted();
    EXPECT_EQ(Calls(), (Lines{"TutorialCompleted"}));
    Tracking::TrackTutorialCompleted();
    EXPECT_EQ(Calls().size(), 1u);
    first->Clear();
    Tracking::TrackRewardedVideo("Shop");
    EXPECT_EQ(Calls(), (Lines{"RewardedVideo Shop", "UserActivated", "ActivatedUserRetained"}));
    EXPECT_EQ(Pref(Tracking::ACTIVATION_COMPONENT_KEY), 7);
    EXPECT_EQ(conversions, (Lines{"tutorial_complete", "generate_lead"}));
    first->Clear();
    Tracking::TrackRewardedVideo("Shop");
    EXPECT_EQ(Calls(), (Lines{"RewardedVideo Shop"}));
}

TEST_F(Analytics, VideosBecomeTenCentUnitsAtTheRemoteCpm) {
    struct Case {
        const char* cpm;
        int videos;
        int units;
        int adsPlayed;
        bool tenVideos;
    };
    // CPM is the revenue of a thousand videos. At 10, ten videos earn 10 * 10 / 1000 = 0.10, one
    // unit, and the counter is back at 0. At 5 they earn 0.05, so the counter stays at 10. With 0
    // or -3 a unit takes 100 videos, as at a CPM of 1.
    const Case cases[] = {{"10", 10, 1, 0, false}, {"5", 10, 0, 10, true}, {"0", 100, 1, 0, true},
                          {"0", 99, 0, 99, true},  {"-3", 100, 1, 0, true},  {"0", 9, 0, 9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("CPM ") + c.cpm + ", videos " + std::to_string(c.videos));
        // Units, counter and bits are stored settings, so a case would otherwise begin with those
        // of the case before.
        engine::Settings::Main().DeleteAll();
        Remote({{"CPM", c.cpm}});
        for (int i = 0; i < c.videos; ++i) Tracking::TrackRewardedVideo("Boost");
        EXPECT_EQ(engine::Settings::Main().GetInt(Tracking::TEN_CENT_REVENUE_KEY, 0), c.units);
        EXPECT_EQ(Pref(Tracking::ADS_PLAYED_KEY), c.adsPlayed);
        // Bit 8 stands for ten videos on the counter; in the first case the tenth video empties
        // the counter and the bit stays unset. The first video already writes this key, which
        // matters because the default of -1 has bit 8 set.
        EXPECT_EQ((Pref(Tracking::ACTIVATION_COMPONENT_KEY) & 8) != 0, c.tenVideos);
    }
}

TEST_F(Analytics, PendingUnitsLeaveOneEventPerCall) {
    engine::Settings::Main().SetInt(Tracking::TEN_CENT_REVENUE_KEY, 3);
    // One call more than there are units: the fourth sends nothing and leaves the count at 0, not
    // at -1.
    for (int i = 0; i < 4; ++i) Tracking::SendNextTenCentRevenue();
    EXPECT_EQ(Calls(), (Lines{"Event TenCentRevenue", "Event TenCentRevenue", "Event TenCentRevenue"}));
    EXPECT_EQ(Pref(Tracking::TEN_CENT_REVENUE_KEY), 0);
}

TEST_F(Analytics, AdRevenueIsReportedPerAdByCountAndByCents) {
    Remote({{"AdRevenueAggregationCountThreshold", "3"},
            {"AdRevenueAggregationCentThreshold", "50"},
            {"AdRevenueTransactionCentThreshold", "12"}});
    Lines conversions;
    Tracking::SetConversionValueListener([&](const std::string& name) { conversions.push_back(name); });
    // In cents the ads are 12.5, 37.5, 10, 5, 5 and 20. Those from 12 up are reported singly: 12,
    // 38 and 20. The first two sum to 50 and trigger the by-cent report; the other four reach 40.
    // By count it is 12.5 + 37.5 + 10 = 60, then 5 + 5 + 20 = 30.
    for (float revenue : {0.125f, 0.375f, 0.1f, 0.05f, 0.05f, 0.2f}) Tracking::TrackAdRevenueTransaction(revenue);
    // The third and sixth ads report by count, each with the revenue since
    // the report before; the by-cent report waits for 50 cents since its last.
    EXPECT_EQ(Calls(), (Lines{"AdRevenue 12",  // 12.5 cents: halves go to the even neighbour
                              "AdRevenueByCent 0.5", "AdRevenue 38", "AdRevenueByCount 0.6",
                              "AdRevenueByCount 0.3", "AdRevenue 20"}));
    EXPECT_EQ(conversions, (Lines{"ad_revenue_aggregation_by_count", "ad_revenue_aggregation_by_count"}));
    EXPECT_EQ(Pref(Tracking::AD_COUNT_KEY), 6);
}

TEST_F(Analytics, FirstDayStepsAreReportedOnePerCallAndResumeAfterARestart) {
    // Play time comes from the frames: 0.5 s passes step 0, and the 25 s below bring it to 25.5 s,
    // which passes 10 and 20.
    frames.Step(1, 0.5f);
    Tracking::UpdateFirstAndUniqueDayTracking(10);
    EXPECT_EQ(Calls(), (Lines{"Event FirstSessionStep0000"}));
    // A long frame passes several steps; they come one per call.
    frames.Step(1, 25.0f);
    Tracking::UpdateFirstAndUniqueDayTracking(40);
    // A frame of no length, so the second call has no new time to add and takes step 20 from what
    // is still owed; the third has nothing left to report.
    frames.Step(1, 0.0f);
    Tracking::UpdateFirstAndUniqueDayTracking(40);
    Tracking::UpdateFirstAndUniqueDayTracking(40);
    EXPECT_EQ(Calls(), (Lines{"Event FirstSessionStep0000", "Event FirstSessionStep0010", "Event FirstSessionStep0020"}));

    // A new run after 65 s of play goes on with 90.
    Tracking::ClearTrackingProviders();
    Tracking::AddTrackingProvider(first);
    first->Clear();
    // A run resumes from the stored play time. With the 30 s frame it comes to 65 + 30 = 95 s,
    // past 90, and the steps below 65 are not sent again.
    engine::Settings::Main().SetFloat(Tracking::FIRST_DAY_ELAPSED_TIME_KEY, 65.0f);
    frames.Step(1, 30.0f);
    Tracking::UpdateFirstAndUniqueDayTracking(100);
    EXPECT_EQ(Calls(), (Lines{"Event FirstSessionStep0090"}));
}

TEST_F(Analytics, LaterDaysWithPlayAreCountedAndSetTheDayBits) {
    frames.Step(1, 0.0f);
    // 86399 is the last second of day 0 and 86400 the first of day 1. 90000 is still day 1, so it
    // adds nothing.
    Tracking::UpdateFirstAndUniqueDayTracking(86399);
    EXPECT_TRUE(Only("Event NextUniqueDay").empty());
    Tracking::UpdateFirstAndUniqueDayTracking(86400);
    Tracking::UpdateFirstAndUniqueDayTracking(90000);
    EXPECT_EQ(Only("Event D"), (Lines{"Event DaysPlayed1"}));
    EXPECT_EQ(Only("Event NextUniqueDay").size(), 1u);
    EXPECT_EQ(Pref(Tracking::ACTIVATION_COMPONENT_KEY), 4);
    // Days 9, 10 and 12 become DaysPlayed 2 to 4: days with play are counted, the gaps between
    // them are not. Bit 16 joins bit 4 on the way.
    for (double day : {9.0, 10.0, 12.0}) Tracking::UpdateFirstAndUniqueDayTracking(day * 86400 + 5);
    EXPECT_EQ(Only("Event D"), (Lines{"Event DaysPlayed1", "Event DaysPlayed2", "Event DaysPlayed3", "Event DaysPlayed4"}));
    EXPECT_EQ(Pref(Tracking::ACTIVATION_COMPONENT_KEY), 4 | 16);
    // A reading that is no time counts nothing.
    Tracking::UpdateFirstAndUniqueDayTracking(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(Only("Event D").size(), 4u);
}

TEST_F(Analytics, TheSocialBackEndWaitsForAdConsentAndDropsEverythingOnDenial) {
    auto social = std::make_shared<pryl::Facebook>();
    auto app = std::make_shared<pryl::Firebase>();
    Tracking::AddTrackingProvider(social);
    Tracking::AddTrackingProvider(app);
    Tracking::TrackEvent("Open_Shop");
    Tracking::TrackEvent("Open_Inventory");
    EXPECT_EQ(social->PendingEvents(), 2u);
    EXPECT_EQ(Only("Event Open_").size(), 2u);  // the others have them at once

    Tracking::SetConsent(true, true, true, false);  // no ad personalisation
    EXPECT_TRUE(log.Contains("[Facebook] User denied ad consent. Discarding pending events."));
    EXPECT_EQ(social->PendingEvents(), 0u);
    Tracking::TrackEvent("Open_Characters");
    EXPECT_EQ(social->PendingEvents(), 0u);
    EXPECT_EQ(social->SentEvents(), 0u);

    // The two consents act apart: the first argument off stops collection at Firebase, while the
    // last one on starts Facebook. Its single sent event is the one tracked afterwards, as those
    // dropped on denial do not come back.
    Tracking::SetConsent(false, true, true, true);
    EXPECT_FALSE(app->CollectionEnabled());
    EXPECT_TRUE(social->Initialized());
    Tracking::TrackEvent("Open_Shop");
    EXPECT_EQ(social->SentEvents(), 1u);
}

TEST_F(Analytics, AQueuedEventReachesTheSocialBackEndOnceConsentArrives) {
    auto social = std::make_shared<pryl::Facebook>();
    Tracking::AddTrackingProvider(social);
    Tracking::TrackEvent("Open_Shop");
    Tracking::SetConsent(true, true, true, true);
    EXPECT_EQ(social->PendingEvents(), 0u);
    EXPECT_EQ(social->SentEvents(), 1u);
}

// The purchase summary reads the definition's price from the data manager.
class PurchaseValidation : public ::testing::Test {
protected:
    void SetUp() override {
        // Pack has a price and Free has none. The definitions must be in place before StartMain,
        // which loads them.
        h.Definitions = R"({"Gem": {}, "Pack": {"Cost": {"Type": "RLM", "Amount": -199}}, "Free": {}})";
        pryl::Tracking::AddTrackingProvider(recorder);
        h.StartMain();
        // The summary looks the product up in the loaded data, so a purchase tracked before this
        // point would find no price.
        ASSERT_TRUE(h.StepUntil([&] { return pryl::AppSaveSchedule() && pryl::AppSaveSchedule()->DataLoaded(); }));
    }
    std::int32_t Units() const { return engine::Settings::Main().GetInt(Tracking::TEN_CENT_REVENUE_KEY, 0); }
    testsupport::StartupHarness h;
    std::shared_ptr<RecordingAnalyticsProvider> recorder = std::make_shared<RecordingAnalyticsProvider>();
};

TEST_F(PurchaseValidation, ASuccessReportsTheSummaryAndAddsUnitsFromThePrice) {
    recorder->Clear();
    // The amount is in cents, so 199 goes out as a revenue of 1.99.
    Tracking::TrackPurchaseValidationDone(true, "com.game.pack", "GPA.1", "Pack", "EUR", 199);
    EXPECT_EQ(recorder->Calls(),
              (Lines{"PurchaseValidationDone 1 Pack EUR 199 None",
                     R"(Event purchase_validated {"currency":"EUR","revenue":1.99,"sku":"com.game.pack","transactionId":"GPA.1"})"}));
    EXPECT_EQ(Units(), 9);
}

TEST_F(PurchaseValidation, AFailureIsReportedWithoutUnitsAndAFreeProductWarns) {
    recorder->Clear();
    Tracking::TrackPurchaseValidationDone(false, "com.game.pack", std::nullopt, "Pack", "EUR", 199);
    EXPECT_EQ(recorder->Calls(), (Lines{"PurchaseValidationDone 0 Pack EUR 199 None"}));
    EXPECT_EQ(Units(), 0) << "the order comes back through recovery; its revenue counts when it validates";
    Tracking::TrackPurchaseValidationDone(true, "com.game.pack", "GPA.1", "Pack", "EUR", 199);
    EXPECT_EQ(Units(), 9);
    // Free has no cost in its definition, so it warns and adds no units, but the event still goes
    // out; the null transaction id reads undefined.
    Tracking::TrackPurchaseValidationDone(true, "free", std::nullopt, "Free", "EUR", 0);
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Warning, "No RLM cost in IAP transaction!"));
    EXPECT_EQ(recorder->Calls().back(),
              R"(Event purchase_validated {"currency":"EUR","revenue":0.0,"sku":"free","transactionId":"undefined"})");
    // An amount of 99 for an unknown product adds no units: they come from the definition's price,
    // not from the amount passed in.
    Tracking::TrackPurchaseValidationDone(true, "gone", std::nullopt, "NoSuchDefinition", "EUR", 99);
    EXPECT_EQ(Units(), 9);
}

}  // namespace
