// Quests: progress, claims, what a claim unlocks or pays, and where the quest
// and product screens navigate.
#include "game/UnlockManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Json.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/ZoneManager.h"
#include "support/GameHarness.h"
#include "support/ProductionWorld.h"
#include "support/RecordingTrackingProvider.h"
#include "support/WorldIds.h"

namespace {

using testsupport::ProductionWorld;
using Strings = std::vector<std::string>;

using testsupport::worldids::World;
constexpr const char* Event = ProductionWorld::EventWorld;
using testsupport::worldids::Forest;
using testsupport::worldids::Town;
constexpr const char* Region = "World0_Region0";

// The production world with its own quests, and the sawmill's second
// factory also making Wood, so that two zones make it.
constexpr const char* Quests = R"({
  "World0": [
    {"Product": "Wood", "Amount": 100, "BuildingUnlocked": "World0_Region0_Hunter"},
    {"Product": "Meat", "Amount": 10, "MoneyReward": 500},
    {"Product": "Leather", "Amount": 5, "BuildingUnlocked": "Town1"},
    {"Product": "Planks", "Amount": 5, "BuildingUnlocked": "World0_Region0_Sawmill"},
    {"IsLastStep": true, "Product": "Planks", "Amount": 1}
  ],
  "Event0": [
    {"Product": "Apples", "Amount": 4, "MoneyReward": 250},
    {"Product": "Apples", "Amount": 2, "BuildingUnlocked": "Event0_Region0_Cidery"},
    {"IsLastStep": true}
  ]
})";

// The quest manager is tested on the small production world, with a recorder that captures the
// tracking events a claim sends.
class UnlockManagerTest : public testing::Test {
protected:
    // Order matters: the overrides must be in place before the definitions load, and the save must
    // be complete before Initialize links it.
    UnlockManagerTest() {
        engine::Assets::Override("Definitions/UnlockSteps", Quests);
        // Changes one recipe in the factory table already in use, so the other factories keep
        // theirs.
        auto factories = engine::json::Parse(engine::Assets::LoadText("Definitions/Factories").value_or("{}"));
        (*factories)["World0_Region0_Sawmill_2"]["Output"]["Wood"] = 1;
        engine::Assets::Override("Definitions/Factories", engine::json::Dump(*factories));
        // Load returns an error or nothing. This is an EXPECT because GoogleTest's ASSERT macros
        // return from the function, which a constructor does not allow.
        EXPECT_EQ(qel::Definitions::Load(), std::nullopt);

        game.Save->Worlds.Set(Event, ProductionWorld::BuildWorld(Event, "Event0_Region0_Orchard"));
        game.Save->Worlds.At(Event)->EventId = "Harvest";
        game.Save->Currencies.Set("EventMoney", 0);
        game.ZoneOf(Forest).Unlocked = true;
        game.BuildingOf(Forest, ProductionWorld::Lumberjack).Unlocked = true;
        game.Initialize();
    }
    qel::World& world(const std::string& id = World) { return game.WorldOf(id); }
    qel::Zone& town() { return game.ZoneOf(Town); }
    // Puts a world at a step and sets one product's counter and total to the same value. Other
    // products keep theirs, so several calls can build up a state.
    void at(int step, const std::string& product, double produced, const std::string& worldId = World) {
        world(worldId).UnlockStep = step;
        world(worldId).ProducedProducts.Set(product, produced);
        world(worldId).ProducedProductsTotal.Set(product, produced);
    }
    double money(const std::string& currency = "Money") { return game.Save->Currencies.Get(currency, 0.0); }

    ProductionWorld game;
    testsupport::RecordingTracking tracking;
    // Built after the world it refers to, but before the constructor body loads the quests and
    // adds the event world, so it has to look both up when it is called.
    qel::UnlockManager unlocks{*game.Save, game.Zones};
};

