// The game model's start on the shipped content: a new game, the version
// migration of older saves, the unlock repair, the remote tuning of the
// tables and the event worlds.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "framework/AchievementDefinition.h"
#include "framework/EventManager.h"
#include "game/Definitions.h"
#include "game/QelBonusManager.h"
#include "game/QelGame.h"
#include "game/TransportManager.h"
#include "game/TransportRoute.h"
#include "support/GameHarness.h"
#include "support/WorldIds.h"

namespace {

using qel::Definitions;
using qel::TutorialEnum;
using testsupport::GameHarness;

using testsupport::worldids::Lumberjack;
using testsupport::worldids::Hunter;
using testsupport::worldids::Forest;

// Goes by the Unlocked flag and not by factory levels, so it counts what quests or the start have
// opened.
int CountUnlockedBuildings(const qel::World& world) {
    int n = 0;
    for (const auto& [zoneId, zone] : world.Zones)
        for (const auto& [buildingId, building] : zone->Buildings) n += building->Unlocked ? 1 : 0;
    return n;
}

bool Logged(const engine::CapturingLogSink& log, const std::string& text) { return log.Contains(text); }

TEST(QelGameStart, NewGameBuildsTheMainWorldFromTheTables) {
    // 40 is pinned so that the money checked below can be traced to the remote value.
    GameHarness h({{"StartGold", "40"}});
    auto& game = h.StartNewGame();

    ASSERT_EQ(h.Save->Worlds.size(), 1u);
    const auto& world = h.World();
    // The tables group zones by region while the world holds them in one flat map, so the regions
    // are added up before the sizes are compared.
    std::size_t zones = 0;
    for (const auto& [regionId, region] : Definitions::REGIONS.At("World0")) zones += region.Zones.size();
    EXPECT_EQ(world.Zones.size(), zones);
    EXPECT_EQ(world.TransportRoutes.size(), Definitions::TRANSPORTROUTES.At("World0").size());
    EXPECT_EQ(CountUnlockedBuildings(world), 1);
    for (const auto& [zoneId, zone] : world.Zones) EXPECT_EQ(zone->Unlocked, zoneId == Forest) << zoneId;
    EXPECT_TRUE(world.Zones.At(Forest)->Buildings.At(Lumberjack)->Unlocked);
    EXPECT_EQ(h.Money(), 40);
    // False here although the default of the save is true: new games use the current quest list,
    // and saves that lack the member stay on the legacy one.
    EXPECT_FALSE(h.Save->LegacyQuest);
    EXPECT_EQ(h.Save->Characters.size(), Definitions::CHARACTERS.size());
    EXPECT_EQ(h.Save->Language, "English");
    // The save is linked and simulated from the start.
    EXPECT_NE(world.TransportRoutes.ElementAt(0).second->StartZone, nullptr);
    EXPECT_TRUE(game.Initialized());
    EXPECT_FALSE(game.OfflineIncome());
}

TEST(QelGameStart, RemoteNumbersOutsideTheirRangeFallBackToTheLocalDefaults) {
    // A missing or broken remote number reads 0 (or worse): prices and quest
    // amounts must not become 0.
    GameHarness h({{"ProductPriceMultiplier", "1.5"}, {"WoodQuestOverride", "25"}});
    h.StartNewGame();
    // Copied as a number, since each start sets up the shared tables anew. The starts below must
    // come back to this price, which also shows that the multiplier is not applied on top of
    // prices already scaled.
    const double price = Definitions::PRODUCTS.At("Wood").SellPrice;
    ASSERT_GT(price, 0);
    // An existing save reads the values pinned for the installation.
    GameHarness::Pin("ProductPriceMultiplier", "0");
    GameHarness::Pin("WoodQuestOverride", "0");
    h.Start(GameHarness::Copy(*h.Save));
    EXPECT_DOUBLE_EQ(Definitions::PRODUCTS.At("Wood").SellPrice, price);
    EXPECT_EQ(Definitions::UNLOCKSTEPS.At("World0").front().Amount, 25);
    // NaN is neither below nor above any limit, so it needs a check of its own besides the one
    // that catches 0.
    GameHarness::Pin("ProductPriceMultiplier", "NaN");
    h.Start(GameHarness::Copy(*h.Save));
    EXPECT_DOUBLE_EQ(Definitions::PRODUCTS.At("Wood").SellPrice, price);
}

TEST(QelGameStart, NegativeStartMoneyIsNoDebt) {
    GameHarness h({{"StartGold", "-100"}});
    h.StartNewGame();
    EXPECT_EQ(h.Money(), 0);
}

TEST(QelGameStart, PriceMultiplierScalesEverySellPrice) {
    GameHarness plain;
    plain.StartNewGame();
    // Has to be read before the second game starts, because both games use the same static tables
    // and the new start replaces the prices.
    const double base = Definitions::PRODUCTS.At("Planks").SellPrice;
    GameHarness h({{"ProductPriceMultiplier", "2"}});
    h.StartNewGame();
    EXPECT_DOUBLE_EQ(Definitions::PRODUCTS.At("Planks").SellPrice, 2 * base);
}

// ---- version migration ------------------------------------------------------------

// A save as an old build left it: the last zone and route of the design
// missing, no building ids, no characters, production counters of one product.
std::shared_ptr<qel::QelGameSave> OldSave(GameHarness& h, int unlockStep, TutorialEnum tutorial) {
    // Starts a real game on the given harness and then takes parts away from a copy, so the old
    // save follows the tables as they are now. The harness is left with that game running until
    // the caller starts it again.
    h.StartNewGame();
    auto save = GameHarness::Copy(*h.Save);
    auto& world = *save->Worlds.At("World0");
    world.Zones.Remove(world.Zones.ElementAt(world.Zones.size() - 1).first);
    world.TransportRoutes.Remove(world.TransportRoutes.ElementAt(world.TransportRoutes.size() - 1).first);
    for (const auto& [zoneId, zone] : world.Zones)
        for (const auto& [buildingId, building] : zone->Buildings) building->BuildingId.clear();
    save->Characters.Clear();
    world.ProducedProducts.Clear();
    world.ProducedProductsTotal.Clear();
    // The only counter left. Its value of 12 shows whether the migration adds the missing products
    // without clearing the one that is there.
    world.ProducedProducts.Set("Wood", 12);
    world.UnlockStep = unlockStep;
    save->TutorialEnumStep = tutorial;
    save->LegacyQuest = true;
    // An odd amount that no start or reward would give by chance, so a reset or a second payment
    // shows at once.
    save->Currencies.Set("Money", 1234);
    return save;
}

// One version and the migration steps expected to run for it; the test recognises a step by its
// line in the log.
struct VersionCase {
    const char* Version;
    bool Reset;
    bool Quests;
    bool Tutorial;
};

class VersionMigration : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionMigration, RunsTheStepsOfItsVersion) {
    const auto& c = GetParam();
    // Must exist before the start, since the lines it looks for are written while the save is
    // being migrated.
    engine::CapturingLogSink log;
    GameHarness h;
    h.Start(OldSave(h, 2, TutorialEnum::FTUE_HUNTER_UNLOCK), c.Version);
    EXPECT_EQ(Logged(log, "RESET GAME"), c.Reset);
    EXPECT_EQ(Logged(log, "New Quest Migration"), c.Quests);
    EXPECT_EQ(Logged(log, "New Tutorial Migration"), c.Tutorial);
    // The quest index 2 becomes 4 if the quest step ran. This holds for 0.0.9 too: the reset does
    // not stop the later steps from running.
    EXPECT_EQ(h.World().UnlockStep, c.Quests ? 4 : 2);
    EXPECT_EQ(h.Save->TutorialEnumStep, c.Tutorial ? TutorialEnum::FTUE_TOWN_UNLOCK : TutorialEnum::FTUE_HUNTER_UNLOCK);
}

