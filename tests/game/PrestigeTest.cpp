// Prestige: the multiplier a reset would give, the start money, and the
// reset of the main world with what it keeps.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/EventManager.h"
#include "game/Character.h"
#include "game/CharacterManager.h"
#include "game/PrestigeManager.h"
#include "game/QelGame.h"
#include "game/TransportManager.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ZoneContext.h"
#include "support/GameHarness.h"
#include "support/RunningQelGame.h"

namespace {

using qel::PrestigeManager;

// The world with exactly `buildings` buildings open (each with one factory
// at level 1, in save order) and the first `tradeposts` trading posts unlocked.
void OpenBuildings(qel::World& world, int buildings, int tradeposts) {
    // Both counts are copies that run down to 0 while the zones are walked in save order, so what
    // is left at the end tells how many buildings or trading posts the world was short of.
    for (const auto& [zoneId, zone] : world.Zones) {
        zone->TradePostUnlocked = false;
        // Zones without a trading post name are passed over without using up the count. The flag
        // was cleared one line earlier, so posts beyond the first ones end up locked even if a
        // former call had opened them.
        if (!zone->TradePostName.empty() && tradeposts > 0) {
            zone->TradePostUnlocked = true;
            --tradeposts;
        }
        for (const auto& [buildingId, building] : zone->Buildings) {
            // Levels go to 0 in buildings past the wanted number too. The table test calls this
            // again and again on one world, and a level left from a bigger case would be counted
            // in a smaller one.
            for (auto& [factoryId, level] : building->FactoryLevels) level = 0;
            if (buildings > 0 && !building->FactoryLevels.empty()) {
                // One factory at level 1 is enough for the building to count as open. The Unlocked
                // flag is not touched here, so the counts the tests expect rest on the factory
                // levels.
                building->FactoryLevels.ElementAt(building->FactoryLevels.size() - 1).second = 1;
                --buildings;
            }
        }
    }
    // A failed ASSERT leaves this helper but not the test that called it, which goes on with the
    // partly opened world.
    ASSERT_EQ(buildings, 0) << "the world has too few buildings";
    ASSERT_EQ(tradeposts, 0) << "the world has too few trading posts";
}

// With the new rule the gain comes in whole steps: 14 + 3 = 17 counted, (17 - 1) / 8 = 2, so 1
// becomes 3, while 10 counted give 9 / 8 cut down to 1. With the old rule the fraction stays, 1 +
// 9 / 8 = 2.125, and the divisor is 8 at a stored multiplier of 1 but 16 at 4. The reset is
// offered in the cases that count 10 or more.
TEST(PrestigeMultiplier, NextMultiplierByRuleStoredMultiplierAndCount) {
    struct Case {
        bool useNew;
        double stored;
        int buildings, tradeposts;
        double next;
        bool can;
    };
    const std::vector<Case> cases = {
        {true, 1, 9, 0, 2, false},  // (9 - 1) / 8 = 1, but not yet offered
        {true, 1, 10, 0, 2, true},  {true, 1, 15, 1, 2, true},   {true, 1, 14, 3, 3, true},
        {true, 2.5, 12, 1, 3.5, true},  // 13 counted: +1
        {false, 1, 10, 0, 2.125, true}, {false, 1, 9, 0, 2, false},
        {false, 4, 14, 3, 5, true},     // 16 / (2 x 8)
        {false, 4, 4, 1, 4 + 4.0 / 16, false},
        {true, 1, 1, 0, 1, false},  // the lumberjack alone adds nothing
    };
    testsupport::GameHarness h;
    h.StartNewGame();
    for (const auto& c : cases) {
        testsupport::GameHarness::Pin("UseNewPrestige", c.useNew ? "True" : "False");
        OpenBuildings(h.World(), c.buildings, c.tradeposts);
        h.World().PrestigeMultiplier = c.stored;
        // A new manager for each case, because it remembers its count and the check below needs
        // one that has not counted yet.
        PrestigeManager prestige(*h.Save);
        // The order of the calls matters: even with 17 open the first answer is no, and the
        // multiplier has to be read before CanPrestige is asked again.
        EXPECT_FALSE(prestige.CanPrestige()) << "before the first count";
        EXPECT_DOUBLE_EQ(prestige.GetPrestigeMultiplier(), c.next)
            << c.useNew << " " << c.stored << " " << c.buildings << "+" << c.tradeposts;
        EXPECT_EQ(prestige.UnlockedBuildingCount(), c.buildings + c.tradeposts);
        EXPECT_EQ(prestige.CanPrestige(), c.can) << c.buildings << "+" << c.tradeposts;
    }
}

TEST(PrestigeMultiplier, ADamagedStoredMultiplierCountsFromOne) {
    testsupport::GameHarness h;
    h.StartNewGame();
    testsupport::GameHarness::Pin("UseNewPrestige", "False");
    OpenBuildings(h.World(), 10, 0);
    // Zero, a negative number, NaN and infinity would each spoil the sum or the divisor. Taken as
    // 1, they all lead to 1 + (10 - 1) / 8 = 2.125.
    for (double stored : std::vector<double>{0.0, -4.0, std::nan(""), INFINITY}) {
        h.World().PrestigeMultiplier = stored;
        PrestigeManager prestige(*h.Save);
        EXPECT_DOUBLE_EQ(prestige.GetPrestigeMultiplier(), 2.125) << stored;
    }
}

TEST(PrestigeMoney, StartMoneyByMultiplier) {
    // Up to a multiplier of 3 the amount stays at 1600; above it the money doubles with each half
    // step, so 3.5 gives 3200, 4 gives 6400 and 5 gives 1600 x 16 = 25600. Growth of that kind
    // leaves the range of a double long before 1e6, which is why a finite result is checked
    // separately.
    const std::vector<std::pair<double, double>> cases = {
        {1, 1600}, {2, 1600}, {3, 1600}, {3.5, 3200}, {4, 6400}, {5, 25600}};
    for (const auto& [multiplier, money] : cases)
        EXPECT_DOUBLE_EQ(PrestigeManager::GetPrestigeMoney(multiplier), money) << multiplier;
    // Far beyond any play the money stays a number.
    EXPECT_TRUE(std::isfinite(PrestigeManager::GetPrestigeMoney(1e6)));
    // NaN compares false with everything, so an ordinary range check can let it through; the
    // lowest start money is expected for it.
    EXPECT_DOUBLE_EQ(PrestigeManager::GetPrestigeMoney(std::nan("")), 1600);
}

// ---- the reset --------------------------------------------------------------------------

class PrestigeReset : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests may use the game without
    // checking the start again. The pinned rule makes 10 open buildings worth a multiplier of 2
    // and 17 worth 3.
    void SetUp() override {
        ASSERT_TRUE(g.Start());
        testsupport::GameHarness::Pin("UseNewPrestige", "True");
    }
    // The reference points into the character object the save holds. The reset test takes it
    // before the reset and reads it afterwards, which works because characters are kept.
    qel::Character& Get(const std::string& id) { return *g.Save().Characters.At(id); }
    // Counts the calls whose whole text matches, adding each comparison as 0 or 1. The list also
    // holds what was tracked earlier, so a caller compares against a number taken beforehand.
    int Tracked(const std::string& event) {
        int n = 0;
        for (const auto& call : g.H.Tracking.Provider->Calls()) n += call == "Event " + event;
        return n;
    }
    // A running "Harvest" event with its world in the save.
    void RunHarvest() {
        // The hook answers just the property that marks an event and gives nothing for others. The
        // lambda captures nothing, so it stays valid after this helper has returned.
        pryl::EventManager::CurrentPromotionWithProperty() = [](std::string_view property) {
            return property == pryl::EventManager::IsEventProperty ? std::optional<std::string>("Harvest")
                                                                   : std::nullopt;
        };
        g.H.Step(2);
        ASSERT_TRUE(g.Save().Worlds.Contains("Event0"));
    }

