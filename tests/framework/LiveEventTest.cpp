// Live events over promotions: the announcement and the running event come
// and go with their campaigns, the save carries them over a restart, events
// this build cannot show, the rewards by tier and paying them out once.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Signal.h"
#include "framework/EventManager.h"
#include "framework/kaz/KazCampaign.h"
#include "support/PromotionScene.h"

namespace {

using pryl::EventManager;
using testsupport::PromotionScene;
using Strings = std::vector<std::string>;

// Properties mark Fest as an event and FestAnnouncement as its announcement. Each tier leads to a
// reward item, and that item to the payout: FestTier2 gives FestReward2, which gives 100 Gem.
// VIPFestReward is worth 2 Ticket. The amounts expected in the reward tests are sums of these
// numbers.
constexpr const char* Festival = R"({
  "Gem": {}, "Ticket": {},
  "Fest": {"Cost": {"Type": "Gem", "Amount": 0}, "Properties": {"IsEvent": ""}},
  "FestAnnouncement": {"Cost": {"Type": "Gem", "Amount": 0}, "Properties": {"IsEventAnnouncement": ""}},
  "FestTier1": {"Cost": {"Type": "Gem", "Amount": 0}, "Result": {"Type": "FestReward1", "Amount": 1}},
  "FestTier2": {"Cost": {"Type": "Gem", "Amount": 0}, "Result": {"Type": "FestReward2", "Amount": 1}},
  "FestTier3": {"Cost": {"Type": "Gem", "Amount": 0}, "Result": {"Type": "FestReward3", "Amount": 1}},
  "FestReward1": {"Cost": {"Type": "Gem", "Amount": 0},
                  "Results": [{"Type": "Gem", "Amount": 50}, {"Type": "Ticket", "Amount": 1}]},
  "FestReward2": {"Cost": {"Type": "Gem", "Amount": 0}, "Results": [{"Type": "Gem", "Amount": 100}]},
  "FestReward3": {"Cost": {"Type": "Gem", "Amount": 0},
                  "Results": [{"Type": "Gem", "Amount": 250}, {"Type": "Ticket", "Amount": 3}]},
  "VIPFestReward": {"Cost": {"Type": "Gem", "Amount": 0}, "Result": {"Type": "Ticket", "Amount": 2}}
})";

// Everything the event manager raises, in order.
struct Recorder {
    // The handlers capture this, so a Recorder has to stay where it was built and must not be
    // copied or moved. The tests declare it after the manager, so it is also destroyed before the
    // manager.
    explicit Recorder(EventManager& events) {
        connections += events.CleanUpAnnouncedEvent.Connect([this] { Raised.push_back("CleanUpAnnounced"); });
        connections += events.BuildAnnouncedEvent.Connect(
            [this](const std::string& name) { Raised.push_back("BuildAnnounced " + name); });
        connections += events.CleanUpRunningEvent.Connect([this] { Raised.push_back("CleanUpRunning"); });
        connections += events.BuildRunningEvent.Connect(
            [this](const std::string& name) { Raised.push_back("BuildRunning " + name); });
        connections += events.JoinedEvent.Connect([this](const std::string& name) { Raised.push_back("Joined " + name); });
        // The rewards go into Claimed, and the order list gets only the word "Claim". Take does
        // not empty Claimed, so its size counts the claims over the recorder's whole life.
        connections += events.ClaimEventRewards.Connect([this](const EventManager::Rewards& rewards) {
            Raised.push_back("Claim");
            Claimed.push_back(rewards);
        });
    }
    // What was raised since the last call.
    Strings Take() { return std::exchange(Raised, {}); }

    Strings Raised;
    std::vector<EventManager::Rewards> Claimed;
    engine::Connections connections;
};

class LiveEvents : public ::testing::Test {
protected:
    // Fixes the clock at 1000, which the times in the tests build on: the two numbers given to
    // AddPromo are start and end relative to now, so 100 and 1000 mean from 1100 to 2000.
    LiveEvents() {
        s.Define(Festival);
        s.SetSaveTime(1000);
    }
    // The hook is static and would outlive the test that sets it, making later tests see a
    // promotion that their own scene does not have.
    ~LiveEvents() override { EventManager::CurrentPromotionWithProperty() = nullptr; }