TEST_F(UnlockManagerTest, AStepIsClaimableOnceItsAmountIsMade) {
    // Step 0 asks for 100 Wood: 100 is enough and 99.9 is not, so the amount is not rounded.
    struct Case {
        const char* name;
        int step;
        double wood;  // < 0: no counter
        bool claimable;
    };
    const Case cases[] = {
        {"exactly the amount", 0, 100, true},
        {"more than asked", 0, 150, true},
        {"a tenth short", 0, 99.9, false},
        {"nothing counted yet", 0, -1, false},
        {"the last step never", 4, 1e9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world().UnlockStep = c.step;
        // Rows share one world; a counter left from an earlier row would hide the case in which
        // nothing has been counted.
        world().ProducedProducts.Clear();
        if (c.wood >= 0) world().ProducedProducts.Set("Wood", c.wood);
        // The last step asks for 1 Planks and gets 1e9, so the refusal cannot come from a missing
        // amount.
        if (c.step == 4) world().ProducedProducts.Set("Planks", c.wood);
        EXPECT_EQ(unlocks.CanUnlockStep(World), c.claimable);
    }

    // A world the save lacks has the blank step, which is not claimable.
    const auto blank = unlocks.GetCurrentUnlockStepDefinition("Nowhere");
    // The blank step is not marked as a last step, so its refusal below has to rest on something
    // else.
    EXPECT_EQ(blank.MoneyReward, -1);
    EXPECT_FALSE(blank.IsLastStep);
    EXPECT_FALSE(unlocks.CanUnlockStep("Nowhere"));
    EXPECT_EQ(unlocks.UnlockNextStep("Nowhere"), "");
    // Past the end of a list nothing is claimable either (the blank step asks for 0).
    world().UnlockStep = 99;
    EXPECT_FALSE(unlocks.CanUnlockStep(World));
}

TEST_F(UnlockManagerTest, AClaimNotAllowedChangesNothing) {
    at(0, "Wood", 99.9);
    // Meat is not asked for by this step; its 4 would show it if a refused claim cleared counters.
    world().ProducedProducts.Set("Meat", 4);
    const auto before = world().ProducedProducts;
    EXPECT_EQ(unlocks.UnlockNextStep(World), "");
    EXPECT_EQ(world().UnlockStep, 0);
    EXPECT_EQ(world().ProducedProducts, before);
    EXPECT_FALSE(game.BuildingOf(Forest, ProductionWorld::Hunter).Unlocked);
    EXPECT_TRUE(tracking.Provider->Calls().empty());
}

TEST_F(UnlockManagerTest, ClaimingABuildingUnlocksItsFirstFactoryForFreeAndZeroesEveryCounter) {
    at(0, "Wood", 100);
    at(0, "Meat", 3);
    // Total and counter differ on purpose: a claim zeroes the counters of the current step but
    // must leave the lifetime totals as they are.
    world().ProducedProductsTotal.Set("Leather", 2);  // made earlier, counted already
    world().ProducedProducts.Set("Leather", 1);
    const auto totals = world().ProducedProductsTotal;

    EXPECT_EQ(unlocks.UnlockNextStep(World), ProductionWorld::Hunter);

    auto& hunter = game.BuildingOf(Forest, ProductionWorld::Hunter);
    EXPECT_TRUE(hunter.Unlocked);
    EXPECT_EQ(hunter.FactoryLevels.At("World0_Region0_Hunter_1"), 1);
    // Progress counts down the seconds left, so 8 means the free factory starts with a whole cycle
    // ahead of it.
    EXPECT_EQ(hunter.FactoryProgress.At("World0_Region0_Hunter_1"), 8);
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(world().UnlockStep, 1);
    // Counters are set to 0, not removed, and this includes products the step did not ask for.
    EXPECT_EQ(world().ProducedProducts, (engine::OrderedMap<std::string, double>{{"Wood", 0}, {"Meat", 0}, {"Leather", 0}}));
    EXPECT_EQ(world().ProducedProductsTotal, totals);
    // One event, its name joined from the building's id and the id of its first factory.
    EXPECT_EQ(tracking.Provider->Calls(), Strings{"Event World0_Region0_Hunter_World0_Region0_Hunter_1"});
}

TEST_F(UnlockManagerTest, ABuildingInALockedZoneOpensTheZoneAndNavigatesToTheBuilding) {
    at(3, "Planks", 5);
    // Asked before the claim, while the zone is still locked; the claim below opens it and then
    // answers with the building itself.
    EXPECT_EQ(unlocks.GetNextUnlock(World), Town);  // the locked zone first

    EXPECT_EQ(unlocks.UnlockNextStep(World), ProductionWorld::Sawmill);

    auto& sawmill = game.BuildingOf(Town, ProductionWorld::Sawmill);
    EXPECT_TRUE(town().Unlocked);
    EXPECT_TRUE(sawmill.Unlocked);
    // Opening a zone for a building does not bring its trading post along.
    EXPECT_FALSE(town().TradePostUnlocked);
    EXPECT_EQ(sawmill.FactoryLevels.At("World0_Region0_Sawmill_1"), 1);
    // Just the first factory comes free; the second is present at level 0 and still has to be
    // bought.
    EXPECT_EQ(sawmill.FactoryLevels.At("World0_Region0_Sawmill_2"), 0);
    EXPECT_EQ(world().UnlockStep, 4);
    EXPECT_FALSE(unlocks.CanUnlockStep(World));  // the last step
}

TEST_F(UnlockManagerTest, ATradingPostInTheStartingRegionNavigatesToItsZoneThenToItself) {
    at(2, "Leather", 5);
    // Town1 is the name of a trading post, not a zone id: the preview gives the id of the zone it
    // stands in, the claim gives the post's name.
    EXPECT_EQ(unlocks.GetNextUnlock(World), Town);

    EXPECT_EQ(unlocks.UnlockNextStep(World), "Town1");
    EXPECT_TRUE(town().TradePostUnlocked);
    EXPECT_TRUE(town().Unlocked);
    // The reverse also holds: opening the zone for its post leaves the buildings there locked, and
    // no tracking event is sent.
    EXPECT_FALSE(game.BuildingOf(Town, ProductionWorld::Sawmill).Unlocked);
    EXPECT_TRUE(tracking.Provider->Calls().empty());
}

TEST_F(UnlockManagerTest, MoneyStepsPayMoneyInEveryWorldAndUnlockNothing) {
    game.Save->Currencies.Set("Money", 20);
    at(1, "Meat", 10);
    EXPECT_EQ(unlocks.GetNextUnlock(World), "");
    // A money step returns an empty string, just as a refused claim does, so the caller must look
    // at the step or the money to tell them apart.
    EXPECT_EQ(unlocks.UnlockNextStep(World), "");
    EXPECT_EQ(money(), 520);
    EXPECT_EQ(world().UnlockStep, 2);
    EXPECT_FALSE(town().Unlocked);
    // A zone without trading post has an empty name: a money step must not match it.
    for (const auto& [zoneId, zone] : world().Zones) EXPECT_FALSE(zone->TradePostUnlocked) << zoneId;

    at(0, "Apples", 4, Event);
    EXPECT_EQ(unlocks.UnlockNextStep(Event), "");
    // 520 + 250: the reward from the event world is also paid in Money, and the event currency
    // stays at 0.
    EXPECT_EQ(money(), 770);
    EXPECT_EQ(money("EventMoney"), 0);
    EXPECT_EQ(world(Event).UnlockStep, 1);
}

TEST_F(UnlockManagerTest, EventWorldStepsUnlockTheirBuildings) {
    at(1, "Apples", 2, Event);
    // A claim in the event world works as in the main one: it opens the locked zone and starts the
    // building's first factory at level 1.
    EXPECT_EQ(unlocks.UnlockNextStep(Event), "Event0_Region0_Cidery");
    auto& zone = game.ZoneOf("Event0_Region0_Town1", Event);
    EXPECT_TRUE(zone.Unlocked);
    EXPECT_EQ(zone.Buildings.At("Event0_Region0_Cidery")->FactoryLevels.At("Event0_Region0_Cidery_1"), 1);
}

TEST_F(UnlockManagerTest, PercentageOfTheCurrentStep) {
    at(0, "Wood", 150);
    // Not capped at 100: 150 of 100 Wood reads as 150, so a display has to limit it itself.
    EXPECT_DOUBLE_EQ(unlocks.GetUnlockPercentage(World), 150);
    at(0, "Wood", 25);
    EXPECT_DOUBLE_EQ(unlocks.GetUnlockPercentage(World), 25);

    // A product not counted yet gets its counter (saved) at 0.
    world().UnlockStep = 1;
    EXPECT_FALSE(world().ProducedProducts.Contains("Meat"));
    // This query changes the save: it adds the missing Meat counter at 0. The default of -1 in the
    // next check tells an added 0 from an absent entry.
    EXPECT_EQ(unlocks.GetUnlockPercentage(World), 0);
    EXPECT_EQ(world().ProducedProducts.Get("Meat", -1.0), 0);

    world().UnlockStep = 4;
    world().ProducedProducts.Set("Planks", 1000);
    // The last step reports 0 although 1000 Planks meet its amount of 1 many times over.
    EXPECT_EQ(unlocks.GetUnlockPercentage(World), 0);
    EXPECT_EQ(unlocks.GetUnlockPercentage("Nowhere"), 0);
}

// The path is a flat list with three entries per zone: region, zone, building.
TEST_F(UnlockManagerTest, PathForAProductListsTheFirstUnlockedMakerOfEachZone) {
    // Unlocking the building is enough for it to be listed; none of its factories is started.
    game.BuildingOf(Town, ProductionWorld::Sawmill).Unlocked = true;
    const Strings townFirst = {Region, Town, ProductionWorld::Sawmill, Region, Forest, ProductionWorld::Lumberjack};
    const Strings forestFirst = {Region, Forest, ProductionWorld::Lumberjack, Region, Town, ProductionWorld::Sawmill};
    // The flag picks the order of the zones, lowest id first with true and highest first with
    // false. Each group of three keeps its inner order.
    EXPECT_EQ(unlocks.GetPathForProduct("Wood", true), townFirst);     // "...Town1" before "...Zone0"
    EXPECT_EQ(unlocks.GetPathForProduct("Wood", false), forestFirst);  // the quest popup: highest id first

    game.BuildingOf(Town, ProductionWorld::Sawmill).Unlocked = false;
    EXPECT_EQ(unlocks.GetPathForProduct("Wood", true), (Strings{Region, Forest, ProductionWorld::Lumberjack}));
    EXPECT_EQ(unlocks.GetPathForProduct("Apples", true),
              (Strings{"Event0_Region0", "Event0_Region0_Zone0", "Event0_Region0_Orchard"}));
    // The sawmill makes Planks but is locked again, so the path is empty instead of leading to a
    // locked building.
    EXPECT_TRUE(unlocks.GetPathForProduct("Planks", true).empty());
    EXPECT_TRUE(unlocks.GetPathForProduct("Gold", false).empty());
}

// ---- on the shipped content, through the game model -----------------------------------

int stepUnlocking(const std::string& target) {
    // Looks the step up by what it unlocks, so the tests do not depend on its position in the
    // shipped list. If nothing matches, the test is marked as failed but runs on with index 0.
    const auto& steps = qel::Definitions::UNLOCKSTEPS.At(World);
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i].BuildingUnlocked == target) return static_cast<int>(i);
    ADD_FAILURE() << "no quest unlocks " << target;
    return 0;
}

