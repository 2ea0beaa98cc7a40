// Timed promotions from the network's campaigns and from remote definition
// strings: starting, running and ending over time, consuming, what is never
// offered, the save across a restart, and the progress campaigns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "framework/AppManagers.h"
#include "framework/PromotionManager.h"
#include "framework/PromotionManagerRemoteConfig.h"
#include "framework/PromotionManagerVeskHub.h"
#include "framework/TransactionEngine.h"
#include "framework/kaz/KazCampaign.h"
#include "support/PromotionScene.h"

namespace {

using pryl::PromotionManager;
using testsupport::PromotionScene;
using Type = kaz::EngagementTrackingType;

// Promotions are looked up by property: SpringSale carries IsPromoEffect, the Offer entries and
// Sale-1 carry IsOffer, and Plain has neither. Ghost, a name some campaigns below use, is left out
// on purpose and stands for a promotion without a transaction.
constexpr const char* Economy = R"({
  "Gem": {},
  "RLM": {},
  "SaleEffect": {"Cost": {"Type": "Gem", "Amount": 0}, "Tags": ["PromoEffect"]},
  "DeactivatePromoEffects": {"Cost": {"Type": "Gem", "Amount": 0},
                             "Properties": {"ResultTag": "PromoEffect", "ResultValue": "0"}},
  "SpringSale": {"Cost": {"Type": "Gem", "Amount": 0},
                 "Results": [{"Type": "SaleEffect", "Amount": 1}, {"Type": "DeactivatePromoEffects", "Amount": 1}],
                 "Properties": {"IsPromoEffect": ""}},
  "Offer": {"Cost": {"Type": "Gem", "Amount": 0}, "Properties": {"IsOffer": ""}},
  "Offer2": {"Cost": {"Type": "Gem", "Amount": 0}, "Properties": {"IsOffer": ""}},
  "Sale-1": {"Cost": {"Type": "Gem", "Amount": 0}, "Properties": {"IsOffer": ""}},
  "Plain": {"Cost": {"Type": "Gem", "Amount": 0}}
})";