// The rows sit around the limits: 0.0.9 is reset and 0.0.11 is not, 0.0.12 still gets the quest
// step and 0.0.15 does not, 0.0.15 gets the tutorial step and 0.0.22 does not. The parts must be
// compared as numbers, because as text 0.0.9 would come after 0.0.11.
INSTANTIATE_TEST_SUITE_P(Versions, VersionMigration,
                         ::testing::Values(VersionCase{"0.0.9", true, true, true},
                                           VersionCase{"0.0.11", false, true, true},
                                           VersionCase{"0.0.12", false, true, true},
                                           VersionCase{"0.0.15", false, false, true},
                                           VersionCase{"0.0.22", false, false, false},
                                           VersionCase{"1.0.0", false, false, false},
                                           // Cannot be compared: left alone rather than reset.
                                           VersionCase{"0.0", false, false, false}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so 0.0.9
                             // becomes v0_0_9.
                             std::string name = info.param.Version;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return "v" + name;
                         });

TEST(QelGameStart, QuestAndTutorialMigrationTables) {
    struct Case {
        int Step;
        int Expected;
    };
    // The shift is not the same everywhere: index 0 stays, 1 moves by one, and 2 and 5 move by
    // two. Version 0.0.14 is still old enough for the quest step.
    for (const auto& c : std::vector<Case>{{0, 0}, {1, 2}, {2, 4}, {5, 7}}) {
        GameHarness h;
        h.Start(OldSave(h, c.Step, TutorialEnum::FTUE_INTRODUCTION), "0.0.14");
        EXPECT_EQ(h.World().UnlockStep, c.Expected) << c.Step;
    }
    // Steps up to 7 stay, later ones move by two: 8 becomes 10 and 28 becomes 30. 29 would become
    // 31, past FTUE_FINISHED, and is held at 30.
    for (const auto& c : std::vector<Case>{{7, 7}, {8, 10}, {28, 30}, {29, 30}}) {
        GameHarness h;
        h.Start(OldSave(h, 0, static_cast<TutorialEnum>(c.Step)), "0.0.21");
        EXPECT_EQ(static_cast<int>(h.Save->TutorialEnumStep), c.Expected) << c.Step;
    }
}

