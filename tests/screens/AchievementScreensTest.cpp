// The achievement list and the toasts of newly reached stages, over the game
// on the shipped content: rows measured from the save's marks by the game's
// own handlers, toasts raised by playing.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RootFixture.h"
#include "framework/AchievementDefinition.h"
#include "game/QelBonusManager.h"
#include "game/QelBonusType.h"
#include "game/QelGame.h"
#include "game/screens/AchievementOverviewContext.h"
#include "game/screens/AchievementStackContext.h"
#include "game/screens/AchievementUnlockedContext.h"
#include "game/screens/QelGameContext.h"
#include "platform/PlatformManager.h"
#include "support/AchievementMarks.h"
#include "support/RunningQelGame.h"
#include "platform/SocialAuthProvider.h"

namespace {

using qel::display::AchievementOverviewContext;
using qel::display::AchievementOverviewEntryContext;
using qel::display::AchievementStackContext;
using qel::display::AchievementStackElementContext;
using rootfixture::RootFixture;
using Entry = std::shared_ptr<AchievementOverviewEntryContext>;

// Searches the root's list by type value, so a test does not depend on the row order. ADD_FAILURE
// marks the test as failed but does not end it, so the caller gets null back and must assert on it
// before use if the row may be absent.
Entry Row(RootFixture& f, const qel::QelBonusType& type) {
    const auto& list = f.Root->AchievementOverview.Get()->Achievements;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->Achievement()->Type == type.Value()) return list[i];
    ADD_FAILURE() << "no row for " << type.Value();
    return nullptr;
}

// A played stretch: the money the player holds now, then one frame (the game
// step records the high-water mark, the root ticks the list and the stack).
void HoldMoney(RootFixture& f, double money) {
    f.Game.Save->Currencies.Set("Money", money);
    f.Frames.Step();
}

// Writes each toast as its name and rank, such as "Treasurer 1", in stack order. One comparison of
// the vectors then checks count, order and rank together.
std::vector<std::string> StackNames(const AchievementStackContext& stack) {
    std::vector<std::string> names;
    for (size_t i = 0; i < stack.Achievements.size(); ++i)
        names.push_back(stack.Achievements[i]->AchievementName.Get() + " " +
                        std::to_string(stack.Achievements[i]->AchievementRank.Get()));
    return names;
}

// A three-stage achievement on the buildings texts.
std::shared_ptr<pryl::AchievementDefinition> ThreeStages(int stage) {
    // Stages count from 0, and -1 means that none is reached. Each stage has one entry in
    // ResourceAmounts and one in EffectValues at the same index, so stage 1 stands for 4 buildings
    // and an effect of 1.1. Keep both lists the same length when adding a stage.
    auto a = std::make_shared<pryl::AchievementDefinition>();
    a->AchievementTitle = "AchievementBuildingsTitle";
    a->AchievementDescription = "AchievementBuildingsDescription";
    a->AchievementEffectDescription = "AchievementBuildingsEffectDescription";
    a->Type = qel::QelBonusType::BuildingsAchievement.Value();
    a->EffectType = "Money";
    a->ResourceAmounts = std::vector<std::vector<double>>{{2}, {4}, {6}};
    a->EffectValues = std::vector<double>{1.05, 1.1, 1.15};
    a->Icon = "UI-Achievement_Buildings";
    a->CurrentStage = stage;
    return a;
}

// ---- the list ------------------------------------------------------------------------

