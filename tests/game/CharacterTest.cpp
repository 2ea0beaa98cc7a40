// A guild member on its own: levels from experience, the ability's run and
// cooldown over long and short steps, and its workplace.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/Building.h"
#include "game/Character.h"
#include "game/CharacterManager.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/TransportRoute.h"
#include "support/GameHarness.h"
#include "support/RecordingTrackingProvider.h"

namespace {

using qel::Character;
using qel::CharacterLevel;

// Levels begin at -100, 0, 300, 1500 and 6300 experience. Total is the distance between the
// current and the next threshold, gained is the experience above the current one, and needed is
// the rest. For 900: total 1500 - 300 = 1200, gained 900 - 300 = 600, needed 600, progress 0.5.
TEST(CharacterLevels, LevelAndExperienceArithmeticFromTheExperience) {
    struct Case {
        int experience;
        CharacterLevel level, next;
        int total, gained, needed;
        double progress;
    };
    // The rows sit on both sides of the thresholds, where an off-by-one would show. LOCKED starts
    // at -100, so -1 has already gained 99 of 100.
    const std::vector<Case> cases = {
        {-100, CharacterLevel::LOCKED, CharacterLevel::LEVEL_0, 100, 0, 100, 0.0},
        {-1, CharacterLevel::LOCKED, CharacterLevel::LEVEL_0, 100, 99, 1, 0.99},
        {0, CharacterLevel::LEVEL_0, CharacterLevel::LEVEL_1, 300, 0, 300, 0.0},
        {299, CharacterLevel::LEVEL_0, CharacterLevel::LEVEL_1, 300, 299, 1, 299.0 / 300},
        {300, CharacterLevel::LEVEL_1, CharacterLevel::LEVEL_2, 1200, 0, 1200, 0.0},
        {900, CharacterLevel::LEVEL_1, CharacterLevel::LEVEL_2, 1200, 600, 600, 0.5},
        {1500, CharacterLevel::LEVEL_2, CharacterLevel::LEVEL_3, 4800, 0, 4800, 0.0},
        {6299, CharacterLevel::LEVEL_2, CharacterLevel::LEVEL_3, 4800, 4799, 1, 4799.0 / 4800},
    };
    for (const auto& c : cases) {
        Character character;
        character.Experience = c.experience;
        // Derives Level and NextLevel from Experience. The getters below build on both, so this
        // has to run after each change of Experience.
        character.SetCharacterRarity();
        EXPECT_EQ(character.Level, c.level) << c.experience;
        EXPECT_EQ(character.NextLevel, c.next) << c.experience;
        EXPECT_EQ(character.GetTotalExperienceToNextLevel(), c.total) << c.experience;
        EXPECT_EQ(character.GetAlreadyGainedForNextLevel(), c.gained) << c.experience;
        EXPECT_EQ(character.GetExperienceNeeded(), c.needed) << c.experience;
        EXPECT_DOUBLE_EQ(character.GetProgress(), c.progress) << c.experience;
    }
}

// At the top, level and next level are the same, so the distance between them is 6300 - 6300 = 0.
// A plain gained / total would then divide by zero, which is why the progress is checked for being
// finite before it is compared with 1.
TEST(CharacterLevels, TopLevelKeepsTheNextLevelAndShowsAFullBar) {
    Character character;
    // 2000 is inside LEVEL_2, which makes LEVEL_3 the next level first. The jump to 100000 must
    // then leave that value standing, as nothing comes after it.
    character.Experience = 2000;
    character.SetCharacterRarity();
    ASSERT_EQ(character.NextLevel, CharacterLevel::LEVEL_3);
    character.Experience = 100000;
    character.SetCharacterRarity();
    EXPECT_EQ(character.Level, CharacterLevel::LEVEL_3);
    EXPECT_EQ(character.NextLevel, CharacterLevel::LEVEL_3);
    const double progress = character.GetProgress();
    EXPECT_TRUE(std::isfinite(progress));
    EXPECT_EQ(progress, 1.0);
    // Without a data manager nothing can be spent, and the top is the top.
    EXPECT_FALSE(character.CanRankUp());
}

// The strength starts at 1.0 for LOCKED and grows by 0.5 a level. The first argument asks for a
// preview, the second for the strength one level higher, which even LEVEL_3 answers: 3.0 + 0.5 =
// 3.5.
TEST(CharacterLevels, StrengthOfTheAbilityByLevel) {
    struct Case {
        CharacterLevel level;
        double now, next;
    };
    const std::vector<Case> cases = {{CharacterLevel::LOCKED, 1.0, 1.5},  {CharacterLevel::LEVEL_0, 1.5, 2.0},
                                     {CharacterLevel::LEVEL_1, 2.0, 2.5}, {CharacterLevel::LEVEL_2, 2.5, 3.0},
                                     {CharacterLevel::LEVEL_3, 3.0, 3.5}};
    for (const auto& c : cases) {
        Character character;
        character.Level = c.level;
        // Previews ignore the timer; the effect itself needs a running ability.
        EXPECT_EQ(character.GetBoostAmount(true, false), c.now);
        EXPECT_EQ(character.GetBoostAmount(true, true), c.next);
        EXPECT_EQ(character.GetBoostAmount(false, false), 0);
        // One second on the timer is enough. The amount depends on ActiveBoostTimer here and not
        // on BoostActive, since no Update has run to set that flag.
        character.ActiveBoostTimer = 1;
        EXPECT_EQ(character.GetBoostAmount(false, false), c.now);
    }
}

// ---- the ability ----------------------------------------------------------------------

TEST(CharacterAbility, OneStepOfTheRunAndTheCooldown) {
    // One Update from given timers. active and cooldown are the seconds left before the step, and
    // the After fields are what must remain. Timers may end below zero, and the flags have to
    // treat such a value as run out.
    struct Case {
        const char* name;
        double active, cooldown;
        float step;
        double activeAfter, cooldownAfter;
        bool boostActive, canBoost;
    };
    // A step of 100 counts as short and one of 200 as long. With 600 left, a step of 1000
    // overshoots the end by 400, so the cooldown is 3600 - 400 = 3200. A short step of 100 with 50
    // left takes its full length instead: 3600 - 100 = 3500. A cooldown already below zero is set
    // to 0 and not reduced further, so -5 gives 0, while 0 less a step of 1 gives -1.
    const std::vector<Case> cases = {
        // A long step that ends the ability counts the cooldown from the end.
        {"long step ends the run", 600, 0, 1000, -400, 3200, false, false},
        {"long step ends the run exactly", 600, 0, 600, 0, 3600, false, false},
        // A long step inside the run leaves the cooldown alone.
        {"long step inside the run", 600, 0, 200, 400, 0, true, false},
        {"short step inside the run", 600, 0, 100, 500, -100, true, false},
        // A short step counts whole against the cooldown just set.
        {"short step ends the run", 50, 0, 100, -50, 3500, false, false},
        {"cooldown runs out", 0, 3600, 3600, 0, 0, false, true},
        {"cooldown runs on", 0, 3600, 100, 0, 3500, false, false},
        {"cooldown below zero becomes zero", 0, -5, 10, 0, 0, false, true},
        {"a step of 0 changes nothing", 0, 100, 0, 0, 100, false, false},
        {"ready stays ready", 0, 0, 1, 0, -1, false, true},
    };
    for (const auto& c : cases) {
        Character character;
        character.ActiveBoostTimer = c.active;
        character.BoostCooldownTimer = c.cooldown;
        character.Update(c.step);
        EXPECT_DOUBLE_EQ(character.ActiveBoostTimer, c.activeAfter) << c.name;
        EXPECT_DOUBLE_EQ(character.BoostCooldownTimer, c.cooldownAfter) << c.name;
        EXPECT_EQ(character.BoostActive, c.boostActive) << c.name;
        EXPECT_EQ(character.CanBoost, c.canBoost) << c.name;
    }
}

TEST(CharacterAbility, ReadyRunningCooldownReadyInSmallSteps) {
    testsupport::RecordingTracking tracking;
    Character character;
    // A step of 0 passes no time but refreshes BoostActive and CanBoost from the timers. It is
    // needed before ActivateBoost, which acts only when the ability is ready, and again afterwards
    // to see the run in the flags.
    character.Update(0);
    ASSERT_TRUE(character.CanBoost);
    character.ActivateBoost();
    EXPECT_EQ(character.ActiveBoostTimer, 600);
    character.Update(0);
    EXPECT_TRUE(character.BoostActive);
    EXPECT_FALSE(character.CanBoost);

    // The tick's steps of a tenth of a second.
    double ranFor = 0, readyAfter = 0;
    // The run of 600 and the cooldown of 3600 make the ability ready again after 4200 seconds. The
    // cap of 50000 steps is 5000 seconds, so an ability that never becomes ready fails the checks
    // below instead of looping forever.
    for (int i = 1; i <= 50000 && !character.CanBoost; ++i) {
        character.Update(0.1f);
        if (character.BoostActive) ranFor = i * 0.1;
        readyAfter = i * 0.1;
    }
    // The tolerances cover the rounding of many 0.1f steps and the one step in which a timer
    // crosses zero.
    EXPECT_NEAR(ranFor, 600, 0.2);
    EXPECT_NEAR(readyAfter, 4200, 0.5);
    EXPECT_TRUE(character.CanBoost);
    // The whole list is compared, so neither the end of the run nor the end of the cooldown may
    // send an event of its own.
    EXPECT_EQ(tracking.Provider->Calls(), std::vector<std::string>{"Event CharacterBoostUsed"});
}

TEST(CharacterAbility, ReadyRunningCooldownReadyInLongSteps) {
    Character character;
    character.Update(0);
    character.ActivateBoost();
    // The step outlasts the run by 400, which leaves 3600 - 400 = 3200 of cooldown. 3199 more
    // seconds leave one, and the next second makes the ability ready, so the total is again 4200.
    character.Update(1000);
    EXPECT_FALSE(character.BoostActive);
    EXPECT_EQ(character.BoostCooldownTimer, 3200);
    character.Update(3199);
    EXPECT_FALSE(character.CanBoost);
    character.Update(1);
    EXPECT_TRUE(character.CanBoost);
    // A second run starts as the first.
    character.ActivateBoost();
    EXPECT_EQ(character.ActiveBoostTimer, 600);
}

TEST(CharacterAbility, ActivatingWhileNotReadyDoesNothing) {
    testsupport::RecordingTracking tracking;
    Character cooling;
    cooling.BoostCooldownTimer = 1000;
    cooling.Update(0);
    cooling.ActivateBoost();
    EXPECT_EQ(cooling.ActiveBoostTimer, 0);

    Character running;
    // A second activation must not refill a run in progress: 300 seconds stay 300 and do not go
    // back to 600.
    running.ActiveBoostTimer = 300;
    running.Update(0);
    running.ActivateBoost();
    EXPECT_EQ(running.ActiveBoostTimer, 300);
    EXPECT_TRUE(tracking.Provider->Calls().empty());
}

TEST(CharacterAbility, BrokenTimersOrStepsDoNotStopTheAbilityForGood) {
    Character character;
    // NaN compares false with every number and infinity stays infinite whatever is subtracted, so
    // without a reset neither timer could ever run out. Update(0) has to replace both with values
    // that leave the ability ready.
    character.ActiveBoostTimer = std::nan("");
    character.BoostCooldownTimer = INFINITY;
    character.Update(0);
    EXPECT_TRUE(character.CanBoost);
    character.ActivateBoost();
    // A step that is NaN or negative must count as no time at all. Otherwise the first would spoil
    // the timer and the second would lengthen the run from 600 to 650.
    character.Update(std::nanf(""));
    character.Update(-50);
    EXPECT_EQ(character.ActiveBoostTimer, 600);
    EXPECT_TRUE(character.BoostActive);
}

// ---- the workplace ----------------------------------------------------------------------

class CharacterWork : public ::testing::Test {
protected:
    // Each test gets a new game, since assignments change the characters, buildings and routes of
    // the save.
    void SetUp() override { h.StartNewGame(); }

