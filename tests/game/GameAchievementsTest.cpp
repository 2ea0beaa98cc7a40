// The game's achievement families: what each one measures, the stage a value
// reaches, the leaderboard scores, and the achievements reached by playing:
// announced once per rise, multiplying the income, and handing out their
// reward items once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/Constants.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/MainThreadDispatcher.h"
#include "game/Definitions.h"
#include "game/MoneyGoalsAchievementHandler.h"
#include "game/QelAchievementHandler.h"
#include "game/QelBonusManager.h"
#include "game/QelGame.h"
#include "game/screens/QelMain.h"
#include "game/TradingpostMultiplierAchievementHandler.h"
#include "game/TransportCapacityAchievementHandler.h"
#include "game/BuildingsAchievementHandler.h"
#include "support/GameHarness.h"
#include "support/StartupHarness.h"
#include "widgets/PopupViewHost.h"

namespace {

using pryl::AchievementDefinition;
using qel::QelAchievementHandler;
using qel::QelBonusManager;
using qel::QelBonusType;
using AchievementPtr = std::shared_ptr<AchievementDefinition>;

AchievementDefinition Thresholds(std::vector<double> values) {
    AchievementDefinition a;
    std::vector<std::vector<double>> rows;
    for (double v : values) rows.push_back({v, 7.0});
    a.ResourceAmounts = rows;
    return a;
}

// Stages are zero-based indexes into the threshold rows, and -1 means none is reached. With
// thresholds 10, 5, 20 and the value 7, the search ends at 10, so the lower 5 behind it is never
// considered and the result is -1.
TEST(GameAchievementStages, StageIsTheLastThresholdTheValueReaches) {
    const auto goals = Thresholds({1000, 10000, 100000});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Thresholds are inclusive: 1000 reaches stage 0 while 999.9 does not. Infinity passes them
    // all and stops at the last index. NaN compares false with everything, so a plain search for
    // the first larger threshold would find none and report the top stage; it has to give -1
    // instead.
    const std::vector<std::pair<double, int>> cases = {
        {0, -1}, {999.9, -1}, {1000, 0}, {9999, 0}, {10000, 1}, {100000, 2}, {1e9, 2}, {inf, 2}, {nan, -1}};
    for (const auto& [value, stage] : cases) EXPECT_EQ(QelAchievementHandler::StageFor(goals, value), stage) << value;
    // The first threshold above the value decides, as the tables are read.
    EXPECT_EQ(QelAchievementHandler::StageFor(Thresholds({10, 5, 20}), 7), -1);
    // No rows have been assigned here, so there is no last index to fall back on, however large
    // the value.
    EXPECT_EQ(QelAchievementHandler::StageFor(AchievementDefinition{}, 50), -1) << "no stages";
}

TEST(GameAchievementStages, LeaderboardScores) {
    // The handlers get null pointers and empty arguments, so this test holds only while their
    // construction and getLeaderboardScore get by on the passed value alone.
    qel::MoneyGoalsAchievementHandler money(nullptr, nullptr, {}, {});
    qel::TransportCapacityAchievementHandler capacity(nullptr, nullptr, {}, {});
    qel::TradingpostMultiplierAchievementHandler tradepost(nullptr, nullptr, {}, {});
    qel::BuildingsAchievementHandler buildings(nullptr, nullptr, {}, {});
    // log10 just below and just above 4.5; halves go to even.
    EXPECT_EQ(money.getLeaderboardScore(31622), 4);
    // The border is 10^4.5, about 31622.78, so two neighbouring whole numbers land on different
    // scores.
    EXPECT_EQ(money.getLeaderboardScore(31623), 5);
    // The value has to stay wide until its logarithm is taken; squeezing 1e15 into a 32-bit
    // integer first would spoil the score.
    EXPECT_EQ(money.getLeaderboardScore(1e15), 15) << "beyond 32 bits";
    // log10(0) is minus infinity, which has no integer form, so zero needs its own result.
    EXPECT_EQ(money.getLeaderboardScore(0), 0);
    EXPECT_EQ(capacity.getLeaderboardScore(31623), 5);
    // No logarithm in this family. The two halves are checked together because rounding halves up
    // would give 3 for 2.5, and truncating would give 3 for 3.5.
    EXPECT_EQ(tradepost.getLeaderboardScore(2.5), 2);
    EXPECT_EQ(tradepost.getLeaderboardScore(3.5), 4);
    EXPECT_EQ(buildings.getLeaderboardScore(9), 9);
}

// Each family with one achievement (thresholds 1, 3, 5) over the small test
// tables, measured from a save.
class AchievementFamilyTest : public ::testing::Test {
protected:
    AchievementFamilyTest() {
        // The main settings are shared by the whole process, so a speed boost stored there earlier
        // could otherwise change what these tests measure.
        engine::Settings::Main().DeleteKey("GlobalSpeedBoost");
        engine::Assets::SetRoot(std::string(QEL_TEST_DATA) + "/tables");
        // Every bonus type with "Achievement" in its name gets one JSON entry, titled like its
        // type. EffectValues runs parallel to the thresholds: a value of 3 reaches index 1, whose
        // effect is 2.
        std::string table = "[";
        for (const QelBonusType* type : QelBonusType::All()) {
            if (type->Value().find("Achievement") == std::string::npos) continue;
            // A size above 1 means an entry already follows the opening bracket, so commas land
            // only between entries.
            if (table.size() > 1) table += ",";
            table += R"({"AchievementTitle": ")" + type->Value() + R"(", "Type": ")" + type->Value() +
                     R"(", "EffectType": "Money", "ResourceAmounts": [[1], [3], [5]], "EffectValues": [1.5, 2, 3]})";
        }
        engine::Assets::Override("Definitions/Achievements", table + "]");
        engine::Assets::Override("FamilyConsts", R"({"CycleBoostStrength": 2})");
        Config = std::make_unique<pryl::Constants>("FamilyConsts");
        // Load returns an empty optional on success. EXPECT is used because the ASSERT macros
        // return from the function, which a constructor does not allow.
        EXPECT_EQ(qel::Definitions::Load(), std::nullopt);
    }
    // Queued actions, definitions, overrides and the asset root are process-wide, so whatever
    // stayed behind would reach the next test.
    ~AchievementFamilyTest() override {
        Config.reset();
        pryl::MainThreadDispatcher::Clear();
        qel::Definitions::Clear();
        engine::Assets::ClearOverrides();
        engine::Assets::SetRoot({});
    }
    // Hands out the shared definition object itself, whose CurrentStage, CurrentValue and Progress
    // change as bonuses are measured. at(0) throws if the table has no entry for the type.
    AchievementPtr Of(const QelBonusType& type) { return qel::Definitions::GetAchievementDefinitionsByType(type.Value()).at(0); }

    // As a member it exists before the constructor body runs and outlives the destructor body, so
    // it is in place while the tables load.
    engine::CapturingLogSink Log;
    std::unique_ptr<pryl::Constants> Config;
};