TEST(QelGameStart, OldestSupportedSaveIsMigratedToTheCurrentDesign) {
    GameHarness h;
    // 0.0.11: the oldest version that is migrated rather than reset. Its
    // quest index 3 becomes 5 (two quests were put in front), so the two
    // quests before it that unlock buildings were claimed.
    h.Start(OldSave(h, 3, TutorialEnum::FTUE_TOWN_EXPLAINATION), "0.0.11");
    const auto& world = h.World();

    std::size_t zones = 0;
    for (const auto& [regionId, region] : Definitions::REGIONS.At("World0")) zones += region.Zones.size();
    EXPECT_EQ(world.Zones.size(), zones);
    EXPECT_EQ(world.TransportRoutes.size(), Definitions::TRANSPORTROUTES.At("World0").size());
    for (const auto& [zoneId, zone] : world.Zones)
        for (const auto& [buildingId, building] : zone->Buildings) EXPECT_EQ(building->BuildingId, buildingId);
    EXPECT_EQ(h.Save->Characters.size(), Definitions::CHARACTERS.size());
    // OldSave left one product in the first map and none in the second, so nearly all of these
    // entries must have been added by the start.
    for (const auto& [product, def] : Definitions::PRODUCTS) {
        EXPECT_TRUE(world.ProducedProducts.Contains(product)) << product;
        EXPECT_TRUE(world.ProducedProductsTotal.Contains(product)) << product;
    }
    EXPECT_EQ(world.ProducedProducts.At("Wood"), 12);
    EXPECT_EQ(world.UnlockStep, 5);
    EXPECT_EQ(h.Save->TutorialEnumStep, TutorialEnum::FTUE_OPEN_TRANSPORT);
    // The legacy quest list is kept, and the quests claimed in it are unlocked.
    const auto& steps = Definitions::UNLOCKSTEPS.At("World0");
    // Walks the five quests in front of the current one, indexes 0 to 4, which are the ones that
    // count as claimed.
    for (int i = 0; i < world.UnlockStep; ++i) {
        const auto& step = steps[static_cast<std::size_t>(i)];
        // A quest that pays money opens nothing, so there is no building to look for.
        if (step.MoneyReward > 0) continue;
        bool unlocked = false;
        for (const auto& [zoneId, zone] : world.Zones) {
            // The name of an unlock can mean a building or a trading post, so both are searched.
            // Find gives null in the zones that do not have the building.
            if (const auto* b = zone->Buildings.Find(step.BuildingUnlocked)) unlocked |= (*b)->Unlocked;
            if (zone->TradePostName == step.BuildingUnlocked) unlocked |= zone->TradePostUnlocked;
        }
        EXPECT_TRUE(unlocked) << step.BuildingUnlocked;
    }
    // The claimed quests were applied once more during the start, yet the money is what the save
    // brought along.
    EXPECT_EQ(h.Money(), 1234);
    EXPECT_TRUE(h.Game->Initialized());
}