    testsupport::RunningQelGame g;
};

TEST_F(PrestigeReset, FewerThanTenBuildingsRefuseTheReset) {
    OpenBuildings(g.World(), 9, 0);
    g.Save().Currencies.Set("Money", 5000);
    // A successful reset puts a new manager in place, so an unchanged pointer shows that the
    // refused one did not get that far.
    auto* before = g.Game().PrestigeManager();
    EXPECT_FALSE(before->Prestige());
    EXPECT_EQ(g.Game().PrestigeManager(), before);
    EXPECT_EQ(g.Save().Currencies.At("Money"), 5000);
}

TEST_F(PrestigeReset, ResetsTheMainWorldAndKeepsTheRest) {
    auto& world = g.World();
    // 17 counted is the smallest number that reaches a second whole step: (17 - 1) / 8 = 2, hence
    // the multiplier of 3 asserted below.
    OpenBuildings(world, 14, 3);
    world.UnlockStep = 6;
    world.Zones.At("World0_Region0_Zone0")->ProductStorage.Set("Wood", 900);
    g.Save().Currencies.Set("Money", 1e9);
    g.Save().Currencies.Set("Apples", 77);
    g.Save().GlobalSpeedBoostTimer.Set("World0", 1200);
    g.Save().Bonus.BuildingBoostTimer.Set("World0_Region0_Lumberjack", 300);
    g.Save().TutorialEnumStep = qel::TutorialEnum::FTUE_FINISHED;
    g.Save().PrestigeCount = 3;
    g.Save().MaxBuildingsOwned = 17;
    g.SetItem("Character001", 1600);
    g.SetItem("Experience", 345);

    auto& hero = Get("Character001");
    auto& helper = Get("Character002");
    // One character works in a building and the other on a route, so that both kinds of assignment
    // have something to clear.
    hero.Assign(world.Zones.At("World0_Region0_Zone0")->Buildings.At("World0_Region0_Lumberjack").get(), nullptr);
    helper.Assign(nullptr, world.TransportRoutes.At("World0_Route0").get());
    g.Game().Update(0.1f);
    hero.ActivateBoost();
    g.Game().Update(0.1f);
    ASSERT_TRUE(hero.BoostActive);
    ASSERT_EQ(hero.Level, qel::CharacterLevel::LEVEL_2);
    // Read after the ticks above and not assumed to be 300, since a running timer may have lost
    // time by now.
    const double adBoost = g.Save().Bonus.BuildingBoostTimer.At("World0_Region0_Lumberjack");
    const int unassignedBefore = Tracked("UnassignedCharacter");

    // This pointer is kept on purpose: Prestige() replaces the very manager it is running in, and
    // the checks below still ask the old one.
    auto* prestige = g.Game().PrestigeManager();
    const double next = prestige->GetPrestigeMultiplier();
    ASSERT_EQ(next, 3);
    ASSERT_TRUE(prestige->Prestige());

    // The manager that ran the reset was replaced and is still there until the next tick.
    EXPECT_NE(g.Game().PrestigeManager(), prestige);
    EXPECT_EQ(prestige->UnlockedBuildingCount(), 17);

    // Fetched from the save again; the reference taken before the reset need not be the world that
    // is in the save now.
    auto& fresh = g.World();
    EXPECT_EQ(fresh.PrestigeMultiplier, 3);
    EXPECT_EQ(fresh.UnlockStep, 0);
    int unlocked = 0;
    for (const auto& [zoneId, zone] : fresh.Zones)
        for (const auto& [buildingId, building] : zone->Buildings) unlocked += building->Unlocked;
    EXPECT_EQ(unlocked, 1);
    const auto& lumberjack = *fresh.Zones.At("World0_Region0_Zone0")->Buildings.At("World0_Region0_Lumberjack");
    EXPECT_TRUE(lumberjack.Unlocked);
    EXPECT_EQ(lumberjack.FactoryLevels.At("World0_Region0_Lumberjack_1"), 1);
    EXPECT_EQ(fresh.Zones.At("World0_Region0_Zone0")->ProductStorage.At("Wood"), 0);
    // GetPrestigeMoney(3) is 1600, so the 1e9 from before is replaced and not added to.
    EXPECT_EQ(g.Save().Currencies.At("Money"), PrestigeManager::GetPrestigeMoney(3));

    // Kept.
    EXPECT_EQ(g.Save().Currencies.At("Apples"), 77);
    EXPECT_EQ(g.Save().GlobalSpeedBoostTimer.At("World0"), 1200);
    EXPECT_EQ(g.Save().Bonus.BuildingBoostTimer.At("World0_Region0_Lumberjack"), adBoost);
    EXPECT_EQ(g.Save().TutorialEnumStep, qel::TutorialEnum::FTUE_FINISHED);
    EXPECT_EQ(g.Save().PrestigeCount, 3);
    EXPECT_EQ(g.Save().MaxBuildingsOwned, 17);
    EXPECT_EQ(g.Data().GetItemAmount("Character001"), 1600);
    EXPECT_EQ(g.Data().GetItemAmount("Experience"), 345);
    EXPECT_EQ(hero.Level, qel::CharacterLevel::LEVEL_2);

    // Everyone out of work; the running ability ended into its cooldown.
    for (const auto& [id, character] : g.Save().Characters) {
        EXPECT_FALSE(character->IsWorking()) << id;
        EXPECT_EQ(character->AssignedBuildingId, std::nullopt) << id;
        EXPECT_EQ(character->AssignedTransportRouteId, std::nullopt) << id;
    }
    EXPECT_EQ(lumberjack.AssignedCharacter, nullptr);
    EXPECT_EQ(hero.ActiveBoostTimer, 0);
    EXPECT_EQ(hero.BoostCooldownTimer, 3600);
    // The event is sent for every character in the save, although the test put only two of them to
    // work.
    EXPECT_EQ(Tracked("UnassignedCharacter") - unassignedBefore, static_cast<int>(g.Save().Characters.size()));

    // The root screen model shows the fresh world on the forest.
    auto* root = g.Root();
    ASSERT_NE(root, nullptr);
    ASSERT_FALSE(root->Worlds.empty());
    const auto& zone = root->Worlds[0]->ActiveZone.Get();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->ZoneId.Get(), "World0_Region0_Zone0");

    // The game runs on with the new managers; the old ones go with the tick.
    const double money = g.Save().Currencies.At("Money");
    g.H.Step(30);
    EXPECT_TRUE(g.Game().Initialized());
    EXPECT_GE(g.Save().Currencies.At("Money"), money);
}