// The definitions are loaded once and shared by all cases, so each new manager must also set the
// family of the previous case back to -1.
TEST_F(AchievementFamilyTest, EachFamilyMeasuresItsMarkOfTheSave) {
    struct Case {
        const QelBonusType* Type;
        // Brings the family's measured value to exactly 3, the second of the thresholds 1, 3 and
        // 5.
        std::function<void(qel::QelGameSave&)> Reach3;
    };
    const std::vector<Case> cases = {
        {&QelBonusType::MoneyGoalsAchievement, [](auto& s) { s.CurrenciesMax.Set("Money", 3); }},
        {&QelBonusType::BuildingsAchievement, [](auto& s) { s.MaxBuildingsOwned = 3; }},
        {&QelBonusType::ProductsAchievement, [](auto& s) { s.MaxProductsOwned = 3; }},
        {&QelBonusType::TradingpostMultiplierAchievement, [](auto& s) { s.MaxTradepostMultiplier = 3; }},
        {&QelBonusType::TransportCapacityAchievement, [](auto& s) { s.MaxTransportCapacitySum = 3; }},
        {&QelBonusType::TransportRouteCountAchievement, [](auto& s) { s.MaxTransportRoutesOwned = 3; }},
        {&QelBonusType::GuildMembersAchievement,
         [](auto& s) {
             // Four characters, but the expected count is 3: A, B and D have a level, LEVEL_0
             // included, while C keeps its default and is no member.
             for (const char* id : {"A", "B", "C", "D"}) s.Characters.Set(id, std::make_shared<qel::Character>());
             s.Characters.At("A")->Level = qel::CharacterLevel::LEVEL_0;
             s.Characters.At("B")->Level = qel::CharacterLevel::LEVEL_2;
             s.Characters.At("D")->Level = qel::CharacterLevel::LEVEL_1;
             // A null entry must be passed over, neither counted nor dereferenced.
             s.Characters.Set("Empty", nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type->Value());
        qel::QelGameSave save;
        // Money held now is no goal reached: only the recorded maximum counts.
        save.Currencies.Set("Money", 1e6);
        c.Reach3(save);
        // Construction has to measure the save by itself, since no UpdateBonus call follows.
        QelBonusManager manager(nullptr, &save);
        for (const QelBonusType* other : QelBonusType::All()) {
            if (other->Value().find("Achievement") == std::string::npos) continue;
            const auto achievement = Of(*other);
            if (other == c.Type) {
                EXPECT_EQ(achievement->CurrentStage, 1);
                EXPECT_DOUBLE_EQ(achievement->CurrentValue, 3);
                // Progress is 3 / 5, the value over the next threshold counted from zero, not the
                // distance covered since the stage at 3.
                EXPECT_DOUBLE_EQ(achievement->Progress, 0.6);
            } else {
                EXPECT_EQ(achievement->CurrentStage, -1) << other->Value();
            }
        }
        // Only the effect of the current stage counts. Multiplying the stages passed would give
        // 1.5 * 2 = 3.
        EXPECT_DOUBLE_EQ(manager.GetCumulativeBonusMultiplier("Money"), 2);
    }
}

TEST_F(AchievementFamilyTest, RiseIsAnnouncedAndCountsAtOnce) {
    qel::QelGameSave save;
    save.MaxBuildingsOwned = 1;
    QelBonusManager manager(nullptr, &save);
    std::vector<AchievementPtr> announced;
    auto connection = manager.AchievementReached.Connect([&](const AchievementPtr& a) { announced.push_back(a); });
    EXPECT_DOUBLE_EQ(manager.GetCumulativeBonusMultiplier("Money"), 1.5);
    EXPECT_TRUE(announced.empty()) << "a stage measured at the start is no news";

    // From 1 to 6 passes the thresholds 3 and 5 together, so the stage goes from 0 to 2 in a
    // single rise with a single announcement.
    save.MaxBuildingsOwned = 6;
    manager.UpdateBonus(QelBonusType::BuildingsAchievement, "");
    // The multiplier was already asked for above, so UpdateBonus must renew any cached value
    // itself; nothing here calls InvalidateCache.
    EXPECT_DOUBLE_EQ(manager.GetCumulativeBonusMultiplier("Money"), 3) << "not one chunk late";
    manager.UpdateBonus(QelBonusType::BuildingsAchievement, "");
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], Of(QelBonusType::BuildingsAchievement));
}