    PromotionScene s;
};

TEST_F(LiveEvents, AnnouncementThenRunningEventComeAndGoWithTheirCampaigns) {
    // The announcement runs until 1100, exactly when Fest begins, so at any time in this test at
    // most one of the two campaigns is active.
    s.Network.AddPromo("c-ann", "FestAnnouncement", -10, 100);
    s.Network.AddPromo("c-fest", "Fest", 100, 1000);
    EventManager events(s.Game());
    Recorder r(events);

    events.Update();
    // The clean-up comes before the build even when nothing was shown before, so a screen can rely
    // on starting empty.
    EXPECT_EQ(r.Take(), (Strings{"CleanUpAnnounced", "BuildAnnounced Fest"}));
    EXPECT_EQ(events.EventPhase, "Announcement");
    EXPECT_EQ(s.Game().EventAnnounced, "Fest");
    EXPECT_FALSE(events.IsRunning());
    // Events are raised on changes only; an update with the same campaigns as before stays silent.
    events.Update();
    EXPECT_TRUE(r.Take().empty());

    // Now 1150: the announcement is over and Fest has begun. One update handles both, first
    // removing the announcement and then clearing and building the running event.
    s.Advance(150);
    events.Update();
    EXPECT_EQ(r.Take(), (Strings{"CleanUpAnnounced", "CleanUpRunning", "BuildRunning Fest"}));
    EXPECT_EQ(events.EventPhase, "Running");
    EXPECT_EQ(s.Game().EventRunning, "Fest");
    EXPECT_EQ(s.Game().EventAnnounced, "");
    EXPECT_DOUBLE_EQ(s.Promotions().GetPromoEnd(s.Save(), "Fest"), 2000);

    // Joining takes effect in the save at once and reports the campaign as consumed, but
    // EventPhase changes only with the next Update.
    events.JoinCurrentEvent();
    EXPECT_EQ(r.Take(), Strings{"Joined Fest"});
    EXPECT_EQ(s.Game().EventJoined, "Fest");
    ASSERT_FALSE(s.Network.Engagements.empty());
    EXPECT_EQ(s.Network.Engagements.back().Type, kaz::EngagementTrackingType::promo_consumed);
    EXPECT_EQ(s.Network.Engagements.back().CampaignIds, Strings{"c-fest"});
    events.Update();
    EXPECT_EQ(events.EventPhase, "Joined Event");
    EXPECT_TRUE(r.Take().empty());

    // 1150 + 849 = 1999, the last second of the event; one more second reaches the end at 2000 and
    // the event is cleaned up.
    s.Advance(849);
    events.Update();
    EXPECT_TRUE(r.Take().empty());
    s.Advance(1);
    events.Update();
    EXPECT_EQ(r.Take(), Strings{"CleanUpRunning"});
    EXPECT_EQ(events.EventPhase, "none");
    EXPECT_EQ(s.Game().EventRunning, "");
    events.Update();
    EXPECT_TRUE(r.Take().empty());
}

TEST_F(LiveEvents, ARestartWhileTheEventRunsNeitherCleansUpNorBuildsAgain) {
    s.Network.AddPromo("c-fest", "Fest", -10, 1000);
    {
        // The inner scope destroys the first manager before the reload, so what the second one
        // knows can come only from the save and the promotions.
        EventManager events(s.Game());
        events.Update();
        events.JoinCurrentEvent();
    }
    s.Advance(100);
    s.Reload();
    EventManager restarted(s.Game());
    Recorder r(restarted);
    restarted.Update();
    // The saved running event equals the one the campaign reports, so there is no change to raise.
    // Building again here would make a resumed game set the event up twice.
    EXPECT_TRUE(r.Take().empty());
    EXPECT_EQ(restarted.EventPhase, "Joined Event");
    EXPECT_TRUE(restarted.IsJoined());
    EXPECT_DOUBLE_EQ(s.Promotions().GetRemainingPromoTime(s.Save(), "Fest"), 900);

    // Closed past the event's end: the first step after the start cleans up.
    s.Advance(2000);
    s.Reload();
    EventManager later(s.Game());
    Recorder r2(later);
    later.Update();
    EXPECT_EQ(r2.Take(), Strings{"CleanUpRunning"});
}

