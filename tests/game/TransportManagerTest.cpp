/*
 * Checks how routes plan, load, carry and deliver goods between zones, how vessels are bought and
 * priced, and how routes join and leave with their world. The tests share a small production world
 * in which a road takes goods from the forest to the town. A test typically edits the save first
 * (factories, storage, capacity, vessel level) and then calls Initialize, which has to come before
 * time is stepped. Some tests step the route directly to watch one trip, others go through the
 * transport manager, whose running list decides which routes count as bought. The zone manager
 * takes part where plans must be renewed or goods produced. Table tests that change factories or
 * boosts build a fresh world per row, so that no state leaks between rows.
 */
#include "game/TransportManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/Definitions.h"
#include "game/QelBonusType.h"
#include "game/SpeedBoosts.h"
#include "game/TransportRoute.h"
#include "support/ProductionWorld.h"

namespace {

using qel::QelBonusType;
using qel::SpeedBoosts;
using testsupport::ProductionWorld;
using Amounts = engine::OrderedMap<std::string, double>;

// GoogleTest makes a new fixture for each test, so changes to the world do not carry over from one
// test to the next, though they do carry over between the rows of a table that uses the shared
// world.
class TransportManagerTest : public testing::Test {
protected:
    qel::Zone& forest() { return game.ZoneOf(ProductionWorld::Forest); }
    qel::Zone& town() { return game.ZoneOf(ProductionWorld::Town); }
    qel::TransportRoute& road() { return game.Route(); }
    // Reads the boosts from the save on each call, so a change to the save shows in the next step
    // without any refresh here.
    SpeedBoosts boosts() { return SpeedBoosts::Current(*game.Save); }
    // Compares addresses, not ids: a route rebuilt under the same id counts as a different one,
    // which the event world test relies on.
    bool running(const qel::TransportRoute& route) {
        for (const auto& listed : game.Transports.RunningTransports)
            if (listed.get() == &route) return true;
        return false;
    }

    ProductionWorld game;
};

// One row of the load plan table: what may be loaded, what the route should take, and what it
// should record as needed capacity.
struct PlanCase {
    const char* name;
    double capacity;
    // Holds at most one product per row, so the sorted order of the set cannot disagree with the
    // order of the route's own list.
    std::set<std::string> prioritised;
    Amounts candidates;
    Amounts plan;
    std::optional<double> capacityNeeded;  // none: left as it was
};

TEST_F(TransportManagerTest, LoadPlanFollowsPrioritiesSplitsByWeightAndFillsTheRest) {
    // The needed capacity counts what the weighted split hands out, not what the walk adds: three
    // of 7 into 10 gives 3 + 3 + 3 = 9, although the plan carries 10. In the second row Wood
    // weighs 150/200 = 0.75 and so gets 75 of 100.
    const PlanCase cases[] = {
        // 7/21 of 10 is 3 each (free 1); 7/12 of 1 rounds down to 0 and the
        // split stalls; the fill walks A, B, C (all at 4) and gives A the last 1.
        {"three of 7 into 10", 10, {}, {{"Wood", 7}, {"Meat", 7}, {"Leather", 7}},
         {{"Wood", 4}, {"Meat", 3}, {"Leather", 3}}, 9},
        {"weights 0.75 and 0.25", 100, {}, {{"Wood", 150}, {"Meat", 50}}, {{"Wood", 75}, {"Meat", 25}}, 100},
        // Meat first and whole; the rest (80) fits the full capacity, so the
        // walk fills Wood with the 40 left and the plan ends there.
        {"prioritised whole, then the walk", 100, {"Meat"}, {{"Meat", 60}, {"Wood", 80}},
         {{"Meat", 60}, {"Wood", 40}}, std::nullopt},
        {"everything fits", 50, {}, {{"Wood", 10}, {"Meat", 5}}, {{"Wood", 10}, {"Meat", 5}}, 15},
        {"no capacity", 0, {}, {{"Wood", 10}}, {}, std::nullopt},
    };
    game.Initialize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        road().Capacity = c.capacity;
        // A marker no plan produces; rows without an expected value pass if it is still there
        // after the call.
        road().CapacityNeeded = -1;
        // Each candidate's priority is written anew because the forest is shared by the rows: Meat
        // gets 1 in the third row and must be back at 0 for the fourth.
        for (const auto& [product, amount] : c.candidates) forest().ProductPriority.Set(product, c.prioritised.count(product) ? 1 : 0);

        // The output map is empty, so the plan can come from the candidates alone.
        Amounts plan = road().GetTransportedProducts({}, true, &c.candidates, boosts());

        EXPECT_EQ(plan, c.plan);
        EXPECT_EQ(road().CapacityNeeded, c.capacityNeeded.value_or(-1));
        // The zero-capacity row is checked by its plan and its untouched needed capacity; the
        // priority list is compared for the other rows.
        if (c.capacity > 0) {
            EXPECT_EQ(road().PrioritizedProducts.At(1),
                      std::vector<std::string>(c.prioritised.begin(), c.prioritised.end()));
        }
    }
}

