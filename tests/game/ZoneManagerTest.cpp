/*
 * Checks how zones are stepped: factories take inputs, finish cycles and deliver outputs, and
 * zones sell what they can spare. Progress counts down the seconds left in a cycle, and a finished
 * cycle is refilled at once while its next inputs wait for the following step. Sales depend on the
 * zone's trading post, on demand along the chain and on what the routes would load. Steps above
 * 150 s take another path, which credits stored rates. The tests set up factories, storage and
 * boosts in a small production world, call Initialize, step the manager and compare storage,
 * counters and money. A long run over mixed steps closes the set by checking that amounts stay
 * finite and not negative.
 */
#include "game/ZoneManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/Definitions.h"
#include "game/QelBonusType.h"
#include "game/SpeedBoosts.h"
#include "game/TransportRoute.h"
#include "support/ProductionWorld.h"

namespace {

using qel::QelBonusType;
using testsupport::ProductionWorld;
using Amounts = engine::OrderedMap<std::string, double>;

// Shortcuts into a production world that is new for each test; the table tests further down build
// their own world per row instead.
class ZoneManagerTest : public testing::Test {
protected:
    qel::Zone& forest() { return game.ZoneOf(ProductionWorld::Forest); }
    qel::Zone& town() { return game.ZoneOf(ProductionWorld::Town); }
    qel::Building& sawmill() { return game.BuildingOf(ProductionWorld::Town, ProductionWorld::Sawmill); }
    qel::Building& lumberjack() { return game.BuildingOf(ProductionWorld::Forest, ProductionWorld::Lumberjack); }
    double money() { return game.Save->Currencies.Get("Money", 0.0); }
    bool working(const std::string& factoryId) {
        const auto& list = game.Zones.WorkingFactories;
        return std::find(list.begin(), list.end(), factoryId) != list.end();
    }