TEST_F(LiveEvents, NothingHappensBeforeSavingIsAllowed) {
    s.Network.AddPromo("c-fest", "Fest", -10, 1000);
    // While saving is not allowed, looking at promotions must not write to the save either: even
    // the question for the running event's name gives an empty string and records no started
    // promotion.
    s.SetReadyForSave(false);
    EventManager events(s.Game());
    Recorder r(events);
    events.Update();
    EXPECT_TRUE(r.Take().empty());
    EXPECT_EQ(events.RunningEventName(), "");
    EXPECT_TRUE(s.Save().PastPromotions().empty());  // asking started nothing
}

// Uses its own scene for every case instead of the fixture, because promotions, save and flags of
// one case would otherwise carry over into the next.
TEST(LiveEventUnknown, EventsWithoutDefinitionAreOnlyReported) {
    struct Case {
        const char* Promo;
        std::int64_t StartIn;
        bool Announced, Running;
    };
    // Mystery has no entry in the definitions, so the manager can only set a flag. The last case
    // starts 300 seconds from now and must not set one yet.
    const Case cases[] = {
        {"MysteryAnnouncement", -10, true, false},
        {"Mystery", -10, false, true},
        {"Mystery", 300, false, false},  // not begun yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Promo) + " " + std::to_string(c.StartIn));
        PromotionScene s;
        s.Define(Festival);
        s.Network.AddPromo("c1", c.Promo, c.StartIn, 1000);
        EventManager events(s.Game());
        Recorder r(events);
        events.Update();
        EXPECT_EQ(events.UnknownEventAnnounced, c.Announced);
        EXPECT_EQ(events.UnknownEventRunning, c.Running);
        // No build is raised and IsRunning stays false: an event that cannot be shown is kept away
        // from the screens, and only the two flags tell of it.
        EXPECT_TRUE(r.Take().empty());
        EXPECT_FALSE(events.IsRunning());
    }
}

