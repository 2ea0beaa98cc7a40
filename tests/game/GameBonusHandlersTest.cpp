// The game's bonus handlers: the speed boosts kept as timers in the save, the
// money boosts and the premium multiplier read from items, the prestige
// multiplier, and how they combine into the income multiplier.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BonusItemsFixture.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/MainThreadDispatcher.h"
#include "game/BoostHandlerByDictionary.h"
#include "game/Definitions.h"
#include "game/PremiumMultiplierHandler.h"
#include "game/PrestigeBonusHandler.h"
#include "game/QelBonusManager.h"
#include "game/QelGame.h"
#include "game/TransactionBoostHandler.h"
#include "support/AchievementMarks.h"
#include "support/GameHarness.h"
#include "support/ProductionWorld.h"

namespace {

using qel::BoostHandlerByDictionary;
using qel::QelBonusManager;
using qel::QelBonusType;
using testsupport::ProductionWorld;
using Timers = engine::OrderedMap<std::string, double>;

// ---- speed boosts from the save's timers ------------------------------------------------

TEST(BoostHandlerByDictionary, RunningTimerGivesTheFixedStrength) {
    // An entry at 0 and no entry at all must read the same, factor 1 and 0 s left; only a timer
    // above 0 gives the constructor's 2.5.
    struct Case {
        const char* Name;
        bool HasTimer;
        double Left;
        double Factor;
    };
    for (const Case& c : {Case{"running", true, 30, 2.5}, Case{"run out", true, 0, 1},
                          Case{"never started", false, 0, 1}}) {
        SCOPED_TRACE(c.Name);
        Timers timers;
        if (c.HasTimer) timers.Set("B", c.Left);
        BoostHandlerByDictionary handler(QelBonusType::BuildingAdBoost, &timers, 2.5);
        EXPECT_DOUBLE_EQ(handler.GetMultiplierBySubtype("B"), c.Factor);
        EXPECT_DOUBLE_EQ(handler.GetRemainingBonusTime("B"), c.Left);
        // A subject asked about is recorded with its timer.
        EXPECT_EQ(timers.Keys(), (std::vector<std::string>{"B"}));
    }
}

// This constructor takes the factors from a second map instead of one fixed strength. A boost
// needs both halves, time left above 0 and a saved factor, or the multiplier is 1.
TEST(BoostHandlerByDictionary, WorldFactorActsOnlyWithItsTimer) {
    Timers timers{{"World0", 600}, {"Event0", 0}, {"Lost", 300}};
    Timers factors{{"World0", 3}, {"Event0", 5}};
    BoostHandlerByDictionary handler(QelBonusType::GlobalSpeedBoost, &timers, &factors);

    EXPECT_DOUBLE_EQ(handler.GetMultiplierBySubtype("World0"), 3);
    EXPECT_DOUBLE_EQ(handler.GetMultiplierBySubtype("Event0"), 1) << "a factor without time left";
    // Has to be asked before the multiplier: that query writes the missing factor, after which the
    // same question answers true.
    EXPECT_FALSE(handler.HandlerSupportsResource("Lost"));
    // A timer without factor is half a boost: the query drops it for good.
    EXPECT_DOUBLE_EQ(handler.GetMultiplierBySubtype("Lost"), 1);
    EXPECT_DOUBLE_EQ(timers.At("Lost"), 0);
    EXPECT_DOUBLE_EQ(factors.At("Lost"), 1);
    EXPECT_TRUE(handler.HandlerSupportsResource("Lost"));
    EXPECT_DOUBLE_EQ(handler.GetMultiplierBySubtype("Lost"), 1);
    // A subject never seen is recorded as not running.
    EXPECT_DOUBLE_EQ(handler.GetMultiplierByResource("Money"), 1);
    EXPECT_DOUBLE_EQ(timers.At("Money"), 0);
    EXPECT_DOUBLE_EQ(factors.At("Money"), 1);
    EXPECT_DOUBLE_EQ(handler.GetFactor("New"), 1);
    EXPECT_DOUBLE_EQ(factors.At("New"), 1);
}

TEST(BoostHandlerByDictionary, WithoutSaveNothingIsBoostedOrRecorded) {
    // A strength of 2 without timers still gives 1, since no timer can be running. Null maps are a
    // valid state for both constructors.
    BoostHandlerByDictionary fixed(QelBonusType::BuildingAdBoost, nullptr, 2);
    BoostHandlerByDictionary byWorld(QelBonusType::GlobalSpeedBoost, nullptr, nullptr);
    for (auto* handler : {&fixed, &byWorld}) {
        EXPECT_DOUBLE_EQ(handler->GetMultiplierBySubtype("World0"), 1);
        EXPECT_DOUBLE_EQ(handler->GetRemainingBonusTime("World0"), 0);
        EXPECT_FALSE(handler->HandlerSupportsResource("World0"));
    }
}

// The production world with the real handlers: factory and route speed follow
// the saved timers of the boost mode in force.
class SpeedBoostTest : public ::testing::Test {
protected:
    // The mode lives in settings shared by the whole process, so the key is removed after each
    // test; otherwise the next one would start in the mode the last one chose.
    ~SpeedBoostTest() override { engine::Settings::Main().DeleteKey("GlobalSpeedBoost"); }