// Here the output rates do count: Wood is 0.5 * 10 + 3 = 8 and Meat 0.25 * 10 = 2.5, both within
// the capacity of 100.
TEST_F(TransportManagerTest, CandidatesAreACyclesOutputPlusStorageAndNewProductsGetTheDefaultPriority) {
    game.Initialize();
    road().Capacity = 100;
    // Without this entry Meat stands for a product the zone has not met before; planning has to
    // write the default priority back, as the last check shows.
    forest().ProductPriority.Remove("Meat");
    Amounts stored{{"Wood", 3}};
    Amounts plan = road().GetTransportedProducts({{"Wood", 0.5}, {"Meat", 0.25}}, false, &stored, boosts());
    EXPECT_EQ(plan, (Amounts{{"Wood", 8}, {"Meat", 2.5}}));  // 10 s of output, plus the 3 Wood stored
    EXPECT_EQ(forest().ProductPriority.At("Meat"), qel::Definitions::DEFAULT_PRIORITY);
}

TEST_F(TransportManagerTest, TripLoadsUnloadsAtHalfTheCycleAndWaitsAgainAfterIt) {
    // The factory is needed although no zone is stepped and it makes no Wood here: a route does
    // not load from a zone without production. The goods come from the 20 Wood put in storage.
    game.StartFactory(ProductionWorld::Forest, ProductionWorld::Lumberjack, 2);  // Wood 0.5/s
    forest().ProductStorage.Set("Wood", 20);
    // Level and capacity are set by hand to the values that buying a first Cart gives, so no money
    // is involved.
    road().VesselLevels.Set("Cart", 1);
    road().Capacity = 5;
    game.Initialize();

    std::vector<double> arrived;
    for (int second = 1; second <= 12; ++second) {
        // Steps the route itself. The town is not stepped, so it cannot sell what arrives and its
        // storage shows the deliveries directly.
        road().Update(1, boosts());
        arrived.push_back(town().ProductStorage.Get("Wood", 0.0));
        if (second == 1) {
            EXPECT_EQ(road().TransportedProducts, (Amounts{{"Wood", 5}}));
            EXPECT_EQ(forest().ProductStorage.At("Wood"), 15);
            EXPECT_EQ(road().LastTransportProducts, road().TransportedProducts);
        }
        // The 11th second just closes the 10 s trip and returns progress to 0; the next load waits
        // for the step after it.
        if (second == 11) {
            EXPECT_EQ(road().Progress, 0);
        }
    }
    // By the fifth second the trip has done 5 of 10 s and nothing has arrived; the sixth step
    // passes the half and unloads. The second load, taken in second 12, is still on board, hence 5
    // and not 10 at the end.
    EXPECT_EQ(arrived, (std::vector<double>{0, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5, 5}));
    EXPECT_EQ(road().Progress, 1);  // loaded again in the 12th second
    EXPECT_EQ(forest().ProductStorage.At("Wood"), 10);
}