TEST(AchievementOverview, ListsEveryAchievementOnceInTheBonusManagersOrderLockedAtTheStart) {
    RootFixture f;
    f.Frames.Step();
    // The rows are later compared with these entries by pointer, so each row must refer to the
    // bonus manager's own definition and not to a copy with equal values.
    const auto expected = f.Game.Game->BonusManager()->GetAchievementsForOverview();
    const auto& list = f.Root->AchievementOverview.Get()->Achievements;
    // This must be an ASSERT: the loop below indexes expected with the size of list, and a shorter
    // expected would be read past its end.
    ASSERT_EQ(list.size(), expected.size());
    ASSERT_EQ(list.size(), 7u);
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->Achievement(), expected[i]) << i;
        if (expected[i]->CurrentStage >= 0) continue;  // reached by the fresh save itself
        EXPECT_EQ(list[i]->AchievementRank.Get(), 0) << i;
        EXPECT_EQ(list[i]->Icon.Get(), "UI-lock");
        EXPECT_EQ(list[i]->FrameImage.Get(), "UI-Medal_Empty");
        EXPECT_TRUE(list[i]->IsFirst.Get());
        EXPECT_FALSE(list[i]->IsNormal.Get());
        EXPECT_EQ(list[i]->CurrentDescription.Get(), "");
    }
    const auto money = Row(f, qel::QelBonusType::MoneyGoalsAchievement);
    // With no stage reached, the row still has a name and a goal: the next texts describe stage 0,
    // while the current description stays empty.
    EXPECT_EQ(money->AchievementName.Get(), "Treasurer");
    EXPECT_EQ(money->NextDescription.Get(), "Hold $1000 at once.");
    EXPECT_EQ(money->CurrentEffectDescription.Get(), "Income x1") << "no stage yet: the effect is 1";
    EXPECT_EQ(money->NextEffectDescription.Get(), "Income x1.05");
    EXPECT_EQ(money->ProgressText.Get(), "0%");
}

TEST(AchievementOverview, FollowsTheStagesReachedByPlaying) {
    RootFixture f;
    f.Frames.Step();
    const auto money = Row(f, qel::QelBonusType::MoneyGoalsAchievement);
    // Progress is measured from zero, not from the last stage reached: 2.5M of 10M gives 0.25,
    // whereas counting from 100K would give about 0.242 and the text "24%".
    HoldMoney(f, 2500000);  // past 1K and 100K, a quarter of the way to 10M
    EXPECT_EQ(money->AchievementRank.Get(), 2);
    EXPECT_EQ(money->Icon.Get(), "UI-Achievement_MoneyGoals");
    // Medal images count from 0 and the rank counts from 1, so rank 2, which is stage index 1,
    // shows Rank1.
    EXPECT_EQ(money->FrameImage.Get(), "UI-Medal_Rank1");
    EXPECT_TRUE(money->IsNormal.Get());
    EXPECT_EQ(money->CurrentDescription.Get(), "Hold $100K at once.");
    EXPECT_EQ(money->NextDescription.Get(), "Hold $10M at once.");
    EXPECT_EQ(money->CurrentEffectDescription.Get(), "Income x1.1");
    EXPECT_EQ(money->NextEffectDescription.Get(), "Income x1.15");
    EXPECT_FLOAT_EQ(money->Progress.Get(), 0.25f);
    EXPECT_EQ(money->ProgressText.Get(), "25%");

    // Spending does not lower a reached stage; the list keeps it.
    HoldMoney(f, 10);
    EXPECT_EQ(money->AchievementRank.Get(), 2);
}