    // The lumberjack's automatic factory (4 s a cycle) at cycle start.
    void StartLumberjack(ProductionWorld& world) {
        world.StartFactory(ProductionWorld::Forest, ProductionWorld::Lumberjack, 2);
        world.Initialize();
    }
    // Seconds left of the running cycle, so the value falls: from 4, a step of 0.5 s leaves 3.5 at
    // normal speed, 3 at double and 2.5 at triple speed.
    double Progress(ProductionWorld& world) {
        return world.BuildingOf(ProductionWorld::Forest, ProductionWorld::Lumberjack)
            .FactoryProgress.At(std::string(ProductionWorld::Lumberjack) + "_2");
    }
};

// One factory runs through three phases of 0.5 s each: 4 to 3.5 unboosted, to 2.5 with the ad
// factor 2, then to 2.0 once the timer has ended.
TEST_F(SpeedBoostTest, BuildingAdBoostActsAndRunsDownOnlyInAdMode) {
    // Global mode: the ad boost with 30 s left neither counts down nor speeds the factory.
    ProductionWorld world;
    ProductionWorld::SetBoostMode(true);
    world.Save->Bonus.BuildingBoostTimer.Set(ProductionWorld::Lumberjack, 30);
    StartLumberjack(world);
    world.Bonus.Update(10);
    world.Zones.Update(0.5f);
    EXPECT_DOUBLE_EQ(world.Save->Bonus.BuildingBoostTimer.At(ProductionWorld::Lumberjack), 30);
    EXPECT_DOUBLE_EQ(Progress(world), 3.5);

    // The flag turned off: the same timer counts down from 30 s and doubles the speed.
    ProductionWorld::SetBoostMode(false);
    world.Bonus.Update(10);
    EXPECT_DOUBLE_EQ(world.Save->Bonus.BuildingBoostTimer.At(ProductionWorld::Lumberjack), 20);
    world.Zones.Update(0.5f);
    EXPECT_DOUBLE_EQ(Progress(world), 2.5);
    EXPECT_DOUBLE_EQ(world.Bonus.GetBonusMultiplier(QelBonusType::BuildingAdBoost, ProductionWorld::Lumberjack), 2);

    // Run out: the normal speed again.
    world.Bonus.Update(25);
    // 25 s are more than the 20 s left; the timer stops at 0 instead of going to -5.
    EXPECT_DOUBLE_EQ(world.Save->Bonus.BuildingBoostTimer.At(ProductionWorld::Lumberjack), 0);
    world.Zones.Update(0.5f);
    EXPECT_DOUBLE_EQ(Progress(world), 2.0);
}

// The saved factor 3 makes 0.5 s count as 1.5 s, so 4 s fall to 2.5. In ad mode or without a
// factor entry they fall by the plain 0.5 to 3.5.
TEST_F(SpeedBoostTest, GlobalBoostSpeedsTheWorldByItsSavedFactor) {
    struct Case {
        const char* Name;
        bool Global;
        bool WithFactor;
        double Progress;  // of the 4 s cycle after 0.5 s
    };
    for (const Case& c : {Case{"global mode", true, true, 2.5}, Case{"ad mode", false, true, 3.5},
                          Case{"no factor entry", true, false, 3.5}}) {
        SCOPED_TRACE(c.Name);
        ProductionWorld world;
        ProductionWorld::SetBoostMode(c.Global);
        world.Save->GlobalSpeedBoostTimer.Set("World0", 600);
        if (c.WithFactor) world.Save->GlobalSpeedBoostFactor.Set("World0", 3);
        StartLumberjack(world);
        world.Zones.Update(0.5f);
        EXPECT_DOUBLE_EQ(Progress(world), c.Progress);
        // Running the world asks for the boost's factor, and that query writes to the save: the
        // timer drops from 600 to 0 and the factor becomes 1.
        if (!c.WithFactor) {
            EXPECT_DOUBLE_EQ(world.Save->GlobalSpeedBoostTimer.At("World0"), 0) << "the half boost is dropped";
            EXPECT_DOUBLE_EQ(world.Save->GlobalSpeedBoostFactor.At("World0"), 1);
        }
    }
}

// A route's progress counts up, unlike a factory's: from 1, a step of 1 s leads to 2, or to 3 when
// the ad boost doubles it. In global mode the route's timer of 30 s has no effect.
TEST_F(SpeedBoostTest, RouteAdBoostSpeedsItsRouteInAdMode) {
    for (bool global : {false, true}) {
        SCOPED_TRACE(global);
        ProductionWorld world;
        ProductionWorld::SetBoostMode(global);
        world.Save->Bonus.TransportRouteBoostTimer.Set(ProductionWorld::Road, 30);
        auto& route = world.Route();
        route.VesselLevels.Set("Cart", 1);
        route.Capacity = 5;
        route.Progress = 1;
        route.TransportedProducts.Set("Wood", 5);
        world.Initialize();
        world.Transports.Update(1);
        EXPECT_DOUBLE_EQ(route.Progress, global ? 2 : 3);
    }
}

// ---- items: money boosts and the premium multiplier --------------------------------------

class ItemBonusTest : public ::testing::Test {
protected:
    ItemBonusTest() { Bonus.SetDataManager(&Items.Manager); }

