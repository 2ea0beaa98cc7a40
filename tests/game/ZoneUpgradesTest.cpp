// Factory and trading-post purchases, manual factories and taps, and the
// zone links the game model's start leaves for the zone manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Json.h"
#include "game/Character.h"
#include "game/Definitions.h"
#include "game/TransportRoute.h"
#include "game/ZoneManager.h"
#include "support/ProductionWorld.h"
#include "support/RecordingTrackingProvider.h"
#include "support/WorldIds.h"

namespace {

using testsupport::ProductionWorld;

using testsupport::worldids::World;
using testsupport::worldids::Forest;
using testsupport::worldids::Town;
constexpr const char* Sawmill = ProductionWorld::Sawmill;
using testsupport::worldids::Lumberjack;
// 3 Wood + 1 Meat -> 1 Planks, 10 s, base price 200.
constexpr const char* SawmillFactory = "World0_Region0_Sawmill_1";
// Manual, no inputs, 1 Wood, 4 s.
constexpr const char* ManualWood = "World0_Region0_Lumberjack_1";

// Each test gets its own world, a count of the requests for new rates, and the tracking calls
// recorded so far. Both the count and the calls add up over a whole test, so later checks compare
// with the running total and not with the last step.
class ZoneUpgradesTest : public testing::Test {
protected:
    ZoneUpgradesTest() {
        // Connected in the constructor body, when the counter the lambda writes to is already
        // initialised.
        connection = game.Zones.SimulateRequested.Connect([this] { ++simulations; });
    }
    qel::Building& sawmill() { return game.BuildingOf(Town, Sawmill); }
    qel::Building& lumberjack() { return game.BuildingOf(Forest, Lumberjack); }
    qel::Zone& town() { return game.ZoneOf(Town); }
    // Inserts a missing currency and returns a reference, so a test can both set and read a
    // balance through it.
    double& money(const std::string& currency = "Money") { return game.Save->Currencies.GetOrInsert(currency); }
    std::vector<std::string> events() const { return tracking.Provider->Calls(); }