// Counts whole-line matches, because a start event tracked twice is as wrong as one that is
// missing.
long Count(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

class NetworkPromotions : public ::testing::Test {
protected:
    NetworkPromotions() {
        s.Define(Economy);
        // A round save time keeps the expected ends readable: a promotion with 600 seconds left
        // ends at 1600.
        s.SetSaveTime(1000);
    }
    // Not a plain read: asking for the current promotion is also what starts one whose window is
    // open, so the position of this call in a test matters.
    std::optional<std::string> Current(const char* property) { return s.Promotions().GetCurrentPromo(s.Save(), property); }
    PromotionScene s;
};

TEST_F(NetworkPromotions, APromotionStartsWhenAskedRunsForItsWindowAndEndsWithIt) {
    ASSERT_NE(dynamic_cast<pryl::PromotionManagerVeskHub*>(&s.Promotions()), nullptr);
    // Both offsets count from now: the window opened 10 seconds ago and closes in 600. The
    // promotion gets the 600 that remain, not the full 610, hence the end at 1000 + 600.
    s.Network.AddPromo("c-spring", "SpringSale", -10, 600);

    EXPECT_EQ(Current(PromotionManager::IS_PROMO_EFFECT), "SpringSale");
    EXPECT_DOUBLE_EQ(s.Promotions().GetPromoEnd(s.Save(), "SpringSale"), 1600);
    EXPECT_EQ(s.Amount("SaleEffect"), 1);  // its transaction was executed
    // Asserted rather than expected, since the next lines index element 0.
    ASSERT_EQ(s.Network.Engagements.size(), 1u);
    EXPECT_EQ(s.Network.Engagements[0].Type, Type::promo_started);
    EXPECT_EQ(s.Network.Engagements[0].CampaignIds, std::vector<std::string>{"c-spring"});
    EXPECT_TRUE(s.Log.Contains("Start promo SpringSale with duration 600"));
    // The data manager reads the same end times (event announcement tokens).
    auto* data = pryl::AppTransactions();
    ASSERT_TRUE(data && data->PromoEndSource);
    EXPECT_DOUBLE_EQ(data->PromoEndSource(s.Save(), "SpringSale"), 1600);

    s.Advance(300);
    EXPECT_EQ(Current(PromotionManager::IS_PROMO_EFFECT), "SpringSale");
    EXPECT_DOUBLE_EQ(s.Promotions().GetRemainingPromoTime(s.Save(), "SpringSale"), 300);
    EXPECT_EQ(Count(s.TrackedEvents(), "StartPromoSpringSale"), 1);

    // Save time is now 1601, just past the end. The lookup that finds no promotion comes before
    // the SaleEffect check.
    s.Advance(301);
    EXPECT_EQ(Current(PromotionManager::IS_PROMO_EFFECT), std::nullopt);
    EXPECT_EQ(s.Amount("SaleEffect"), 0);  // effects switched off once none runs
    // The record stays in the save after the end, so "had" and "running" are separate answers.
    EXPECT_TRUE(s.Promotions().HadPromo(s.Save(), "SpringSale"));
    EXPECT_DOUBLE_EQ(s.Promotions().GetRemainingPromoTime(s.Save(), "SpringSale"), 0);
    EXPECT_EQ(Count(s.TrackedEvents(), "StartPromoSpringSale"), 1);
}

TEST_F(NetworkPromotions, TheEndIsFixedInSaveTimeWhenItStarts) {
    // A device clock moved on does not end it early, nor does one moved back stretch it.
    s.Network.AddPromo("c-offer", "Offer", -10, 600);
    ASSERT_EQ(Current("IsOffer"), "Offer");
    // By the device clock the window now lies wholly in the future and closes in 5600 seconds. The
    // promotion still ends at save time 1600, because its end was stored when it started.
    s.Frames.Clock().SetUtc(s.Frames.Clock().UtcNowSeconds() - 5000);
    s.SetSaveTime(1599);
    EXPECT_EQ(Current("IsOffer"), "Offer");
    // The end itself no longer belongs to the run: 1599 is inside, 1600 is over.
    s.SetSaveTime(1600);
    EXPECT_EQ(Current("IsOffer"), std::nullopt);
}

TEST_F(NetworkPromotions, OnlyOnceDecidesWhetherAConsumedPromotionStartsAgain) {
    for (bool onlyOnce : {false, true}) {
        SCOPED_TRACE(onlyOnce);
        // A scene of its own for both values, so the first run's record of Offer can't count as
        // "had" in the second.
        PromotionScene scene;
        scene.Define(Economy);
        scene.SetSaveTime(1000);
        scene.Network.AddPromo("c-offer", "Offer", -10, 3600, onlyOnce);
        auto& promotions = scene.Promotions();
        ASSERT_EQ(promotions.GetCurrentPromo(scene.Save(), "IsOffer"), "Offer");
        scene.Advance(100);
        promotions.ConsumePromo(scene.Save(), "Offer", false, "");
        // Consuming pulls the end back from 4600 to the current save time, 1100.
        EXPECT_DOUBLE_EQ(promotions.GetPromoEnd(scene.Save(), "Offer"), 1100);
        EXPECT_EQ(scene.Network.Engagements.back().Type, Type::promo_consumed);
        EXPECT_EQ(scene.Network.Engagements.back().CampaignIds, std::vector<std::string>{"c-offer"});

        scene.Advance(10);
        // The campaign's window is still open here, so asking again would start it unless onlyOnce
        // forbids it.
        const auto again = promotions.GetCurrentPromo(scene.Save(), "IsOffer");
        EXPECT_EQ(again.has_value(), !onlyOnce);
        EXPECT_EQ(Count(scene.TrackedEvents(), "StartPromoOffer"), onlyOnce ? 1 : 2);
        if (!onlyOnce) {
            // The second run gets what is left of the window: 3600 - 110 = 3490 seconds from save
            // time 1110, so it ends at 4600, where the first run would have ended.
            EXPECT_DOUBLE_EQ(promotions.GetPromoEnd(scene.Save(), "Offer"), 1110 + 3600 - 110);
        }
    }
}

TEST_F(NetworkPromotions, ConsumingRecordsUnderTheIdAndNamesItsEventsAsTheNetworkExpects) {
    s.Network.AddPromo("c-sale", "Sale-1", -10, 600);
    ASSERT_EQ(Current("IsOffer"), "Sale-1");
    s.Advance(50);
    s.Promotions().ConsumePromo(s.Save(), "Sale-1", false, "Sale-1#bundle");
    // The id gets a record of its own at the moment of consuming, and the promotion's own end is
    // left alone.
    EXPECT_DOUBLE_EQ(s.Promotions().GetPromoEnd(s.Save(), "Sale-1#bundle"), 1050);
    EXPECT_DOUBLE_EQ(s.Promotions().GetPromoEnd(s.Save(), "Sale-1"), 1600);  // still running
    const auto events = s.TrackedEvents();
    EXPECT_EQ(Count(events, "StartPromoSale-1"), 1);
    // The consume event turns the hyphen into an underscore while the start event keeps it. The
    // names differ on purpose, so don't unify them.
    EXPECT_EQ(Count(events, "ConsumePromoSale_1"), 1);

    // Consumed under its name it ends now; once ended, only inactiveToo records again.
    s.Promotions().ConsumePromo(s.Save(), "Sale-1", false, "");
    s.Advance(600);
    // Save time is 1650 and the promotion ended at 1050, so this call changes nothing; the same
    // call with true moves the record to 1650.
    s.Promotions().ConsumePromo(s.Save(), "Sale-1", false, "");
    EXPECT_DOUBLE_EQ(s.Promotions().GetPromoEnd(s.Save(), "Sale-1"), 1050);
    s.Promotions().ConsumePromo(s.Save(), "Sale-1", true, "");
    EXPECT_DOUBLE_EQ(s.Promotions().GetPromoEnd(s.Save(), "Sale-1"), 1650);
}

TEST(NetworkPromotionSources, CampaignsThatOfferNothing) {
    struct Case {
        const char* Name;
        const char* Promo;
        // Seconds from now, negative for the past, as AddPromo takes them.
        std::int64_t StartIn, EndIn;
        double TimeToStart;
    };
    const Case cases[] = {
        {"no definition in this build", "Ghost", -10, 600, 0},
        {"without the asked property", "Plain", -10, 600, 0},
        {"window not begun", "Offer", 120, 600, 120},
        {"window over", "Offer", -600, -10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        PromotionScene s;
        s.Define(Economy);
        s.Network.AddPromo("c1", c.Promo, c.StartIn, c.EndIn);
        EXPECT_EQ(s.Promotions().GetCurrentPromo(s.Save(), "IsOffer"), std::nullopt);
        // Asking starts nothing here, so neither the save nor the network may show a trace of the
        // campaign.
        EXPECT_TRUE(s.Save().PastPromotions().empty());
        EXPECT_TRUE(s.Network.Engagements.empty());
        // Zero doesn't mean "running": a closed window and an unknown name give it too. Just the
        // window that has yet to open reports its 120 seconds.
        EXPECT_DOUBLE_EQ(s.Promotions().GetTimeToPromoStart(s.Save(), c.Promo), c.TimeToStart);
        const bool unknown = std::string(c.Promo) == "Ghost";
        // Plain lacks the asked property but has a transaction, so Ghost is the one name to
        // report.
        EXPECT_EQ(s.Promotions().GetFirstPromoWithoutTransaction(),
                  unknown ? std::optional<std::string>("Ghost") : std::nullopt);
    }
    // No network list at all.
    PromotionScene s;
    s.Define(Economy);
    s.Network.ClearCampaigns();
    EXPECT_EQ(s.Promotions().GetCurrentPromo(s.Save(), "IsOffer"), std::nullopt);
    EXPECT_EQ(s.Promotions().GetFirstPromoWithoutTransaction(), std::nullopt);
}

TEST_F(NetworkPromotions, OfEqualEndsTheOneRecordedFirstIsCurrent) {
    s.Save().PastPromotions().Set("Ghost", 9000);  // no definition: never current
    s.Save().PastPromotions().Set("Offer2", 5000);
    // Recorded after Offer2 although it sorts before it by name, so the result shows that the
    // order of recording breaks the tie.
    s.Save().PastPromotions().Set("Offer", 5000);
    EXPECT_EQ(Current("IsOffer"), "Offer2");
    // 5000 - 1000 = 4000. Ghost's later end would give 8000, but without a definition it doesn't
    // count here either.
    EXPECT_DOUBLE_EQ(s.Promotions().GetRemainingPromoTime(s.Save(), ""), 4000);
}

TEST_F(NetworkPromotions, ARunningPromotionSurvivesARestartThroughTheSave) {
    s.Network.AddPromo("c-spring", "SpringSale", -10, 600, true);
    ASSERT_EQ(Current(PromotionManager::IS_PROMO_EFFECT), "SpringSale");
    s.Advance(100);

    s.Reload();
    EXPECT_DOUBLE_EQ(s.Promotions().GetPromoEnd(s.Save(), "SpringSale"), 1600);
    EXPECT_EQ(Current(PromotionManager::IS_PROMO_EFFECT), "SpringSale");
    EXPECT_DOUBLE_EQ(s.Promotions().GetRemainingPromoTime(s.Save(), "SpringSale"), 500);
    // Still one start event after the reload: the promotion was resumed from the save, not started
    // a second time.
    EXPECT_EQ(Count(s.TrackedEvents(), "StartPromoSpringSale"), 1);

    // Consumed, saved and loaded again: a one-time campaign stays had.
    s.Promotions().ConsumePromo(s.Save(), "SpringSale", false, "");
    s.Reload();
    // The campaign's window has 500 seconds left, so it is the saved record together with the
    // one-time flag that keeps it from starting again.
    EXPECT_EQ(Current(PromotionManager::IS_PROMO_EFFECT), std::nullopt);
    EXPECT_TRUE(s.Promotions().HadPromo(s.Save(), "SpringSale"));
}

TEST(PromotionClock, NowCountsTheLocalWallClockRoundedToTheSecond) {
    PromotionScene s;
    s.Frames.Clock().SetUtc(1767225600.6);
    s.Frames.Clock().SetOffset(7200);
    // The .6 rounds up to the next second before the offset is added. Despite its name the
    // function returns local wall-clock seconds, so the result moves with the offset.
    EXPECT_EQ(PromotionManager::nowToUnixTime(), 1767225601 + 7200);
    s.Frames.Clock().SetOffset(-3600);
    EXPECT_EQ(PromotionManager::nowToUnixTime(), 1767225601 - 3600);
}

// ---- remote definitions ----------------------------------------------------------

TEST(RemotePromotions, DefinitionStringsDecideWhenAndHowLongAPromotionRuns) {
    struct Case {
        // Start, end, name and flags, joined by hyphens. The flags decide how the two numbers are
        // read.
        const char* Definition;
        double SaveTime;
        double Rlm;
        // Given in save time even for the rows in Unix seconds: there the 300 seconds left on the
        // device clock are added to save time 50.
        std::optional<double> End;  // nullopt: not started
    };
    // In the user-time rows the numbers are minutes: 10 and 70 become 600 and 4200 seconds, so 599
    // is one second early. Where the end is a duration, the 4200 is added to the moment of
    // starting, 1000 + 4200 = 5200. In the last row the start is 10 seconds ahead of the scene's
    // clock.
    const Case cases[] = {
        {"10-70-SpringSale-4", 599, 0, std::nullopt},          // user time from minute 10
        {"10-70-SpringSale-4", 600, 0, 4200},                   // ... to minute 70
        {"10-70-SpringSale-6", 1000, 0, 1000 + 4200},           // the end is a duration
        {"10-70-SpringSale-2052", 1000, 0, 1000 + 900},         // fifteen minutes
        {"10-70-SpringSale-0", 1000, 0, std::nullopt},          // neither time flag
        {"0-100-SpringSale-518", 259199, 0, std::nullopt},      // not before day 3
        {"0-100-SpringSale-518", 259200, 0, 259200 + 6000},
        {"0-100-SpringSale-134", 10, 1, std::nullopt},          // only for who never paid
        {"0-100-SpringSale-262", 10, 1, 10 + 6000},             // only for who paid
        {"1767225590-1767225900-SpringSale-8", 50, 0, 50 + 300},  // Unix seconds
        {"1767225610-1767225900-SpringSale-8", 50, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Definition) + " at " + std::to_string(c.SaveTime));
        // Two steps of lookup: PromoDefinitions lists the keys to read, and the text under such a
        // key holds the definitions, separated by commas.
        PromotionScene s(PromotionScene::Source::RemoteConfig,
                         {{"PromoDefinitions", "Spring"}, {"Spring", c.Definition}});
        s.Define(Economy);
        s.Hold("RLM", static_cast<std::int32_t>(c.Rlm));
        // Holdings and time have to be set before the first question, because that question may
        // already start the promotion and fix its end.
        s.SetSaveTime(c.SaveTime);
        ASSERT_NE(dynamic_cast<pryl::PromotionManagerRemoteConfig*>(&s.Promotions()), nullptr);
        const auto current = s.Promotions().GetCurrentPromo(s.Save(), PromotionManager::IS_PROMO_EFFECT);
        EXPECT_EQ(current.has_value(), c.End.has_value());
        if (c.End) {
            EXPECT_DOUBLE_EQ(s.Promotions().GetPromoEnd(s.Save(), "SpringSale"), *c.End);
        }
        // Promotions from definition strings have no network campaign behind them, so no
        // engagement is reported.
        EXPECT_TRUE(s.Network.Engagements.empty());
    }
}

TEST(RemotePromotions, MalformedStringsAreSkippedAndTheOthersStillCount) {
    // The bad entries fail in different ways: abc has no fields to split, 1-2-X lacks its flags,
    // 1-2-Y-z ends in a letter and 1e400 is beyond the range of a double. The good SpringSale
    // entry sits between two of them.
    PromotionScene s(PromotionScene::Source::RemoteConfig,
                     {{"PromoDefinitions", "A,,B,Missing"},
                      {"A", "abc,1-2-X,,5-10-Ghost-4"},
                      {"B", "1-2-Y-z,10-70-SpringSale-4,1e400-2-Z-4"}});
    s.Define(Economy);
    s.SetSaveTime(700);
    EXPECT_EQ(s.Promotions().GetCurrentPromo(s.Save(), PromotionManager::IS_PROMO_EFFECT), "SpringSale");
    EXPECT_DOUBLE_EQ(s.Promotions().GetPromoEnd(s.Save(), "SpringSale"), 4200);
    // X stands earlier in the list and has no transaction either, but its string was skipped as
    // malformed, so the first name reported is Ghost.
    EXPECT_EQ(s.Promotions().GetFirstPromoWithoutTransaction(), "Ghost");
    EXPECT_EQ(s.Log.Count("Promotion definition is not start-end-name-flags"), 5u);
}

TEST(RemotePromotions, TimeToStartCountsToTheFirstDefinitionOfTheName) {
    PromotionScene s(PromotionScene::Source::RemoteConfig,
                     {{"PromoDefinitions", "A"}, {"A", "10-70-SpringSale-5,1767225720-1767229200-Offer-8"}});
    s.Define(Economy);
    s.SetSaveTime(100);
    // Minute 10 is second 600, minus save time 100. Offer is measured on the device clock instead,
    // 1767225720 - 1767225600 = 120, so the save time plays no part in it.
    EXPECT_DOUBLE_EQ(s.Promotions().GetTimeToPromoStart(s.Save(), "SpringSale"), 500);
    EXPECT_DOUBLE_EQ(s.Promotions().GetTimeToPromoStart(s.Save(), "Offer"), 120);
    // Had once (flag 1): it will never start again.
    s.Save().PastPromotions().Set("SpringSale", 50);
    EXPECT_DOUBLE_EQ(s.Promotions().GetTimeToPromoStart(s.Save(), "SpringSale"), 0);
}

// ---- progress campaigns ----------------------------------------------------------

TEST(ProgressCampaigns, AReachedStepStartsItsCampaignFromThatMoment) {
    // The times are offsets, not dates: the moment the step is reached is added to both, giving a
    // window of 3600 seconds from then.
    const std::string campaign =
        R"({"campaignid":"lvl","campaignType":"Popup","startTime":0,"endTime":3600,"popupData":{"Title":"Hi"}})";
    // Level5 names another key that holds the campaign, while Level6 holds the campaign text
    // itself. Level7 points to a key that isn't there, Level8 has no entry at all, and Level9 is
    // readable JSON whose startTime is a word.
    PromotionScene s(PromotionScene::Source::Network, {{"Level5", "Level5Campaign"},
                                                       {"Level5Campaign", campaign},
                                                       {"Level6", campaign},
                                                       {"Level7", "NoSuchKey"},
                                                       {"Level9", R"({"campaignid": "broken", "startTime": "soon"})"}});
    auto& promotions = s.Promotions();
    const std::int64_t start = s.Now();
    for (const char* step : {"Level5", "Level6", "Level7", "Level8", "Level9"}) promotions.AddProgress(s.Save(), step);

    // Level5 and Level6 both run although their campaigns share the id "lvl", so an equal id
    // doesn't merge them.
    ASSERT_EQ(promotions.RunningPromos.size(), 2u);
    for (const auto& running : promotions.RunningPromos) {
        EXPECT_EQ(running->campaignid, "lvl");
        EXPECT_EQ(running->startTime, start);
        EXPECT_EQ(running->endTime, start + 3600);
    }
    EXPECT_TRUE(s.Log.Contains(engine::LogLevel::Warning, "campaign info not found NoSuchKey"));
    // Level7 leaves two lines: the warning that the key is missing, then an error from trying the
    // key's name as campaign text.
    EXPECT_TRUE(s.Log.Contains(engine::LogLevel::Error, "createKazPopupByProgressInstance NoSuchKey: "));
    EXPECT_TRUE(s.Log.Contains(engine::LogLevel::Error, "createKazPopupByProgressInstance {\"campaignid\""));
    EXPECT_TRUE(s.Log.Contains("setup campaign start 5"));

    // A step reached again keeps its first moment; the save keeps it over a restart.
    s.Advance(500);
    promotions.AddProgress(s.Save(), "Level5");
    s.Reload();
    // Rebuilds the running campaigns from the steps in the save. There are two again, not four,
    // and they keep the first start although 500 seconds have passed. The promotions reference was
    // bound before Reload, so Reload has to keep the same manager object.
    promotions.CreateCampaignsByProgress(s.Save());
    ASSERT_EQ(promotions.RunningPromos.size(), 2u);
    EXPECT_EQ(promotions.RunningPromos[0]->startTime, start);
    EXPECT_EQ(s.Save().ProgressPromoStartTimes().At("Level5"), start);
}

}  // namespace