    engine::CapturingLogSink Log;
    ProductionWorld World;
    bonustest::BonusItems Items;
    // Needs World constructed before it, as its initializer reads World.Save. It is given plain
    // pointers to the save and to Items.Manager, so it stays last and is destroyed first.
    QelBonusManager Bonus{nullptr, World.Save.get()};
};

TEST_F(ItemBonusTest, MoneyBoostsActWhileTheirItemLasts) {
    struct Case {
        const char* Name;
        const char* Item;  // held for 500 s from time 0
        double At;
        double Money, EventMoney;          // factors
        double MoneyLeft, EventMoneyLeft;  // seconds
    };
    // The time left is 500 minus the clock: at 200 it is 300, and at 600 it is 0 rather than -100,
    // with the factor back at 1.
    const Case cases[] = {
        {"nothing held", nullptr, 0, 1, 1, 0, 0},
        {"money boost", "MoneyBoostEffect", 0, 2, 1, 500, 0},
        {"money boost later", "MoneyBoostEffect", 200, 2, 1, 300, 0},
        {"money boost run out", "MoneyBoostEffect", 600, 1, 1, 0, 0},
        {"event money boost", "EventMoneyBoostEffect", 100, 1, 2, 0, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        bonustest::BonusItems items;
        Bonus.SetDataManager(&items.Manager);
        if (c.Item) items.Give(c.Item, 500);
        // The clock moves only after the item is given; the other way round the 500 s would begin
        // at c.At and a later case would still have its full time.
        items.At(c.At);
        // Bonus is shared by the cases and caches its multipliers, so without this it would answer
        // with the previous case's factors.
        Bonus.InvalidateCache();
        EXPECT_DOUBLE_EQ(Bonus.GetCumulativeBonusMultiplier("Money"), c.Money);
        EXPECT_DOUBLE_EQ(Bonus.GetCumulativeBonusMultiplier("EventMoney"), c.EventMoney);
        EXPECT_DOUBLE_EQ(Bonus.GetBonusMultiplier(QelBonusType::TransactionBoost, "Money"), c.Money);
        EXPECT_DOUBLE_EQ(Bonus.GetBonusMultiplier(QelBonusType::EventTransactionBoost, "EventMoney"), c.EventMoney);
        EXPECT_DOUBLE_EQ(Bonus.GetRemainingBonusTime(QelBonusType::TransactionBoost, "Money"), c.MoneyLeft);
        EXPECT_DOUBLE_EQ(Bonus.GetRemainingBonusTime(QelBonusType::EventTransactionBoost, "EventMoney"),
                         c.EventMoneyLeft);
        // A boost is of its own currency only.
        EXPECT_DOUBLE_EQ(Bonus.GetRemainingBonusTime(QelBonusType::TransactionBoost, "EventMoney"), 0);
        EXPECT_DOUBLE_EQ(Bonus.GetBonusMultiplier(QelBonusType::EventTransactionBoost, "Money"), 1);
        // At most one boost runs in a case, so the larger value is the next end, e.g. 300 for the
        // boost at 200. With nothing running the limit of 10000 comes back.
        const double next = std::max(c.MoneyLeft, c.EventMoneyLeft);
        EXPECT_DOUBLE_EQ(Bonus.TimeToNextBoostEnd(0, 10000), next > 0 ? next : 10000);
    }
    // The speed boosts have no default subject: asking for the next end writes no empty key.
    for (const auto* timers : {&World.Save->GlobalSpeedBoostTimer, &World.Save->Bonus.BuildingBoostTimer,
                               &World.Save->Bonus.TransportRouteBoostTimer})
        EXPECT_FALSE(timers->Contains(""));
}

// Text, a fraction, zero, a negative number and a missing entry each leave the income at factor 1,
// instead of wiping it out or turning it negative.
TEST_F(ItemBonusTest, BoostWithoutAUsableEffectCountsAsOne) {
    for (const char* effect : {R"("x")", R"("2.5")", R"("0")", R"("-3")", "null"}) {
        SCOPED_TRACE(effect);
        // A sink, items and manager of their own for each effect: the count of exactly 1 below
        // must hold every time, so nothing remembered from the previous effect may take part.
        engine::CapturingLogSink log;
        bonustest::BonusItems items;
        std::string properties = std::string(effect) == "null" ? "{}" : std::string(R"({"Effect": )") + effect + "}";
        items.Define(R"({"MoneyBoostEffect": {"Cost": {"Type": "MoneyBoostEffect", "Amount": 0},
                          "Properties": )" + properties + "}}");
        QelBonusManager bonus(nullptr, World.Save.get());
        bonus.SetDataManager(&items.Manager);
        items.Give("MoneyBoostEffect", 100);
        for (int i = 0; i < 3; ++i) {
            // Dropping the cache makes the second and third pass compute the multiplier again;
            // otherwise the cached value would hide a repeated warning.
            bonus.InvalidateCache();
            EXPECT_DOUBLE_EQ(bonus.GetCumulativeBonusMultiplier("Money"), 1);
        }
        EXPECT_EQ(log.Count("MoneyBoostEffect"), 1u) << "warned once, not every chunk";
    }
}