TEST(AchievementOverview, EveryAchievementAtItsLastStageRepeatsItsStageAsTheNextOne) {
    RootFixture f;
    testsupport::CompleteAchievements(*f.Game.Game);
    // The marks are completed without stepping a frame, so the list is ticked by hand to bring its
    // rows up to date. The zero keeps time from passing.
    f.Root->AchievementOverview.Get()->Update(0);
    const auto& list = f.Root->AchievementOverview.Get()->Achievements;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& row = *list[i];
        SCOPED_TRACE(row.AchievementName.Get());
        // Guild members come from characters, which the marks do not recruit.
        if (row.Achievement()->Type == qel::QelBonusType::GuildMembersAchievement.Value()) continue;
        EXPECT_TRUE(row.IsLast.Get());
        EXPECT_FALSE(row.IsNormal.Get());
        // The rank is the stage index plus one, so at the last stage it equals the number of
        // stages.
        EXPECT_EQ(row.AchievementRank.Get(), static_cast<int>(row.Achievement()->EffectValues->size()));
        EXPECT_EQ(row.NextDescription.Get(), row.CurrentDescription.Get());
        EXPECT_FALSE(row.CurrentDescription.Get().empty());
        EXPECT_EQ(row.ProgressText.Get(), "100%");
        // Seven money stages, five medals: the top medal stays.
        EXPECT_FALSE(row.FrameImage.Get().empty());
        // Rows with the "Transaction" effect do not fill in the next effect, as the reward test
        // further down shows, so the two texts are compared for the other effects only.
        if (row.Achievement()->EffectType != "Transaction") {
            EXPECT_EQ(row.NextEffectDescription.Get(), row.CurrentEffectDescription.Get());
        }
    }
    const auto money = Row(f, qel::QelBonusType::MoneyGoalsAchievement);
    // Seven stages put the last index at 6, but the medals end at Rank4, so the image index has to
    // be capped and not taken straight from the stage.
    EXPECT_EQ(money->FrameImage.Get(), "UI-Medal_Rank4");
    EXPECT_EQ(money->CurrentDescription.Get(), "Hold $1000B at once.");
    EXPECT_EQ(money->CurrentEffectDescription.Get(), "Income x1.5");
    const auto capacity = Row(f, qel::QelBonusType::TransportCapacityAchievement);
    EXPECT_EQ(capacity->CurrentDescription.Get(), "Carry 25K goods per trip on all routes together.")
        << "short form without the money sign";
    const auto routes = Row(f, qel::QelBonusType::TransportRouteCountAchievement);
    EXPECT_EQ(routes->CurrentDescription.Get(), "Run 5 transport routes.");
}

