// The character tab of a building or a route over the root screen model:
// which cards it lists, assigning, unassigning and the ability, with their
// effect on the saved characters and workplaces, the texts of the cards and
// the tutorial steps the tab moves.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RootFixture.h"
#include "game/Building.h"
#include "game/Character.h"
#include "game/QelGameSave.h"
#include "game/TransportRoute.h"
#include "game/World.h"
#include "game/Zone.h"
#include "game/screens/BuildingCharacterContext.h"
#include "game/screens/CharacterSelectionContext.h"
#include "game/screens/TutorialContext.h"

namespace {

using qel::TutorialEnum;
using namespace qel::display;
using rootfixture::RootFixture;

// The tests share one pattern: build a tab over the fixture's root for a building or a route, act
// through a card or a command path, then compare three places: the tab's cards, the characters and
// workplaces in the running game, and the tracked events. GoogleTest makes a new fixture object
// per test, so nothing assigned in one test is seen by the next.
class CharacterSelection : public ::testing::Test {
protected:
    // Step 30 stands for a finished tutorial, which the last test shows is left alone by
    // assigning. Tests that are not about the tutorial therefore need not care which step an
    // assignment would cause.
    void SetUp() override {
        f.SetTutorialStep(30);
        // Greta (speed), Old Tomas (cost), Brannoc (speed) found; the rest locked.
        Give("Character001", 0);
        // The 300 experience puts this character at LEVEL_1 while the other two stay at 0. The
        // expected list order and the 50 % effect text both depend on that difference.
        Give("Character002", 300);
        Give("Character003", 0);
    }

    // The save takes a change and not a target, so the wanted experience is turned into a
    // difference: with 120 held and 300 wanted, 180 is added. The update with zero time lets the
    // character run its tick on the new amount without any timer moving on.
    qel::Character& Give(const std::string& id, int experience) {
        const int now = f.Data.GetItemAmount(id);
        EXPECT_TRUE(f.Data.changeItemAmount(id, experience - now, 0));
        auto& character = *f.Game.Save->Characters.At(id);
        character.Update(0);
        return character;
    }
    qel::Character& Get(const std::string& id) { return *f.Game.Save->Characters.At(id); }
    // The zone keeps ownership of the building; the raw pointer is good as long as the fixture's
    // world is. Callers that leave the zone out get the first zone of the first region.
    qel::Building* Building(const std::string& id, const std::string& zone = "World0_Region0_Zone0") {
        return f.Game.World().Zones.At(zone)->Buildings.At(id).get();
    }
    qel::Building* Lumberjack() { return Building("World0_Region0_Lumberjack"); }
    // Looks through the zones because the building's zone is not fixed here. The result is null
    // when no zone has it, and the tests use it unchecked, so the world data must contain this
    // building.
    qel::Building* Hunter() {
        for (const auto& [zoneId, zone] : f.Game.World().Zones)
            if (auto* slot = zone->Buildings.Find("World0_Region0_Hunter")) return slot->get();
        return nullptr;
    }
    qel::TransportRoute* Route() { return f.Game.World().TransportRoutes.At("World0_Route0").get(); }
    // Keeps the order of the cards, so comparing the result with a vector checks the sorting as
    // well as the membership.
    static std::vector<std::string> Listed(const CharacterSelectionContext& tab) {
        std::vector<std::string> ids;
        for (const auto& card : tab.Characters) ids.push_back(card->Name.Get());
        return ids;
    }
    // Searches the list alone. The character assigned to the tab's own target is not in that list,
    // so asking for it here gives null; it has to be read from AssignedCharacter. The returned
    // shared pointer keeps a card alive even when its own action makes the tab rebuild the list.
    static std::shared_ptr<BuildingCharacterContext> Card(const CharacterSelectionContext& tab, const std::string& id) {
        for (const auto& card : tab.Characters)
            if (card->Name.Get() == id) return card;
        return nullptr;
    }
    // Compares the whole recorded call with "Event " plus the name, so an event whose name merely
    // begins the same way is not counted. Calls made directly on a character during a test's setup
    // count too.
    int Tracked(const std::string& event) {
        int n = 0;
        for (const auto& call : f.Tracking.Provider->Calls()) n += call == "Event " + event;
        return n;
    }
    int Step() const { return static_cast<int>(f.Game.Save->TutorialEnumStep); }

