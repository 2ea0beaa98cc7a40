// Staged achievements: stages and progress, multipliers, one-time stage
// rewards, the unlock callback and the reports to the games service.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/AchievementHandler.h"
#include "framework/MainThreadDispatcher.h"
#include "EconomyFixture.h"
#include "support/FakeGamesService.h"
#include "support/FrameHarness.h"

namespace {

using pryl::AchievementDefinition;
using AchievementList = pryl::AchievementHandler::AchievementList;

// Measures a value per sub-type that the test sets; the stage is the last
// one whose threshold the value reaches.
class ValueHandler : public pryl::AchievementHandler {
public:
    using AchievementHandler::AchievementHandler;
    // A sub-type without an entry reads as 0, which is below the thresholds used here, so an
    // untouched handler measures stage -1.
    engine::OrderedMap<std::string, double> Values;

    // Stores the value and then measures through the same override that Init uses, so a value put
    // into Values before Init is picked up by Init itself.
    void Measure(const std::string& sub, double value) {
        Values.Set(sub, value);
        UpdateBonusEffect(sub);
    }
    void UpdateBonusEffect(const std::string& sub) override {
        auto achievement = GetAchievementBySubType(sub);
        if (!achievement) return;
        // Looks up the achievement's own sub-type, not the argument: an achievement without
        // sub-type answers any lookup and reads its value under "".
        double value = Values.Get(achievement->SubType, 0.0);
        int stage = -1;
        // There is no early exit, so the last threshold reached wins: with 10, 100 and 1000, a
        // value of 150 gives stage 1. A value below the first leaves -1, no stage.
        for (size_t i = 0; i < achievement->StageCount(); ++i)
            if (value >= (*achievement->ResourceAmounts)[i][0]) stage = static_cast<int>(i);
        UpdateAchievement(achievement, stage, value);
    }
};

// Builds a definition with one row per threshold, the threshold in column 0. Without effects each
// stage gets the neutral multiplier 1.
std::shared_ptr<AchievementDefinition> Staged(std::string sub, std::vector<double> thresholds,
                                              std::vector<double> effects = {}, std::string effect = "Money") {
    auto a = std::make_shared<AchievementDefinition>();
    // Has to come before the move on the next line, which leaves sub without a reliable value.
    a->AchievementTitle = "Title" + sub;
    a->SubType = std::move(sub);
    a->EffectType = std::move(effect);
    std::vector<std::vector<double>> rows;
    for (double t : thresholds) rows.push_back({t, 0.0});
    a->ResourceAmounts = rows;
    if (effects.empty()) effects.assign(thresholds.size(), 1.0);
    a->EffectValues = effects;
    return a;
}

// Adds a frame loop with a dispatcher, a fake games service and four definitions to the economy
// fixture. Rewards are checked through held amounts, unlocks through Unlocked and reports through
// Games.
class AchievementHandlerTest : public economytest::EconomyTest {
protected:
    AchievementHandlerTest() {
        // The queue is static and outlives a test, so it is emptied before and after each one;
        // otherwise a report left waiting could run in the next test.
        pryl::MainThreadDispatcher::Clear();
        // Runs the queued reports as Harness steps its frames; without a step they stay queued.
        Harness.Engine().CreateGameObject("Main").AddComponent<pryl::MainThreadDispatcher>();
        // Each reward starts out as one held unit, and consuming it grants 10, 20 or 40 Premium.
        // The held unit is thus the record that a reward is still open, and Hold(id, 0) stands for
        // one already handed out.
        Define(R"({"Premium":{"Cost":{"Type":"Premium","Amount":0}},
                   "Reward0":{"Cost":{"Type":"Premium","StartAmount":1,"Amount":0},"Results":[{"Type":"Premium","Amount":10}]},
                   "Reward1":{"Cost":{"Type":"Premium","StartAmount":1,"Amount":0},"Results":[{"Type":"Premium","Amount":20}]},
                   "Reward2":{"Cost":{"Type":"Premium","StartAmount":1,"Amount":0},"Results":[{"Type":"Premium","Amount":40}]}})");
    }
    ~AchievementHandlerTest() override { pryl::MainThreadDispatcher::Clear(); }

    // Leaves Init to the test, so that values or stages can be prepared first. The data manager is
    // set here because Init may already hand out rewards.
    std::unique_ptr<ValueHandler> Handler(AchievementList list) {
        auto handler = std::make_unique<ValueHandler>(
            std::move(list), [this](const std::shared_ptr<AchievementDefinition>& a) { Unlocked.push_back(a); });
        handler->SetDataManager(&Manager);
        return handler;
    }
    // Entry i of Transactions is the reward of stage i, so the values 1, 3 and 5 open 10, 20 and
    // 40 Premium. The empty sub-type is why these tests measure "".
    std::shared_ptr<AchievementDefinition> Rewarding() {
        auto a = Staged("", {1, 3, 5}, {}, "Transaction");
        a->Transactions = std::vector<std::string>{"Reward0", "Reward1", "Reward2"};
        return a;
    }