TEST_F(ItemBonusTest, BoostItemsTheEconomyLacksCountAsOne) {
    Items.Define(R"({"Premium": {"Cost": {"Type": "Premium", "Amount": 0}}})");
    Bonus.InvalidateCache();
    EXPECT_DOUBLE_EQ(Bonus.GetCumulativeBonusMultiplier("Money"), 1);
    EXPECT_DOUBLE_EQ(Bonus.GetRemainingBonusTime(QelBonusType::TransactionBoost, "Money"), 0);
    EXPECT_TRUE(Log.Contains(engine::LogLevel::Warning, "Bonus item not defined: MoneyBoostEffect"));

    // No data loaded (a game model without application object): nothing held, no fault.
    engine::CapturingLogSink quiet;
    // Without SetDataManager there is no economy to be incomplete, so the same answers come
    // without the warning; the new sink keeps the one logged above out of the check.
    QelBonusManager alone(nullptr, World.Save.get());
    EXPECT_DOUBLE_EQ(alone.GetCumulativeBonusMultiplier("Money"), 1);
    EXPECT_DOUBLE_EQ(alone.GetRemainingBonusTime(QelBonusType::TransactionBoost, "Money"), 0);
    EXPECT_TRUE(quiet.Texts(engine::LogLevel::Warning).empty());
}