    RootFixture f;
};

// ---- the lists -----------------------------------------------------------------------

TEST_F(CharacterSelection, BuildingWithoutCharacterListsEveryUnlockedOneAndNoLockedOne) {
    CharacterSelectionContext tab(f.Root.get(), Lumberjack(), nullptr);
    EXPECT_FALSE(tab.CharacterAssignedHere.Get());
    EXPECT_EQ(tab.AssignedCharacter.Get(), nullptr);
    // Old Tomas at LEVEL_1 first, then by name: Brannoc, Greta.
    EXPECT_EQ(Listed(tab), (std::vector<std::string>{"Character002", "Character003", "Character001"}));
    for (const auto& card : tab.Characters) EXPECT_FALSE(card->IsCurrentSelected.Get());
}

// Both workplaces are filled before the table runs, with different characters, so the name on the
// assigned card tells which target the tab chose. When both targets are passed the building wins.
TEST_F(CharacterSelection, TheTargetIsTheBuildingThenTheRouteThenNothing) {
    Get("Character001").Assign(Lumberjack(), nullptr);
    Get("Character003").Assign(nullptr, Route());
    struct Case {
        const char* name;
        qel::Building* building;
        qel::TransportRoute* route;
        // Null means that no assigned card is expected; it selects the other branch of the loop
        // below.
        const char* assigned;
    };
    const Case cases[] = {
        {"building", Lumberjack(), nullptr, "Character001"},
        {"building and route", Lumberjack(), Route(), "Character001"},
        {"route", nullptr, Route(), "Character003"},
        {"neither", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterSelectionContext tab(f.Root.get(), c.building, c.route);
        if (c.assigned) {
            ASSERT_NE(tab.AssignedCharacter.Get(), nullptr);
            EXPECT_EQ(tab.AssignedCharacter.Get()->Name.Get(), c.assigned);
            EXPECT_TRUE(tab.AssignedCharacter.Get()->IsCurrentSelected.Get());
            EXPECT_TRUE(tab.CharacterAssignedHere.Get());
            // Three characters are unlocked and the one assigned here leaves the list, so two
            // remain. In the case without a target all three are listed, although two of them are
            // working elsewhere.
            EXPECT_EQ(tab.Characters.size(), 2u);
        } else {
            EXPECT_EQ(tab.AssignedCharacter.Get(), nullptr);
            EXPECT_FALSE(tab.CharacterAssignedHere.Get());
            EXPECT_EQ(tab.Characters.size(), 3u);
        }
    }
}

// ---- assign and unassign -------------------------------------------------------------

TEST_F(CharacterSelection, AssignPutsTheCharacterToWorkHereAndRebuildsTheTab) {
    CharacterSelectionContext tab(f.Root.get(), Lumberjack(), nullptr);
    // Holding this shared pointer keeps the old card alive through the rebuild. Its address cannot
    // be reused meanwhile, which makes the later comparison with the new card meaningful.
    const auto before = tab.Characters[1];
    ASSERT_EQ(before->Name.Get(), "Character003");
    // The number in the path is a zero-based position in the list. The order is Character002,
    // Character003, Character001, so 1 reaches Character003, as the check just before confirms.
    ASSERT_TRUE(tab.InvokeCommand("Characters.1.Assign"));

    auto& brannoc = Get("Character003");
    // An assignment is a link in both directions, held as pointers for the running game and as ids
    // as well. All four have to agree, or the two sides would disagree about who works where.
    EXPECT_EQ(brannoc.AssignedBuilding, Lumberjack());
    EXPECT_EQ(Lumberjack()->AssignedCharacter, &brannoc);
    EXPECT_EQ(brannoc.AssignedBuildingId, "World0_Region0_Lumberjack");
    EXPECT_EQ(Lumberjack()->AssignedCharacterId, "Character003");
    EXPECT_EQ(Tracked("AssignedCharacterToBuilding"), 1);

    ASSERT_NE(tab.AssignedCharacter.Get(), nullptr);
    EXPECT_EQ(tab.AssignedCharacter.Get()->Name.Get(), "Character003");
    EXPECT_TRUE(tab.AssignedCharacter.Get()->IsCurrentSelected.Get());
    EXPECT_TRUE(tab.AssignedCharacter.Get()->IsWorking.Get());
    EXPECT_TRUE(tab.CharacterAssignedHere.Get());
    EXPECT_EQ(Listed(tab), (std::vector<std::string>{"Character002", "Character001"}));
    // New cards, never the old ones.
    EXPECT_NE(tab.AssignedCharacter.Get(), before);
    // This tick has no check after it; it just has to run through on the rebuilt cards.
    tab.Update(0.1f);
}

TEST_F(CharacterSelection, AssigningACharacterOfAnotherBuildingMovesIt) {
    auto& greta = Get("Character001");
    // Done before the tab exists, so the tab finds a character who is working, but not here. Such
    // a card stays in the list with IsWorking set and IsCurrentSelected clear.
    greta.Assign(Hunter(), nullptr);
    CharacterSelectionContext tab(f.Root.get(), Lumberjack(), nullptr);
    auto card = Card(tab, "Character001");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->IsWorking.Get());
    EXPECT_FALSE(card->IsCurrentSelected.Get());
    card->Assign();

    EXPECT_EQ(Hunter()->AssignedCharacter, nullptr);
    // The old workplace must lose the id as well as the pointer, since the two are separate
    // fields.
    EXPECT_FALSE(Hunter()->AssignedCharacterId.has_value());
    EXPECT_EQ(greta.AssignedBuilding, Lumberjack());
    ASSERT_NE(tab.AssignedCharacter.Get(), nullptr);
    EXPECT_EQ(tab.AssignedCharacter.Get()->Name.Get(), "Character001");
    EXPECT_TRUE(tab.AssignedCharacter.Get()->IsCurrentSelected.Get());
}

TEST_F(CharacterSelection, AssigningToARouteDisplacesItsCharacter) {
    auto& greta = Get("Character001");
    auto& tomas = Get("Character002");
    greta.Assign(nullptr, Route());
    CharacterSelectionContext tab(f.Root.get(), nullptr, Route());
    ASSERT_EQ(tab.AssignedCharacter.Get()->Name.Get(), "Character001");
    // The temporary pointer returned by Card lives until the end of this statement, so the card
    // outlasts the rebuild that its own Assign sets off.
    Card(tab, "Character002")->Assign();

    EXPECT_FALSE(greta.IsWorking());
    EXPECT_EQ(tomas.AssignedTransportRoute, Route());
    EXPECT_EQ(Route()->AssignedCharacter, &tomas);
    // The count is 2 because the setup assigned Character001 to the route directly on the
    // character, and the card's Assign adds the second event.
    EXPECT_EQ(Tracked("AssignedCharacterToTransport"), 2);
    EXPECT_EQ(tab.AssignedCharacter.Get()->Name.Get(), "Character002");
    EXPECT_EQ(tab.AssignedCharacter.Get()->WorksIn.Get(), "Works in: Warehouse (Whispering Woods)");
    auto displaced = Card(tab, "Character001");
    ASSERT_NE(displaced, nullptr);
    EXPECT_FALSE(displaced->IsWorking.Get());
    // Without a workplace the label stays and ends in its space, so the comparison includes that
    // trailing space.
    EXPECT_EQ(displaced->WorksIn.Get(), "Works in: ");
}

TEST_F(CharacterSelection, UnassignDuringARunningAbilityEndsItIntoTheCooldown) {
    auto& greta = Get("Character001");
    greta.Assign(Lumberjack(), nullptr);
    CharacterSelectionContext tab(f.Root.get(), Lumberjack(), nullptr);
    auto assigned = tab.AssignedCharacter.Get();
    ASSERT_TRUE(assigned->CanBoost.Get());
    ASSERT_TRUE(assigned->InvokeCommand("ActivateBoost"));
    f.Frames.Step(2);  // the game takes the ability up
    tab.Update(0.1f);
    EXPECT_TRUE(assigned->BoostActive.Get());
    EXPECT_FALSE(assigned->CanBoost.Get());
    EXPECT_EQ(Tracked("CharacterBoostUsed"), 1);

    // Goes through the tab's path and not the card held above, which also proves that the path
    // still leads to the assigned card.
    ASSERT_TRUE(tab.InvokeCommand("AssignedCharacter.Unassign"));
    EXPECT_FALSE(greta.IsWorking());
    EXPECT_EQ(Lumberjack()->AssignedCharacter, nullptr);
    // Ending a running ability early starts the full cooldown of 3600 seconds, which the card
    // below shows as 1h. Without a running ability no cooldown starts, as the next test shows.
    EXPECT_EQ(greta.BoostCooldownTimer, 3600);
    EXPECT_EQ(Tracked("UnassignedCharacter"), 1);
    EXPECT_FALSE(tab.CharacterAssignedHere.Get());
    // The character is back in the list after the rebuild, so the new card is looked up there; the
    // pointer taken earlier belongs to the card from before.
    auto card = Card(tab, "Character001");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->HasCooldown.Get());
    EXPECT_FALSE(card->BoostActive.Get());
    EXPECT_FALSE(card->CanBoost.Get());
    EXPECT_EQ(card->CooldownTimer.Get(), "1h until the ability is ready");
}