    testsupport::FrameHarness Harness;
    testsupport::FakeGamesServiceInstalled Games;
    std::vector<std::shared_ptr<AchievementDefinition>> Unlocked;
};

TEST_F(AchievementHandlerTest, StageAndProgressFollowTheThresholds) {
    struct Case {
        double value;
        int stage;
        double progress;
    };
    // Progress is the value over the next threshold: 5 / 10 = 0.5, then 10 / 100 = 0.1 and 150 /
    // 1000 = 0.15. It falls back when a stage is reached and stays at 1 after the last.
    const std::vector<Case> cases = {
        {0, -1, 0.0}, {5, -1, 0.5}, {10, 0, 0.1}, {150, 1, 0.15}, {999.9, 1, 0.9999}, {1000, 2, 1.0}, {5000, 2, 1.0},
    };
    auto a = Staged("a", {10, 100, 1000});
    auto handler = Handler({a});
    handler->Init();
    for (const auto& c : cases) {
        handler->Measure("a", c.value);
        EXPECT_EQ(a->CurrentStage, c.stage) << c.value;
        EXPECT_NEAR(a->Progress, c.progress, 1e-12) << c.value;
        EXPECT_DOUBLE_EQ(a->CurrentValue, c.value);
    }
}

TEST_F(AchievementHandlerTest, MultipliersComeFromTheStagesReached) {
    auto gold = Staged("gold", {10, 100, 1000}, {1.1, 1.2, 1.5});
    auto gems = Staged("gems", {1, 2}, {2.0, 3.0});
    auto wood = Staged("wood", {1}, {4.0}, "Wood");
    auto handler = Handler({gold, gems, wood});
    handler->Init();
    EXPECT_DOUBLE_EQ(handler->GetMultiplierByResource("Money"), 1.0) << "no stage yet";

    handler->Measure("gold", 150);
    handler->Measure("gems", 1);
    handler->Measure("wood", 7);
    // Gold stands at stage 1 (1.2) and gems at stage 0 (2.0). Multipliers of one effect type are
    // multiplied, and wood stays out because its type differs.
    EXPECT_DOUBLE_EQ(handler->GetMultiplierByResource("Money"), 1.2 * 2.0);
    EXPECT_DOUBLE_EQ(handler->GetMultiplierByResource("Wood"), 4.0);
    EXPECT_DOUBLE_EQ(handler->GetMultiplierByResource("Stone"), 1.0);
    EXPECT_DOUBLE_EQ(handler->GetMultiplierBySubtype("gold"), 1.2);
    EXPECT_DOUBLE_EQ(handler->GetMultiplierBySubtype("missing"), 1.0);
    EXPECT_EQ(handler->GetAchievementByEffectType("Money"), (AchievementList{gold, gems}));
    EXPECT_TRUE(handler->GetAchievementByEffectType("Stone").empty());
    EXPECT_DOUBLE_EQ(handler->GetRemainingBonusTime("gold"), -1);
}

TEST_F(AchievementHandlerTest, LookupBySubType) {
    auto only = Staged("", {1});
    auto single = Handler({only});
    single->Init();
    EXPECT_EQ(single->GetAchievementBySubType("anything"), only) << "one achievement without sub-type answers all";

    auto a = Staged("a", {1});
    auto b = Staged("b", {1});
    auto pair = Handler({a, b});
    pair->Init();
    EXPECT_EQ(pair->GetAchievementBySubType("b"), b);
    // With two achievements an empty sub-type matches neither, although both would be candidates.
    EXPECT_EQ(pair->GetAchievementBySubType(""), nullptr);
    EXPECT_EQ(pair->GetAchievementBySubType("c"), nullptr);

    auto named = Staged("x", {1});
    auto one = Handler({named});
    one->Init();
    EXPECT_EQ(one->GetAchievementBySubType("y"), nullptr) << "a single achievement with a sub-type is not a wildcard";
}