    Character& Get(const std::string& id) { return *h.Save->Characters.At(id); }
    qel::Building& BuildingOf(const std::string& zone, const std::string& building) {
        return *h.World().Zones.At(zone)->Buildings.At(building);
    }
    qel::TransportRoute& Route(const std::string& id) { return *h.World().TransportRoutes.At(id); }

    testsupport::GameHarness h;
    testsupport::RecordingTracking tracking;
};

// A link consists of four values: a pointer and a saved id on the character, and the same pair on
// the workplace. Every change has to keep the four in step, because the ids are what restores the
// pointers after loading.
TEST_F(CharacterWork, AssignLinksBothSidesAndTheSavedIds) {
    auto& hero = Get("Character001");
    auto& building = BuildingOf("World0_Region0_Zone0", "World0_Region0_Lumberjack");
    hero.Assign(&building, nullptr);
    EXPECT_EQ(hero.AssignedBuilding, &building);
    EXPECT_EQ(hero.AssignedBuildingId, "World0_Region0_Lumberjack");
    EXPECT_EQ(building.AssignedCharacter, &hero);
    EXPECT_EQ(building.AssignedCharacterId, "Character001");
    EXPECT_TRUE(hero.IsWorking());
    EXPECT_EQ(hero.GetWorkplaceLoca(), "World0_Region0_Lumberjack");

    // Moving to a route leaves the building empty on both sides.
    auto& route = Route("World0_Route0");
    // A direct move, with no Unassign in between, so Assign itself has to clear the old workplace.
    hero.Assign(nullptr, &route);
    EXPECT_EQ(building.AssignedCharacter, nullptr);
    EXPECT_EQ(building.AssignedCharacterId, std::nullopt);
    EXPECT_EQ(hero.AssignedBuilding, nullptr);
    EXPECT_EQ(hero.AssignedBuildingId, std::nullopt);
    EXPECT_EQ(hero.AssignedTransportRoute, &route);
    EXPECT_EQ(hero.AssignedTransportRouteId, "World0_Route0");
    EXPECT_EQ(route.AssignedCharacter, &hero);
    EXPECT_EQ(route.AssignedCharacterId, "Character001");
    EXPECT_EQ(hero.GetWorkplaceLoca(), "Warehouse (Whispering Woods)");

    hero.Unassign();
    EXPECT_FALSE(hero.IsWorking());
    EXPECT_EQ(route.AssignedCharacter, nullptr);
    EXPECT_EQ(route.AssignedCharacterId, std::nullopt);
    EXPECT_EQ(hero.AssignedTransportRouteId, std::nullopt);
    EXPECT_EQ(hero.GetWorkplaceLoca(), std::nullopt);
    // The move sends just the event of the new assignment. UnassignedCharacter appears once, for
    // the explicit Unassign.
    EXPECT_EQ(tracking.Provider->Calls(),
              (std::vector<std::string>{"Event AssignedCharacterToBuilding", "Event AssignedCharacterToTransport",
                                        "Event UnassignedCharacter"}));
}

TEST_F(CharacterWork, ATakenWorkplaceDisplacesItsCharacterWhoKeepsItsAbility) {
    auto& first = Get("Character001");
    auto& second = Get("Character002");
    auto& building = BuildingOf("World0_Region0_Zone0", "World0_Region0_Lumberjack");
    first.Assign(&building, nullptr);
    // Timer and flag are both set by hand because no Update runs in this test. Being displaced
    // leaves them alone, whereas Unassign would end the run and start the cooldown.
    first.ActiveBoostTimer = 250;
    first.BoostActive = true;

    second.Assign(&building, nullptr);
    EXPECT_EQ(building.AssignedCharacter, &second);
    EXPECT_EQ(building.AssignedCharacterId, "Character002");
    EXPECT_FALSE(first.IsWorking());
    EXPECT_EQ(first.AssignedBuildingId, std::nullopt);
    EXPECT_EQ(first.ActiveBoostTimer, 250);
    EXPECT_TRUE(first.BoostActive);

    // The same on a route.
    auto& route = Route("World0_Route0");
    // The first character takes the route, then the second leaves the building for it. One call
    // thus has to free the building and displace the route's character.
    first.Assign(nullptr, &route);
    second.Assign(nullptr, &route);
    EXPECT_EQ(route.AssignedCharacter, &second);
    EXPECT_FALSE(first.IsWorking());
    EXPECT_EQ(first.AssignedTransportRouteId, std::nullopt);
    // The building second left is empty.
    EXPECT_EQ(building.AssignedCharacter, nullptr);
    EXPECT_EQ(building.AssignedCharacterId, std::nullopt);
}

TEST_F(CharacterWork, BuildingAndRouteTogetherTakeTheBuildingOnly) {
    auto& hero = Get("Character001");
    auto& building = BuildingOf("World0_Region0_Zone0", "World0_Region0_Lumberjack");
    auto& route = Route("World0_Route0");
    // With both arguments given the building wins, and the route must not keep a one-sided link to
    // the character.
    hero.Assign(&building, &route);
    EXPECT_EQ(hero.AssignedBuilding, &building);
    EXPECT_EQ(hero.AssignedTransportRoute, nullptr);
    EXPECT_EQ(route.AssignedCharacter, nullptr);
}

TEST_F(CharacterWork, UnassignEndsARunningAbilityAndStartsTheCooldown) {
    auto& hero = Get("Character001");
    hero.Assign(&BuildingOf("World0_Region0_Zone0", "World0_Region0_Lumberjack"), nullptr);
    // The 400 unused seconds are lost: the cooldown starts at the full 3600 and is not shortened
    // by them.
    hero.ActiveBoostTimer = 400;
    hero.Unassign();
    EXPECT_EQ(hero.ActiveBoostTimer, 0);
    EXPECT_EQ(hero.BoostCooldownTimer, 3600);
    hero.Update(0);
    EXPECT_FALSE(hero.BoostActive);
    EXPECT_FALSE(hero.CanBoost);
}

TEST_F(CharacterWork, UnassignWithoutWorkplaceOnlyTracks) {
    auto& idle = Get("Character003");
    // An odd value that would show if Unassign restarted the cooldown for a character without a
    // workplace. The event is sent all the same.
    idle.BoostCooldownTimer = 1234;
    idle.Unassign();
    EXPECT_EQ(idle.BoostCooldownTimer, 1234);
    EXPECT_EQ(idle.ActiveBoostTimer, 0);
    EXPECT_EQ(tracking.Provider->Calls(), std::vector<std::string>{"Event UnassignedCharacter"});
}

TEST_F(CharacterWork, TheWorkplaceIsLinkedAgainAfterLoading) {
    Get("Character001").Assign(&BuildingOf("World0_Region0_Zone0", "World0_Region0_Lumberjack"), nullptr);
    Get("Character002").Assign(nullptr, &Route("World0_Route1"));
    auto copy = testsupport::GameHarness::Copy(*h.Save);
    // From here on the lookups go to the copy, so buildings and characters have to be fetched
    // again. References taken before the start would belong to the earlier save.
    h.Start(copy, "1.0.0");

    auto& building = BuildingOf("World0_Region0_Zone0", "World0_Region0_Lumberjack");
    EXPECT_EQ(Get("Character001").AssignedBuilding, &building);
    EXPECT_EQ(building.AssignedCharacter, &Get("Character001"));
    EXPECT_EQ(Get("Character002").AssignedTransportRoute, &Route("World0_Route1"));
    EXPECT_EQ(Route("World0_Route1").AssignedCharacter, &Get("Character002"));
}

TEST_F(CharacterWork, InitLinksTheSavedWorkplaceOrLeavesAMissingOneUnlinked) {
    engine::CapturingLogSink log;
    auto& hero = Get("Character001");
    // Only the id is set, as it would be in loaded data. Init has to find the route, link both
    // sides and attach the definition.
    hero.AssignedTransportRouteId = "World0_Route1";
    hero.Init(*h.Save);
    EXPECT_EQ(hero.AssignedTransportRoute, &Route("World0_Route1"));
    EXPECT_EQ(Route("World0_Route1").AssignedCharacter, &hero);
    ASSERT_NE(hero.Definition(), nullptr);
    EXPECT_EQ(hero.Definition()->CharacterId, "Character001");

    hero.AssignedTransportRouteId.reset();
    hero.AssignedBuildingId = "World0_Region9_Nowhere";
    // A second Init must also undo the link made by the first, or the route would go on pointing
    // at a character that no longer works there. The unknown building id is kept and logged.
    hero.Init(*h.Save);
    EXPECT_FALSE(hero.IsWorking());
    EXPECT_EQ(Route("World0_Route1").AssignedCharacter, nullptr);
    EXPECT_EQ(hero.AssignedBuildingId, "World0_Region9_Nowhere");
    EXPECT_TRUE(log.Contains("is not in the save"));
}

TEST_F(CharacterWork, ASavedWorkplaceThatIsGoneLeavesTheCharacterOutOfWorkAfterLoading) {
    auto copy = testsupport::GameHarness::Copy(*h.Save);
    copy->Characters.At("Character001")->AssignedBuildingId = "World0_Region0_Demolished";
    h.Start(copy, "1.0.0");
    auto& hero = Get("Character001");
    EXPECT_FALSE(hero.IsWorking());
    // Loading keeps an id it cannot resolve, so an id alone does not mean that the character is
    // working. IsWorking is the test for that.
    EXPECT_EQ(hero.AssignedBuildingId, "World0_Region0_Demolished");
    // Sending it out of work drops the stale id.
    hero.Unassign();
    EXPECT_EQ(hero.AssignedBuildingId, std::nullopt);
}

TEST_F(CharacterWork, AWorkingCycleSpeedAbilityCutsTheFrameWhereItEnds) {
    auto& hero = Get("Character001");
    ASSERT_EQ(hero.EffectType, qel::BoostType::CYCLE_SPEED);
    // The order matters: the character is at work first, Update(0) then makes the ability ready,
    // and only after that can ActivateBoost start it.
    hero.Assign(&BuildingOf("World0_Region0_Zone0", "World0_Region0_Lumberjack"), nullptr);
    hero.Update(0);
    hero.ActivateBoost();
    EXPECT_EQ(h.Game->CharacterManager()->NextAbilityEnd(), 600);
    // The frame of 2000 seconds is split where the ability ends, so its first chunk is 600 long
    // and production after that point runs without the boost. The remaining 1400 seconds count
    // against the cooldown: 3600 - 1400 = 2200.
    h.Game->Update(2000.0f);
    ASSERT_FALSE(h.Game->LastFrameChunks().empty());
    EXPECT_NEAR(h.Game->LastFrameChunks().front(), 600, 1e-3);
    EXPECT_FALSE(hero.BoostActive);
    EXPECT_NEAR(hero.BoostCooldownTimer, 3600 - 1400, 0.01);
    // 0 means that no ability end lies ahead, so a caller must not take it for a chunk length.
    EXPECT_EQ(h.Game->CharacterManager()->NextAbilityEnd(), 0);
}

}  // namespace