TEST_F(LiveEvents, TheAnnouncedNameDropsEveryAnnouncementWord) {
    // The second name has the word at both ends; cutting only the suffix would give
    // AnnouncementWinter instead of Winter.
    for (const char* promo : {"WinterAnnouncement", "AnnouncementWinterAnnouncement"}) {
        SCOPED_TRACE(promo);
        s.Define(std::string(R"({"Gem": {}, ")") + promo + R"(": {"Properties": {"IsEventAnnouncement": ""}}})");
        const std::string name = promo;
        // Replaces the lookup of the current promotion, so no campaign is needed. The lambda owns
        // a copy of the name because it stays installed after this round's variables are gone.
        EventManager::CurrentPromotionWithProperty() = [name](std::string_view property) -> std::optional<std::string> {
            if (property == EventManager::IsEventAnnouncementProperty) return name;
            return std::nullopt;
        };
        EventManager events(s.Game());
        EXPECT_EQ(events.AnnouncedEventPromoName(), promo);
        EXPECT_EQ(events.AnnouncedEventName(), "Winter");
    }
}

TEST_F(LiveEvents, RewardsByTierFollowTheCurrentOrJoinedEvent) {
    // Maps each reward item to the kinds it pays, without amounts. The keys are the FestReward
    // items reached through the tiers, not the FestTier transactions themselves.
    const EventManager::Rewards expected = {
        {"FestReward1", {"Gem", "Ticket"}}, {"FestReward2", {"Gem"}}, {"FestReward3", {"Gem", "Ticket"}}};
    EventManager events(s.Game());
    s.Game().EventJoined = "Fest";  // no event runs or is announced: the joined one
    EXPECT_EQ(events.GetCurrentRewardsByTier(), expected);
    EXPECT_EQ(events.GetEventTransactionNames(), (Strings{"FestTier1", "FestTier2", "FestTier3"}));

    // With the joined name emptied, the same result has to come from the running campaign, which
    // shows that both sources are used.
    s.Game().EventJoined = "";
    s.Network.AddPromo("c-fest", "Fest", -10, 1000);
    EXPECT_EQ(events.GetCurrentRewardsByTier(), expected);

    // A tier the definitions lack is left out, not thrown at the screen.
    s.Define(std::string(Festival).replace(std::string(Festival).find("\"FestTier3\""), 11, "\"FestTierX\""));
    EXPECT_EQ(events.GetCurrentRewardsByTier().size(), 2u);
    EXPECT_TRUE(s.Log.Contains("Event tier without reward: FestTier3"));
}

TEST(LiveEventRewards, StoredRewardsArePaidOnceWithTheVipBonusForHighRanks) {
    struct Case {
        const char* Name;
        bool Ready;
        int Rank;  // -1: no VIP record
        const char* VipTransaction;
        bool Vip;
    };
    // Only the first case pays the bonus. Each of the others fails one condition: rank below 3,
    // network not ready, no VIP record, or no VIP transaction named.
    const Case cases[] = {
        {"rank 3", true, 3, "VIPFestReward", true},
        {"rank 2", true, 2, "VIPFestReward", false},
        {"network not ready", false, 3, "VIPFestReward", false},
        {"no VIP record", true, -1, "VIPFestReward", false},
        {"no VIP transaction", true, 3, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        PromotionScene s;
        s.Define(Festival);
        s.Network.SetReady(c.Ready);
        s.Network.SetUser(c.Rank);
        // What is held limits what can be paid. FestTier2 is stored instead of its reward, so the
        // claim has to go through two steps to reach the 100 Gem.
        s.Hold("FestReward1", 1);
        s.Hold("FestTier2", 1);
        s.Hold("VIPFestReward", 5);
        s.Game().EventRewards = {"FestReward1", "FestTier2"};
        s.Game().EventJoined = "Fest";
        EventManager events(s.Game());
        Recorder r(events);
        EXPECT_TRUE(events.CanCollect());

        // Gem is 50 + 100 = 150 in each case. With the bonus, one VIPFestReward is used for each
        // of the two rewards, leaving 3 of 5 and adding 2 x 2 Ticket to the one from FestReward1,
        // which makes 5.
        events.ClaimEarnedRewards(c.VipTransaction);
        EXPECT_EQ(s.Amount("Gem"), 150);
        EXPECT_EQ(s.Amount("Ticket"), c.Vip ? 5 : 1);
        EXPECT_EQ(s.Amount("VIPFestReward"), c.Vip ? 3 : 5);
        EXPECT_EQ(s.Amount("FestReward1"), 0);
        // FestReward2 exists only for a moment between the tier and its payout; a remainder here
        // would mean that the chain stopped halfway.
        EXPECT_EQ(s.Amount("FestReward2"), 0);
        ASSERT_EQ(r.Claimed.size(), 1u);
        // The bonus Ticket is added to the list of each reward it came with, so FestReward1 shows
        // Ticket twice.
        const EventManager::Rewards expected =
            c.Vip ? EventManager::Rewards{{"FestReward1", {"Gem", "Ticket", "Ticket"}}, {"FestTier2", {"Gem", "Ticket"}}}
                  : EventManager::Rewards{{"FestReward1", {"Gem", "Ticket"}}, {"FestTier2", {"Gem"}}};
        EXPECT_EQ(r.Claimed[0], expected);
        const auto tracked = s.TrackedEvents();
        EXPECT_NE(std::find(tracked.begin(), tracked.end(), "EventRewardClaim_FestTier2"), tracked.end());
        EXPECT_TRUE(s.Game().EventRewards.empty());
        EXPECT_EQ(s.Game().EventJoined, "");
        EXPECT_FALSE(events.CanCollect());

        // Claimed again: nothing left to pay.
        events.ClaimEarnedRewards(c.VipTransaction);
        EXPECT_EQ(s.Amount("Gem"), 150);
        ASSERT_EQ(r.Claimed.size(), 2u);
        EXPECT_TRUE(r.Claimed[1].empty());
    }
}

TEST_F(LiveEvents, RewardsThatCannotBePaidAreDroppedNotReported) {
    s.Hold("FestReward2", 1);
    // Failures come first in the list, to show that they do not stop the payment of a later
    // reward. Each leaves its own log line, and the stored list is emptied including the ones that
    // failed.
    s.Game().EventRewards = {"FestReward1", "NoSuchReward", "FestReward2"};  // FestReward1 not held
    EventManager events(s.Game());
    Recorder r(events);
    events.ClaimEarnedRewards("");
    EXPECT_EQ(s.Amount("Gem"), 100);
    ASSERT_EQ(r.Claimed.size(), 1u);
    EXPECT_EQ(r.Claimed[0], (EventManager::Rewards{{"FestReward2", {"Gem"}}}));
    EXPECT_TRUE(s.Log.Contains("Event reward could not be paid: FestReward1"));
    EXPECT_TRUE(s.Log.Contains("Event reward without definition: NoSuchReward"));
    EXPECT_TRUE(s.Game().EventRewards.empty());
}

TEST_F(LiveEvents, ClaimingAnEarlierEventsRewardsLeavesTheRunningEventBuilt) {
    // The player still has rewards from Spring while Fest is already running. Claiming clears the
    // old event's data and must leave EventRunning alone, or the next update would build Fest a
    // second time.
    s.Network.AddPromo("c-fest", "Fest", -10, 1000);
    s.Hold("FestReward1", 1);
    s.Game().EventRewards = {"FestReward1"};
    s.Game().EventJoined = "Spring";
    EventManager events(s.Game());
    Recorder r(events);
    events.Update();
    ASSERT_EQ(r.Take(), (Strings{"CleanUpRunning", "BuildRunning Fest"}));
    EXPECT_TRUE(events.CanCollect());

    events.ClaimEarnedRewards("");
    // Discards what the claim itself raised, so the check below sees only the effect of Update.
    r.Take();
    events.Update();
    EXPECT_TRUE(r.Take().empty());
    EXPECT_EQ(s.Game().EventRunning, "Fest");
}

TEST_F(LiveEvents, CollectingAndJoinedDependOnTheRunningEvent) {
    struct Case {
        bool Running;
        const char* Joined;
        bool Rewards;
        bool CanCollect, IsJoined;
    };
    // Rewards can be collected if there are some and the joined event is not the one running now;
    // with Fest both joined and running they have to wait. IsJoined needs a running event with the
    // joined name, so "Fest" joined with none running is false.
    const Case cases[] = {
        {false, "Fest", true, true, false},  {true, "Fest", true, false, true},  {true, "Other", true, true, false},
        {true, "", true, true, false},       {true, "Fest", false, false, true}, {false, "", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Running ? "running, " : "none, ") + "joined '" + c.Joined + "'" +
                     (c.Rewards ? ", rewards" : ""));
        PromotionScene scene;
        scene.Define(Festival);
        if (c.Running) scene.Network.AddPromo("c-fest", "Fest", -10, 1000);
        scene.Game().EventJoined = c.Joined;
        if (c.Rewards) scene.Game().EventRewards = {"FestReward1"};
        // No Update is called here: both answers come straight from the save and the active
        // campaigns.
        EventManager events(scene.Game());
        EXPECT_EQ(events.CanCollect(), c.CanCollect);
        EXPECT_EQ(events.IsJoined(), c.IsJoined);
    }
}

TEST_F(LiveEvents, JoiningWithoutARunningEventKeepsTheJoinedOne) {
    // Spring may still have rewards to collect, so joining with nothing to join must not overwrite
    // the name with an empty one.
    s.Game().EventJoined = "Spring";
    EventManager events(s.Game());
    Recorder r(events);
    events.JoinCurrentEvent();
    EXPECT_EQ(s.Game().EventJoined, "Spring");
    EXPECT_TRUE(r.Take().empty());
}

}  // namespace