// The item's amount is the factor itself, not an addition to 1: 1 + 2 given makes 3, and taking 3
// away leaves an amount of 0, which counts as 1.
TEST_F(ItemBonusTest, PremiumMultiplierIsTheItemsAmountOnMoney) {
    EXPECT_EQ(Items.Amount("PremiumMultiplier"), 1) << "the economy starts it at 1";
    EXPECT_DOUBLE_EQ(Bonus.GetCumulativeBonusMultiplier("Money"), 1);
    Items.Give("PremiumMultiplier", 2);
    EXPECT_DOUBLE_EQ(Bonus.GetCumulativeBonusMultiplier("Money"), 1) << "cached until the next chunk";
    Bonus.InvalidateCache();
    EXPECT_DOUBLE_EQ(Bonus.GetCumulativeBonusMultiplier("Money"), 3);
    EXPECT_DOUBLE_EQ(Bonus.GetCumulativeBonusMultiplier("EventMoney"), 1);
    EXPECT_DOUBLE_EQ(Bonus.GetBonusMultiplier(QelBonusType::PremiumMultiplier, "Money"), 3);
    EXPECT_DOUBLE_EQ(Bonus.GetBonusMultiplier(QelBonusType::PremiumMultiplier, "World0"), 1);
    // -1 marks a bonus without an end, as opposed to the 0 of a timed boost that is not running.
    EXPECT_DOUBLE_EQ(Bonus.GetRemainingBonusTime(QelBonusType::PremiumMultiplier, "Money"), -1);

    // A save that holds none must not wipe out the income.
    Items.Give("PremiumMultiplier", -3);
    Bonus.InvalidateCache();
    EXPECT_DOUBLE_EQ(Bonus.GetCumulativeBonusMultiplier("Money"), 1);
}

TEST_F(ItemBonusTest, PrestigeMultiplierOfTheMainWorldOnMoney) {
    auto& world = World.WorldOf("World0");
    // NaN is false in every ordered comparison, so a check for values at or below 0 would let it
    // through, and money multiplied by it would become NaN too.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [stored, expected] : std::vector<std::pair<double, double>>{{1, 1}, {1.5, 1.5}, {0, 1}, {nan, 1}}) {
        SCOPED_TRACE(stored);
        world.PrestigeMultiplier = stored;
        Bonus.InvalidateCache();
        EXPECT_DOUBLE_EQ(Bonus.GetCumulativeBonusMultiplier("Money"), expected);
        EXPECT_DOUBLE_EQ(Bonus.GetBonusMultiplier(QelBonusType::Prestige, "Money"), expected);
        EXPECT_DOUBLE_EQ(Bonus.GetBonusMultiplier(QelBonusType::Prestige, "EventMoney"), 1);
    }
}

TEST_F(ItemBonusTest, SalesEarnTheMultipliedPrice) {
    // Sales go through the world's own bonus manager, not the fixture's Bonus, so it needs the
    // items as well.
    World.Bonus.SetDataManager(&Items.Manager);
    auto& town = World.ZoneOf(ProductionWorld::Town);
    town.Unlocked = true;
    World.Initialize();
    // Refilling to 10 Planks gives both sales the same goods, so the ratio of the two earnings is
    // the income multiplier alone.
    auto sell = [&] {
        town.ProductStorage.Set("Planks", 10);
        const double before = World.Save->Currencies.At("Money");
        World.Zones.sellProducts("World0", ProductionWorld::Town);
        return World.Save->Currencies.At("Money") - before;
    };
    const double plain = sell();
    ASSERT_GT(plain, 0);

    Items.Give("MoneyBoostEffect", 60);
    Items.Give("PremiumMultiplier", 1);
    World.WorldOf("World0").PrestigeMultiplier = 1.5;
    // Update also drops the cached multipliers that the plain sale left behind. The 1 s is well
    // within the boost's 60 s, so the factors are boost 2, premium 1 + 1 = 2 and prestige 1.5,
    // together 6.
    World.Bonus.Update(1);
    EXPECT_DOUBLE_EQ(sell() / plain, 2 * 2 * 1.5);
}

// ---- the combination -----------------------------------------------------------------------

// Two achievements on "Money" (effects 2 and 3 at their first stage) and one
// on "EventMoney" (4), reached from the save's marks.
class CombinedBonusTest : public ItemBonusTest {
protected:
    CombinedBonusTest() {
        engine::Assets::Override("Definitions/Achievements", R"([
            {"Type": "BuildingsAchievement", "EffectType": "Money", "ResourceAmounts": [[1], [10]], "EffectValues": [2, 5]},
            {"Type": "ProductsAchievement", "EffectType": "Money", "ResourceAmounts": [[1], [10]], "EffectValues": [3, 5]},
            {"Type": "TradeRouteCountAchievement", "EffectType": "EventMoney", "ResourceAmounts": [[1]], "EffectValues": [4]}
        ])");
        EXPECT_EQ(qel::Definitions::Load(), std::nullopt);
        // A mark of 1 reaches the first stage and not the second at 10, so the effects in force
        // are 2, 3 and 4.
        World.Save->MaxBuildingsOwned = 1;
        World.Save->MaxProductsOwned = 1;
        World.Save->MaxTransportRoutesOwned = 1;
        World.WorldOf("World0").PrestigeMultiplier = 1.5;
        // The inherited Bonus was constructed before these definitions were loaded, so the tests
        // use a manager created after them.
        Combined = std::make_unique<QelBonusManager>(nullptr, World.Save.get());
        Combined->SetDataManager(&Items.Manager);
    }
    ~CombinedBonusTest() override { pryl::MainThreadDispatcher::Clear(); }

    std::unique_ptr<QelBonusManager> Combined;
};