TEST_F(CharacterSelection, UnassigningACharacterWhoWorksNowhereOnlyTracks) {
    CharacterSelectionContext tab(f.Root.get(), Lumberjack(), nullptr);
    Card(tab, "Character003")->Unassign();
    // No ability was running, so there is nothing to cool down and the timer stays at 0. The event
    // is reported all the same.
    EXPECT_EQ(Get("Character003").BoostCooldownTimer, 0);
    EXPECT_EQ(Tracked("UnassignedCharacter"), 1);
    EXPECT_EQ(tab.Characters.size(), 3u);
}

TEST_F(CharacterSelection, AbilityOfACharacterInItsCooldownDoesNothing) {
    auto& greta = Get("Character001");
    greta.BoostCooldownTimer = 100;
    // The timer was set by hand; this tick without elapsed time lets the character work out its
    // state from it before the tab reads that state.
    greta.Update(0);
    CharacterSelectionContext tab(f.Root.get(), Lumberjack(), nullptr);
    auto card = Card(tab, "Character001");
    EXPECT_FALSE(card->CanBoost.Get());
    // Calls the action directly although CanBoost is false, so the refusal is checked in the
    // action and not merely in the state shown for the button.
    card->ActivateBoost();
    // Gives the character a tick in which a wrongly accepted ability would begin; without it the
    // next check could pass too early.
    greta.Update(0);
    EXPECT_FALSE(greta.BoostActive);
    EXPECT_EQ(Tracked("CharacterBoostUsed"), 0);
}