TEST(AchievementOverview, ThreeStagesAtTheLastShowTheCurrentThresholdAndEffectAsNext) {
    RootFixture f;
    struct Case {
        int stage;
        std::string current, next, effect, nextEffect;
        bool first, normal, last;
    };
    // The cases cover the three states of a row, and exactly one of the flags first, normal and
    // last is set in each. Stage 0 shows thresholds 2 and 4 as current and next. Stage 2 is the
    // last index, so 6 and 1.15 appear on both sides instead of a read past the lists.
    const Case cases[] = {
        {-1, "", "Run 2 buildings in the kingdom.", "Income x1", "Income x1.05", true, false, false},
        {0, "Run 2 buildings in the kingdom.", "Run 4 buildings in the kingdom.", "Income x1.05", "Income x1.1",
         false, true, false},
        {2, "Run 6 buildings in the kingdom.", "Run 6 buildings in the kingdom.", "Income x1.15", "Income x1.15",
         false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        AchievementOverviewEntryContext row(ThreeStages(c.stage));
        // A tick of zero length is enough to fill the row from its definition; the row needs
        // neither the root nor its list.
        row.Update(0);
        // Stage -1 gives rank 0, so the rank can be read as the number of stages reached.
        EXPECT_EQ(row.AchievementRank.Get(), c.stage + 1);
        EXPECT_EQ(row.CurrentDescription.Get(), c.current);
        EXPECT_EQ(row.NextDescription.Get(), c.next);
        EXPECT_EQ(row.CurrentEffectDescription.Get(), c.effect);
        EXPECT_EQ(row.NextEffectDescription.Get(), c.nextEffect);
        EXPECT_EQ(row.IsFirst.Get(), c.first);
        EXPECT_EQ(row.IsNormal.Get(), c.normal);
        EXPECT_EQ(row.IsLast.Get(), c.last);
    }
}

TEST(AchievementOverview, ProgressIsShownInWholePercentRoundedHalfToEven) {
    RootFixture f;
    // 12.5 and 37.5 are true ties, since 0.125 and 0.375 are exact in binary: the first goes down
    // to the even 12, the second up to the even 38. Rounding also lets 0.999 read "100%" before
    // the goal is met. NaN needs its own handling, because converting it to an integer is
    // undefined.
    const std::pair<double, const char*> cases[] = {
        {0.125, "12%"}, {0.375, "38%"}, {0.5, "50%"}, {0.999, "100%"}, {0.0, "0%"},
        {std::numeric_limits<double>::quiet_NaN(), "0%"}};
    for (const auto& [progress, text] : cases) {
        auto achievement = ThreeStages(0);
        // Progress is set directly on the definition, so this checks the formatting alone, without
        // a save or marks behind it.
        achievement->Progress = progress;
        AchievementOverviewEntryContext row(achievement);
        row.Update(0);
        EXPECT_EQ(row.ProgressText.Get(), text) << progress;
    }
}

TEST(AchievementOverview, RewardAchievementsNameTheItemOfTheNextRewardAndNeverReadPastTheList) {
    RootFixture f;
    f.Frames.Step();
    const auto guild = Row(f, qel::QelBonusType::GuildMembersAchievement);
    ASSERT_TRUE(guild);
    EXPECT_EQ(guild->CurrentEffectDescription.Get(), "Reward: Gems") << "the reward's item, translated";

    // One reward entry for two stages: the last entry is named past the end.
    auto short_ = std::make_shared<pryl::AchievementDefinition>(*guild->Achievement());
    short_->Transactions = std::vector<std::string>{"NoSuchReward"};
    // Stage 1 has no row of its own here, since index 0 is the only one. The last row stands in
    // for it, which is why the description below asks for 1 guild member.
    short_->ResourceAmounts = std::vector<std::vector<double>>{{1}};  // fewer rows than stages
    short_->EffectValues = std::vector<double>{1, 1};
    short_->CurrentStage = 1;
    AchievementOverviewEntryContext row(short_);
    row.Update(0);
    EXPECT_EQ(row.CurrentEffectDescription.Get(), "Reward: NoSuchReward") << "unknown rewards show their key";
    EXPECT_EQ(row.NextEffectDescription.Get(), "") << "reward achievements leave the next effect alone";
    EXPECT_EQ(row.CurrentDescription.Get(), "Recruit 1 guild members.");
    EXPECT_EQ(row.FrameImage.Get(), "UI-Medal_Rank1");

    // The popup takes its texts when it is built and needs no Update. Its description is the
    // reward line, not the sentence about the goal.
    qel::display::AchievementUnlockedContext popup(short_);
    EXPECT_EQ(popup.AchievementUnlockedText.Get(), "AchievementUnlocked");
    EXPECT_EQ(popup.AchievementName.Get(), "Guild Master");
    EXPECT_EQ(popup.Description.Get(), "Reward: NoSuchReward");
}

TEST(AchievementOverview, ClosesItsPopupAndTheRootOpensItWithItsOwnList) {
    RootFixture f;
    f.SetTutorialStep(30);
    f.Frames.Step();
    f.Root->OpenAchievements();
    // The popup must show the very object the root holds. A second context would not be the one
    // the root ticks, and its rows could fall behind.
    EXPECT_EQ(f.Popups.PopupContext(AchievementOverviewContext::PopupName), f.Root->AchievementOverview.Get());
    // The command is sent to the root by path: the part before the dot picks the member, the rest
    // the method to run on it.
    EXPECT_TRUE(f.Root->InvokeCommand("AchievementOverview.OnCloseAchievementOverview"));
    EXPECT_TRUE(f.Popups.IsStackEmpty());
}

// ---- the games service row --------------------------------------------------------------

// A games service that reports at once and counts the views it opens.
class GamesServiceProvider : public pryl::SocialAuthProvider {
public:
    // Set by the test and returned by IsSignedIn. Changing it emits nothing, so a row learns of it
    // only when it asks again.
    bool SignedIn = false;
    int AchievementViews = 0;
    int LeaderboardViews = 0;
    std::optional<std::string> AchievementIcon() const override { return "UI-GamesAchievements"; }
    std::optional<std::string> LeaderboardIcon() const override { return "UI-GamesLeaderboards"; }
    void OnAchievement() override { ++AchievementViews; }
    void OnLeaderboards() override { ++LeaderboardViews; }
    bool IsSignedIn() const override { return SignedIn; }
    // Reports success inside the call, so listeners have their answer before it returns. SignedIn
    // is left as it was, which lets the test change the sign-in state separately.
    void StartUpCheck() override { OnAuthenticationFinished.Emit(true); }
    void ReAddLogin() override { OnAuthenticationFinished.Emit(true); }
};

TEST(AchievementOverview, ShowsTheGamesServiceRowOnlyWhenThePlatformHasItsProvider) {
    {
        // The inner scope ends this game before the second one is built, so two running games
        // never overlap.
        testsupport::RunningQelGame g;
        ASSERT_TRUE(g.Start());
        auto* root = g.Root();
        ASSERT_TRUE(root && root->AchievementOverview.Get());
        EXPECT_EQ(root->AchievementOverview.Get()->AuthProviderList.size(), 0u)
            << "no games-service provider on this build: no buttons";
        EXPECT_EQ(root->AchievementOverview.Get()->Achievements.size(), 7u);
    }
    testsupport::RunningQelGame g;
    auto provider = std::make_shared<GamesServiceProvider>();
    // Registered before Start, because the list is expected to have its row as soon as the game
    // has started.
    g.H.Platform.RegisterAuthProvider(pryl::PlatformManager::PLATFORM_SPECIFIC_AUTH_METHOD, provider);
    ASSERT_TRUE(g.Start());
    auto overview = g.Root()->AchievementOverview.Get();
    ASSERT_EQ(overview->AuthProviderList.size(), 1u);
    const auto row = overview->AuthProviderList[0];
    EXPECT_EQ(row->AuthMethod.Get(), "Google Play Games");
    EXPECT_EQ(row->AchievementIcon.Get(), "UI-GamesAchievements");
    EXPECT_EQ(row->LeaderboardIcon.Get(), "UI-GamesLeaderboards");
    // The number in the path selects the row by index. One achievement call against two
    // leaderboard calls gives different counts, so swapped commands would be noticed.
    EXPECT_TRUE(overview->InvokeCommand("AuthProviderList.0.OpenSocialAchievements"));
    EXPECT_TRUE(overview->InvokeCommand("AuthProviderList.0.OpenSocialLeaderboards"));
    EXPECT_TRUE(overview->InvokeCommand("AuthProviderList.0.OpenSocialLeaderboards"));
    EXPECT_EQ(provider->AchievementViews, 1);
    EXPECT_EQ(provider->LeaderboardViews, 2);
    provider->SignedIn = true;
    overview->Update(0);
    EXPECT_TRUE(row->SignedIn.Get()) << "the row is a sign-in row, ticked by the list";
}

// ---- the toasts -------------------------------------------------------------------------

TEST(AchievementStack, AStageReachedByPlayingShowsOnceUntilItsTimeIsUp) {
    RootFixture f;
    f.Frames.Step();
    const auto& stack = *f.Root->AchievementStack.Get();
    // An empty stack at this point proves that the toasts seen later come from the money set below
    // and not from the start of the game.
    ASSERT_TRUE(stack.Achievements.empty());

    // 1500 passes the first threshold of 1000 but not the second of 100K, so exactly one toast
    // with rank 1 is due.
    HoldMoney(f, 1500);
    ASSERT_EQ(StackNames(stack), std::vector<std::string>{"Treasurer 1"});
    const auto toast = stack.Achievements[0];
    EXPECT_EQ(toast->Icon.Get(), "UI-Achievement_MoneyGoals");
    EXPECT_EQ(toast->CurrentDescription.Get(), "Hold $1000 at once.");

    f.Frames.Seconds(2);  // the stage stays reached: no second toast
    EXPECT_EQ(StackNames(stack), std::vector<std::string>{"Treasurer 1"});

    HoldMoney(f, 150000);
    EXPECT_EQ(StackNames(stack), (std::vector<std::string>{"Treasurer 1", "Treasurer 2"}))
        << "a toast keeps the values of its moment";
    // The first toast is now a little over 4.1 seconds old and gone, while the second has had
    // about 2.1 of its 4 seconds. The next 2 seconds take that one past its time as well.
    f.Frames.Seconds(2.1);
    EXPECT_EQ(StackNames(stack), std::vector<std::string>{"Treasurer 2"});
    f.Frames.Seconds(2);
    EXPECT_TRUE(stack.Achievements.empty());
}

TEST(AchievementStack, ThreeStagesWithinOneSecondStackInOrderAndEachGoesFourSecondsLater) {
    RootFixture f;
    // A separate stack, ticked only by this test, so the frames of the fixture cannot add to its
    // time.
    AchievementStackContext stack(f.Root.get());
    const auto achievements = f.Game.Game->BonusManager()->GetAchievementsForOverview();
    float now = 0;
    // A quarter of a second is exact in binary, so the sums carry no rounding error and the times
    // below can be compared with plain equality.
    const float dt = 0.25f;
    for (int added = 0; added < 3; ++added) {
        // Each toast is added before the tick, so the first one already lives through the first
        // quarter second. After the loop the clock stands at 0.75.
        stack.AddToStack(achievements[added]);
        stack.Update(dt);
        now += dt;
    }
    ASSERT_EQ(stack.Achievements.size(), 3u);
    EXPECT_EQ(stack.Achievements[0]->Achievement(), achievements[0]);
    EXPECT_EQ(stack.Achievements[2]->Achievement(), achievements[2]);
    std::vector<float> gone;
    size_t before = 3;
    // The limit of 10 seconds ends the loop if a toast never leaves; the comparison below then
    // fails instead of the test hanging.
    while (!stack.Achievements.empty() && now < 10) {
        stack.Update(dt);
        now += dt;
        // Notes one time per toast that left in this tick. If two left together, the same time
        // would be stored twice and the comparison would show it.
        for (; before > stack.Achievements.size(); --before) gone.push_back(now);
    }
    // Added at 0, 0.25 and 0.5 s: gone at 4, 4.25 and 4.5 s, oldest first.
    EXPECT_EQ(gone, (std::vector<float>{4.0f, 4.25f, 4.5f}));
}

TEST(AchievementStack, TappingAToastClearsTheStackAndOpensTheListEvenInTheTutorial) {
    RootFixture f;
    f.Frames.Step();
    // Without this check the test could pass outside the tutorial and say nothing about the case
    // in its name.
    ASSERT_TRUE(f.Root->IsInTutorial());
    auto& stack = *f.Root->AchievementStack.Get();
    const auto achievements = f.Game.Game->BonusManager()->GetAchievementsForOverview();
    stack.AddToStack(achievements[0]);
    stack.AddToStack(achievements[1]);

    // The stack holds the only reference to the tapped toast.
    EXPECT_TRUE(stack.InvokeCommand("Achievements.1.OnClick"));
    // The tap empties the list that holds the tapped toast, so the toast has to stay alive until
    // its own handler returns. The untapped first toast must go as well.
    EXPECT_TRUE(stack.Achievements.empty());
    EXPECT_EQ(f.Popups.OpenPopups(), std::vector<std::string>{"AchievementOverview"});
    EXPECT_EQ(f.Popups.PopupContext(AchievementOverviewContext::PopupName), f.Root->AchievementOverview.Get());
}

TEST(AchievementStack, ADroppedStackHearsNoMoreAndItsToastsDoNothing) {
    RootFixture f;
    // Held by pointer so that the stack can be destroyed in the middle of the test while the game
    // goes on.
    auto stack = std::make_shared<AchievementStackContext>(f.Root.get());
    const auto achievement = f.Game.Game->BonusManager()->GetAchievementsForOverview()[0];
    stack->AddToStack(achievement);
    // This second reference keeps the toast alive after its stack, as a view might.
    const auto toast = stack->Achievements[0];
    // Counted while the stack is still listening. Other listeners may be present, so the check
    // below expects one fewer and not zero.
    const auto listeners = f.Game.Game->OnNewAchievement.SlotCount();
    stack.reset();
    EXPECT_EQ(f.Game.Game->OnNewAchievement.SlotCount(), listeners - 1);
    // A slot left behind would now run on a destroyed stack, so this call tests the unsubscribing
    // itself and not just the count.
    f.Game.Game->OnNewAchievement.Emit(achievement);
    toast->OnClick();  // a view kept it; its stack is gone
    EXPECT_TRUE(f.Popups.IsStackEmpty());
}

}  // namespace