TEST_F(AchievementHandlerTest, UnlockCallbackOnlyForRisesAfterInit) {
    auto a = Staged("a", {10, 100, 1000});
    auto handler = Handler({a});
    // Set before Init, so that stage 1 is reached by the measurement within Init.
    handler->Values.Set("a", 150);
    handler->Init();
    EXPECT_EQ(a->CurrentStage, 1);
    EXPECT_TRUE(Unlocked.empty()) << "set-up measures without callbacks";

    handler->Measure("a", 160);
    EXPECT_TRUE(Unlocked.empty()) << "same stage";
    handler->Measure("a", 2000);
    ASSERT_EQ(Unlocked.size(), 1u);
    EXPECT_EQ(Unlocked[0], a);
    // Drops to stage 0; the next line rises to 1 again and brings the second callback.
    handler->Measure("a", 50);
    handler->Measure("a", 150);
    EXPECT_EQ(Unlocked.size(), 2u) << "a stage lost and reached again counts again";
}

TEST_F(AchievementHandlerTest, InitForgetsStagesOfAnEarlierGameModel) {
    auto a = Staged("a", {10, 100});
    // The definition is shared and keeps its stage when a new handler takes it over, so Init has
    // to reset it before measuring.
    a->CurrentStage = 1;
    a->Progress = 1;
    auto handler = Handler({a});
    handler->Init();  // measures 0
    EXPECT_EQ(a->CurrentStage, -1);
    EXPECT_DOUBLE_EQ(a->Progress, 0.0);
}

TEST_F(AchievementHandlerTest, ReachingSeveralStagesAtOnceConsumesEveryRewardStillHeld) {
    Hold("Reward0", 0);  // stage 0 was rewarded in an earlier run
    Hold("Premium", 0);
    auto a = Rewarding();
    auto handler = Handler({a});
    handler->Init();
    EXPECT_EQ(Amount("Premium"), 0);

    // Jumps from -1 straight to stage 2, so each stage passed has to be paid, not just the last.
    // Stage 0 adds nothing because its unit is gone.
    handler->Measure("", 6);
    EXPECT_EQ(a->CurrentStage, 2);
    EXPECT_EQ(Amount("Premium"), 20 + 40);
    EXPECT_EQ(Amount("Reward0"), 0);
    EXPECT_EQ(Amount("Reward1"), 0);
    EXPECT_EQ(Amount("Reward2"), 0);

    // Falls back to no stage and rises again. The rise is real, but no reward unit is left to
    // consume.
    handler->Measure("", 0);
    handler->Measure("", 6);
    EXPECT_EQ(Amount("Premium"), 60) << "each reward is handed out once";
}

TEST_F(AchievementHandlerTest, RewardsOfStagesReachedWhileAwayAreHandedOutAtTheNextStart) {
    Hold("Premium", 0);
    auto a = Rewarding();
    auto first = Handler({a});
    // A value of 3 reaches stages 0 and 1 within Init, which pays 10 + 20.
    first->Values.Set("", 3);
    first->Init();
    EXPECT_EQ(Amount("Premium"), 10 + 20) << "set-up hands out the stages already reached";
    EXPECT_TRUE(Unlocked.empty());

    // Shares the definition and the manager with the first handler. Init measures from scratch, so
    // only the spent reward units prevent a second payment.
    auto second = Handler({a});
    second->Values.Set("", 3);
    second->Init();
    EXPECT_EQ(Amount("Premium"), 30) << "a restart hands nothing out twice";
}

TEST_F(AchievementHandlerTest, TheHandlersFirstMeasurementTakesTheRewardPathWithoutARise) {
    Hold("Premium", 0);
    auto a = Rewarding();
    a->CurrentStage = 1;  // as recorded, with its rewards still held
    auto handler = Handler({a});
    // Called without Init, and the stage stays at 1. The first measurement of a handler still pays
    // what is held for stages 0 and 1 and queues one report.
    handler->UpdateAchievement(a, 1, 3);
    EXPECT_EQ(Amount("Premium"), 30);
    EXPECT_EQ(pryl::MainThreadDispatcher::Queued(), 1u);

    // Puts a unit back, so that a second run through the rewards would be visible as 40 Premium.
    Hold("Reward0", 1);
    handler->UpdateAchievement(a, 1, 3);
    EXPECT_EQ(Amount("Premium"), 30) << "later measurements reward only a rise";
    EXPECT_EQ(pryl::MainThreadDispatcher::Queued(), 1u);
}

TEST_F(AchievementHandlerTest, BadRewardDataIsSkippedWithAWarning) {
    Hold("Premium", 0);
    auto a = Rewarding();
    // A value of 9 reaches all three stages: the first entry has no definition, the second pays 20
    // and the third is absent. Neither gap may stop the others or throw.
    a->Transactions = std::vector<std::string>{"Unknown", "Reward1"};  // no entry for stage 2
    auto handler = Handler({a});
    handler->Values.Set("", 9);
    handler->Init();
    EXPECT_EQ(a->CurrentStage, 2);
    EXPECT_EQ(Amount("Premium"), 20);
    EXPECT_TRUE(Log.Contains(engine::LogLevel::Warning, "Achievement reward not defined: Unknown"));
    EXPECT_TRUE(Log.Contains(engine::LogLevel::Warning, "has no reward for stage 2"));
}