    ProductionWorld game;
};

// The sawmill's first factory: 3 Wood + 1 Meat -> 1 Planks per level, 10 s.
// A completed cycle makes the town sell its Planks (the inputs are kept back
// for 20 s of demand), so produced Planks show in the counters and the money.
struct CycleCase {
    const char* name;
    int level;
    Amounts storageBefore;  // appended after the town's initial Planks 0
    // Removes the factory's progress entry before the world is initialized, as in a save that
    // lacks it.
    bool dropProgressEntry;
    float step;
    Amounts storageAfter;
    // The inputs the zone reports as lacking after the step; a stalled factory adds the first one
    // it misses and stops looking.
    std::vector<std::string> missing;
    bool working;
    // Seconds left, not seconds done: 9 means that 1 s of a 10 s cycle has passed.
    double progressAfter;
    int cycles;
    // Output is checked through counters and money, since the finished Planks are sold in the same
    // step and storage shows 0.
    double planksMade;
};

TEST(ZoneManagerCycleTest, FactoryCycleTakesInputsFromStorageAndDeliversOutputs) {
    const std::string factory = "World0_Region0_Sawmill_1";
    // Level scales both sides: level 2 takes 6 Wood and 2 Meat from 10 and 3, leaving 4 and 1, and
    // gives 2 Planks. Inputs are checked together before any is taken, so a short second input
    // leaves the first untouched. However long the step, one cycle at most ends in it: 100 s still
    // gives 1. A missing progress entry counts as a cycle with no time left, so it ends without
    // taking inputs.
    const CycleCase cases[] = {
        {"inputs taken at cycle start", 1, {{"Wood", 5}, {"Meat", 2}}, false, 1,
         {{"Planks", 0}, {"Wood", 2}, {"Meat", 1}}, {}, true, 9, 0, 0},
        {"level 2 needs 6 Wood, 5 stored: stalls untouched", 2, {{"Wood", 5}, {"Meat", 2}}, false, 1,
         {{"Planks", 0}, {"Wood", 5}, {"Meat", 2}}, {"Wood"}, false, 10, 0, 0},
        {"two inputs missing: only the first is listed", 1, {}, false, 1, {{"Planks", 0}}, {"Wood"}, false, 10, 0, 0},
        {"second input short: the first is not taken", 1, {{"Wood", 3}, {"Meat", 0.5}}, false, 1,
         {{"Planks", 0}, {"Wood", 3}, {"Meat", 0.5}}, {"Meat"}, false, 10, 0, 0},
        {"100 s on a 10 s cycle completes one cycle", 1, {{"Wood", 5}, {"Meat", 2}}, false, 100,
         {{"Planks", 0}, {"Wood", 2}, {"Meat", 1}}, {}, true, 10, 1, 1},
        {"level 2 takes and gives twice", 2, {{"Wood", 10}, {"Meat", 3}}, false, 10.5f,
         {{"Planks", 0}, {"Wood", 4}, {"Meat", 1}}, {}, true, 10, 1, 2},
        {"missing progress entry completes at once without inputs", 1, {{"Wood", 5}, {"Meat", 2}}, true, 0.5f,
         {{"Planks", 0}, {"Wood", 5}, {"Meat", 2}}, {}, false, 10, 1, 1},
        {"a level below 0 (damaged save) is stopped", -1, {{"Wood", 5}, {"Meat", 2}}, false, 20,
         {{"Planks", 0}, {"Wood", 5}, {"Meat", 2}}, {}, false, 10, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProductionWorld fresh;
        fresh.StartFactory(ProductionWorld::Town, ProductionWorld::Sawmill, 1, c.level);
        auto& zone = fresh.ZoneOf(ProductionWorld::Town);
        auto& building = fresh.BuildingOf(ProductionWorld::Town, ProductionWorld::Sawmill);
        // Level 0 turns off the sale a trading post makes on every step. The sale at the end of a
        // cycle still happens and pays the plain price. Leftover inputs stay: 20 s at level 1 need
        // 6 Wood and 2 Meat, and no more than 5 and 2 are left.
        zone.TradepostLevel = 0;  // no selling here
        for (const auto& [product, amount] : c.storageBefore) zone.ProductStorage.Set(product, amount);
        if (c.dropProgressEntry) building.FactoryProgress.Remove(factory);
        fresh.Initialize();

        fresh.Zones.Update(c.step);

        EXPECT_EQ(zone.ProductStorage, c.storageAfter);
        EXPECT_EQ(zone.MissingProducts, c.missing);
        const auto& list = fresh.Zones.WorkingFactories;
        EXPECT_EQ(std::find(list.begin(), list.end(), factory) != list.end(), c.working);
        EXPECT_DOUBLE_EQ(building.FactoryProgress.At(factory), c.progressAfter);
        EXPECT_EQ(fresh.Zones.FactoryCycles.Get(factory, 0), c.cycles);
        EXPECT_EQ(fresh.WorldOf().ProducedProducts.Get("Planks", 0.0), c.planksMade);
        EXPECT_EQ(fresh.WorldOf().ProducedProductsTotal.Get("Planks", 0.0), c.planksMade);
        // Planks sell at 20 with no trading post bonus, so the 2 Planks of a level 2 cycle bring
        // 40.
        EXPECT_DOUBLE_EQ(fresh.Save->Currencies.At("Money"), c.planksMade * 20);
    }
}

TEST_F(ZoneManagerTest, ManualFactoryRunsOneCycleAndStops) {
    game.StartFactory(ProductionWorld::Forest, ProductionWorld::Lumberjack, 1);
    game.Initialize();
    // 4.5 s is more than the 4 s cycle, so the cycle ends, its time is refilled to 4, and the
    // level drops to 0, which marks a manual factory as stopped.
    game.Zones.Update(4.5f);
    EXPECT_EQ(lumberjack().FactoryLevels.At("World0_Region0_Lumberjack_1"), 0);
    EXPECT_EQ(lumberjack().FactoryProgress.At("World0_Region0_Lumberjack_1"), 4);
    EXPECT_EQ(game.WorldOf().ProducedProducts.Get("Wood", 0.0), 1);
    // Long enough for further cycles, yet the Wood counter stays at 1 until the factory is started
    // again.
    game.Zones.Update(10);
    EXPECT_EQ(game.WorldOf().ProducedProducts.Get("Wood", 0.0), 1);
}

TEST(ZoneManagerRateTest, StepsAbove150SecondsCreditTheStoredRatesAndStepZonesWithZeroSeconds) {
    // Exactly 150 s still runs in detail, so the limit belongs to the detailed path; 150.5 is
    // exact in a float, which keeps the products below free of rounding.
    struct Case {
        float step;
        bool rateModel;
    };
    for (const Case c : {Case{150.0f, false}, Case{150.5f, true}}) {
        SCOPED_TRACE(c.step);
        ProductionWorld fresh;
        fresh.StartFactory(ProductionWorld::Forest, ProductionWorld::Lumberjack, 2);  // 2 Wood / 4 s
        fresh.ZoneOf(ProductionWorld::Town).ProductStorage.Set("Planks", 5);        // the town sells every step
        // The rates are made up by hand so that the credit can be predicted. No simulation has to
        // run first.
        fresh.Save->SimulationResult = std::make_shared<qel::SimulationResult>();
        auto& rates = fresh.Save->SimulationResult->Worlds.GetOrInsert("World0");
        rates.CurrenciesPerSecond.Set("Money", 3);
        rates.ProductsPerSecond.Set("Wood", 0.5);
        fresh.Initialize();

        fresh.Zones.Update(c.step);

        auto& forest = fresh.ZoneOf(ProductionWorld::Forest);
        // 5 Planks at 20 with factor 1.2 make 120. The sum appears in both rows, because the
        // zero-second zone step of the rate path still lets the trading post sell.
        double townSale = 5 * 20 * 1.2;  // trading post level 1 in the first town
        double progress = forest.Buildings.At(ProductionWorld::Lumberjack)->FactoryProgress.At("World0_Region0_Lumberjack_2");
        if (c.rateModel) {
            // 3 * 150.5 + 120 = 571.5, and the Wood counter gets 0.5 * 150.5 = 75.25. Such Wood is
            // counted but never enters storage.
            EXPECT_DOUBLE_EQ(fresh.Save->Currencies.At("Money"), 3 * 150.5 + townSale);
            EXPECT_DOUBLE_EQ(fresh.WorldOf().ProducedProducts.At("Wood"), 0.5 * 150.5);
            EXPECT_EQ(forest.ProductStorage.At("Wood"), 0);   // no factory output reaches storage
            EXPECT_LT(progress, 4);                           // the cycle has started ...
            EXPECT_GT(progress, 3.999);                       // ... without time
        } else {
            // One detailed cycle: 2 Wood made and sold by the forest (no reservations).
            EXPECT_DOUBLE_EQ(fresh.Save->Currencies.At("Money"), 2 * 1.5 + townSale);
            // One cycle's 2 Wood, although 150 s would span 37 cycles: a detailed step ends at
            // most one.
            EXPECT_EQ(fresh.WorldOf().ProducedProducts.At("Wood"), 2);
            EXPECT_EQ(progress, 4);
        }
    }
}

TEST_F(ZoneManagerTest, RateModelWithoutStoredRatesCreditsNothing) {
    game.StartFactory(ProductionWorld::Forest, ProductionWorld::Lumberjack, 2);
    game.Initialize();
    // An hour, far above the limit, with no rates in the save. The default of -1 shows that no
    // counter was created, and the last check that no empty result was added either.
    game.Zones.Update(3600);
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(game.WorldOf().ProducedProducts.Get("Wood", -1.0), -1.0);
    EXPECT_EQ(game.Save->SimulationResult, nullptr);
}

TEST_F(ZoneManagerTest, ZeroSecondStepsTakeACyclesInputsOnce) {
    game.StartFactory(ProductionWorld::Town, ProductionWorld::Sawmill, 1);
    // Stops the trading post from selling Wood and Meat, so changes in storage come from the cycle
    // alone.
    town().TradepostLevel = 0;
    town().ProductStorage.Set("Wood", 8);
    town().ProductStorage.Set("Meat", 2);
    game.Initialize();

    // The first pass takes 3 Wood and 1 Meat; the next two must see that the cycle has begun
    // although no time has passed, or storage would drop to 2 Wood.
    for (int i = 0; i < 3; ++i) game.Zones.Update(0);
    EXPECT_EQ(town().ProductStorage.At("Wood"), 5);
    EXPECT_EQ(town().ProductStorage.At("Meat"), 1);
    EXPECT_EQ(game.Zones.FactoryCycles.Get("World0_Region0_Sawmill_1", 0), 0);

    game.Zones.Update(10);  // the cycle that started ends
    EXPECT_EQ(game.WorldOf().ProducedProducts.Get("Planks", 0.0), 1);
    // The cycle has ended and its time is refilled, but the inputs of the next one are still in
    // storage; they go with the following step, 5 - 3 = 2.
    EXPECT_EQ(town().ProductStorage.At("Wood"), 5);
    game.Zones.Update(1);  // the next one takes its inputs
    EXPECT_EQ(town().ProductStorage.At("Wood"), 2);
}

TEST_F(ZoneManagerTest, NegativeOrNonFiniteStepsChangeNothing) {
    game.StartFactory(ProductionWorld::Forest, ProductionWorld::Lumberjack, 2);
    game.Save->SimulationResult = std::make_shared<qel::SimulationResult>();
    // A stored rate makes a wrongly accepted step visible: infinity is above 150 and would
    // otherwise be credited at 3 Money per second.
    game.Save->SimulationResult->Worlds.GetOrInsert("World0").CurrenciesPerSecond.Set("Money", 3);
    game.Initialize();
    for (float step : {-1.0f, NAN, INFINITY}) game.Zones.Update(step);
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(lumberjack().FactoryProgress.At("World0_Region0_Lumberjack_2"), 4);
}

TEST_F(ZoneManagerTest, SellableKeepsBackTheChainsDemandAndTheRoutesLoad) {
    // Forest burns 2 Wood/s, the town down the road saws 1 Wood/s: 20 s of
    // both (60) stay; the road, 30 per trip, would load 30 more: 10 are sold.
    game.StartFactory(ProductionWorld::Forest, ProductionWorld::Campfire, 1);
    game.StartFactory(ProductionWorld::Town, ProductionWorld::Sawmill, 2);
    auto& road = game.Route();
    road.VesselLevels.Set("Wagon", 3);
    road.Capacity = 30;
    forest().ProductStorage.Set("Wood", 100);
    game.Initialize();

    // 100 stored - (2 + 1) * 20 kept for demand - 30 for the road = 10.
    EXPECT_EQ(game.Zones.GetSellableProducts(forest()).At("Wood"), 10);
    EXPECT_EQ(road.TheoreticalTransportProducts.At("Wood"), 30);
    game.Zones.sellProducts("World0", ProductionWorld::Forest);
    EXPECT_EQ(forest().ProductStorage.At("Wood"), 90);
    // The forest has no trading post, so the 10 Wood sell at the plain 1.5 each.
    EXPECT_DOUBLE_EQ(money(), 10 * 1.5);

    // Whether the storage already holds a full load for the road.
    game.Zones.Update(0);
    EXPECT_TRUE(game.Zones.ZoneTransportMaxReached.At(ProductionWorld::Forest).At("Wood"));
    forest().ProductStorage.Set("Wood", 10);
    game.Zones.Update(0);
    EXPECT_FALSE(game.Zones.ZoneTransportMaxReached.At(ProductionWorld::Forest).At("Wood"));
}

TEST_F(ZoneManagerTest, SellingPaysPriceTimesTradingPostTimesBonus) {
    town().TradepostLevel = 2;
    town().ProductStorage.Set("Wood", 4);
    town().ProductStorage.Set("Planks", 3);
    game.SetFactor(QelBonusType::TransactionBoost, "Money", 2);
    game.Initialize();

    game.Zones.Update(1);  // a town with a trading post sells every step

    // (60 + 6) * 1.4 * 2 = 184.8: the post's factor at level 2 and the currency bonus multiply. No
    // factory runs, so nothing is kept back.
    EXPECT_DOUBLE_EQ(money(), (3 * 20 + 4 * 1.5) * 1.4 * 2);
    // Sold products keep their entry at 0.
    EXPECT_EQ(town().ProductStorage, (Amounts{{"Planks", 0}, {"Wood", 0}}));
    // The recorded maximum is the factor of the post alone, without the currency bonus of 2.
    EXPECT_DOUBLE_EQ(game.Save->MaxTradepostMultiplier, 1.4);
}

TEST_F(ZoneManagerTest, ZoneWithoutTradingPostSellsOnlyWhenACycleEnds) {
    game.StartFactory(ProductionWorld::Forest, ProductionWorld::Campfire, 1);  // needs 2 Wood
    forest().ProductStorage.Set("Wood", 1);
    forest().ProductStorage.Set("Meat", 3);
    game.Initialize();
    // The campfire lacks Wood, so no cycle ends and the 3 Meat stay unsold; the missing input is
    // recorded.
    game.Zones.Update(1);
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(forest().ProductStorage.At("Meat"), 3);
    EXPECT_EQ(forest().MissingProducts, std::vector<std::string>{"Wood"});

    game.StartFactory(ProductionWorld::Forest, ProductionWorld::Hunter, 1);  // Meat + Leather / 8 s
    // The hunter's 8 s cycle ends and triggers a sale of the whole zone, including the 3 Meat
    // stored earlier. The 1 Wood stays, since 20 s of the campfire need 40.
    game.Zones.Update(8.5f);
    EXPECT_DOUBLE_EQ(money(), 4 * 4 + 1 * 4);  // 4 Meat and 1 Leather at 4 each
}

TEST_F(ZoneManagerTest, SortedProductsByPriceHighestFirstTiesInStorageOrder) {
    qel::Zone zone;
    // Leather and Meat both cost 4; Leather was stored first and must come first, so the sort has
    // to keep the order of equal prices.
    zone.ProductStorage = {{"Leather", 1}, {"Wood", 1}, {"Meat", 1}, {"Planks", 1}};
    EXPECT_EQ(game.Zones.GetZoneSortedProducts(zone), (std::vector<std::string>{"Planks", "Leather", "Meat", "Wood"}));
}

TEST(ZoneManagerBoostTest, BoostModeDecidesWhichBoostSpeedsFactories) {
    // Boosts multiply. With ad and character the speed is 2 * 2, so 0.5 s takes 2 s off the 4 s
    // cycle; global and character give 3 * 2 and take off 3. The rate counts the character and the
    // ad boost but not the global one: 0.5 * 2 = 1 in the last row.
    struct Case {
        bool global;
        bool character;
        double progress;  // of a 4 s cycle after 0.5 s
        double woodPerSecond;
    };
    // Ad boost of the lumberjack 2, global boost of the world 3, character
    // (level 1, running) 2. The ad-boost timer only acts in ad mode.
    const Case cases[] = {{false, false, 3.0, 1.0}, {true, false, 2.5, 0.5}, {false, true, 2.0, 2.0},
                          {true, true, 1.0, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "global " << c.global << " character " << c.character);
        ProductionWorld fresh;
        ProductionWorld::SetBoostMode(c.global);
        fresh.StartFactory(ProductionWorld::Forest, ProductionWorld::Lumberjack, 2);
        fresh.SetFactor(QelBonusType::BuildingAdBoost, ProductionWorld::Lumberjack, 2);
        fresh.SetFactor(QelBonusType::GlobalSpeedBoost, "World0", 3);
        fresh.Save->Bonus.BuildingBoostTimer.Set(ProductionWorld::Lumberjack, 30);
        // The assignment is written as a building id and so has to be there before Initialize. The
        // level, the timer and the flag together make the ability count as running.
        if (c.character) {
            auto& worker = *fresh.Save->Characters.At("Character001");
            worker.Level = qel::CharacterLevel::LEVEL_1;
            worker.ActiveBoostTimer = 100;
            worker.BoostActive = true;
            worker.AssignedBuildingId = ProductionWorld::Lumberjack;
        }
        fresh.Initialize();

        auto& forest = fresh.ZoneOf(ProductionWorld::Forest);
        EXPECT_DOUBLE_EQ(forest.GetZoneIONormalized(false, qel::SpeedBoosts::Current(*fresh.Save)).At("Wood"),
                         c.woodPerSecond);
        fresh.Zones.Update(0.5f);
        auto& building = *forest.Buildings.At(ProductionWorld::Lumberjack);
        EXPECT_DOUBLE_EQ(building.FactoryProgress.At("World0_Region0_Lumberjack_2"), c.progress);
    }
}

TEST_F(ZoneManagerTest, ProductPriorityRenewsTheRoutesPlanAndAsksForRates) {
    auto& road = game.Route();
    // No factory runs and no vessel is bought, yet a plan exists: it is worked out from storage
    // and capacity, apart from whether the route may load.
    road.Capacity = 10;
    forest().ProductStorage.Set("Wood", 20);
    forest().ProductStorage.Set("Meat", 20);
    game.Initialize();
    EXPECT_EQ(road.TheoreticalTransportProducts, (Amounts{{"Wood", 5}, {"Meat", 5}}));

    int simulations = 0;
    auto connection = game.Zones.SimulateRequested.Connect([&] { ++simulations; });
    // The plan changes within this call, without a step. Meat now goes first and its 20 fill the
    // capacity of 10, where equal priorities gave 5 and 5.
    game.Zones.SetProductPriority(forest(), "Meat", 1);
    EXPECT_EQ(road.TheoreticalTransportProducts, (Amounts{{"Meat", 10}}));
    // The manager's copy per zone has to follow the route's plan, or the two would disagree until
    // the next renewal.
    EXPECT_EQ(game.Transports.ZoneTransportedProducts.At(ProductionWorld::Forest), road.TheoreticalTransportProducts);
    EXPECT_EQ(simulations, 1);
}

TEST_F(ZoneManagerTest, MissingDesignRecordsAreSkippedAndReportedOnce) {
    // Set up before the first step so that it catches the messages from it.
    engine::CapturingLogSink log;
    auto stray = std::make_shared<qel::Zone>();
    stray->ZoneId = "World0_Region9_Zone9";
    game.WorldOf().Zones.Set(stray->ZoneId, stray);
    // A factory with a level in the save but no record in the definitions; the zone above lacks
    // its record in the same way.
    lumberjack().FactoryLevels.Set("World0_Region0_Lumberjack_9", 1);
    game.StartFactory(ProductionWorld::Forest, ProductionWorld::Lumberjack, 2);
    game.Zones.Update(1);
    // The second step meets the same two gaps; the counts below stay at 1 because each id is
    // reported just once.
    game.Zones.Update(1);
    EXPECT_EQ(log.Count("World0_Region9_Zone9"), 1u);
    EXPECT_EQ(log.Count("World0_Region0_Lumberjack_9"), 1u);
    // 4 s less two steps of 1 s: the valid factory next to the unknown one has run normally.
    EXPECT_EQ(lumberjack().FactoryProgress.At("World0_Region0_Lumberjack_2"), 2);  // the rest still runs
}

}  // namespace

namespace {

// Every amount of storage, on board and in the currencies is finite and not
// below 0.
void ExpectSound(const qel::QelGameSave& save, const std::string& when) {
    // The trace puts round and step into each message. EXPECT is used so that one call lists all
    // bad amounts, and the finite test is needed because infinity would pass the comparison with
    // 0.
    SCOPED_TRACE(when);
    for (const auto& [currency, amount] : save.Currencies) {
        EXPECT_TRUE(std::isfinite(amount) && amount >= 0) << currency << " " << amount;
    }
    for (const auto& [worldId, world] : save.Worlds) {
        for (const auto& [zoneId, zone] : world->Zones)
            for (const auto& [product, amount] : zone->ProductStorage)
                EXPECT_TRUE(std::isfinite(amount) && amount >= 0) << zoneId << " " << product << " " << amount;
        for (const auto& [routeId, route] : world->TransportRoutes)
            for (const auto& [product, amount] : route->TransportedProducts)
                EXPECT_TRUE(std::isfinite(amount) && amount >= 0) << routeId << " " << product << " " << amount;
    }
}

TEST(ZoneManagerRunTest, StorageNeverFallsBelowZeroOverAnyMixOfSteps) {
    ProductionWorld game;
    // Everything runs, consumers hungrier than producers, both worlds, small routes.
    game.StartFactory(ProductionWorld::Forest, ProductionWorld::Lumberjack, 1);
    game.StartFactory(ProductionWorld::Forest, ProductionWorld::Lumberjack, 2, 3);
    game.StartFactory(ProductionWorld::Forest, ProductionWorld::Hunter, 1, 2);
    game.StartFactory(ProductionWorld::Forest, ProductionWorld::Campfire, 1);
    game.StartFactory(ProductionWorld::Town, ProductionWorld::Sawmill, 1, 2);
    game.StartFactory(ProductionWorld::Town, ProductionWorld::Sawmill, 2);
    game.Route().VesselLevels.Set("Cart", 1);
    game.Route().Capacity = 5;
    // Added before Initialize, so the event route is linked there and needs no separate
    // AddWorldRoutes call.
    auto eventWorld = ProductionWorld::BuildWorld(ProductionWorld::EventWorld, "Event0_Region0_Orchard");
    game.Save->Worlds.Set(ProductionWorld::EventWorld, eventWorld);
    game.StartFactory("Event0_Region0_Zone0", "Event0_Region0_Orchard", 1, 1, ProductionWorld::EventWorld);
    game.StartFactory("Event0_Region0_Town1", "Event0_Region0_Cidery", 1, 3, ProductionWorld::EventWorld);
    eventWorld->TransportRoutes.At(ProductionWorld::EventRoute)->VesselLevels.Set("Barrow", 2);
    eventWorld->TransportRoutes.At(ProductionWorld::EventRoute)->Capacity = 8;
    game.Save->SimulationResult = std::make_shared<qel::SimulationResult>();
    // Rates exist for the main world alone, so the long steps credit the event world nothing and
    // its income has to come from real sales.
    game.Save->SimulationResult->Worlds.GetOrInsert("World0").CurrenciesPerSecond.Set("Money", 2);
    game.Initialize();

    // Mixes zero steps, frame-sized steps, both sides of the 150 s limit and a very long step, so
    // that the two paths alternate while cycles and trips are half done.
    const float steps[] = {0.016f, 0, 1, 7.5f, 0, 150, 150.5f, 3, 0.5f, 1000, 12, 0, 0.25f};
    for (int round = 0; round < 40; ++round) {
        for (float step : steps) {
            // Zones go first, so the routes load from what production and sales have left; the
            // amounts are checked after both.
            game.Zones.Update(step);
            game.Transports.Update(step);
            ExpectSound(*game.Save, "round " + std::to_string(round) + " step " + std::to_string(step));
            // Stops at the first bad state. Otherwise one bad amount could be reported again by
            // each of the remaining checks, up to 40 * 13 = 520.
            if (testing::Test::HasFailure()) return;
        }
        // Changes the plan in mid-run, so the later rounds carry a different load from a state the
        // earlier ones have built up.
        if (round == 5) game.Zones.SetProductPriority(game.ZoneOf(ProductionWorld::Forest), "Meat", 1);
    }
    // Guards against an empty success: a world in which nothing moves would also stay at or above
    // 0.
    EXPECT_GT(game.Save->Currencies.At("Money"), 0);
    EXPECT_GT(game.Save->Currencies.Get("EventMoney", 0.0), 0);
}

}  // namespace