// ---- playing the shipped game ----------------------------------------------------------------

double MoneyEffects() {
    // Works out the expected multiplier straight from the definitions, independently of the bonus
    // manager. The stage check comes before the indexing because -1 is no valid index; with
    // nothing reached the product stays 1.
    double product = 1;
    for (const auto& a : qel::Definitions::ACHIEVEMENTS)
        if (a->EffectType == "Money" && a->CurrentStage >= 0) product *= (*a->EffectValues)[a->CurrentStage];
    return product;
}

AchievementPtr Shipped(const QelBonusType& type) {
    return qel::Definitions::GetAchievementDefinitionsByType(type.Value()).at(0);
}

// Clears the reports queued for the games service (nobody signs in here).
struct QueuedReports {
    // Clearing at both ends drops what earlier tests left queued as well as what this one queues.
    QueuedReports() { pryl::MainThreadDispatcher::Clear(); }
    ~QueuedReports() { pryl::MainThreadDispatcher::Clear(); }
};

TEST(GameAchievements, PlayingReachesStagesAnnouncedOncePerRise) {
    // Declared before the harness and so destroyed after it, which also clears reports queued
    // while the harness shuts down.
    QueuedReports reports;
    testsupport::GameHarness h;
    h.StartNewGame();
    // Each announcement with the stage it announced.
    std::vector<std::pair<AchievementPtr, int>> announced;
    // The stage is copied at the moment of the announcement, because the definition is shared and
    // its CurrentStage moves on with later rises.
    auto connection = h.Game->OnNewAchievement.Connect(
        [&](const AchievementPtr& a) { announced.emplace_back(a, a->CurrentStage); });
    auto stagesTold = [&](const AchievementPtr& a) {
        std::vector<int> stages;
        for (const auto& [which, stage] : announced)
            if (which == a) stages.push_back(stage);
        return stages;
    };
    EXPECT_EQ(Shipped(QelBonusType::MoneyGoalsAchievement)->CurrentStage, -1);
    EXPECT_EQ(Shipped(QelBonusType::BuildingsAchievement)->CurrentStage, -1);

    h.UnlockEverything();
    // Money goals read the recorded maximum, which this line leaves alone; the updates below have
    // to carry the amount over.
    h.Save->Currencies.Set("Money", 150000);
    // Long enough for every product to come out once (but not for the next money goal).
    for (int i = 0; i < 60; ++i) h.Game->Update(1.0f);

    // Money goals 1000 and 100000 passed at once: stage 1, told once.
    const auto goals = Shipped(QelBonusType::MoneyGoalsAchievement);
    EXPECT_EQ(goals->CurrentStage, 1);
    // Stage 0 was passed on the way but gets no announcement of its own.
    EXPECT_EQ(stagesTold(goals), std::vector<int>{1});
    // Every building open, trading posts at level 2, every route running,
    // products coming out one after the other: each rise told once.
    for (const QelBonusType* type : {&QelBonusType::BuildingsAchievement, &QelBonusType::ProductsAchievement,
                                     &QelBonusType::TradingpostMultiplierAchievement,
                                     &QelBonusType::TransportRouteCountAchievement,
                                     &QelBonusType::TransportCapacityAchievement}) {
        SCOPED_TRACE(type->Value());
        const auto achievement = Shipped(*type);
        EXPECT_GE(achievement->CurrentStage, 0) << " at " << achievement->CurrentValue;
        const auto told = stagesTold(achievement);
        ASSERT_FALSE(told.empty());
        // Sorted without equal neighbours means strictly rising: {0, 2} passes since a rise may
        // skip stages, while {0, 0} and {1, 0} fail.
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()) &&
                    std::adjacent_find(told.begin(), told.end()) == told.end())
            << ::testing::PrintToString(told);
        EXPECT_EQ(told.back(), achievement->CurrentStage);
    }
    // Keeps the next comparison from passing trivially as 1 == 1.
    EXPECT_GT(MoneyEffects(), 1.05);
    EXPECT_DOUBLE_EQ(h.Game->BonusManager()->GetCumulativeBonusMultiplier("Money"), MoneyEffects());

    // More play without new marks tells nothing new.
    const auto told = announced.size();
    h.Game->Update(0.05f);
    h.Game->Update(0.05f);
    EXPECT_EQ(announced.size(), told);

    // The income follows the reached stages: a restart measures them again from the save.
    const double rate = h.MoneyRate();
    const double effects = MoneyEffects();
    h.Start(testsupport::GameHarness::Copy(*h.Save));
    EXPECT_EQ(Shipped(QelBonusType::MoneyGoalsAchievement)->CurrentStage, 1);
    EXPECT_DOUBLE_EQ(MoneyEffects(), effects);
    // Recomputes the rates after the restart, before they are compared.
    h.Game->Simulate();
    EXPECT_NEAR(h.MoneyRate(), rate, 1e-9 * rate);
}

