// The daily reward calendar in the running game: one claim a day, the streak
// over the days of the trusted clock, the restart after a missed day and after
// day 7, the VIP extras, and the claim through a rewarded video.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsGame.h"
#include "engine/Settings.h"
#include "framework/VideoRewardManager.h"
#include "game/QelGameSave.h"
#include "game/TutorialEnum.h"
#include "game/screens/DailyRewardContext.h"
#include "game/screens/DailyRewardDayContext.h"
#include "framework/kaz/KazManager.h"
#include "framework/kaz/KazUser.h"
#include "framework/kaz/KazVIP.h"
#include "widgets/PopupViewHost.h"

namespace {

using adsgame::AdsGame;
using qel::display::DailyRewardContext;
using qel::display::DailyRewardDayContext;

// Seconds in a day, the unit of the clock jumps: two days are 172800 seconds.
constexpr double Day = 86400.0;

// The network manager's held user, as a login would leave it.
struct KazUserSlot : kaz::KazManager {
    // The member is reached through the derived type, where access to it is allowed, but the
    // resulting pointer belongs to the base class. It can therefore be applied to any manager,
    // including one that was never created as a KazUserSlot, without a cast.
    static void Set(kaz::KazManager& manager, std::shared_ptr<kaz::KazUser> user) {
        manager.*(&KazUserSlot::kazUser) = std::move(user);
    }
};

// Days are counted in two ways here. Helpers taking a day number use 1 to 7, while the saved index
// and the positions in command paths run from 0 to 6. Tests normally start with Run, move time
// with Days, and judge a claim by the item amounts and the tracked events.
class DailyReward : public ::testing::Test {
protected:
    // Starts the game with the tutorial finished, since the promo badge stays hidden before that.
    // An ASSERT that fails in here leaves this helper and not the calling test.
    void Run(bool waitForAd = false) {
        pryl::PopupViewHost::AddPopup(g.G.H.Popups, {.Name = "DailyReward", .Path = "DailyReward", .TickModel = false});
        ASSERT_TRUE(g.Start(waitForAd));
        // The finished step is set on the tutorial context and in the save, so that both agree
        // before the two frames let the calendar react.
        g.Root().Tutorial.Get()->SetTutorialStep(qel::TutorialEnum::FTUE_FINISHED, false);
        g.G.Save().TutorialEnumStep = qel::TutorialEnum::FTUE_FINISHED;
        g.G.H.Step(2);
    }
    DailyRewardContext& Calendar() { return *g.Root().DailyReward.Get(); }
    // Takes a day number from 1 to 7; day 7 is the element at position 6. Zero would wrap to a
    // huge position in the unsigned conversion.
    DailyRewardDayContext& DayOf(int n) { return *Calendar().Days[static_cast<std::size_t>(n - 1)]; }
    int Item(const std::string& id) { return g.G.Data().GetItemAmount(id); }
    int DayIndex() { return Item("DailyRewardReset"); }
    // The result says that the command was found and run, not that a reward was paid. A second
    // claim of the same day also returns true, so payment has to be checked through the items.
    bool Claim(int n) { return g.Root().InvokeCommand("DailyReward.Days." + std::to_string(n - 1) + ".ClaimNow"); }
    // The trusted clock moves on by whole days; the game follows it.
    void Days(int days) {
        g.G.H.JumpTrustedClock(Day * days);
        g.G.H.Step(2);
    }
    // Puts in a new user with a VIP rank and nothing else filled in. The calendar's lines follow a
    // frame later, so callers step before they look at them.
    void SetVipRank(int rank) {
        auto user = std::make_shared<kaz::KazUser>();
        user->vip = std::make_shared<kaz::KazVIP>();
        user->vip->rank = rank;
        KazUserSlot::Set(g.G.H.Network, user);
    }