// ---- texts ---------------------------------------------------------------------------

TEST_F(CharacterSelection, CardTextsShowWorkplaceStateAndTheEffectWithItsDuration) {
    Get("Character001").Assign(Lumberjack(), nullptr);
    CharacterSelectionContext tab(f.Root.get(), Lumberjack(), nullptr);
    const auto& greta = *tab.AssignedCharacter.Get();
    EXPECT_EQ(greta.WorksIn.Get(), "Works in: Lumberjack");
    EXPECT_EQ(greta.CurrentState.Get(), "State: <color=#9CC733>Working");
    EXPECT_EQ(greta.EffectWithTime.Get(), "<b>150.00 %</b> 10min");
    EXPECT_EQ(greta.BoostTimer.Get(), "0s");
    EXPECT_FALSE(greta.HasCooldown.Get());
    EXPECT_EQ(greta.CooldownTimer.Get(), "");

    const auto& tomas = *Card(tab, "Character002");  // cost-reducing at LEVEL_1: 1 / 2
    EXPECT_EQ(tomas.CurrentState.Get(), "State: <color=#FA2227>Idle");
    EXPECT_EQ(tomas.EffectWithTime.Get(), "<b>50.00 %</b> 10min");
}

TEST_F(CharacterSelection, TheTabsTickShowsTheAbilityRunningDown) {
    auto& greta = Get("Character001");
    greta.Assign(Lumberjack(), nullptr);
    CharacterSelectionContext tab(f.Root.get(), Lumberjack(), nullptr);
    tab.AssignedCharacter.Get()->ActivateBoost();
    // This frame of 0.1 seconds starts the ability, and the 59.9 seconds after it make 60 in all.
    // Ten minutes less one gives the expected 9min.
    f.Frames.Step(1, 0.1f);
    greta.Update(59.9f);  // one minute of the ability gone
    // The character has already moved on; the card's text follows with the tab's tick.
    tab.Update(0.1f);
    EXPECT_EQ(tab.AssignedCharacter.Get()->BoostTimer.Get(), "9min");
}