// The game plugged into the framework, with the shipped economy: the
// achievement rewards and the item bonuses go through the real data manager.
class RunningGame {
public:
    RunningGame() {
        h.Configuration = std::make_unique<pryl::Constants>();
        main = &h.App.AddComponent<qel::QelMain>();
        main->SetPopupManager(&h.Popups);
        pryl::PopupViewHost::AddPopup(h.Popups, {.Name = "OfflinePopup", .Path = "Offline", .TickModel = false});
        // Steps until the game is running, giving up after 900. A failure is recorded but does not
        // stop the test, and the accessors below rely on the game model existing.
        EXPECT_TRUE(h.StepUntil([this] { return main->LoadingState() == pryl::GameLoadingState::RUNNING; }, 900));
    }
    qel::QelGame& Game() { return *main->GameModel(); }
    qel::QelGameSave& Save() { return *Game().SaveData(); }
    pryl::TransactionEngine& Data() { return *pryl::AppTransactions(); }
    // n characters unlocked, as a character pack's result leaves them.
    void UnlockCharacters(int n) {
        // Counts from the start of the map on every call, so n is a total, not an addition: 3 and
        // then 5 leaves five members. It also puts higher levels back to LEVEL_0.
        int i = 0;
        for (const auto& [id, character] : Save().Characters)
            if (i++ < n) character->Level = qel::CharacterLevel::LEVEL_0;
    }