    ProductionWorld game;
    testsupport::RecordingTracking tracking;
    engine::Connection connection;
    int simulations = 0;
};

// A character working in the sawmill with its ability in the given state.
struct CharacterState {
    // The defaults let a case name just what differs: {} is no character at all, {true} is a
    // level-1 character whose cost ability is running with 100 on its timer.
    bool present = false;
    qel::BoostType effect = qel::BoostType::REDUCE_UPGRADE_COST;
    qel::CharacterLevel level = qel::CharacterLevel::LEVEL_1;
    bool active = true;
    double timer = 100;
};

// The price is 200 * 1.07^level, divided by the strength of a running cost ability. At level 10
// that is 393.4303, with a level-1 character 196.7152 and with a level-3 character 131.1434.
TEST(ZoneUpgradePrices, FactoryPriceGrowsPerLevelAndACostAbilityDividesIt) {
    using qel::BoostType;
    using qel::CharacterLevel;
    struct Case {
        const char* name;
        int level;
        // This is the flag the caller passes, not something read from the save; with false the
        // price is the base price even though the saved level is 10.
        bool unlocked;
        CharacterState character;
        double price;
    };
    const double level10 = 200 * std::pow(1.07, 10);  // 393.4303
    const Case cases[] = {
        {"level 10", 10, true, {}, level10},
        {"level 0", 0, true, {}, 200},
        {"not unlocked yet: the base price, whatever the level says", 10, false, {}, 200},
        {"cost ability of a level-1 character halves it", 10, true, {true}, level10 / 2},
        {"a level-3 character divides by 3", 10, true, {true, BoostType::REDUCE_UPGRADE_COST, CharacterLevel::LEVEL_3},
         level10 / 3},
        {"a cycle-speed ability leaves the price", 10, true, {true, BoostType::CYCLE_SPEED}, level10},
        {"an ability that does not run leaves the price", 10, true,
         {true, BoostType::REDUCE_UPGRADE_COST, CharacterLevel::LEVEL_1, false}, level10},
        {"an ability just stopped (timer 0) never divides by 0", 10, true,
         {true, BoostType::REDUCE_UPGRADE_COST, CharacterLevel::LEVEL_1, true, 0}, level10},
        {"a damaged level below 0 is priced as level 0", -3, true, {}, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for every case, so no character or level carries over from the one before.
        ProductionWorld game;
        auto& building = game.BuildingOf(Town, Sawmill);
        building.FactoryLevels.Set(SawmillFactory, c.level);
        qel::Character character;
        if (c.character.present) {
            character.EffectType = c.character.effect;
            character.Level = c.character.level;
            character.BoostActive = c.character.active;
            character.ActiveBoostTimer = c.character.timer;
            // The building keeps a plain pointer to the local character, which therefore has to
            // outlive the price queries below.
            building.AssignedCharacter = &character;
        }
        EXPECT_NEAR(game.Zones.GetUpgradeCostFactory(World, Town, Sawmill, SawmillFactory, c.unlocked), c.price, 1e-9);
        // The price comes back even when it cannot be paid, so a caller can show it next to a
        // disabled purchase.
        auto [affordable, price] = game.Zones.CanUpgradeFactory(World, Town, Sawmill, SawmillFactory, c.unlocked);
        EXPECT_FALSE(affordable);  // no money
        EXPECT_NEAR(price, c.price, 1e-9);
    }
}

// Compares with a written-out figure, so a mistake shared by the formula in the code and the one
// in the price cases would still show up.
TEST_F(ZoneUpgradesTest, FactoryPriceFigures) {
    sawmill().FactoryLevels.Set(SawmillFactory, 10);
    EXPECT_NEAR(game.Zones.GetUpgradeCostFactory(World, Town, Sawmill, SawmillFactory, true), 393.4303, 5e-5);
    // An unknown world is priced at 0. That 0 must not count as affordable, although a balance of
    // 0 would cover it, hence the explicit false in the next check.
    EXPECT_EQ(game.Zones.GetUpgradeCostFactory("Nowhere", Town, Sawmill, SawmillFactory, true), 0);
    EXPECT_EQ(game.Zones.CanUpgradeFactory("Nowhere", Town, Sawmill, SawmillFactory, true),
              std::make_pair(false, 0.0));
    EXPECT_EQ(game.Zones.CanUpgradeFactory(World, Town, "NoBuilding", SawmillFactory, true).first, false);
}

TEST_F(ZoneUpgradesTest, EqualMoneyIsEnoughInTheWorldsOwnCurrency) {
    sawmill().FactoryLevels.Set(SawmillFactory, 2);
    // 228.98, multiplied step by step. The pairs below are compared exactly, without a tolerance,
    // so a change in how the price is multiplied up can fail this test through rounding alone.
    const double price = 200 * 1.07 * 1.07;
    struct Case {
        double money;
        bool affordable;
    };
    for (const Case c : {Case{price, true}, Case{price + 1, true}, Case{price - 0.001, false}}) {
        money() = c.money;
        EXPECT_EQ(game.Zones.CanUpgradeFactory(World, Town, Sawmill, SawmillFactory, true),
                  std::make_pair(c.affordable, price));
    }
    // An event world's factories cost its own currency: "Money" does not pay them.
    game.Save->Worlds.Set(ProductionWorld::EventWorld, ProductionWorld::BuildWorld(ProductionWorld::EventWorld));
    money() = 1e9;
    // 99 covers the orchard's 10 but is 1 short of the cidery's 100. The 1e9 of "Money" would pay
    // for both, so the refusal further down shows which balance is read.
    money("EventMoney") = 99;
    const auto orchard = "Event0_Region0_Orchard";
    EXPECT_EQ(game.Zones.CanUpgradeFactory(ProductionWorld::EventWorld, "Event0_Region0_Zone0", orchard,
                                           "Event0_Region0_Orchard_1", false),
              std::make_pair(true, 10.0));
    EXPECT_EQ(game.Zones.CanUpgradeFactory(ProductionWorld::EventWorld, "Event0_Region0_Cidery", "Event0_Region0_Cidery",
                                           "Event0_Region0_Cidery_1", false)
                  .first,
              false);  // wrong zone id
    EXPECT_EQ(game.Zones.CanUpgradeFactory(ProductionWorld::EventWorld, "Event0_Region0_Town1", "Event0_Region0_Cidery",
                                           "Event0_Region0_Cidery_1", false),
              std::make_pair(false, 100.0));
}

TEST_F(ZoneUpgradesTest, BuyingALevelTakesThePriceAndAsksForNewRates) {
    sawmill().FactoryLevels.Set(SawmillFactory, 3);
    // Progress is the time left in the cycle and counts down: 6.5 of the sawmill's 10 s remain.
    sawmill().FactoryProgress.Set(SawmillFactory, 6.5);
    const double price = 200 * std::pow(1.07, 3);
    money() = price + 5;

    // The last two arguments are the caller's "unlocked" flag and whether the step is free. The
    // price at level 3 is 245.0086, which leaves 5, far below the 262.1592 that level 4 then
    // costs.
    game.Zones.UpgradeFactory(World, Town, Sawmill, SawmillFactory, true, false);

    EXPECT_EQ(sawmill().FactoryLevels.At(SawmillFactory), 4);
    EXPECT_EQ(sawmill().FactoryProgress.At(SawmillFactory), 6.5);  // the running cycle goes on
    EXPECT_NEAR(money(), 5, 1e-9);
    EXPECT_EQ(simulations, 1);
    // An ordinary level is not tracked; the event belongs to the first unlock.
    EXPECT_TRUE(events().empty());

    // Now short of the next price: nothing changes, nothing is reported.
    game.Zones.UpgradeFactory(World, Town, Sawmill, SawmillFactory, true, false);
    EXPECT_EQ(sawmill().FactoryLevels.At(SawmillFactory), 4);
    EXPECT_NEAR(money(), 5, 1e-9);
    EXPECT_EQ(simulations, 1);
    EXPECT_TRUE(events().empty());
}

// The purchase sets the progress to the full cycle time but leaves the storage alone. A progress
// of exactly the cycle time means that the inputs are still due, and the next production step
// collects them.
TEST_F(ZoneUpgradesTest, FirstUnlockPutsTheFactoryAtCycleStartAndTheNextStepTakesItsInputs) {
    money() = 200;
    // Exactly one batch of inputs, so empty storage afterwards means it was taken once and in
    // full.
    town().ProductStorage.Set("Wood", 3);
    town().ProductStorage.Set("Meat", 1);
    town().Unlocked = sawmill().Unlocked = true;
    town().TradepostLevel = 0;  // keep the goods in storage
    game.Initialize();

    game.Zones.UpgradeFactory(World, Town, Sawmill, SawmillFactory, false, false);

    EXPECT_EQ(sawmill().FactoryLevels.At(SawmillFactory), 1);
    EXPECT_EQ(sawmill().FactoryProgress.At(SawmillFactory), 10);
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(simulations, 1);
    // The event name joins the building id and the factory id with an underscore.
    EXPECT_EQ(events(), (std::vector<std::string>{"Event World0_Region0_Sawmill_World0_Region0_Sawmill_1"}));

    // The step first takes 3 Wood and 1 Meat, then counts its second down: 10 - 1 = 9.
    game.Zones.Update(1);
    EXPECT_EQ(town().ProductStorage.At("Wood"), 0);
    EXPECT_EQ(town().ProductStorage.At("Meat"), 0);
    EXPECT_DOUBLE_EQ(sawmill().FactoryProgress.At(SawmillFactory), 9);
}

TEST_F(ZoneUpgradesTest, FreeUnlockIgnoresThePriceAndNeverTakesMoney) {
    struct Case {
        const char* name;
        double money;
    };
    for (const Case c : {Case{"no money", 0}, Case{"debt", -50}, Case{"rich", 1e6}}) {
        SCOPED_TRACE(c.name);
        sawmill().FactoryLevels.Set(SawmillFactory, 0);
        // The loop reuses one world, so the factory is put back to locked each time. The -1 makes
        // sure that the 10 found afterwards was written by the unlock.
        sawmill().FactoryProgress.Set(SawmillFactory, -1);
        money() = c.money;
        game.Zones.UpgradeFactory(World, Town, Sawmill, SawmillFactory, false, true);
        EXPECT_EQ(sawmill().FactoryLevels.At(SawmillFactory), 1);
        EXPECT_EQ(sawmill().FactoryProgress.At(SawmillFactory), 10);
        // Compared exactly: the balance is not touched, and even a debt of -50 does not block the
        // unlock.
        EXPECT_EQ(money(), c.money);
    }
    // One event and one request for new rates per round, three rounds in all.
    EXPECT_EQ(events(), std::vector<std::string>(3, "Event World0_Region0_Sawmill_World0_Region0_Sawmill_1"));
    EXPECT_EQ(simulations, 3);
}

TEST_F(ZoneUpgradesTest, TheSavedLevelDecidesBetweenUpgradeAndFirstUnlock) {
    // A panel that passes a stale "not unlocked" must not put a levelled factory back to 1.
    sawmill().FactoryLevels.Set(SawmillFactory, 5);
    sawmill().FactoryProgress.Set(SawmillFactory, 4);
    const double price = 200 * std::pow(1.07, 5);
    money() = price;
    // The flag says "not unlocked", but the saved level 5 wins: the call charges 280.5103, goes to
    // level 6, keeps the 4 s left instead of restarting at 10, and sends no unlock event.
    game.Zones.UpgradeFactory(World, Town, Sawmill, SawmillFactory, false, false);
    EXPECT_EQ(sawmill().FactoryLevels.At(SawmillFactory), 6);
    EXPECT_EQ(sawmill().FactoryProgress.At(SawmillFactory), 4);
    EXPECT_NEAR(money(), 0, 1e-9);
    EXPECT_TRUE(events().empty());

    // A free unlock of a factory that is open already gives nothing and takes nothing.
    game.Zones.UpgradeFactory(World, Town, Sawmill, SawmillFactory, false, true);
    EXPECT_EQ(sawmill().FactoryLevels.At(SawmillFactory), 6);

    // "Unlocked" passed for a factory at level 0: still its first unlock, at cycle start.
    money() = 900;
    // 900 is this factory's exact price, so nothing is left, and 5 is its full cycle time. The
    // flag claims it is open, yet level 0 in the save makes this an unlock, with its event.
    game.Zones.UpgradeFactory(World, Town, Sawmill, "World0_Region0_Sawmill_2", true, false);
    EXPECT_EQ(sawmill().FactoryLevels.At("World0_Region0_Sawmill_2"), 1);
    EXPECT_EQ(sawmill().FactoryProgress.At("World0_Region0_Sawmill_2"), 5);
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(events(), (std::vector<std::string>{"Event World0_Region0_Sawmill_World0_Region0_Sawmill_2"}));

    // Ids the save lacks change nothing.
    money() = 1e6;
    game.Zones.UpgradeFactory(World, Town, "NoBuilding", SawmillFactory, true, false);
    game.Zones.UpgradeFactory(World, Town, Sawmill, "NoFactory", true, true);
    EXPECT_EQ(money(), 1e6);
}

// Every level multiplies the price by 1.42, which makes it 42 percent dearer: 1000, 1420, 2016.40,
// 2863.288.
TEST_F(ZoneUpgradesTest, TradingPostPriceGrowsBy142PercentPerLevel) {
    struct Case {
        int level;
        double price;
    };
    for (const Case c : {Case{0, 1000}, Case{1, 1420}, Case{2, 1000 * 1.42 * 1.42}, Case{3, 1000 * 1.42 * 1.42 * 1.42}}) {
        SCOPED_TRACE(c.level);
        town().TradepostLevel = c.level;
        EXPECT_NEAR(game.Zones.GetUpgradeCostTradepost(World, Town), c.price, 1e-9);
        // Equal money is enough here too, and a shortfall of 0.01 already refuses the purchase.
        money() = c.price;
        EXPECT_EQ(game.Zones.CanUpgradeTradePost(World, Town).first, true);
        money() = c.price - 0.01;
        EXPECT_EQ(game.Zones.CanUpgradeTradePost(World, Town).first, false);
    }
    // A zone without trading post has nothing to sell, not a level for free.
    money() = 1e6;
    EXPECT_EQ(game.Zones.CanUpgradeTradePost(World, Forest).first, false);
    game.Zones.UpgradeTradepost(World, Forest);
    EXPECT_EQ(game.ZoneOf(Forest).TradepostLevel, 0);
    EXPECT_EQ(money(), 1e6);
}

// The report depends on the level the post has when the call ends, not on whether a level was
// bought. A caller that counts these events therefore gets one for each failed attempt at level 2
// as well.
TEST_F(ZoneUpgradesTest, TradingPostAtLevelTwoIsReportedOnEveryCall) {
    const std::string event = "Event World0_Region0_Town1_TradePost";
    money() = 1420 + 100;
    game.Zones.UpgradeTradepost(World, Town);  // 1 -> 2
    EXPECT_EQ(town().TradepostLevel, 2);
    EXPECT_NEAR(money(), 100, 1e-9);
    EXPECT_EQ(simulations, 1);
    EXPECT_EQ(events(), std::vector<std::string>{event});

    // At level 2 without the money: reported again, nothing else changes.
    game.Zones.UpgradeTradepost(World, Town);
    // The 100 left is far below the 2016.40 that the step to level 3 costs.
    EXPECT_EQ(town().TradepostLevel, 2);
    EXPECT_NEAR(money(), 100, 1e-9);
    EXPECT_EQ(simulations, 1);
    EXPECT_EQ(events(), std::vector<std::string>(2, event));

    // 2 -> 3: no longer at level 2.
    money() = 1000 * 1.42 * 1.42;
    game.Zones.UpgradeTradepost(World, Town);
    EXPECT_EQ(town().TradepostLevel, 3);
    EXPECT_NEAR(money(), 0, 1e-9);
    EXPECT_EQ(events().size(), 2u);
}

// For a manual factory the level works as a running flag: starting sets it to 1, and completing a
// cycle sets it back to 0 with the progress at the full cycle time, ready for the next start.
TEST_F(ZoneUpgradesTest, EachTapHalvesTheTimeLeftAndTheStepCompletesTheCycle) {
    game.Initialize();
    game.Zones.StartManualFactory(World, Forest, Lumberjack, ManualWood);
    EXPECT_EQ(lumberjack().FactoryLevels.At(ManualWood), 1);
    EXPECT_EQ(lumberjack().FactoryProgress.At(ManualWood), 4);  // no inputs: exactly at cycle start

    lumberjack().FactoryProgress.Set(ManualWood, 3);
    EXPECT_DOUBLE_EQ(game.Zones.TapManualFactorty(World, Forest, Lumberjack, ManualWood), 1.5);
    EXPECT_DOUBLE_EQ(lumberjack().FactoryProgress.At(ManualWood), 1.5);
    EXPECT_DOUBLE_EQ(game.Zones.TapManualFactorty(World, Forest, Lumberjack, ManualWood), 0.75);
    EXPECT_DOUBLE_EQ(lumberjack().FactoryProgress.At(ManualWood), 0.75);
    // Taps are counted per factory and, separately, as a total for the session.
    EXPECT_EQ(game.Zones.FactoryTaps.At(ManualWood), 2);
    EXPECT_EQ(game.Zones.SessionTaps(), 2);
    EXPECT_EQ(game.WorldOf().ProducedProducts.Get("Wood", 0.0), 0);  // a tap never completes a cycle

    // The step of 1 s is longer than the 0.75 s left, so the cycle completes, yields its 1 Wood
    // and stops the factory.
    game.Zones.Update(1);
    EXPECT_EQ(lumberjack().FactoryLevels.At(ManualWood), 0);
    EXPECT_EQ(lumberjack().FactoryProgress.At(ManualWood), 4);
    EXPECT_EQ(game.WorldOf().ProducedProducts.Get("Wood", 0.0), 1);

    // Stopped: a tap takes nothing and is not counted.
    EXPECT_EQ(game.Zones.TapManualFactorty(World, Forest, Lumberjack, ManualWood), 0);
    // Still the full 4 s, not 2: a tap on a stopped factory would otherwise shorten the cycle that
    // has not begun.
    EXPECT_EQ(lumberjack().FactoryProgress.At(ManualWood), 4);
    EXPECT_EQ(game.Zones.SessionTaps(), 2);
}

TEST_F(ZoneUpgradesTest, StartLeavesRunningAndAutomaticFactoriesAlone) {
    game.Zones.StartManualFactory(World, Forest, Lumberjack, ManualWood);
    // Moved away from the cycle start, so a second start that reset the factory would show as 4
    // here.
    lumberjack().FactoryProgress.Set(ManualWood, 1.25);
    game.Zones.StartManualFactory(World, Forest, Lumberjack, ManualWood);  // a second start while running
    EXPECT_EQ(lumberjack().FactoryProgress.At(ManualWood), 1.25);
    EXPECT_EQ(lumberjack().FactoryLevels.At(ManualWood), 1);

    // This factory is automatic, so its level is what the player bought. Setting it to 1, as a
    // start does for a manual factory, would lose six levels.
    lumberjack().FactoryLevels.Set("World0_Region0_Lumberjack_2", 7);
    game.Zones.StartManualFactory(World, Forest, Lumberjack, "World0_Region0_Lumberjack_2");
    EXPECT_EQ(lumberjack().FactoryLevels.At("World0_Region0_Lumberjack_2"), 7);
}

// The batch grows with the level: 3 Wood and 1 Meat become 6 and 2 at level 2. It is all or
// nothing: if one input is short, the storage ends as it began, the call returns true and the
// factory leaves the working list.
TEST(ZoneUpgradeInputs, TakingOneBatchOfInputs) {
    struct Case {
        const char* name;
        double wood;
        bool meatStored;
        int level;
        // The flag handed to the call, for a shortage that is known beforehand; expectShort is
        // what the call returns.
        bool shortage;
        bool expectShort;
        double woodAfter;
        double meatAfter;
    };
    const Case cases[] = {
        {"level 2 takes twice the batch", 6, true, 2, false, false, 0, 0},
        {"first input short", 5, true, 2, false, true, 5, 2},
        {"second input absent from storage", 9, false, 1, false, true, 9, -1},
        {"a shortage passed in gives everything back", 9, true, 1, true, true, 9, 2},
        {"level 0 takes nothing", 1, true, 0, false, false, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProductionWorld fresh;
        const auto& def = qel::Definitions::FACTORIES.At(SawmillFactory);  // this world's tables
        auto& zone = fresh.ZoneOf(Town);
        zone.ProductStorage.Set("Wood", c.wood);
        if (c.meatStored) zone.ProductStorage.Set("Meat", 2);
        // Listed beforehand, so that both outcomes can be seen: dropped on a shortage, kept
        // otherwise.
        fresh.Zones.WorkingFactories = {SawmillFactory};
        EXPECT_EQ(fresh.Zones.prodctUsage(SawmillFactory, def, c.level, zone, c.shortage), c.expectShort);
        EXPECT_EQ(zone.ProductStorage.At("Wood"), c.woodAfter);
        // The -1 stands for "no entry", which tells goods absent from storage apart from goods
        // used up to 0.
        EXPECT_EQ(zone.ProductStorage.Get("Meat", -1.0), c.meatAfter);
        const auto& list = fresh.Zones.WorkingFactories;
        EXPECT_EQ(std::find(list.begin(), list.end(), SawmillFactory) != list.end(), !c.expectShort);
    }
}

// The campfire made manual: 2 Wood a cycle of 1 s, started by the player.
class ManualFactoryWithInputsTest : public testing::Test {
protected:
    static constexpr const char* Campfire = ProductionWorld::Campfire;
    static constexpr const char* Fire = "World0_Region0_Campfire_1";

    // The order matters: the world is built first as a member, then the changed table is put in
    // place, then the definitions are loaded again so that they pick it up, and Initialize comes
    // last to work with the reloaded ones.
    ManualFactoryWithInputsTest() {
        auto factories = engine::json::Parse(engine::Assets::LoadText("Definitions/Factories").value_or("{}"));
        (*factories)[Fire]["IsManual"] = true;
        engine::Assets::Override("Definitions/Factories", engine::json::Dump(*factories));
        // EXPECT and not ASSERT, because the fatal assertions of GoogleTest return from the
        // function and cannot be used in a constructor.
        EXPECT_EQ(qel::Definitions::Load(), std::nullopt);
        // Without a trading post the Wood stays in storage, so the exact amounts checked in the
        // tests depend on the factory alone.
        game.ZoneOf(Forest).TradepostLevel = 0;
        game.Initialize();
    }
    qel::Zone& forest() { return game.ZoneOf(Forest); }
    qel::Building& campfire() { return game.BuildingOf(Forest, Campfire); }

    ProductionWorld game;
};

// Unlike an automatic factory, which pays in the production step, a manual one with inputs pays at
// the start: 5 - 2 = 3 Wood.
TEST_F(ManualFactoryWithInputsTest, TheStartPaysTheInputsOnce) {
    forest().ProductStorage.Set("Wood", 5);
    game.Zones.StartManualFactory(World, Forest, Campfire, Fire);
    EXPECT_EQ(campfire().FactoryLevels.At(Fire), 1);
    EXPECT_EQ(forest().ProductStorage.At("Wood"), 3);
    // The progress is put just under the full cycle of 1 s. At exactly 1 the next step would see
    // the inputs as due and take another 2 Wood, so this small gap is what marks them as paid.
    EXPECT_LT(campfire().FactoryProgress.At(Fire), 1);
    EXPECT_GT(campfire().FactoryProgress.At(Fire), 0.999);
    EXPECT_EQ(game.Zones.WorkingFactories, std::vector<std::string>{Fire});

    // The production step does not take them again; a tap before it cannot skip them.
    EXPECT_NEAR(game.Zones.TapManualFactorty(World, Forest, Campfire, Fire), 0.5, 1e-9);
    // About 0.5 s are left after the tap and 0.25 s after this step, so the factory is still
    // running. The next 0.5 s take it past zero and complete one cycle.
    game.Zones.Update(0.25f);
    EXPECT_EQ(forest().ProductStorage.At("Wood"), 3);
    EXPECT_EQ(campfire().FactoryLevels.At(Fire), 1);
    game.Zones.Update(0.5f);
    EXPECT_EQ(campfire().FactoryLevels.At(Fire), 0);
    EXPECT_EQ(game.Zones.FactoryCycles.At(Fire), 1);
}

// With 1 Wood of the 2 needed, the start has to leave everything as it was: level 0, the Wood
// still there, and no entry in the working list.
TEST_F(ManualFactoryWithInputsTest, ShortOfInputsTheFactoryIsNotStarted) {
    forest().ProductStorage.Set("Wood", 1);
    game.Zones.StartManualFactory(World, Forest, Campfire, Fire);
    EXPECT_EQ(campfire().FactoryLevels.At(Fire), 0);
    EXPECT_EQ(forest().ProductStorage.At("Wood"), 1);
    EXPECT_TRUE(game.Zones.WorkingFactories.empty());

    // Standing at cycle start with its inputs due (an older save), a tap would let it skip them.
    campfire().FactoryLevels.Set(Fire, 1);
    campfire().FactoryProgress.Set(Fire, 1);
    // The tap is refused with 0 and the full second stays. Halving it to 0.5 would move the
    // progress off the cycle start, and the step that collects inputs would no longer find them
    // due.
    EXPECT_EQ(game.Zones.TapManualFactorty(World, Forest, Campfire, Fire), 0);
    EXPECT_EQ(campfire().FactoryProgress.At(Fire), 1);
}

TEST(ZoneLinks, InitializeLinksTheRoutesTheSaveWorldHas) {
    for (bool routeInSave : {true, false}) {
        SCOPED_TRACE(routeInSave);
        ProductionWorld game;
        // Removed before Initialize, because that call creates the links from the routes present
        // in the save.
        if (!routeInSave) game.WorldOf().TransportRoutes.Remove(ProductionWorld::Road);
        game.Initialize();

        auto& forest = game.ZoneOf(Forest);
        auto& town = game.ZoneOf(Town);
        ASSERT_NE(forest.Definition(), nullptr);
        ASSERT_NE(town.Definition(), nullptr);
        if (routeInSave) {
            // Compared by address: the zones point at the route object inside the save and not at
            // a copy. The road leads from the forest to the town, so it is outgoing for one and
            // ingoing for the other.
            EXPECT_EQ(forest.TransportRouteOutgoing, &game.Route());
            EXPECT_EQ(town.TransportRoutesIngoing, std::vector<qel::TransportRoute*>{&game.Route()});
        } else {
            EXPECT_EQ(forest.TransportRouteOutgoing, nullptr);
            EXPECT_TRUE(town.TransportRoutesIngoing.empty());
        }
        EXPECT_EQ(town.TransportRouteOutgoing, nullptr);

        // The zones run without routes.
        game.StartFactory(Forest, Lumberjack, 2);
        // Run again after the factory is started, so that the output rates include it.
        game.Zones.Initialize();
        EXPECT_TRUE(game.Zones.ZoneProductOutputPerSecond.Contains(Forest));
        game.Zones.Update(5);
        // Money comes in with and without the road, so producing and selling in the forest does
        // not depend on a route.
        EXPECT_GT(game.Save->Currencies.At("Money"), 0);
    }
}

}  // namespace