// ---- tutorial ------------------------------------------------------------------------

TEST_F(CharacterSelection, TutorialHighlightsAndStepsFollowTheFirstCharacter) {
    // Set before the tab is built, because the highlights are checked straight after construction
    // without a tick.
    f.SetTutorialStep(26);
    CharacterSelectionContext tab(f.Root.get(), Lumberjack(), nullptr);
    auto greta = Card(tab, "Character001");
    EXPECT_TRUE(greta->TutorialAssignHighlighted.Get());
    EXPECT_FALSE(greta->TutorialEffectHighlighted.Get());
    EXPECT_FALSE(Card(tab, "Character002")->TutorialAssignHighlighted.Get());

    greta->Assign();
    EXPECT_EQ(Step(), 27);
    // Assign replaced the cards, so the highlights for step 27 have to be read from the new
    // assigned card and not from the one held above.
    auto assigned = tab.AssignedCharacter.Get();
    EXPECT_FALSE(assigned->TutorialAssignHighlighted.Get());
    EXPECT_TRUE(assigned->TutorialEffectHighlighted.Get());

    assigned->ActivateBoost();
    EXPECT_EQ(Step(), 28);
    // The step is already 28, but the highlight on an existing card is refreshed by the tab's
    // tick, for which zero elapsed time is enough.
    tab.Update(0);
    EXPECT_FALSE(assigned->TutorialEffectHighlighted.Get());

    // At 29 the first character's buttons move the tutorial back.
    f.SetTutorialStep(29);
    assigned->Unassign();
    // The unassigned character is back in the list, so the lookup finds it. The step is read after
    // both calls, so the check covers their joint result: 29 goes back to 27.
    Card(tab, "Character001")->Assign();
    EXPECT_EQ(Step(), 27);

    // Other characters and a finished tutorial leave it alone.
    f.SetTutorialStep(26);
    // This displaces Character001 from the building and returns it to the list, which is what lets
    // the lookup for the finished tutorial below find its card.
    Card(tab, "Character002")->Assign();
    EXPECT_EQ(Step(), 26);
    f.SetTutorialStep(30);
    Card(tab, "Character001")->Assign();
    EXPECT_EQ(Step(), 30);
}

}  // namespace