TEST(QelGameStart, ClaimedQuestsAreAppliedAgainButMoneyIsNeverPaidTwice) {
    GameHarness h;
    // Index 4 means that the first four quests are claimed, and one of them pays coins. Their
    // unlocks must appear while the 1234 stays.
    auto save = OldSave(h, 4, TutorialEnum::FTUE_FINISHED);
    save->LegacyQuest = false;  // UnlockSteps: Hunter, Town1, coins, Sawmill
    h.Start(save);
    const auto& world = h.World();
    const auto& forest = *world.Zones.At(Forest);
    EXPECT_TRUE(forest.Buildings.At(Hunter)->Unlocked);
    // The first automatic factory comes with the building, free.
    const auto& hunterLevels = forest.Buildings.At(Hunter)->FactoryLevels;
    EXPECT_EQ(hunterLevels.At("World0_Region0_Hunter_1"), 0);  // by hand
    // Of the three factories only the second is at level 1. The first is worked by hand and stays
    // at 0, so giving the free level to the first entry would be wrong.
    EXPECT_EQ(hunterLevels.At("World0_Region0_Hunter_2"), 1);
    EXPECT_EQ(hunterLevels.At("World0_Region0_Hunter_3"), 0);
    bool town = false;
    for (const auto& [zoneId, zone] : world.Zones) town |= zone->TradePostName == "Town1" && zone->TradePostUnlocked;
    EXPECT_TRUE(town);
    EXPECT_EQ(h.Money(), 1234);

    // Already unlocked buildings stay as they are (no factory reset).
    forest.Buildings.At(Hunter)->FactoryLevels.At("World0_Region0_Hunter_2") = 7;
    // The 7 set above is carried over by the copy. If the unlock were applied again to an open
    // building, the level would fall back to 1.
    h.Start(GameHarness::Copy(*h.Save));
    // The world is fetched again, since `world` and `forest` belong to the save of the former
    // start.
    EXPECT_EQ(h.World().Zones.At(Forest)->Buildings.At(Hunter)->FactoryLevels.At("World0_Region0_Hunter_2"), 7);
}

