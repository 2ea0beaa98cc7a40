// The game's tick on the shipped content with every building open: the
// chunks of a frame, the rate model against the detailed one, and the
// offline income.
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Json.h"
#include "framework/EventManager.h"
#include "game/CharacterManager.h"
#include "game/Definitions.h"
#include "game/QelBonusManager.h"
#include "game/QelGame.h"
#include "game/SaveLinker.h"
#include "support/AchievementMarks.h"
#include "support/Economies.h"
#include "support/GameHarness.h"
#include "support/WorldIds.h"

namespace {

using qel::QelGame;
using testsupport::GameHarness;

using testsupport::worldids::Lumberjack;
using testsupport::worldids::Forest;

// The detailed model and the rate model agree on a steady, well-supplied
// economy within this share of the income. The detailed model takes inputs
// in whole batches and sells all but 20 s of demand, so a factory whose batch
// is more than that waits for a delivery now and then; the rate model shares
// the supply out evenly.
constexpr double RateTolerance = 0.05;

// A started game with every building of the main world open.
struct OpenKingdom {
    OpenKingdom() {
        h.StartNewGame();
        h.UnlockEverything();
    }
    // Frames of dt seconds.
    void Run(double seconds, float dt = 1.0f) {
        for (double t = 0; t < seconds; t += dt) Game().Update(dt);
    }
    QelGame& Game() { return *h.Game; }
    GameHarness h;
};

// Puts a cycle-speed character to work in the forest's lumberjack with its
// ability running for `seconds`.
void RunAbility(GameHarness& h, double seconds) {
    auto& character = *h.Save->Characters.At("Character001");
    ASSERT_EQ(character.EffectType, qel::BoostType::CYCLE_SPEED);
    character.AssignedBuildingId = Lumberjack;
    h.World().Zones.At(Forest)->Buildings.At(Lumberjack)->AssignedCharacterId = "Character001";
    ASSERT_TRUE(qel::SaveLinker::Relink(*h.Save).Ok());
    character.ActiveBoostTimer = seconds;
}

struct ChunkCase {
    const char* Name;
    bool GlobalMode;
    double MainWorldBoost;   // global speed boost of World0, seconds left
    double EventWorldBoost;  // of Event0 (the world is added when above 0)
    double MoneyBoost;       // seconds left of a money boost
    double BuildingAdBoost;  // ad boost of the forest's lumberjack
    double Ability;          // running cycle-speed ability at the lumberjack
    float Frame;
    std::vector<double> Chunks;
};

class FrameChunks : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(FrameChunks, EndWhereABoostThatRaisesTheRatesRunsOut) {
    const auto& c = GetParam();
    OpenKingdom k;
    auto& h = k.h;
    testsupport::CompleteAchievements(k.Game());  // only the boosts cut
    if (c.EventWorldBoost > 0) k.Game().EventManager()->BuildRunningEvent.Emit("Harvest");
    GameHarness::SetBoostMode(c.GlobalMode);
    h.UseTimerHandlers();
    if (c.MainWorldBoost > 0) h.Save->GlobalSpeedBoostTimer.Set("World0", c.MainWorldBoost);
    if (c.EventWorldBoost > 0) h.Save->GlobalSpeedBoostTimer.Set("Event0", c.EventWorldBoost);
    if (c.MoneyBoost > 0) h.SetMoneyBoost(k.Game().GameTime() + c.MoneyBoost);
    if (c.BuildingAdBoost > 0) h.Save->Bonus.BuildingBoostTimer.Set(Lumberjack, c.BuildingAdBoost);
    if (c.Ability > 0) RunAbility(h, c.Ability);
    k.Game().Simulate();

    k.Game().Update(c.Frame);