TEST(UnlockManagerGame, AClaimRunsTheRateSimulationAgain) {
    testsupport::GameHarness h;
    h.StartNewGame();
    auto& unlocks = *h.Game->UnlockManager();
    const auto step = unlocks.GetCurrentUnlockStepDefinition(World);
    // The rest depends on this quest being first in the shipped content, so the test stops here if
    // it is not.
    ASSERT_EQ(step.BuildingUnlocked, "World0_Region0_Hunter");
    // Sets exactly the amount the definition asks for, which keeps the test valid if the amount
    // changes.
    h.World().ProducedProducts.Set(step.Product, step.Amount);
    const double rateBefore = h.MoneyRate();

    EXPECT_EQ(unlocks.UnlockNextStep(World), "World0_Region0_Hunter");

    EXPECT_EQ(h.World().UnlockStep, 1);
    // No time is stepped between the two readings, so the higher rate comes from the claim itself.
    EXPECT_GT(h.MoneyRate(), rateBefore);
}

TEST(UnlockManagerGame, ATradingPostOutsideTheStartingRegionNavigatesToItsRegion) {
    testsupport::GameHarness h;
    h.StartNewGame();
    auto& unlocks = *h.Game->UnlockManager();
    const int index = stepUnlocking("Town2");
    const auto& def = qel::Definitions::UNLOCKSTEPS.At(World)[static_cast<std::size_t>(index)];
    h.World().UnlockStep = index;
    h.World().ProducedProducts.Set(def.Product, def.Amount);
    auto& zone = *h.World().Zones.At("World0_Region1_Zone5");
    // Must be locked at first, or the unlock checks below would prove nothing.
    ASSERT_FALSE(zone.Unlocked);

    // For a zone in another region the answer is the region's id both before and after the claim,
    // unlike Town1, which gives its zone and then its own name.
    EXPECT_EQ(unlocks.GetNextUnlock(World), "World0_Region1");
    EXPECT_EQ(unlocks.UnlockNextStep(World), "World0_Region1");
    EXPECT_TRUE(zone.Unlocked);
    EXPECT_TRUE(zone.TradePostUnlocked);
    EXPECT_EQ(h.World().UnlockStep, index + 1);
}

}  // namespace