TEST(QelGameStart, SaveNamingZonesTheTablesLackStopsTheStart) {
    GameHarness h;
    auto save = OldSave(h, 0, TutorialEnum::FTUE_FINISHED);
    auto zone = std::make_shared<qel::Zone>();
    zone->ZoneId = "World0_Region9_Zone99";
    save->Worlds.At("World0")->Zones.Set(zone->ZoneId, zone);
    h.Game = std::make_unique<qel::QelGame>(nullptr);
    // A refused start does not throw: it leaves Initialized() false and puts the reason in
    // StartError(). A caller has to ask for both before using the game.
    h.Game->InitFromSave(save, "1.0.0");
    EXPECT_FALSE(h.Game->Initialized());
    ASSERT_TRUE(h.Game->StartError());
    // The message must name the zone, so that the cause can be found from the text alone.
    EXPECT_NE(h.Game->StartError()->find("World0_Region9_Zone99"), std::string::npos) << *h.Game->StartError();
    // A stopped game does not run.
    const double money = save->Currencies.At("Money");
    // Ten seconds on a stopped game must leave the save as it is, so Update has to check the state
    // before it touches anything.
    h.Game->Update(10.0f);
    EXPECT_EQ(save->Currencies.At("Money"), money);
}

TEST(QelGameStart, SaveWithoutAMainWorldStopsTheStartAndKeepsTheSave) {
    // Missing, or null as a damaged file reads; old versions run the
    // migration steps that reach into the main world.
    for (const char* version : {"1.0.0", "0.0.5"}) {
        for (const bool null : {false, true}) {
            SCOPED_TRACE(std::string(version) + (null ? " null world" : " missing world"));
            GameHarness h;
            auto save = OldSave(h, 3, TutorialEnum::FTUE_FINISHED);
            save->Worlds.Remove("World0");
            // With a null entry Contains still says yes, so looking for the key is not enough; the
            // pointer itself has to be checked as well.
            if (null) save->Worlds.Set("World0", nullptr);
            h.Game = std::make_unique<qel::QelGame>(nullptr);
            h.Game->InitFromSave(save, version);
            EXPECT_FALSE(h.Game->Initialized());
            ASSERT_TRUE(h.Game->StartError());
            EXPECT_NE(h.Game->StartError()->find("World0"), std::string::npos) << *h.Game->StartError();
            EXPECT_EQ(save->Currencies.At("Money"), 1234);
            // A null entry is still there and a missing one is still missing: the start neither
            // removes the damaged world nor puts a new one in its place, which could hide the
            // loss.
            EXPECT_EQ(save->Worlds.Contains("World0"), null);
        }
    }
}

TEST(QelGameStart, SkipTutorialFinishesTheTutorialOnEveryStart) {
    GameHarness h({{"SkipTutorial", "true"}});
    // An existing save in the middle of the tutorial, so the flag must work on loaded games and
    // not just on new ones.
    h.Start(OldSave(h, 0, TutorialEnum::FTUE_HUNTER_UNLOCK));
    EXPECT_EQ(h.Save->TutorialEnumStep, TutorialEnum::FTUE_FINISHED);
}

TEST(QelGameStart, EmptyLanguageBecomesEnglish) {
    GameHarness h;
    auto save = OldSave(h, 0, TutorialEnum::FTUE_FINISHED);
    save->Language.clear();
    h.Start(save);
    EXPECT_EQ(h.Save->Language, "English");
}

TEST(QelGameStart, ReachedAchievementStagesAreAnnounced) {
    GameHarness h;
    auto& game = h.StartNewGame();
    std::vector<std::string> announced;
    auto connection = game.OnNewAchievement.Connect(
        [&](const qel::QelGame::AchievementPtr& achievement) { announced.push_back(achievement->AchievementTitle.value_or("")); });
    auto achievement = std::make_shared<pryl::AchievementDefinition>();
    achievement->AchievementTitle = "Rich";
    // Sent straight from the bonus manager's signal, so what is tested is that the game passes it
    // on to its own listeners, once.
    game.BonusManager()->AchievementReached.Emit(achievement);
    EXPECT_EQ(announced, std::vector<std::string>{"Rich"});
}

// ---- event worlds ---------------------------------------------------------------------