    testsupport::StartupHarness h;
    // Points to a component held by h.App, so it is valid only as long as h.
    qel::QelMain* main = nullptr;
};

TEST(GameAchievements, GuildMembersHandOutEachStageRewardOnce) {
    QueuedReports reports;
    RunningGame g;
    std::vector<AchievementPtr> announced;
    auto connection = g.Game().OnNewAchievement.Connect([&](const AchievementPtr& a) { announced.push_back(a); });
    // The starting gems need not be zero, so the checks below compare against this amount.
    const int gems = g.Data().GetItemAmount("Premium");
    auto guild = [&] { g.Game().BonusManager()->UpdateBonus(QelBonusType::GuildMembersAchievement, ""); };

    // Three members: stages 0 and 1 at once, 25 + 50 gems.
    g.UnlockCharacters(3);
    guild();
    EXPECT_EQ(Shipped(QelBonusType::GuildMembersAchievement)->CurrentStage, 1);
    EXPECT_EQ(g.Data().GetItemAmount("Premium"), gems + 75);
    // Rewards are paid per stage passed, announcements are made per rise: two payments here, one
    // message.
    EXPECT_EQ(announced.size(), 1u);
    guild();
    EXPECT_EQ(g.Data().GetItemAmount("Premium"), gems + 75);

    // New managers (as a prestige makes them) measure the stage again and hand out nothing twice.
    g.Game().InitializeGame(g.Save());
    EXPECT_EQ(Shipped(QelBonusType::GuildMembersAchievement)->CurrentStage, 1);
    EXPECT_EQ(g.Data().GetItemAmount("Premium"), gems + 75);
    // The reward items are turned into gems at once, so their own counts read zero after the
    // payout.
    EXPECT_EQ(g.Data().GetItemAmount("GuildMembersReward1"), 0);
    EXPECT_EQ(g.Data().GetItemAmount("GuildMembersReward2"), 0);

    // Five members: stage 2, its 100 gems.
    g.UnlockCharacters(5);
    g.Game().BonusManager()->UpdateBonus(QelBonusType::GuildMembersAchievement, "");
    // 75 from before plus 100; stages 0 and 1 are not paid again.
    EXPECT_EQ(g.Data().GetItemAmount("Premium"), gems + 175);
    // The guild's stages multiply nothing.
    g.Game().BonusManager()->InvalidateCache();
    EXPECT_DOUBLE_EQ(g.Game().BonusManager()->GetMultipliersForOverview("Money").At("Achievements"), MoneyEffects());
}

