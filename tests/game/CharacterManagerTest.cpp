// The guild members with the data manager's items: experience and levels
// read every tick, rank-ups paid with the player's spendable experience.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Character.h"
#include "game/CharacterManager.h"
#include "support/RunningQelGame.h"

namespace {

using qel::CharacterLevel;

// Runs a whole game, so an item amount set with SetItem reaches a character only once the game's
// Update or the character's own Update has read it. Update(0) reads it without letting any time
// pass.
class CharacterItems : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(g.Start()); }
    qel::Character& Get(const std::string& id) { return *g.Save().Characters.At(id); }
    // Compares the whole recorded call with "Event " plus the name, so an event whose name merely
    // begins the same is not counted.
    std::vector<std::string> Tracked(const std::string& event) {
        std::vector<std::string> found;
        for (const auto& call : g.H.Tracking.Provider->Calls())
            if (call == "Event " + event) found.push_back(call);
        return found;
    }

    testsupport::RunningQelGame g;
};

TEST_F(CharacterItems, TheTickReadsExperienceAndLevelFromTheItem) {
    auto& hero = Get("Character002");
    g.SetItem("Character002", 299);
    g.Game().Update(0.5f);
    EXPECT_EQ(hero.Experience, 299);
    EXPECT_EQ(hero.Level, CharacterLevel::LEVEL_0);
    EXPECT_EQ(hero.NextLevel, CharacterLevel::LEVEL_1);

    // The levels begin at 0, 300, 1500 and 6300. At 300 the character has just entered LEVEL_1, so
    // the way to LEVEL_2 is 1500 - 300 = 1200, all of it still missing.
    g.SetItem("Character002", 300);
    g.Game().Update(0.5f);
    EXPECT_EQ(hero.Level, CharacterLevel::LEVEL_1);
    EXPECT_EQ(hero.NextLevel, CharacterLevel::LEVEL_2);
    EXPECT_EQ(hero.GetTotalExperienceToNextLevel(), 1200);
    EXPECT_EQ(hero.GetExperienceNeeded(), 1200);
    EXPECT_EQ(hero.GetProgress(), 0);
}

TEST_F(CharacterItems, RankUpSpendsExactlyWhatIsMissing) {
    auto& hero = Get("Character002");
    // 1000 leaves 1500 - 1000 = 500 missing, so 499 spendable experience is one short. The refused
    // rank-up must also send no event.
    g.SetItem("Character002", 1000);
    g.SetItem("Experience", 499);
    hero.Update(0);
    ASSERT_EQ(hero.GetExperienceNeeded(), 500);
    EXPECT_FALSE(hero.CanRankUp());
    EXPECT_FALSE(hero.RankUp());
    EXPECT_TRUE(Tracked("UpgradedCharacter").empty());

    // 620 - 500 = 120 stays with the player, because a rank-up moves just the missing amount from
    // one item to the other.
    g.SetItem("Experience", 620);
    EXPECT_TRUE(hero.CanRankUp());
    EXPECT_EQ(g.Game().CharacterManager()->UpgradeableCharacterCount(), 1);
    EXPECT_TRUE(hero.RankUp());
    // Read at once, without waiting for the tick.
    EXPECT_EQ(hero.Experience, 1500);
    EXPECT_EQ(hero.Level, CharacterLevel::LEVEL_2);
    EXPECT_EQ(g.Data().GetItemAmount("Character002"), 1500);
    EXPECT_EQ(g.Data().GetItemAmount("Experience"), 120);
    EXPECT_EQ(Tracked("UpgradedCharacter").size(), 1u);
    EXPECT_FALSE(hero.CanRankUp());
    EXPECT_EQ(g.Game().CharacterManager()->UpgradeableCharacterCount(), 0);
}

TEST_F(CharacterItems, NoRankUpAtTheTopLevelWhateverTheExperience) {
    auto& hero = Get("Character003");
    // 7000 lies past the last threshold, 6300, so there is no further level to pay for.
    g.SetItem("Character003", 7000);
    g.SetItem("Experience", 1000000);
    hero.Update(0);
    ASSERT_EQ(hero.Level, CharacterLevel::LEVEL_3);
    EXPECT_FALSE(hero.CanRankUp());
    EXPECT_FALSE(hero.RankUp());
    EXPECT_EQ(g.Data().GetItemAmount("Experience"), 1000000);
}

TEST_F(CharacterItems, UnassignAllSendsEveryoneOutOfWork) {
    auto& zone = *g.World().Zones.At("World0_Region0_Zone0");
    auto& a = Get("Character001");
    auto& b = Get("Character002");
    a.Assign(zone.Buildings.At("World0_Region0_Lumberjack").get(), nullptr);
    b.Assign(nullptr, g.World().TransportRoutes.At("World0_Route0").get());
    // Set by hand to show that leaving work cuts a running ability short and starts the full
    // cooldown.
    a.ActiveBoostTimer = 100;
    g.Game().CharacterManager()->UnassignAll();
    EXPECT_FALSE(a.IsWorking());
    EXPECT_FALSE(b.IsWorking());
    EXPECT_EQ(a.BoostCooldownTimer, 3600);
    // The event goes out once per character in the save, including those who had no workplace.
    EXPECT_EQ(Tracked("UnassignedCharacter").size(), g.Save().Characters.size());
}

}  // namespace