TEST(EventWorlds, RunningEventAddsItsWorldWithLinkedRoutesAndItsEndRemovesThem) {
    GameHarness h;
    auto& game = h.StartNewGame();
    // Stands for money left from an earlier event. Building a new event world must set it back to
    // 0, which is checked below.
    h.Save->Currencies.Set("EventMoney", 77);
    game.EventManager()->BuildRunningEvent.Emit("Harvest");

    ASSERT_TRUE(h.Save->Worlds.Contains("Event0"));
    auto& event = h.World("Event0");
    EXPECT_EQ(event.EventId, "Harvest");
    EXPECT_EQ(h.Save->Currencies.At("EventMoney"), 0);
    EXPECT_TRUE(event.Zones.At("Event0_Region0_Zone0")->Buildings.At("Event0_Region0_Orchard")->Unlocked);
    // A copy of the shared pointer, not a reference: the route is still compared after its world
    // has been removed. `event` is a plain reference and must not be used after that point.
    auto route = event.TransportRoutes.ElementAt(0).second;
    // Added mid-session, its routes are linked and run once a vessel is bought.
    ASSERT_NE(route->StartZone, nullptr);
    ASSERT_NE(route->EndZone, nullptr);
    // The link must lead to the zone object of this same world which the tables name as the start,
    // not just to some zone.
    EXPECT_EQ(route->StartZone, event.Zones.At(route->Definition()->StartZone).get());
    route->UpgradeTransport(route->VesselLevels.ElementAt(0).first, false);
    game.Update(1.0f);
    // A reference to the manager's own list, so the search after the clean-up sees the current
    // contents and not an older copy.
    auto& running = game.TransportManager()->RunningTransports;
    EXPECT_NE(std::find(running.begin(), running.end(), route), running.end());
    // The rates cover both worlds.
    ASSERT_TRUE(h.Save->SimulationResult);
    EXPECT_TRUE(h.Save->SimulationResult->Worlds.Contains("Event0"));

    h.Save->Currencies.Set("EventMoney", 5);
    game.EventManager()->CleanUpRunningEvent.Emit();
    EXPECT_FALSE(h.Save->Worlds.Contains("Event0"));
    // The route is gone right after the signal, without a tick in between, so no update can run a
    // transport whose world no longer exists.
    EXPECT_EQ(std::find(running.begin(), running.end(), route), running.end());
    EXPECT_EQ(h.Save->Currencies.At("EventMoney"), 5);  // the event money stays
    // The rates are different: they are worked out again in an update, so the event world leaves
    // them only with this tick.
    game.Update(1.0f);
    EXPECT_FALSE(h.Save->SimulationResult->Worlds.Contains("Event0"));
}

TEST(EventWorlds, CleanUpWithOnlyTheMainWorldRemovesNothing) {
    GameHarness h;
    auto& game = h.StartNewGame();
    // No event was built, so the clean-up finds no event world and must not take the main world
    // for one.
    game.EventManager()->CleanUpRunningEvent.Emit();
    EXPECT_TRUE(h.Save->Worlds.Contains("World0"));
    EXPECT_EQ(h.Save->Worlds.size(), 1u);
}

TEST(EventWorlds, AnEventWhoseWorldIsThereAlreadyKeepsThePlayersProgress) {
    GameHarness h;
    auto& game = h.StartNewGame();
    game.EventManager()->BuildRunningEvent.Emit("Harvest");
    h.World("Event0").UnlockStep = 3;
    h.Save->Currencies.Set("EventMoney", 900);
    // The same signal a second time, with the world already there. Building it anew would set the
    // quest index and the money to 0, as the first signal does, so 3 and 900 show that it was left
    // alone.
    game.EventManager()->BuildRunningEvent.Emit("Harvest");
    EXPECT_EQ(h.World("Event0").UnlockStep, 3);
    EXPECT_EQ(h.Save->Currencies.At("EventMoney"), 900);
}

}  // namespace