    const auto& chunks = k.Game().LastFrameChunks();
    ASSERT_EQ(chunks.size(), c.Chunks.size()) << ::testing::PrintToString(chunks);
    for (std::size_t i = 0; i < chunks.size(); ++i) EXPECT_NEAR(chunks[i], c.Chunks[i], 1e-3) << i;
    // The timers of the mode not in force keep their values.
    if (!c.GlobalMode && c.MainWorldBoost > 0) {
        EXPECT_EQ(h.Save->GlobalSpeedBoostTimer.At("World0"), c.MainWorldBoost);
    }
    if (c.GlobalMode && c.BuildingAdBoost > 0) {
        EXPECT_EQ(h.Save->Bonus.BuildingBoostTimer.At(Lumberjack), c.BuildingAdBoost);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tick, FrameChunks,
    ::testing::Values(
        ChunkCase{"NormalFrameIsOneChunk", false, 0, 0, 0, 0, 0, 0.016f, {0.016}},
        ChunkCase{"GlobalBoostEnds", true, 600, 0, 0, 0, 0, 10000, {600, 9400}},
        ChunkCase{"BoostLongerThanTheFrame", true, 20000, 0, 0, 0, 0, 10000, {10000}},
        // Each world's boost end changes the rates, so each one cuts.
        ChunkCase{"TwoWorldsEachCut", true, 300, 900, 0, 0, 0, 10000, {300, 600, 9100}},
        ChunkCase{"MoneyBoostAndGlobalBoost", true, 200, 0, 500, 0, 0, 10000, {200, 300, 9500}},
        // Measured at the time the frame has reached: one cut, not one every 500 s.
        ChunkCase{"MoneyBoostEndsOnce", false, 0, 0, 500, 0, 0, 10000, {500, 9500}},
        // Timers of the boost mode not in force never run down: no cut.
        ChunkCase{"GlobalTimerInAdModeCutsNothing", false, 600, 0, 0, 0, 0, 10000, {10000}},
        ChunkCase{"AdTimerInGlobalModeCutsNothing", true, 0, 0, 0, 600, 0, 10000, {10000}},
        ChunkCase{"AdBoostEndsInAdMode", false, 0, 0, 0, 600, 0, 10000, {600, 9400}},
        ChunkCase{"AbilityEnds", false, 0, 0, 0, 0, 600, 10000, {600, 9400}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Tick, StepsThatAreNoTimeDoNothing) {
    OpenKingdom k;
    k.Run(10);
    const double money = k.h.Money();
    const auto produced = k.h.World().ProducedProductsTotal;
    for (float frame : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        k.Game().Update(frame);
        EXPECT_TRUE(k.Game().LastFrameChunks().empty()) << frame;
        EXPECT_EQ(k.h.Money(), money) << frame;
        EXPECT_EQ(k.h.World().ProducedProductsTotal, produced) << frame;
    }
}

TEST(Tick, OnlyTheBoostModeInForceRaisesTheRates) {
    OpenKingdom k;
    auto& h = k.h;
    h.UseTimerHandlers();
    k.Game().Simulate();
    const double plain = h.MoneyRate();
    ASSERT_GT(plain, 0);

    h.Save->GlobalSpeedBoostTimer.Set("World0", 600);
    h.Save->GlobalSpeedBoostFactor.Set("World0", 3);
    GameHarness::SetBoostMode(false);
    k.Game().Simulate();
    EXPECT_DOUBLE_EQ(h.MoneyRate(), plain);  // a timer that never runs down must not boost for good

    GameHarness::SetBoostMode(true);
    k.Game().Simulate();
    EXPECT_NEAR(h.MoneyRate(), 3 * plain, 1e-9 * plain);

    // And the other way round: an ad boost counts only in ad mode.
    h.Save->GlobalSpeedBoostTimer.Set("World0", 0);
    k.Game().Simulate();
    auto wood = [&] { return h.Save->SimulationResult->Worlds.At("World0").ProductsPerSecond.At("Wood"); };
    const double plainWood = wood();
    h.Save->Bonus.BuildingBoostTimer.Set(Lumberjack, 600);
    k.Game().Simulate();
    EXPECT_DOUBLE_EQ(wood(), plainWood);
    GameHarness::SetBoostMode(false);
    k.Game().Simulate();
    EXPECT_GT(wood(), plainWood);
}

TEST(Tick, AbsenceIsCreditedBoostedOnlyUntilTheBoostEnds) {
    struct Case {
        const char* Name;
        bool Global;
        double BoostSeconds;
        double Factor;
    };
    constexpr double Absence = 10000;
    for (const auto& c : {Case{"global speed boost", true, 600, 3}, Case{"money boost", false, 500, 2}}) {
        OpenKingdom k;
        auto& h = k.h;
        k.Run(600);  // a running economy
        testsupport::CompleteAchievements(k.Game());  // no stage rises while the income is measured
        GameHarness::SetBoostMode(c.Global);
        const auto saved = GameHarness::Copy(*h.Save);
        // The same absence from the same save, with a boost of that many seconds.
        auto away = [&](double boostSeconds) {
            auto& game = h.Start(GameHarness::Copy(*saved));
            h.UseTimerHandlers();
            if (c.Global) {
                h.Save->GlobalSpeedBoostTimer.Set("World0", boostSeconds);
                h.Save->GlobalSpeedBoostFactor.Set("World0", c.Factor);
            } else if (boostSeconds > 0) {
                h.SetMoneyBoost(game.GameTime() + boostSeconds, c.Factor);
            }
            game.Simulate();  // a started boost asks for new rates
            game.Update(static_cast<float>(Absence));
            EXPECT_TRUE(game.OfflineIncome()) << c.Name;
            return game.OfflineIncome() ? game.OfflineIncome()->At("Money") : 0.0;
        };
        const double plain = away(0);
        const double boosted = away(2 * Absence);
        const double partial = away(c.BoostSeconds);
        ASSERT_GT(plain, 0) << c.Name;
        EXPECT_GT(boosted, 1.5 * plain) << c.Name;
        // Besides the rates, the zone steps of the long chunks sell what is stored.
        const double expected = (c.BoostSeconds * boosted + (Absence - c.BoostSeconds) * plain) / Absence;
        EXPECT_NEAR(partial, expected, 1e-3 * expected) << c.Name;
        EXPECT_EQ(h.Game->LastFrameChunks().size(), 2u) << c.Name;
    }
}

struct CaptureCase {
    float Frame;
    bool Captured;
};

class OfflineCapture : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(OfflineCapture, FramesAbove120SecondsBecomePendingIncome) {
    const auto& c = GetParam();
    OpenKingdom k;
    k.Run(300);
    const double before = k.h.Money();
    k.Game().Update(c.Frame);
    ASSERT_EQ(k.Game().LastFrameChunks().size(), 1u);  // detailed, in one chunk
    if (!c.Captured) {
        EXPECT_FALSE(k.Game().OfflineIncome());
        EXPECT_GT(k.h.Money(), before);
        return;
    }
    ASSERT_TRUE(k.Game().OfflineIncome());
    const double income = k.Game().OfflineIncome()->At("Money");
    EXPECT_GT(income, 0);
    EXPECT_EQ(k.h.Money(), before);  // held back until it is paid out
    // The detailed steps are the frame's share rounded up in single precision.
    EXPECT_NEAR(k.Game().OfflineTime(), c.Frame, c.Frame * 1e-7);

    k.Game().ApplyOfflineProgress(3);
    EXPECT_DOUBLE_EQ(k.h.Money(), before + 3 * income);
    EXPECT_FALSE(k.Game().OfflineIncome());
    k.Game().ApplyOfflineProgress(3);
    EXPECT_DOUBLE_EQ(k.h.Money(), before + 3 * income);
}

INSTANTIATE_TEST_SUITE_P(Tick, OfflineCapture,
                         ::testing::Values(CaptureCase{121, true}, CaptureCase{150, true}, CaptureCase{120, false},
                                           CaptureCase{119, false}),
                         [](const auto& info) { return "Frame" + std::to_string(static_cast<int>(info.param.Frame)); });

TEST(Tick, AbsenceWhileIncomeIsPendingCreditsItsFirstChunkAtOnce) {
    OpenKingdom k;
    k.Run(300);
    k.Game().Update(200.0f);
    ASSERT_TRUE(k.Game().OfflineIncome());
    const double pending = k.Game().OfflineIncome()->At("Money");
    const double before = k.h.Money();
    k.Game().Update(200.0f);
    EXPECT_GT(k.h.Money(), before);
    EXPECT_DOUBLE_EQ(k.Game().OfflineIncome()->At("Money"), pending);
    EXPECT_NEAR(k.Game().OfflineTime(), 200, 1e-6);
}

// Greenwood Vale open: the raw goods of its three outer zones carried to
// Riverton and processed there.
struct SteadyValley : OpenKingdom {
    SteadyValley() {
        h.UnlockEverything(5, 8, 2, "World0", 1);
        h.CloseAllBut("World0_Region0");
        Run(1800, 10.0f);  // storage and routes settle
    }
};

TEST(Tick, RateModelMatchesTheDetailedModelOverALongSteadyRun) {
    SteadyValley k;
    const double rate = k.h.MoneyRate();
    const double before = k.h.Money();
    k.Run(2 * 3600, 10.0f);
    const double detailed = k.h.Money() - before;
    ASSERT_GT(rate, 0);
    EXPECT_NEAR(detailed / (rate * 2 * 3600), 1.0, RateTolerance) << "detailed " << detailed << " rate " << rate;
    // The quest counters agree as well.
    EXPECT_NEAR(k.h.World().ProducedProductsTotal.At("Planks") /
                    (k.h.Save->SimulationResult->Worlds.At("World0").ProductsPerSecond.At("Planks") * (2 * 3600 + 1800)),
                1.0, RateTolerance);
}

TEST(Tick, RestartAfterEightHoursCreditsWhatEightHoursOfFramesEarn) {
    SteadyValley k;
    const auto saved = GameHarness::Copy(*k.h.Save);
    const double before = k.h.Money();
    k.Run(8 * 3600, 10.0f);
    const double played = k.h.Money() - before;

    auto& restarted = k.h.Start(GameHarness::Copy(*saved));
    const auto start = std::chrono::steady_clock::now();
    restarted.Update(8 * 3600.0f);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(restarted.OfflineIncome());
    const double offline = restarted.OfflineIncome()->At("Money");
    EXPECT_NEAR(offline / played, 1.0, RateTolerance) << "offline " << offline << " played " << played;
    // One settled run of the production, not a step per cycle.
    EXPECT_LT(seconds, 1.0);
    restarted.ApplyOfflineProgress(1);
    EXPECT_DOUBLE_EQ(k.h.Money(), before + offline);
}

// Eight hours away earn what eight hours of play earn. Play runs in frames
// of 0.1 s: with the shipped cycle and trip times (whole seconds) cycles and
// trips end at the same moments as in frames of 1/30 s (the two earn the same
// to the cent), in a third of the time.
struct AbsenceCase {
    testsupport::Economy Economy;
    bool StagesAhead;  // money goals reached while away
};

class AbsenceAgainstPlay : public ::testing::TestWithParam<AbsenceCase> {};

TEST_P(AbsenceAgainstPlay, EightHoursAwayEarnWhatEightHoursOfPlayEarn) {
    const auto& c = GetParam();
    GameHarness h;
    testsupport::OpenEconomy(h, c.Economy);
    if (c.StagesAhead) testsupport::RestartMoneyGoals(h);
    else testsupport::CompleteAchievements(*h.Game);
    const auto saved = GameHarness::Copy(*h.Save);
    constexpr double Away = 8 * 3600;

    h.Start(GameHarness::Copy(*saved));
    const double before = h.Money();
    for (int i = 0; i < Away * 10; ++i) h.Game->Update(0.1f);
    const double played = h.Money() - before;
    const double stagesPlayed = h.Save->CurrenciesMax.At("Money");

    auto& restarted = h.Start(GameHarness::Copy(*saved));
    restarted.Update(static_cast<float>(Away));
    ASSERT_TRUE(restarted.OfflineIncome());
    const double offline = restarted.OfflineIncome()->At("Money");
    EXPECT_NEAR(offline / played, 1.0, 0.005) << "offline " << offline << " played " << played;
    if (c.StagesAhead) {
        // The goals count the income while it is pending.
        EXPECT_NEAR(h.Save->CurrenciesMax.At("Money") / stagesPlayed, 1.0, 0.005);
        EXPECT_GE(restarted.LastFrameChunks().size(), 3u);
    }
}

INSTANTIATE_TEST_SUITE_P(Tick, AbsenceAgainstPlay,
                         ::testing::Values(AbsenceCase{testsupport::Economy::MidGame, false},
                                           AbsenceCase{testsupport::Economy::FullUnlock, false},
                                           AbsenceCase{testsupport::Economy::MidGame, true}),
                         [](const auto& info) {
                             std::string name = info.param.Economy == testsupport::Economy::MidGame ? "MidGame"
                                                                                                     : "FullUnlock";
                             return name + (info.param.StagesAhead ? "StagesAhead" : "");
                         });

// A long frame is run in detailed steps; each must reach the moment the
// frame's share ends, or whole-second cycles end one step late and a frame
// of 10 s earns less than the same time in short frames.
TEST(Tick, LongFramesEarnWhatShortFramesEarn) {
    GameHarness h;
    testsupport::OpenEconomy(h, testsupport::Economy::MidGame);
    testsupport::CompleteAchievements(*h.Game);
    const auto saved = GameHarness::Copy(*h.Save);
    auto earned = [&](float frame) {
        h.Start(GameHarness::Copy(*saved));
        const double before = h.Money();
        for (int i = 0; i < static_cast<int>(600 / frame + 0.5f); ++i) h.Game->Update(frame);
        return h.Money() - before;
    };
    const double reference = earned(1.0f / 30);
    ASSERT_GT(reference, 0);
    for (float frame : {0.1f, 0.5f, 1.0f, 10.0f, 60.0f})
        EXPECT_NEAR(earned(frame) / reference, 1.0, 1e-9) << "frames of " << frame << " s";
}

TEST(Tick, TwoMinutesAwayEarnWhatTwoMinutesOfFramesEarn) {
    // One step of 121 s would complete one cycle per factory.
    SteadyValley k;
    const auto saved = GameHarness::Copy(*k.h.Save);
    const double before = k.h.Money();
    k.Run(121, 1.0f / 30);
    const double played = k.h.Money() - before;
    auto& restarted = k.h.Start(GameHarness::Copy(*saved));
    restarted.Update(121.0f);
    ASSERT_TRUE(restarted.OfflineIncome());
    EXPECT_NEAR(restarted.OfflineIncome()->At("Money") / played, 1.0, 0.1);
}

TEST(Tick, AdBoostStrengthOfZeroPutsNoInfinityIntoTheSave) {
    OpenKingdom k;
    GameHarness::SetBoostMode(false);
    GameHarness::Pin("CycleBoostStrength", "0");
    k.h.Save->Bonus.BuildingBoostTimer.Set(Lumberjack, 1800);
    k.Run(10);
    k.Game().Update(10000.0f);
    k.Game().ApplyOfflineProgress(1);
    const double rate = k.h.MoneyRate();
    EXPECT_TRUE(std::isfinite(rate) && rate > 0) << rate;
    EXPECT_TRUE(std::isfinite(k.h.Money()) && k.h.Money() > 0) << k.h.Money();
    const std::string text = engine::json::Dump(engine::json::ToJson(*k.h.Save));
    EXPECT_EQ(text.find("inf"), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
}

TEST(Tick, LockedZoneEarnsNothingButKeepsTheTradingPostMark) {
    GameHarness h;
    auto& game = h.StartNewGame();
    for (const auto& [zoneId, zone] : h.World().Zones) {
        if (zone->TradePostName.empty()) continue;
        zone->Unlocked = false;
        zone->TradepostLevel = 3;
    }
    h.Save->MaxTradepostMultiplier = 0;
    game.Simulate();
    EXPECT_GT(h.Save->MaxTradepostMultiplier, 1.0);
    // Only the lumberjack is open, and its automatic factories are at level 0.
    EXPECT_EQ(h.MoneyRate(), 0);
    for (const auto& [product, rate] : h.Save->SimulationResult->Worlds.At("World0").ProductsPerSecond)
        EXPECT_EQ(rate, 0) << product;
}

TEST(Tick, EachWorldsRatesHoldOnlyItsOwnProducts) {
    OpenKingdom k;
    k.Game().EventManager()->BuildRunningEvent.Emit("Harvest");
    k.h.UnlockEverything(2, 1, 1, "Event0");
    const auto& worlds = k.h.Save->SimulationResult->Worlds;
    ASSERT_TRUE(worlds.Contains("Event0"));
    EXPECT_TRUE(worlds.At("World0").ProductsPerSecond.Contains("Wood"));
    EXPECT_FALSE(worlds.At("World0").ProductsPerSecond.Contains("Apples"));
    EXPECT_TRUE(worlds.At("Event0").ProductsPerSecond.Contains("Apples"));
    EXPECT_FALSE(worlds.At("Event0").ProductsPerSecond.Contains("Wood"));
    EXPECT_TRUE(worlds.At("Event0").CurrenciesPerSecond.Contains("EventMoney"));
    EXPECT_GT(k.h.MoneyRate("Event0"), 0);
}

TEST(Tick, HighWaterMarksFollowTheGame) {
    OpenKingdom k;
    k.Run(120);
    const auto& save = *k.h.Save;
    EXPECT_GE(save.CurrenciesMax.At("Money"), k.h.Money());
    int buildings = 0;
    for (const auto& [zoneId, zone] : k.h.World().Zones) buildings += static_cast<int>(zone->Buildings.size());
    EXPECT_EQ(save.MaxBuildingsOwned, buildings);
    EXPECT_EQ(save.MaxTransportRoutesOwned, static_cast<int>(k.h.World().TransportRoutes.size()));
    EXPECT_GT(save.MaxTransportCapacitySum, 0);
    EXPECT_GT(save.MaxProductsOwned, 0);
}

}  // namespace