TEST_F(PrestigeReset, AJoinedEventKeepsItsWorld) {
    RunHarvest();
    g.Save().EventJoined = "Harvest";
    // The copied pointer keeps the world alive through the reset. That keeps the references below
    // valid and makes the later comparison of addresses meaningful.
    auto eventWorld = g.Save().Worlds.At("Event0");
    auto& eventZone = *eventWorld->Zones.ElementAt(0).second;
    eventZone.ProductStorage.Set(eventZone.ProductStorage.ElementAt(0).first, 42);
    const std::string currency = "EventMoney";
    g.Save().Currencies.Set(currency, 55);
    auto& eventRoute = *eventWorld->TransportRoutes.ElementAt(0).second;
    // A route runs only with a vessel, so one is bought here for the check of the running
    // transports at the end.
    eventRoute.UpgradeTransport(eventRoute.VesselLevels.ElementAt(0).first, true);
    OpenBuildings(g.World(), 10, 0);
    // Ten counted give 2. Reading the multiplier also makes the manager count, which comes before
    // the reset is asked for.
    ASSERT_TRUE(g.Game().PrestigeManager()->GetPrestigeMultiplier() > 1);

    ASSERT_TRUE(g.Game().PrestigeManager()->Prestige());
    ASSERT_TRUE(g.Save().Worlds.Contains("Event0"));
    // Compares pointers: the event world must be the same object, not a rebuilt one with equal
    // contents.
    EXPECT_EQ(g.Save().Worlds.At("Event0"), eventWorld);
    EXPECT_EQ(eventZone.ProductStorage.ElementAt(0).second, 42);
    EXPECT_EQ(g.Save().Currencies.At(currency), 55);
    // Linked and running again with the new managers.
    for (const auto& [routeId, route] : eventWorld->TransportRoutes) EXPECT_NE(route->StartZone, nullptr) << routeId;
    g.H.Step(5);
    bool running = false;
    for (const auto& route : g.Game().TransportManager()->RunningTransports) running |= route.get() == &eventRoute;
    EXPECT_TRUE(running);
    EXPECT_TRUE(g.Save().Worlds.Contains("Event0"));
}

TEST_F(PrestigeReset, AnEventNotJoinedLosesItsWorld) {
    RunHarvest();
    g.Save().EventJoined = "";
    OpenBuildings(g.World(), 10, 0);
    ASSERT_TRUE(g.Game().PrestigeManager()->GetPrestigeMultiplier() > 1);
    // Same event and same 10 buildings as in the test before; EventJoined alone decides that the
    // event world goes and just the main world is left.
    ASSERT_TRUE(g.Game().PrestigeManager()->Prestige());
    EXPECT_FALSE(g.Save().Worlds.Contains("Event0"));
    EXPECT_EQ(g.Save().Worlds.size(), 1u);
}

}  // namespace