TEST_F(TransportManagerTest, LoadingGateAndOutput) {
    // The second and third rows differ in stored Wood alone, 1 against 3, and so pin the gate
    // between them. The last row starts its trip with an empty storage, on the strength of
    // production.
    struct Case {
        const char* name;
        bool producer;  // the automatic lumberjack, Wood 0.5/s
        bool consumer;  // the campfire, Wood 2/s
        double wood;
        bool loads;
    };
    const Case cases[] = {
        {"a zone that makes nothing never ships, even with goods in store", false, false, 20, false},
        {"its own factories use up the stored input", true, true, 1, false},
        {"some input left over after its own demand", true, true, 3, true},
        {"a producer without inputs", true, false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProductionWorld fresh;
        if (c.producer) fresh.StartFactory(ProductionWorld::Forest, ProductionWorld::Lumberjack, 2);
        if (c.consumer) fresh.StartFactory(ProductionWorld::Forest, ProductionWorld::Campfire, 1);
        fresh.ZoneOf(ProductionWorld::Forest).ProductStorage.Set("Wood", c.wood);
        auto& route = fresh.Route();
        route.Capacity = 5;
        fresh.Initialize();
        route.Update(1, SpeedBoosts::Current(*fresh.Save));
        // Progress tells the two outcomes apart: a route that loads also moves by the 1 s of the
        // same step, one that is held back stays at 0.
        EXPECT_EQ(route.Progress, c.loads ? 1 : 0);
    }
}

// A step of 0 s may load but cannot move the trip, so progress alone does not show that goods are
// on board. Loading again on each such step would take 5 more Wood from the forest every time.
TEST_F(TransportManagerTest, ZeroSecondStepsKeepALoadedTripsGoods) {
    game.StartFactory(ProductionWorld::Forest, ProductionWorld::Lumberjack, 2);
    forest().ProductStorage.Set("Wood", 20);
    road().VesselLevels.Set("Cart", 1);
    road().Capacity = 5;
    game.Initialize();
    // Puts the route on the running list. Update does this and the stepping together; here they
    // are called separately so that the zero steps touch transports alone.
    game.Transports.updateUnlockStates();

    for (int i = 0; i < 3; ++i) game.Transports.updateTransports(0);
    EXPECT_EQ(road().TransportedProducts, (Amounts{{"Wood", 5}}));
    EXPECT_EQ(forest().ProductStorage.At("Wood"), 15);  // loaded once

    // 6 s takes the trip past its half, so the goods are unloaded; 15 left plus 5 delivered
    // accounts for the 20 at the start.
    game.Transports.updateTransports(6);
    EXPECT_EQ(town().ProductStorage.At("Wood"), 5);
    EXPECT_EQ(forest().ProductStorage.At("Wood") + town().ProductStorage.At("Wood"), 20);
}

TEST_F(TransportManagerTest, VesselPurchaseMakesTheRouteRunAndRenewsPlans) {
    forest().ProductStorage.Set("Wood", 20);
    game.Initialize();
    // Declared before the connection because the handler holds a reference to it; locals are
    // destroyed in reverse order, so the counter outlives the connection.
    int simulations = 0;
    auto connection = game.Transports.SimulateRequested.Connect([&] { ++simulations; });

    game.Transports.updateUnlockStates();
    EXPECT_FALSE(running(road()));

    // One short of the price. A refused purchase must leave money and capacity alone and must not
    // ask for a simulation.
    game.Save->Currencies.Set("Money", 49);
    game.Transports.UpgradeTransport("World0", road(), "Cart", false);  // 50: not enough
    EXPECT_EQ(road().Capacity, 0);
    EXPECT_EQ(game.Save->Currencies.At("Money"), 49);
    EXPECT_EQ(simulations, 0);

    game.Save->Currencies.Set("Money", 100);
    game.Transports.UpgradeTransport("World0", road(), "Cart", false);
    EXPECT_EQ(game.Save->Currencies.At("Money"), 50);
    EXPECT_EQ(road().VesselLevels.At("Cart"), 1);
    EXPECT_EQ(road().Capacity, 5);
    EXPECT_EQ(simulations, 1);
    // The purchase just raises this flag; the plans still hold the old capacity until the zone
    // manager's next update reads and clears it.
    EXPECT_TRUE(game.Zones.TriggerUpdateMaxTransport);

    // The purse of 50 would cover the 20 a Barrow costs on its own route, so it is the vessel that
    // is refused, not the amount.
    game.Transports.UpgradeTransport("World0", road(), "Barrow", false);  // another route's vessel
    EXPECT_EQ(game.Save->Currencies.At("Money"), 50);
    EXPECT_EQ(road().Capacity, 5);

    game.Zones.Update(0.1f);  // renews every plan with the new capacity
    EXPECT_FALSE(game.Zones.TriggerUpdateMaxTransport);
    // 20 Wood are stored, and the new capacity cuts the planned load to 5.
    EXPECT_EQ(road().TheoreticalTransportProducts.At("Wood"), 5);
    game.Transports.updateUnlockStates();
    EXPECT_TRUE(running(road()));
    // A repeated call must not list the route twice, or it would be stepped twice per update.
    game.Transports.updateUnlockStates();
    EXPECT_EQ(game.Transports.RunningTransports.size(), 1u);
}

// Level 5 costs 50 * 1.05^5, about 63.81, and the running ability halves that to about 31.91. The
// level stays at 5 in the row that is not bought yet, so the flag passed in, not the stored level,
// selects the base price.
TEST_F(TransportManagerTest, VesselPrices) {
    game.Initialize();
    road().VesselLevels.Set("Cart", 5);
    auto& clerk = *game.Save->Characters.At("Character002");  // lowers upgrade costs
    struct Case {
        const char* name;
        bool unlocked;
        bool assigned;
        double abilityLeft;
        double price;
    };
    const Case cases[] = {
        {"level 5", true, false, 0, 50 * std::pow(1.05, 5)},
        {"not bought yet: the base price", false, false, 0, 50},
        {"a level-1 cost ability halves it", true, true, 100, 50 * std::pow(1.05, 5) / 2},
        // The ability was just stopped (the flag is cleared at the next update): no division by 0.
        {"stopped ability", true, true, 0, 50 * std::pow(1.05, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share one character, so its level, timer, flag and assignment are all set again for
        // each of them.
        clerk.Level = qel::CharacterLevel::LEVEL_1;
        clerk.ActiveBoostTimer = c.abilityLeft;
        clerk.BoostActive = c.assigned;
        road().AssignedCharacter = c.assigned ? &clerk : nullptr;
        EXPECT_DOUBLE_EQ(road().GetUpgradeCostTransport("Cart", c.unlocked), c.price);
        // The expected price doubles as the money at hand, which tests the exact limit. It must
        // therefore not round below the computed price; the tolerance of the other comparisons
        // does not help here.
        auto [affordable, price] = road().CanUpgradeTransport(c.price, "Cart", c.unlocked);
        EXPECT_TRUE(affordable);  // equal money is enough
        EXPECT_DOUBLE_EQ(price, c.price);
    }
}

TEST_F(TransportManagerTest, BoostModeDecidesWhichBoostSpeedsRoutes) {
    // Progress starts at 1: the ad boost gives 1 + 1 * 2 = 3, the global boost 1 + 1 * 3 = 4. The
    // cycle time is 10 / 2 = 5 in ad mode but stays 10 in global mode, so that figure leaves the
    // global boost out.
    struct Case {
        bool global;
        double progress;   // after 1 s from 1 s into the trip
        double cycleTime;  // the rate figure, with the route's ad boost running
    };
    // Route ad boost 2, global boost 3; the ad-boost timer acts in ad mode only.
    for (const Case c : {Case{false, 3, 5}, Case{true, 4, 10}}) {
        SCOPED_TRACE(c.global);
        ProductionWorld fresh;
        // The mode is set through a static call and is not part of the world built above, so each
        // row has to set it itself.
        ProductionWorld::SetBoostMode(c.global);
        fresh.SetFactor(QelBonusType::TransportRouteAdBoost, ProductionWorld::Road, 2);
        fresh.SetFactor(QelBonusType::GlobalSpeedBoost, "World0", 3);
        fresh.Save->Bonus.TransportRouteBoostTimer.Set(ProductionWorld::Road, 30);
        auto& route = fresh.Route();
        route.VesselLevels.Set("Cart", 1);
        route.Capacity = 5;
        // The trip is placed under way with goods on board, so the step just moves it and no
        // producing factory is needed. Both results stay below the 5 s at which it would unload.
        route.Progress = 1;
        route.TransportedProducts.Set("Wood", 5);
        fresh.Initialize();

        fresh.Transports.Update(1);
        EXPECT_DOUBLE_EQ(route.Progress, c.progress);
        EXPECT_DOUBLE_EQ(route.GetCycleTime(SpeedBoosts::Current(*fresh.Save)), c.cycleTime);
    }
}

TEST_F(TransportManagerTest, ZonePlanUsesNetOutputWithoutProductsConsumedInFull) {
    game.StartFactory(ProductionWorld::Forest, ProductionWorld::Lumberjack, 2);  // Wood +0.5/s
    game.StartFactory(ProductionWorld::Forest, ProductionWorld::Campfire, 1);    // Wood -2/s
    game.StartFactory(ProductionWorld::Forest, ProductionWorld::Hunter, 1);      // Meat, Leather 0.125/s
    // Well above the 2.5 units planned, so capacity does not cut the amounts.
    road().Capacity = 100;
    game.Initialize();
    // Net Wood is 0.5 - 2 = -1.5 per second, so it is left out of the produced goods. In the plan
    // it still appears, at 0, because the storage has an entry for it.
    EXPECT_EQ(game.Transports.ZoneProducedProducts.At(ProductionWorld::Forest),
              (Amounts{{"Meat", 0.125}, {"Leather", 0.125}}));
    // Storage (Wood 0, Meat 0, Leather 0) plus 10 s of net output.
    EXPECT_EQ(game.Transports.ZoneTransportedProducts.At(ProductionWorld::Forest),
              (Amounts{{"Meat", 1.25}, {"Leather", 1.25}, {"Wood", 0}}));
}

TEST_F(TransportManagerTest, EventWorldRoutesAreLinkedWhenAddedAndLeaveWhenRemoved) {
    // The road is kept running too, so the counts below can show that removing the event world
    // takes away its route and nothing else.
    road().VesselLevels.Set("Cart", 1);
    road().Capacity = 5;
    game.Initialize();

    auto eventWorld = ProductionWorld::BuildWorld(ProductionWorld::EventWorld, "Event0_Region0_Orchard");
    game.Save->Worlds.Set(ProductionWorld::EventWorld, eventWorld);
    game.Save->Currencies.Set("EventMoney", 100);
    auto& orchard = *eventWorld->Zones.At("Event0_Region0_Zone0");
    auto& market = *eventWorld->Zones.At("Event0_Region0_Town1");
    auto& cartway = *eventWorld->TransportRoutes.At(ProductionWorld::EventRoute);
    auto& porter = *game.Save->Characters.At("Character001");
    // The assignment is stored as an id; adding the routes must turn it into the pointer checked
    // below.
    porter.AssignedTransportRouteId = ProductionWorld::EventRoute;

    // The world has to be in the save by now, since the call gets just its id. It links the route
    // to its zones in both directions.
    ASSERT_TRUE(game.Transports.AddWorldRoutes(ProductionWorld::EventWorld).Ok());
    EXPECT_EQ(cartway.StartZone, &orchard);
    EXPECT_EQ(cartway.EndZone, &market);
    EXPECT_EQ(orchard.TransportRouteOutgoing, &cartway);
    EXPECT_EQ(porter.AssignedTransportRoute, &cartway);

    game.StartFactory("Event0_Region0_Zone0", "Event0_Region0_Orchard", 1, 1, ProductionWorld::EventWorld);
    game.Transports.UpgradeTransport(ProductionWorld::EventWorld, cartway, "Barrow", false);
    // The Barrow costs 20, paid in the event's own currency.
    EXPECT_EQ(game.Save->Currencies.At("EventMoney"), 80);
    game.Zones.Update(6);  // 2 Apples made and kept for the cart
    game.Transports.Update(1);
    EXPECT_TRUE(running(cartway));
    EXPECT_EQ(cartway.TransportedProducts.At("Apples"), 2);
    EXPECT_TRUE(game.Zones.ZoneProductOutputPerSecond.Contains("Event0_Region0_Zone0"));

    // A weak pointer watches the route without keeping it alive. With the test's own world pointer
    // dropped and the save's entry gone, whatever still keeps the route alive must be a manager.
    std::weak_ptr<qel::TransportRoute> gone = eventWorld->TransportRoutes.At(ProductionWorld::EventRoute);
    eventWorld.reset();
    game.Save->Worlds.Remove(ProductionWorld::EventWorld);
    // Runs after the world has left the save, so it must find what to drop by the id alone.
    ASSERT_TRUE(game.Transports.RemoveWorldRoutes(ProductionWorld::EventWorld).Ok());

    EXPECT_TRUE(gone.expired());  // nothing holds the removed world's route
    EXPECT_EQ(game.Transports.RunningTransports.size(), 1u);
    EXPECT_TRUE(running(road()));
    EXPECT_EQ(porter.AssignedTransportRoute, nullptr);
    EXPECT_FALSE(game.Transports.ZoneTransportedProducts.Contains("Event0_Region0_Zone0"));
    EXPECT_FALSE(game.Zones.ZoneProductOutputPerSecond.Contains("Event0_Region0_Zone0"));
    // One more step of both managers, which would reach any pointer still leading into the removed
    // world.
    game.Zones.Update(1);
    game.Transports.Update(1);

    // The next event builds the world again: its new route runs once bought.
    auto next = ProductionWorld::BuildWorld(ProductionWorld::EventWorld, "Event0_Region0_Orchard");
    game.Save->Worlds.Set(ProductionWorld::EventWorld, next);
    ASSERT_TRUE(game.Transports.AddWorldRoutes(ProductionWorld::EventWorld).Ok());
    auto& again = *next->TransportRoutes.At(ProductionWorld::EventRoute);
    game.Transports.UpgradeTransport(ProductionWorld::EventWorld, again, "Barrow", false);
    game.Transports.Update(1);
    EXPECT_TRUE(running(again));
    EXPECT_EQ(game.Transports.RunningTransports.size(), 2u);
}

TEST_F(TransportManagerTest, RoutesOfAWorldRemovedWithoutNoticeLeaveAtTheNextStep) {
    game.Initialize();
    auto eventWorld = ProductionWorld::BuildWorld(ProductionWorld::EventWorld, "Event0_Region0_Orchard");
    game.Save->Worlds.Set(ProductionWorld::EventWorld, eventWorld);
    game.Transports.Update(1);  // not linked yet: the route has no zones and is left alone
    auto& cartway = *eventWorld->TransportRoutes.At(ProductionWorld::EventRoute);
    // Bought by hand while not yet linked: the route is listed as running, but its progress stays
    // 0 because it has no zones to load from or deliver to.
    cartway.VesselLevels.Set("Barrow", 1);
    cartway.Capacity = 4;
    game.Transports.Update(1);
    EXPECT_TRUE(running(cartway));
    EXPECT_EQ(cartway.Progress, 0);

    game.Transports.AddWorldRoutes(ProductionWorld::EventWorld);
    std::weak_ptr<qel::TransportRoute> gone = eventWorld->TransportRoutes.At(ProductionWorld::EventRoute);
    eventWorld.reset();
    game.Save->Worlds.Remove(ProductionWorld::EventWorld);
    // RemoveWorldRoutes is not called here, so the update itself must notice that the world is
    // gone. The road has no vessel in this test, which is why the list ends up empty.
    game.Transports.Update(1);
    EXPECT_TRUE(game.Transports.RunningTransports.empty());
    EXPECT_TRUE(gone.expired());
}

}  // namespace