    AdsGame g;
};

TEST_F(DailyReward, TheFirstDayOffersDayOneOnly) {
    Run();
    auto& c = Calendar();
    ASSERT_EQ(DayIndex(), 0);
    // Compares addresses: the selected day is the very object in the list, not an equal copy.
    EXPECT_EQ(c.SelectedDay.Get().get(), &DayOf(1));
    EXPECT_TRUE(DayOf(1).Claimable.Get());
    EXPECT_FALSE(DayOf(1).IsAlreadyClaimed.Get());
    // Day 2 is not next in line either, because that mark appears only once day 1 has been
    // claimed.
    for (int n = 2; n <= 7; ++n) {
        EXPECT_FALSE(DayOf(n).Claimable.Get()) << n;
        EXPECT_FALSE(DayOf(n).IsAlreadyClaimed.Get()) << n;
        EXPECT_FALSE(DayOf(n).IsNextInLine.Get()) << n;
    }
    EXPECT_TRUE(c.ShowDailyRewardPromo.Get());
    EXPECT_EQ(c.StreakIndex.Get(), 0);
    EXPECT_FALSE(c.TimeUntilDaySwitch.Get().empty());
    EXPECT_EQ(DayOf(1).TimeUntilDaySwitch.Get(), c.TimeUntilDaySwitch.Get());
    // Day 7 lists its two rewards, then its VIP line.
    ASSERT_EQ(DayOf(7).Items.size(), 3u);
    EXPECT_EQ(DayOf(7).Items[0]->Title.Get(), "CharacterPack1");
    EXPECT_EQ(DayOf(7).Items[1]->Amount.Get(), 30);
    EXPECT_TRUE(DayOf(7).Items[2]->IsVip.Get());
}

TEST_F(DailyReward, TheTutorialHidesThePromoBadge) {
    // Starts the game by hand instead of through Run, which would finish the tutorial. The reward
    // can already be claimed at this point; it is the badge alone that stays away.
    pryl::PopupViewHost::AddPopup(g.G.H.Popups, {.Name = "DailyReward", .Path = "DailyReward", .TickModel = false});
    ASSERT_TRUE(g.Start(false));
    g.G.H.Step(2);
    EXPECT_TRUE(DayOf(1).Claimable.Get());
    EXPECT_FALSE(Calendar().ShowDailyRewardPromo.Get());
}

// A claim pays the day's results once; a second tap, or a tap on a day that
// has not come yet, pays and reports nothing.
TEST_F(DailyReward, AClaimPaysOncePerDay) {
    Run();
    const int premium = Item("Premium");
    ASSERT_TRUE(Claim(1));
    EXPECT_EQ(Item("Premium"), premium + 10);
    EXPECT_EQ(g.Tracked("DailyRewardInstantClaim"), 1);

    ASSERT_TRUE(Claim(1));
    // Read after the repeated claim and before the early one, so a change in this item can come
    // from day 3 alone.
    const int boosts = Item("MoneyBoost1h");
    ASSERT_TRUE(Claim(3));
    g.G.H.Step(2);  // the lines follow their day a frame later
    EXPECT_EQ(Item("Premium"), premium + 10);
    EXPECT_EQ(Item("MoneyBoost1h"), boosts);
    EXPECT_EQ(Item("DailyReward3"), 1) << "day 3 keeps its reward for its day";
    EXPECT_EQ(g.Tracked("DailyRewardInstantClaim"), 1);

    auto& c = Calendar();
    EXPECT_TRUE(DayOf(1).IsAlreadyClaimed.Get());
    EXPECT_FALSE(DayOf(1).Claimable.Get());
    EXPECT_TRUE(DayOf(2).IsNextInLine.Get());
    EXPECT_EQ(c.StreakIndex.Get(), 1);
    EXPECT_FALSE(c.ShowDailyRewardPromo.Get());
    EXPECT_TRUE(DayOf(1).Items[0]->HasBeenCollected.Get());
}

TEST_F(DailyReward, AClaimFliesOneIconPerResultToTheInventory) {
    Run();
    // Day 7 is reached only through days 1 to 6 taken in turn.
    for (int n = 1; n <= 6; ++n) {
        ASSERT_TRUE(Claim(n));
        Days(1);
    }
    ASSERT_EQ(DayIndex(), 6);
    ASSERT_TRUE(DayOf(7).Claimable.Get());
    std::vector<std::string> icons;
    // The connection is kept in a variable so that the listener stays attached during the claim.
    // It notes the value at the moment of each change, because the property holds one feedback at
    // a time and the earlier ones would be lost by the end.
    engine::Connection seen = DayOf(7).Changed.Connect([&](const engine::binding::Member& m) {
        if (m.Name() != "Feedback") return;
        const auto& f = DayOf(7).Feedback.Get();
        icons.push_back(f ? f->Icon.Get() : "none");
    });
    ASSERT_TRUE(Claim(7));
    // Three changes for two icons: one for the character pack, one for the premium currency, then
    // the property is cleared, which the listener records as none. The VIP line adds no icon, as
    // no VIP user is set.
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_FALSE(icons[0].empty());
    EXPECT_EQ(icons[1], "UI-Premium");
    EXPECT_EQ(icons[2], "none");
}

// Day after day the streak grows and each day pays its own reward; after
// day 7 the next day starts a new cycle at day 1.
TEST_F(DailyReward, TheStreakRunsSevenDaysThenStartsAgain) {
    Run();
    auto& c = Calendar();
    const int premium = Item("Premium");
    const int packs = Item("CharacterPack1");
    for (int n = 1; n <= 7; ++n) {
        ASSERT_EQ(DayIndex(), n - 1);
        ASSERT_TRUE(DayOf(n).Claimable.Get()) << n;
        for (int past = 1; past < n; ++past) EXPECT_TRUE(DayOf(past).IsAlreadyClaimed.Get()) << past << " on " << n;
        ASSERT_TRUE(Claim(n));
        g.G.H.Step(1);
        // The index stops at 6: it is 1 after the first claim and 6 after the sixth, and the
        // seventh leaves it there.
        EXPECT_EQ(c.StreakIndex.Get(), std::min(n, 6)) << n;
        // No day passes after the seventh claim, so the restart that follows a complete cycle can
        // be watched separately below.
        if (n < 7) Days(1);
    }
    // Over the whole cycle three payments of premium currency add up to 60, of which day 1 gives
    // 10 and day 7 gives 30.
    EXPECT_EQ(Item("Premium"), premium + 10 + 20 + 30);
    EXPECT_EQ(Item("CharacterPack1"), packs + 1);
    EXPECT_EQ(g.Tracked("DailyRewardInstantClaim"), 7);
    EXPECT_EQ(g.Tracked("DailyRewardResetAfterFail"), 0);

    std::vector<bool> success;
    // Connected after the seven claims, so the list holds just the changes caused by the restart.
    engine::Connection seen = c.Changed.Connect([&](const engine::binding::Member& m) {
        if (m.Name() == "StreakSuccess") success.push_back(c.StreakSuccess.Get());
    });
    Days(1);
    EXPECT_EQ(g.Tracked("DailyRewardResetAfterComplete"), 1);
    // The flag is raised and dropped again within the frames of one day change, so reading it
    // afterwards would show false. The recorded changes are what prove that it was raised.
    EXPECT_EQ(success, (std::vector<bool>{true, false}));
    EXPECT_EQ(DayIndex(), 0);
    EXPECT_TRUE(DayOf(1).Claimable.Get());
    for (int n = 2; n <= 7; ++n) EXPECT_FALSE(DayOf(n).IsAlreadyClaimed.Get()) << n;
    EXPECT_EQ(c.StreakIndex.Get(), 0);
    EXPECT_FLOAT_EQ(c.Progress.Get(), 0.0f);
    EXPECT_EQ(engine::Settings::Main().GetString(DailyRewardContext::StatusPreference, ""), "FirstOpened");
    ASSERT_TRUE(Claim(1));
    EXPECT_EQ(Item("Premium"), premium + 10 + 20 + 30 + 10);
}

// A day left untaken starts the calendar again at day 1 the next day.
struct MissCase {
    const char* Name;
    int ClaimedDays;  // days claimed in turn before the gap
    int Gap;          // days that pass after the last claim
};

// GoogleTest finds this function by the type of its argument and prints the case name in a
// failure, instead of the bytes of the struct.
void PrintTo(const MissCase& c, std::ostream* os) { *os << c.Name; }

class MissedDay : public DailyReward, public ::testing::WithParamInterface<MissCase> {};

TEST_P(MissedDay, RestartsAtDayOne) {
    const auto& m = GetParam();
    Run();
    for (int n = 1; n <= m.ClaimedDays; ++n) {
        ASSERT_TRUE(Claim(n));
        // No day passes after the last claim, so the gap is counted from it. With three claimed
        // days the loop moves on two days and the gap adds three; with none the loop does not run
        // at all.
        if (n < m.ClaimedDays) Days(1);
    }
    std::vector<bool> success;
    auto& c = Calendar();
    engine::Connection seen = c.Changed.Connect([&](const engine::binding::Member& mem) {
        if (mem.Name() == "StreakSuccess") success.push_back(c.StreakSuccess.Get());
    });
    Days(m.Gap);
    EXPECT_EQ(g.Tracked("DailyRewardResetAfterFail"), 1);
    EXPECT_EQ(g.Tracked("DailyRewardResetAfterComplete"), 0);
    // An empty list passes too: the flag may stay unchanged or be set to false, but a broken
    // streak must never report success.
    for (bool s : success) EXPECT_FALSE(s);
    EXPECT_EQ(DayIndex(), 0);
    EXPECT_TRUE(DayOf(1).Claimable.Get());
    EXPECT_EQ(c.StreakIndex.Get(), 0);
    const int premium = Item("Premium");
    ASSERT_TRUE(Claim(1));
    EXPECT_EQ(Item("Premium"), premium + 10);
}

// A claimed day needs a gap of 2, since the first day passed just brings the next reward and the
// second one misses it. With nothing claimed a gap of 1 is enough, because day 1 itself was left.
INSTANTIATE_TEST_SUITE_P(Gaps, MissedDay,
                         ::testing::Values(MissCase{"DayOneTakenDayTwoMissed", 1, 2},
                                           MissCase{"NothingTakenForTwoDays", 0, 1},
                                           MissCase{"ThreeTakenThenThreeDaysAway", 3, 3}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Moving the clocks back never gives a day's reward again: the device clock
// does not count at all, and a step back of the trusted clock does not take
// the game's time back.
TEST_F(DailyReward, AClockMovedBackDoesNotPayTwice) {
    Run();
    ASSERT_TRUE(Claim(1));
    Days(1);
    ASSERT_TRUE(Claim(2));
    // Both amounts are read after the two claims, so a repeated payment in either of them would
    // show at the end.
    const int premium = Item("Premium");
    const int experience = Item("Experience");

    // The device clock is moved first and stepped separately from the trusted one, so both ways of
    // going back are played through.
    g.G.H.Frames.Clock().SetUtc(g.G.H.Frames.Clock().UtcNowSeconds() - 3 * Day);
    g.G.H.Step(2);
    g.G.H.JumpTrustedClock(-2 * Day);
    g.G.H.Step(2);
    EXPECT_EQ(DayIndex(), 1);
    EXPECT_TRUE(DayOf(1).IsAlreadyClaimed.Get());
    EXPECT_TRUE(DayOf(2).IsAlreadyClaimed.Get());
    EXPECT_FALSE(Calendar().ShowDailyRewardPromo.Get());
    ASSERT_TRUE(Claim(1));
    ASSERT_TRUE(Claim(2));
    EXPECT_EQ(Item("Premium"), premium);
    EXPECT_EQ(Item("Experience"), experience);
    EXPECT_EQ(g.Tracked("DailyRewardInstantClaim"), 2);
    EXPECT_EQ(g.Tracked("DailyRewardResetAfterFail"), 0);
    // The next day of the trusted clock comes as before.
    Days(1);
    // Counted from the start the trusted clock stood at day 1, went back to -1 and now stands at
    // 0, and still the third day has come. The step back does not have to be made up before the
    // calendar moves on.
    EXPECT_EQ(DayIndex(), 2);
    EXPECT_TRUE(DayOf(3).Claimable.Get());
}

// Paid is the full amount expected from day 1, extra included. VipReached is meant for the VIP
// line, since the normal reward line is reached at any rank.
struct VipCase {
    const char* Name;
    bool HasUser;
    int Rank;
    int Paid;
    bool VipReached;
};

void PrintTo(const VipCase& c, std::ostream* os) { *os << c.Name; }

class Vip : public DailyReward, public ::testing::WithParamInterface<VipCase> {};

TEST_P(Vip, PaysTheExtraOnlyAboveRankZero) {
    const auto& v = GetParam();
    Run();
    if (v.HasUser) SetVipRank(v.Rank);
    g.G.H.Step(1);
    // Day 1 has its normal reward at position 0 and the VIP line at position 1, and the two checks
    // below rely on that order.
    ASSERT_EQ(DayOf(1).Items.size(), 2u);
    EXPECT_TRUE(DayOf(1).Items[0]->VipReached.Get());
    EXPECT_EQ(DayOf(1).Items[1]->VipReached.Get(), v.VipReached);
    const int premium = Item("Premium");
    ASSERT_TRUE(Claim(1));
    // The base reward of 10 is paid in all three cases; rank 1 adds 5 to make 15, while rank 0 is
    // treated like having no user.
    EXPECT_EQ(Item("Premium"), premium + v.Paid);
    ASSERT_TRUE(Claim(1));
    EXPECT_EQ(Item("Premium"), premium + v.Paid) << "the VIP extra is paid once too";
}

INSTANTIATE_TEST_SUITE_P(Ranks, Vip,
                         ::testing::Values(VipCase{"NoNetworkUser", false, 0, 10, false},
                                           VipCase{"RankZero", true, 0, 10, false},
                                           VipCase{"RankOne", true, 1, 15, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DailyReward, AWatchedVideoPaysTheDayOnce) {
    Run(true);
    // The outcome of the video has to be chosen before the claim starts it.
    g.Ads.Fake->OnShow = AdsGame::Watched();
    const int premium = Item("Premium");
    const int adsViewed = Item("AdsViewed");
    ASSERT_TRUE(g.SettleUntil([&] { return g.AdReady("DailyReward"); }));
    // Opened by hand so that the closing by the video claim can be seen; a flag that was already
    // false would prove nothing.
    Calendar().OpenPopUp = true;
    ASSERT_TRUE(g.Root().InvokeCommand("DailyReward.Days.0.VideoClaimNow"));
    EXPECT_FALSE(Calendar().OpenPopUp.Get());
    // The reward comes once the video has ended, not inside the command, so the test runs the game
    // until the event appears and then until the manager is free again.
    ASSERT_TRUE(g.SettleUntil([&] { return g.Tracked("DailyRewardVideoClaim") == 1; }));
    ASSERT_TRUE(g.SettleUntil([&] { return !pryl::VideoRewardManager::Instance()->VideoInProgress(); }));
    g.G.H.Step(5);
    ASSERT_EQ(g.Ads.Fake->Shows().size(), 1u);
    EXPECT_EQ(g.Ads.Fake->Shows()[0].Placement.value_or(""), "DailyReward");
    EXPECT_EQ(Item("Premium"), premium + 10);
    EXPECT_EQ(Item("AdsViewed"), adsViewed + 1);
    EXPECT_TRUE(DayOf(1).IsAlreadyClaimed.Get());
    // The two ways of claiming have separate events, and a watched video must not be counted as an
    // instant claim as well.
    EXPECT_EQ(g.Tracked("DailyRewardInstantClaim"), 0);

    // The day is taken: a second video is not even started.
    ASSERT_TRUE(g.Root().InvokeCommand("DailyReward.Days.0.VideoClaimNow"));
    g.G.H.Step(5);
    EXPECT_EQ(g.Ads.Fake->Shows().size(), 1u);
    EXPECT_EQ(Item("Premium"), premium + 10);
}

TEST_F(DailyReward, ABrokenVideoPaysNothing) {
    Run(true);
    g.Ads.Fake->OnShow = AdsGame::Broken();
    const int premium = Item("Premium");
    ASSERT_TRUE(g.SettleUntil([&] { return g.AdReady("DailyReward"); }));
    DayOf(1).VideoClaimNow();
    // Waiting for the video to be over would not be enough, because that can also be true before
    // it starts. Asking for one show as well makes sure that the broken video has really run.
    ASSERT_TRUE(g.SettleUntil([&] { return g.Ads.Fake->Shows().size() == 1 &&
                                           !pryl::VideoRewardManager::Instance()->VideoInProgress(); }));
    g.G.H.Step(5);
    EXPECT_EQ(Item("Premium"), premium);
    EXPECT_EQ(g.Tracked("DailyRewardVideoClaim"), 0);
    EXPECT_TRUE(DayOf(1).Claimable.Get());
}

TEST_F(DailyReward, WithAdsRemovedTheVideoClaimPaysAtOnce) {
    Run(false);
    // Set directly on the context in place of a purchase. The reward and the event are then
    // checked without a single frame in between, so the claim has to pay within the call.
    g.Root().TurnOffAds.Get()->Bought = true;
    const int premium = Item("Premium");
    DayOf(1).VideoClaimNow();
    EXPECT_EQ(Item("Premium"), premium + 10);
    EXPECT_EQ(g.Tracked("DailyRewardVideoClaim"), 1);
    EXPECT_TRUE(g.Ads.Fake->Shows().empty());
}

// A video whose end comes after its day has gone (or after the player took
// the day another way) pays nothing more.
TEST_F(DailyReward, AVideoEndingAfterTheClaimPaysNothingMore) {
    Run(false);
    ASSERT_TRUE(Claim(1));
    const int premium = Item("Premium");
    // Reports a successful video directly, as if one had ended late. The day's claimed state alone
    // must stop the payment, since the argument says that all went well.
    DayOf(1).OnAfterVideo(true);
    EXPECT_EQ(Item("Premium"), premium);
    EXPECT_EQ(g.Tracked("DailyRewardVideoClaim"), 0);
}

TEST_F(DailyReward, ClaimPanelAndPopupCommands) {
    Run();
    auto& c = Calendar();
    // Position 2 is day 3, which cannot be claimed yet; its panel opens and it becomes the
    // selected day nevertheless.
    ASSERT_TRUE(g.Root().InvokeCommand("DailyReward.Days.2.OnClaim"));
    EXPECT_TRUE(c.OpenPopUp.Get());
    EXPECT_EQ(c.SelectedDay.Get().get(), &DayOf(3));
    EXPECT_EQ(g.Tracked("DailyRewardClaimPopupOpened"), 1);
    ASSERT_TRUE(g.Root().InvokeCommand("DailyReward.Days.2.ClosePopUp"));
    EXPECT_FALSE(c.OpenPopUp.Get());
    g.G.H.Step(1);
    EXPECT_EQ(c.SelectedDay.Get().get(), &DayOf(1)) << "the current day again at the next check";

    ASSERT_TRUE(g.Root().InvokeCommand("DailyReward.OpenPopup"));
    EXPECT_TRUE(g.G.H.Popups.IsTopPopup("DailyReward"));
    // The popup shows the calendar object itself, so what the player does there acts on the same
    // state as the root.
    EXPECT_EQ(g.G.H.Popups.PopupContext("DailyReward").get(), &c);
    ASSERT_TRUE(g.Root().InvokeCommand("DailyReward.ClosePopup"));
    EXPECT_FALSE(g.G.H.Popups.IsAnyPopup("DailyReward"));
}

// The bar moves towards the selected day's target and the strip scrolls with
// the streak; the reward-information panel pauses both.
TEST_F(DailyReward, TheBarMovesTowardsTheDaysTarget) {
    Run();
    auto& c = Calendar();
    Days(2);  // a broken cycle: bar at 0, the status preference set
    ASSERT_EQ(DayIndex(), 0);
    ASSERT_TRUE(Claim(1));
    g.G.H.Step(90);
    // The target for one claimed day is 1/56 + 1/28, which is 3/56 or about 0.054.
    EXPECT_NEAR(c.ProgressTarget(), 1.0f / 56 + 1.0f / 28, 1e-6);
    const float progress = c.Progress.Get();
    EXPECT_GT(progress, 0.0f);
    // The bar approaches the target over the frames, and the margin of 0.01 leaves room for a
    // small overshoot.
    EXPECT_LT(progress, c.ProgressTarget() + 0.01f);

    c.OpenRewardInfo();
    g.G.H.Step(30);
    EXPECT_FLOAT_EQ(c.Progress.Get(), progress) << "paused while the information panel is open";
    c.CloseRewardInfo();
    // No frame runs after the panel closes, so closing puts the bar on its target at once and does
    // not resume the movement.
    EXPECT_FLOAT_EQ(c.Progress.Get(), c.ProgressTarget());

    c.CloseTableFlipInfo();
    // Checks where the strip is heading and not where it stands: 4.5 / 20.5 is about 0.22.
    EXPECT_NEAR(c.ScrollTarget(), 4.5f / 20.5f, 1e-6);
}

}  // namespace