// For Money 2 * 3 * 1.5 = 9 at first, and 36 once boost and premium each bring a factor 2. Premium
// and prestige leave EventMoney alone, so it goes from 4 to 8.
TEST_F(CombinedBonusTest, MoneyIsAchievementsTimesBoostTimesPremiumTimesPrestige) {
    EXPECT_DOUBLE_EQ(Combined->GetCumulativeBonusMultiplier("Money"), 2 * 3 * 1 * 1 * 1.5);
    EXPECT_DOUBLE_EQ(Combined->GetCumulativeBonusMultiplier("EventMoney"), 4);
    EXPECT_DOUBLE_EQ(Combined->GetCumulativeBonusMultiplier(std::vector<std::string>{"Money", "EventMoney"}), 36);

    Items.Give("MoneyBoostEffect", 60);
    Items.Give("EventMoneyBoostEffect", 60);
    Items.Give("PremiumMultiplier", 1);
    EXPECT_DOUBLE_EQ(Combined->GetCumulativeBonusMultiplier("Money"), 9) << "cached";
    Combined->Update(1);
    EXPECT_DOUBLE_EQ(Combined->GetCumulativeBonusMultiplier("Money"), 2 * 3 * 2 * 2 * 1.5);
    EXPECT_DOUBLE_EQ(Combined->GetCumulativeBonusMultiplier("EventMoney"), 4 * 2);

    // The speed boosts multiply no currency, even while they run.
    World.Save->GlobalSpeedBoostTimer.Set("World0", 600);
    World.Save->GlobalSpeedBoostFactor.Set("World0", 3);
    World.Save->Bonus.BuildingBoostTimer.Set(ProductionWorld::Lumberjack, 600);
    Combined->InvalidateCache();
    EXPECT_DOUBLE_EQ(Combined->GetCumulativeBonusMultiplier("Money"), 24 * 1.5);

    // The overview splits the same 36 into its sources, 6 * 2 * 2 * 1.5. A boost that belongs to
    // another currency gets no entry, not an entry of 1.
    const auto overview = Combined->GetMultipliersForOverview("Money");
    EXPECT_DOUBLE_EQ(overview.At("Achievements"), 6);
    EXPECT_DOUBLE_EQ(overview.At("TransactionBoost"), 2);
    EXPECT_DOUBLE_EQ(overview.At("PremiumMultiplier"), 2);
    EXPECT_DOUBLE_EQ(overview.At("Prestige"), 1.5);
    EXPECT_FALSE(overview.Contains("EventTransactionBoost"));
}

// ---- the running game ------------------------------------------------------------------------

TEST(GameBonuses, GlobalSpeedBoostRaisesTheRatesUntilItsTimerEnds) {
    testsupport::GameHarness h;
    h.StartNewGame();
    h.UnlockEverything();
    testsupport::CompleteAchievements(*h.Game);  // only the boost cuts
    testsupport::GameHarness::SetBoostMode(true);
    // Rates come from a simulation, so it runs once before the boost for the plain rate and again
    // after the timer and factor are set.
    h.Game->Simulate();
    const double plain = h.MoneyRate();
    ASSERT_GT(plain, 0);

    h.Save->GlobalSpeedBoostTimer.Set("World0", 600);
    h.Save->GlobalSpeedBoostFactor.Set("World0", 3);
    h.Game->Simulate();
    EXPECT_NEAR(h.MoneyRate(), 3 * plain, 1e-9 * plain);

    // The frame is cut where the boost ends: 600 s at triple rate, then the remaining 400 s at the
    // normal one. Simulating it in one piece would give the boost 400 s too many.
    h.Game->Update(1000.0f);
    const auto& chunks = h.Game->LastFrameChunks();
    ASSERT_EQ(chunks.size(), 2u) << ::testing::PrintToString(chunks);
    EXPECT_NEAR(chunks[0], 600, 1e-3);
    EXPECT_DOUBLE_EQ(h.Save->GlobalSpeedBoostTimer.At("World0"), 0);
    engine::Settings::Main().DeleteKey("GlobalSpeedBoost");
}

}  // namespace