TEST_F(AchievementHandlerTest, ReportsWaitForSignInThenSendEveryStageAndTheLeaderboard) {
    auto a = Staged("a", {1, 2, 3, 4, 5});
    // Shorter than the five stages and with a blank for stage 1, so stages 1 and 4 have nothing to
    // report to the service.
    a->SocialAchievementIdsGoogle = std::vector<std::string>{"g0", "", "g2", "g3"};
    a->SocialLeaderboardIdGoogle = "board";
    auto handler = Handler({a});
    handler->Init();
    // The leaderboard gets the rounded value: 4.5 lies halfway and goes to the even 4.
    handler->Measure("a", 4.5);  // stage 3 of ids g0, -, g2, g3; then stage 4
    handler->Measure("a", 5);
    Harness.Step(30, 0.1f);
    EXPECT_TRUE(Games.Fake->Reports().empty()) << "nobody is signed in";

    Games.Fake->Authenticated = true;
    // Eleven frames of 0.1 s make a little more than a second, enough for the waiting reports to
    // notice the sign-in.
    Harness.Step(11, 0.1f);
    // Both rises are reported in the order they happened. Each sends the ids of all stages up to
    // its own again, not just the new one, followed by its score.
    EXPECT_EQ(Games.Fake->Reports(),
              (std::vector<std::string>{"Progress g0 100", "Progress g2 100", "Progress g3 100", "Score board 4",
                                        "Progress g0 100", "Progress g2 100", "Progress g3 100", "Score board 5"}));
    EXPECT_TRUE(Log.Contains(engine::LogLevel::Info, "Submit achievement Titlea g2 2"));
    EXPECT_TRUE(Log.Contains(engine::LogLevel::Info, "Reporting achievement done g3 True"));
    EXPECT_TRUE(Log.Contains(engine::LogLevel::Info, "Submit leaderboard Titlea board 4"));
    EXPECT_TRUE(Log.Contains(engine::LogLevel::Info, "Reporting leaderboard done board True"));
}

TEST_F(AchievementHandlerTest, ScoreOutsideTheInt32RangeSkipsOnlyTheLeaderboard) {
    Games.Fake->Authenticated = true;
    auto a = Staged("a", {1});
    a->SocialAchievementIdsGoogle = std::vector<std::string>{"g0"};
    a->SocialLeaderboardIdGoogle = "board";
    auto handler = Handler({a});
    handler->Init();
    // 3e9 is above 2147483647, the largest score. The achievement itself is reported all the same.
    handler->Measure("a", 3e9);
    Harness.Step();
    EXPECT_EQ(Games.Fake->Reports(), (std::vector<std::string>{"Progress g0 100"}));
    EXPECT_FALSE(Log.Contains("Submit leaderboard"));
    EXPECT_TRUE(Log.Contains(engine::LogLevel::Warning, "Leaderboard score of Titlea not reported"));
}

TEST_F(AchievementHandlerTest, DefaultScoreRoundsHalfToEven) {
    auto handler = Handler({});
    EXPECT_EQ(handler->getLeaderboardScore(2.5), 2);
    EXPECT_EQ(handler->getLeaderboardScore(3.5), 4);
    EXPECT_EQ(handler->getLeaderboardScore(-1.5), -2);
    // The largest value that still fits; one more throws, and so does NaN, which has no integer
    // value.
    EXPECT_EQ(handler->getLeaderboardScore(2147483647.0), 2147483647);
    EXPECT_THROW(handler->getLeaderboardScore(2147483648.0), std::out_of_range);
    EXPECT_THROW(handler->getLeaderboardScore(std::nan("")), std::out_of_range);
}

TEST_F(AchievementHandlerTest, AReportStillWaitingOutlivesItsHandler) {
    auto a = Staged("a", {1});
    a->SocialAchievementIdsGoogle = std::vector<std::string>{"g0"};
    auto handler = Handler({a});
    handler->Init();
    handler->Measure("a", 1);
    // Lets the report start waiting before the handler is destroyed. It can finish only if it
    // holds what it needs itself instead of reaching back into the handler.
    Harness.Step();
    handler.reset();
    Games.Fake->Authenticated = true;
    Harness.Step(11, 0.1f);
    EXPECT_EQ(Games.Fake->Reports(), (std::vector<std::string>{"Progress g0 100"}));
}

}  // namespace