TEST(GameAchievements, MoneyBoostItemEndsInsideALongAbsence) {
    QueuedReports reports;
    RunningGame g;
    auto& zone = *g.Save().Worlds.At("World0")->Zones.At("World0_Region0_Zone0");
    auto& lumberjack = *zone.Buildings.At("World0_Region0_Lumberjack");
    const std::string factory = "World0_Region0_Lumberjack_2";
    lumberjack.FactoryLevels.Set(factory, 3);
    // Puts the factory at the end of a cycle, so output does not have to wait for a full
    // CycleTime.
    lumberjack.FactoryProgress.Set(factory, qel::Definitions::FACTORIES.At(factory).CycleTime);
    // 600 steps of 1/30 s, or 20 seconds of play, before the rates are read.
    g.h.Step(60 * 10, 1.0f / 30);
    // Every money goal reached already, so only the boost changes the rates.
    g.Save().CurrenciesMax.Set("Money", 1e13);
    g.Game().BonusManager()->UpdateBonus(QelBonusType::MoneyGoalsAchievement, "");
    g.Game().Simulate();
    // Reads the latest simulation result and computes nothing, so Simulate must have run since the
    // last change.
    auto rate = [&] { return g.Save().SimulationResult->Worlds.At("World0").CurrenciesPerSecond.At("Money"); };
    const double plain = rate();
    // A zero rate would make the comparisons below meaningless and the final division undefined.
    ASSERT_GT(plain, 0);

    // The boost as bought: 500 s of the timed item, its "Effect" 2.
    ASSERT_TRUE(g.Data().changeItemAmount("MoneyBoostEffect", 500, 0));
    // The item amount was changed outside the bonus manager, so the cached multipliers are dropped
    // before simulating; the other order could simulate with the old ones.
    g.Game().BonusManager()->InvalidateCache();
    g.Game().Simulate();
    EXPECT_NEAR(rate(), 2 * plain, 1e-9 * plain);
    const double before = g.Save().Currencies.At("Money");

    // The whole absence of 10000 s falls into a single step, which the game has to split where the
    // boost runs out.
    g.h.JumpTrustedClock(10000);
    g.h.Step(1);
    const auto& chunks = g.Game().LastFrameChunks();
    ASSERT_GE(chunks.size(), 2u) << ::testing::PrintToString(chunks);
    // The first chunk lasts as long as the boost, with one second of slack for the frame time
    // around the jump.
    EXPECT_NEAR(chunks[0], 500, 1.0);
    EXPECT_EQ(g.Data().GetItemAmount("MoneyBoostEffect"), 0);
    // The absence leaves its income pending; applying it with 1 credits it unmultiplied, as the
    // expected sum below assumes.
    ASSERT_TRUE(g.Game().OfflineIncome());
    g.Game().ApplyOfflineProgress(1);
    // Comes to 10500 * plain. Ignoring the boost would give 10000 * plain, almost 5% less, and
    // stretching it over the whole absence 20000 * plain, so the 1% tolerance tells both apart.
    const double expected = 500 * 2 * plain + 9500 * plain;
    EXPECT_NEAR((g.Save().Currencies.At("Money") - before) / expected, 1.0, 0.01);
    // The rate must have dropped back by itself; the test does not call Simulate again after the
    // boost ends.
    EXPECT_NEAR(rate(), plain, 1e-9 * plain);
}

}  // namespace
