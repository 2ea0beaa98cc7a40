// The character screens over the running game: the cards' texts and progress
// from the saved characters and their experience items, rank-up, the
// characters tab of the shop (order, badge, experience video) and the pack
// result popup (new, ranked up, duplicate, closing it).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Settings.h"
#include "framework/PopupManager.h"
#include "game/Character.h"
#include "game/QelGameSave.h"
#include "game/screens/CharacterBase.h"
#include "game/screens/CharacterBundleContext.h"
#include "game/screens/CharacterBundleElementContext.h"
#include "game/screens/CharacterOverview.h"
#include "game/screens/InventoryCharacterBundleContext.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ShopInventoryHolderContext.h"
#include "game/screens/TutorialContext.h"
#include "support/GameHarness.h"
#include "support/RunningQelGame.h"
#include "widgets/PopupViewHost.h"

namespace {

using qel::CharacterLevel;
using qel::TutorialEnum;
using namespace qel::display;

// Runs the whole game through RunningQelGame and reads the screens from its root. Tests change
// items and saved characters, then refresh or tick by hand, because cards and lists do not follow
// the data on their own.
class CharacterScreens : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"CharacterBundle", "CharacterBoxSingle", "IapShop"})
            pryl::PopupViewHost::AddPopup(g.H.Popups, {.Name = name, .Path = name, .TickModel = false});
        // A fatal failure here makes the test framework skip the test body, so the tests can use
        // root without checking it.
        ASSERT_TRUE(g.Start());
        root = g.Root();
        ASSERT_NE(root, nullptr);
        SetStep(30);
    }

    // The character's experience item, read into the saved character.
    qel::Character& Give(const std::string& id, int experience) {
        // Setting the item alone is not enough: the saved character works out its level from it in
        // Update, and cards built before that would show the old state.
        g.SetItem(id, experience);
        auto& character = *g.Save().Characters.At(id);
        character.Update(0);
        return character;
    }
    void SetStep(int step) { root->Tutorial.Get()->SetTutorialStep(static_cast<TutorialEnum>(step), false); }
    ShopInventoryHolderContext& Holder() { return *root->ShopHolder.Get(); }
    CharacterOverview& Overview() { return *Holder().Characters.Get(); }
    // Collects the cards' Name, which holds the character id. The order follows LocalizedName
    // instead, so expected lists can look unsorted: Character003 (Brannoc) comes before
    // Character002 (Old Tomas).
    std::vector<std::string> Listed() {
        std::vector<std::string> ids;
        for (const auto& card : Overview().Characters) ids.push_back(card->Name.Get());
        return ids;
    }
    int Tracked(const std::string& event) {
        int n = 0;
        // The whole recorded call must match, so an event with a longer name or extra text is not
        // counted.
        for (const auto& call : g.H.Tracking.Provider->Calls()) n += call == "Event " + event;
        return n;
    }

    testsupport::RunningQelGame g;
    // Borrowed from the running game, which owns it.
    QelGameContext* root = nullptr;
};

// ---- the card ------------------------------------------------------------------------

struct CardCase {
    const char* id;
    int experience;
    // The shown level is one above the enum: LEVEL_0 reads 1 and LEVEL_3 reads 4, which leaves 0
    // for a locked character.
    int level;
    double effect;
    double next;
    double progress;
    double missing;
    // Suffix of the ring images. It follows the enum's number, so a card showing level 2 uses ring
    // "1".
    const char* ring;
    bool max;
};

TEST_F(CharacterScreens, CardShowsTheSavedCharacterAtItsLevel) {
    // Levels begin at 0, 300 and 1500 experience. With 900 the card is (900 - 300) / (1500 - 300)
    // = 0.5 of the way and lacks 600. The effect grows by 0.5 a level from 1.5, and a cost
    // reduction shows the reciprocal. At the top the next effect is still worked out as 3.5,
    // although no level follows.
    const CardCase cases[] = {
        // speed at LEVEL_0: the ability's factor as it is
        {"Character001", 0, 1, 1.5, 2.0, 0.0, 300, "0", false},
        // cost-reducing at LEVEL_0: the factor applied to prices
        {"Character002", 0, 1, 1 / 1.5, 1 / 2.0, 0.0, 300, "0", false},
        // halfway from LEVEL_1 (300) to LEVEL_2 (1500)
        {"Character003", 900, 2, 2.0, 2.5, 0.5, 600, "1", false},
        // the top: nothing missing, no next threshold
        {"Character005", 7000, 4, 3.0, 3.5, 1.0, 0, "3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Give(c.id, c.experience);
        // Built after Give and not ticked, so all values below come from the constructor.
        CharacterBase card(c.id);
        EXPECT_EQ(card.Name.Get(), c.id);
        EXPECT_EQ(card.Level.Get(), c.level);
        EXPECT_DOUBLE_EQ(card.EffectAmount.Get(), c.effect);
        EXPECT_DOUBLE_EQ(card.NextEffectAmount.Get(), c.next);
        EXPECT_DOUBLE_EQ(card.LevelPercentage.Get(), c.progress);
        EXPECT_DOUBLE_EQ(card.ExpToNextLevel.Get(), c.missing);
        EXPECT_EQ(card.RingBG.Get(), std::string("UI-Collectibles_Ring") + c.ring);
        EXPECT_EQ(card.RingOverlay.Get(), std::string("UI-Collectibles_LevelOverlay") + c.ring);
        EXPECT_EQ(card.MaxLevelReached.Get(), c.max);
        EXPECT_TRUE(card.RankName.Get().empty());
    }
}

TEST_F(CharacterScreens, CardTextsComeFromTheDesignRecord) {
    Give("Character002", 0);
    CharacterBase cost("Character002");
    EXPECT_EQ(cost.LocalizedName, "Old Tomas");
    // Text and icon names are put together from the ability: its name plus "Description", and
    // "UI-" plus its name plus "Icon".
    EXPECT_EQ(cost.Effect.Get(), "REDUCE_UPGRADE_COSTDescription");
    EXPECT_EQ(cost.AbilityIcon.Get(), "UI-REDUCE_UPGRADE_COSTIcon");
    EXPECT_EQ(cost.Icon.Get(), "Character_Character002");
    EXPECT_FALSE(cost.IsEventCharacter.Get());
    EXPECT_EQ(cost.CharacterPackIcon.Get(), "");

    Give("EventCharacter001", 0);
    CharacterBase event("EventCharacter001");
    EXPECT_EQ(event.Effect.Get(), "CYCLE_SPEEDDescription");
    EXPECT_TRUE(event.IsEventCharacter.Get());
    // An event character names the pack it comes from, while the regular one above leaves this
    // empty.
    EXPECT_EQ(event.CharacterPackIcon.Get(), "HarvestCharacterPack");
}

TEST_F(CharacterScreens, LockedCardShowsLevelZeroAndTheMinusOneRing) {
    // The character is in the save but was given no experience, so it is locked. The ring number
    // is the shown level minus one, which makes -1.
    CharacterBase card("Character004");
    EXPECT_EQ(card.Level.Get(), 0);
    EXPECT_EQ(card.RingBG.Get(), "UI-Collectibles_Ring-1");
    // Far more than a rank costs, so the refusal below is due to the lock and not to a lack of
    // experience.
    g.SetItem("Experience", 100000);
    card.Update(0);
    EXPECT_FALSE(card.CanRankUp.Get());
}

TEST_F(CharacterScreens, CardOfAnIdTheSaveDoesNotHoldStaysEmpty) {
    // Unlike a locked character, an unknown id has no record behind it. Ticking and ranking up
    // must do nothing, and even the ring name stays empty instead of ending in -1.
    CharacterBase card("NoSuchCharacter");
    card.Update(1);
    card.LevelUp();
    EXPECT_EQ(card.Name.Get(), "");
    EXPECT_EQ(card.Icon.Get(), "");
    EXPECT_EQ(card.RingBG.Get(), "");
    EXPECT_EQ(card.Level.Get(), 0);
}

TEST_F(CharacterScreens, CanRankUpNeedsTheWholeMissingExperienceAndNotTheTop) {
    Give("Character001", 0);
    Give("Character005", 7000);
    CharacterBase low("Character001");
    CharacterBase top("Character005");
    // LEVEL_1 begins at 300, so 299 is the last amount that must fail and 300 the first that must
    // pass.
    g.SetItem("Experience", 299);
    low.Update(0);
    EXPECT_FALSE(low.CanRankUp.Get());
    g.SetItem("Experience", 300);
    low.Update(0);
    // CanRankUp is renewed by Update, hence a tick after each change of the Experience item.
    top.Update(0);
    EXPECT_TRUE(low.CanRankUp.Get());
    EXPECT_FALSE(top.CanRankUp.Get());
}

// ---- rank-up -------------------------------------------------------------------------

TEST_F(CharacterScreens, RankUpSpendsTheExperienceAndResortsTheOverview) {
    Give("Character001", 300);  // Greta, LEVEL_1
    Give("Character002", 0);    // Old Tomas, LEVEL_0
    Give("Character003", 0);    // Brannoc, LEVEL_0
    // The list is built on request, so characters given above do not appear in it before this
    // call.
    Overview().RefreshCharacters();
    ASSERT_EQ(Listed(), (std::vector<std::string>{"Character001", "Character003", "Character002"}));

    // The rank costs the missing 300 and leaves 50, so the test can tell the exact price from
    // spending everything.
    g.SetItem("Experience", 350);
    // Holds the card itself, so the last check can show that sorting moved this object and did not
    // build a new one.
    auto tomas = Overview().Characters[2];
    ASSERT_TRUE(tomas->InvokeCommand("LevelUp"));
    EXPECT_EQ(g.Data().GetItemAmount("Character002"), 300);
    EXPECT_EQ(g.Data().GetItemAmount("Experience"), 50);
    EXPECT_EQ(tomas->Level.Get(), 2);
    EXPECT_EQ(Tracked("UpgradedCharacter"), 1);
    // Same card objects, new order: LEVEL_1 by name, then LEVEL_0.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Character001", "Character002", "Character003"}));
    EXPECT_EQ(Overview().Characters[1], tomas);
}

TEST_F(CharacterScreens, RankUpOnAnotherScreensCardResortsTheOverviewByTheNewLevel) {
    Give("Character001", 300);
    Give("Character002", 0);
    Overview().RefreshCharacters();
    ASSERT_EQ(Listed(), (std::vector<std::string>{"Character001", "Character002"}));

    g.SetItem("Experience", 1500);
    // The root is passed so that this card, which is not in the overview's list, can still have
    // the overview sorted again.
    CharacterBase elsewhere("Character002", root);  // a building tab's card, say
    elsewhere.LevelUp();
    // Both at LEVEL_1 now: by name.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Character001", "Character002"}));
    // From 300 to the 1500 of LEVEL_2 takes 1200. Only this second rank changes the order, since
    // after the first both characters were equal in level and already sorted by name.
    g.SetItem("Experience", 1200);
    elsewhere.LevelUp();  // LEVEL_2 now
    // Nothing here refreshes or ticks the overview, so its own card took over the new level
    // through the rank-up alone.
    EXPECT_EQ(Overview().Characters[0]->Level.Get(), 3);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Character002", "Character001"}));
}

TEST_F(CharacterScreens, RankUpWithoutEnoughExperienceChangesNothing) {
    Give("Character001", 0);
    // Short of the 300 needed. The whole rank-up must be refused: no part payment, and no tracking
    // event either.
    g.SetItem("Experience", 10);
    CharacterBase card("Character001");
    card.LevelUp();
    EXPECT_EQ(g.Data().GetItemAmount("Character001"), 0);
    EXPECT_EQ(g.Data().GetItemAmount("Experience"), 10);
    EXPECT_EQ(Tracked("UpgradedCharacter"), 0);
}

// ---- the overview --------------------------------------------------------------------

TEST_F(CharacterScreens, OverviewListsUnlockedCharactersByLevelThenName) {
    Give("Character001", 300);   // Greta the Huntress, LEVEL_1
    Give("Character002", 0);     // Old Tomas, LEVEL_0
    Give("Character003", 0);     // Brannoc the Strong, LEVEL_0
    Give("Character005", 300);   // Finn Quickhands, LEVEL_1
    Give("Character007", 6300);  // Captain Rook, LEVEL_3
    g.SetItem("Experience", 42);
    Overview().RefreshCharacters();
    // Level goes first, highest on top. Within a level the names decide: Finn before Greta at
    // LEVEL_1, Brannoc before Old Tomas at LEVEL_0.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Character007", "Character005", "Character001", "Character003",
                                                  "Character002"}));
    // Counts all characters in the save, locked ones included, and not just the five listed.
    EXPECT_EQ(Overview().TotalCharacters.Get(), static_cast<int>(g.Save().Characters.size()));
    EXPECT_EQ(Overview().Experience.Get(), 42);
    // Not the length of the list: it reads 0 with five cards shown.
    EXPECT_EQ(Overview().CharacterCount.Get(), 0);
}

TEST_F(CharacterScreens, OverviewListChangesOnlyOnRefresh) {
    Overview().RefreshCharacters();
    const auto before = Listed();
    Give("Character006", 0);
    // Ticks update the cards but must not add any; a newly unlocked character waits for the next
    // refresh.
    g.H.Step(3);
    EXPECT_EQ(Listed(), before);
    Overview().RefreshCharacters();
    EXPECT_EQ(Listed().size(), before.size() + 1);
}

TEST_F(CharacterScreens, BadgeRisesWhenMoreCharactersCanRankUpWhileTheTabIsClosed) {
    Give("Character001", 0);
    Give("Character002", 0);
    Overview().RefreshCharacters();
    // Gives the saved count a starting value of 0, against which the next tick sees a rise.
    g.SetItem("Experience", 0);
    Overview().Update(0.1f);
    ASSERT_FALSE(Overview().NewCharacterUpgradeable.Get());

    // Both become ready at once.
    g.SetItem("Experience", 300);
    Overview().Update(0.1f);
    EXPECT_TRUE(Overview().NewCharacterUpgradeable.Get());
    EXPECT_TRUE(g.Save().NewUpgradableCharacter);
    EXPECT_EQ(g.Save().UpgradeableCharacterCount, 2);

    // It stays over frames and across a new overview (a restart reads the save).
    Overview().Update(0.1f);
    // A second overview starts from the flag in the save, which stands in for a restart without
    // stopping the game.
    CharacterOverview rebuilt(root, &Holder());
    EXPECT_TRUE(rebuilt.NewCharacterUpgradeable.Get());

    // Opening the tab clears it.
    ASSERT_TRUE(Holder().InvokeCommand("OpenCharacters"));
    EXPECT_TRUE(Holder().CharactersDisplayed.Get());
    EXPECT_FALSE(Overview().NewCharacterUpgradeable.Get());
    EXPECT_FALSE(g.Save().NewUpgradableCharacter);

    // A rank-up lowers the count; a rise while the tab is shown raises nothing.
    Overview().Characters[0]->LevelUp();
    Overview().Update(0.1f);
    EXPECT_EQ(g.Save().UpgradeableCharacterCount, 0);
    // Now one card needs 1200 and the other 300, so both are ready. The count is saved while the
    // tab is shown, and this rise is thereby used up without a badge.
    g.SetItem("Experience", 2000);
    Overview().Update(0.1f);
    EXPECT_EQ(g.Save().UpgradeableCharacterCount, 2);
    EXPECT_FALSE(Overview().NewCharacterUpgradeable.Get());

    // With the tab closed, a later rise raises it again.
    Holder().CharactersDisplayed = false;
    // Costs 1200 and leaves 800: enough for the other card's 300 but not for this one's next
    // level. The count drops to 1, and a drop must not raise the badge even with the tab closed.
    Overview().Characters[0]->LevelUp();
    Overview().Update(0.1f);
    ASSERT_EQ(g.Save().UpgradeableCharacterCount, 1);
    EXPECT_FALSE(Overview().NewCharacterUpgradeable.Get());
    g.SetItem("Experience", 100000);
    Overview().Update(0.1f);
    EXPECT_TRUE(Overview().NewCharacterUpgradeable.Get());
}

TEST_F(CharacterScreens, TheRootTicksTheOverviewThroughTheShopHolder) {
    Give("Character001", 0);
    Overview().RefreshCharacters();
    g.SetItem("Experience", 300);
    // The test does not call Update itself, so the values below prove that the game's own frames
    // reach the overview.
    g.H.Step(2);
    EXPECT_EQ(Overview().Experience.Get(), 300);
    EXPECT_TRUE(Overview().Characters[0]->CanRankUp.Get());
    EXPECT_EQ(g.Save().UpgradeableCharacterCount, 1);
}

// ---- the experience video ------------------------------------------------------------

TEST_F(CharacterScreens, VideoWithAdsRemovedGrantsTheExperienceAtOnce) {
    // The VideoExperience item stands for the offer that is ready. Playing uses it up, which the
    // check for 0 below relies on.
    ASSERT_EQ(g.Data().GetItemAmount("VideoExperience"), 1);
    g.SetItem("Experience", 5);
    // With ads removed no video has to load: the bonus of 50 is added at once, making 55, and
    // nothing is left waiting.
    Overview().TurnOffAds.Get()->Bought = true;
    ASSERT_TRUE(Overview().InvokeCommand("OnPlayAd"));
    EXPECT_EQ(g.Data().GetItemAmount("Experience"), 5 + Overview().ExperienceVideoBonus.Get());
    EXPECT_EQ(Overview().ExperienceVideoBonus.Get(), 50);
    EXPECT_EQ(g.Data().GetItemAmount("VideoExperience"), 0);
    EXPECT_FALSE(Overview().VideoLoading().waitForVideoAvailable);
}

TEST_F(CharacterScreens, VideoWithoutAdsRemovedWaitsForAVideoAndGrantsNothingYet) {
    g.SetItem("Experience", 5);
    Overview().TurnOffAds.Get()->Bought = false;
    // Without the purchase the call only begins the wait. The offer item must stay, or the player
    // would lose it before seeing a video.
    Overview().OnPlayAd();
    EXPECT_EQ(g.Data().GetItemAmount("Experience"), 5);
    EXPECT_EQ(g.Data().GetItemAmount("VideoExperience"), 1);
}

TEST_F(CharacterScreens, VideoOfferShowsTheTimeToTheNextVideo) {
    // Pinned before a new overview is built; the fixture's own was created earlier, so the test
    // reads from the new one.
    testsupport::GameHarness::Pin("VideoExperience", "True");
    CharacterOverview overview(root, &Holder());
    ASSERT_TRUE(overview.VideoExperience.Get());
    overview.Update(0);
    EXPECT_TRUE(overview.VideoExperienceAdAvailable.Get());
    EXPECT_EQ(overview.TimeToVideoAvailable.Get(), "");

    // Lets the offer be used up at once, which starts the wait for the next one.
    overview.TurnOffAds.Get()->Bought = true;
    overview.OnPlayAd();
    // The availability and the remaining time are worked out in Update, so the tick is needed even
    // with no time passing.
    overview.Update(0);
    EXPECT_FALSE(overview.VideoExperienceAdAvailable.Get());
    EXPECT_EQ(overview.TimeToVideoAvailable.Get(), "30min");
    // The settings are shared by the whole process, so the pinned value would otherwise carry over
    // into later tests.
    engine::Settings::Main().DeleteKey("VideoExperience");
}

// ---- pack results --------------------------------------------------------------------

struct ElementCase {
    const char* name;
    bool isNew, isDuplicate, isRankUp;
    CharacterLevel rolled;
    int level;
    const char* number;
    // Only a duplicate has a reward; new and ranked-up entries show 0.
    double reward;
    bool shine;
};

TEST_F(CharacterScreens, PackResultEntryShowsTheRoll) {
    // Level is the rolled one plus one and the image suffix the rolled one itself: LEVEL_2 gives 3
    // and "2". The shine belongs to LEVEL_3 alone.
    const ElementCase cases[] = {
        {"new", true, false, false, CharacterLevel::LEVEL_0, 1, "0", 0, false},
        {"ranked up", false, false, true, CharacterLevel::LEVEL_2, 3, "2", 0, false},
        {"duplicate of LEVEL_0", false, true, false, CharacterLevel::LEVEL_0, 1, "0", 100, false},
        {"duplicate of LEVEL_2", false, true, false, CharacterLevel::LEVEL_2, 3, "2", 1500, false},
        {"LEVEL_3", true, false, false, CharacterLevel::LEVEL_3, 4, "3", 0, true},
    };
    // Puts the real character at the top with plenty of experience, so that any value taken from
    // it instead of the roll would differ from the expected row.
    Give("Character001", 6300);
    g.SetItem("Experience", 100000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterBundleElementContext entry("Character001", c.isNew, c.isDuplicate, c.isRankUp, c.rolled);
        EXPECT_EQ(entry.Name.Get(), "Character001");
        EXPECT_EQ(entry.Icon.Get(), "Character_Character001");
        EXPECT_EQ(entry.IsNew.Get(), c.isNew);
        EXPECT_EQ(entry.IsDuplicate.Get(), c.isDuplicate);
        EXPECT_EQ(entry.IsRankUp.Get(), c.isRankUp);
        EXPECT_EQ(entry.Level.Get(), c.level);
        EXPECT_EQ(entry.RingBG.Get(), std::string("UI-Collectibles_Ring") + c.number);
        EXPECT_EQ(entry.RingOverlay.Get(), std::string("UI-Collectibles_LevelOverlay") + c.number);
        EXPECT_EQ(entry.ScrollIcon.Get(), std::string("UI-Scroll") + c.number);
        EXPECT_DOUBLE_EQ(entry.DuplicateExpReward.Get(), c.reward);
        EXPECT_EQ(entry.DisplayLevel3Shine.Get(), c.shine);
        // The entry shows the roll, not the character's state (LEVEL_3 here).
        EXPECT_EQ(entry.EffectAmount.Get(), 0);
        EXPECT_FALSE(entry.MaxLevelReached.Get());
        // A normal card would take over the saved character's state here and show 4; the entry
        // must keep the rolled level.
        entry.Update(1);
        EXPECT_EQ(entry.Level.Get(), c.level);
    }
}

TEST_F(CharacterScreens, OpeningThePackTwiceGivesANewCharacterThenADuplicate) {
    SetStep(26);
    g.SetItem("TutorialCharacterPack", 1);
    InventoryCharacterBundleContext::RollCharacterBundle(root, "TutorialCharacterPack", true, "");
    auto first = std::dynamic_pointer_cast<CharacterBundleContext>(g.H.Popups.PopupContext("CharacterBundle"));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Characters.size(), 1u);
    EXPECT_TRUE(first->Characters[0]->IsNew.Get());
    EXPECT_EQ(first->Characters[0]->Level.Get(), 1);
    EXPECT_EQ(first->ProductPackImage.Get(), "");

    first->Close();
    EXPECT_FALSE(g.H.Popups.IsAnyPopup("CharacterBundle"));
    // The new character is listed although the test itself never refreshed the overview.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Character001"}));

    g.SetItem("TutorialCharacterPack", 1);
    g.SetItem("Experience", 0);
    InventoryCharacterBundleContext::RollCharacterBundle(root, "TutorialCharacterPack", true, "");
    auto second = std::dynamic_pointer_cast<CharacterBundleContext>(g.H.Popups.PopupContext("CharacterBundle"));
    ASSERT_NE(second, nullptr);
    // The first popup's context is still held, so its address cannot be reused and a different
    // pointer really means a new one.
    ASSERT_NE(second, first);
    ASSERT_EQ(second->Characters.size(), 1u);
    const auto& entry = *second->Characters[0];
    EXPECT_TRUE(entry.IsDuplicate.Get());
    EXPECT_FALSE(entry.IsNew.Get());
    // The repeated LEVEL_0 roll brings nothing above the level already held, so it pays 100.
    EXPECT_DOUBLE_EQ(entry.DuplicateExpReward.Get(), 100);
}

TEST_F(CharacterScreens, ClosingTheResultDuringTheTutorialMovesItToAssigningAndClosesEverything) {
    SetStep(22);
    // An unrelated popup underneath, which shows how much Close takes down with it.
    g.H.Popups.OpenPopup("IapShop", nullptr);
    auto bundle = std::make_shared<CharacterBundleContext>("", root->weak_from_this());
    g.H.Popups.OpenPopup("CharacterBundle", bundle);
    ASSERT_TRUE(bundle->InvokeCommand("Close"));
    // Close jumps from 22 straight to 25 rather than one step on, then empties the whole stack.
    EXPECT_EQ(g.Save().TutorialEnumStep, TutorialEnum::FTUE_ASSIGN_CHARACTER);
    EXPECT_EQ(static_cast<int>(root->Tutorial.Get()->TutorialStep), 25);
    EXPECT_TRUE(g.H.Popups.IsStackEmpty());
}

TEST_F(CharacterScreens, ClosingTheResultLaterClosesOnlyTheResultPopups) {
    // Exactly the step that closing would lead to, so it must neither move on nor clear the stack.
    SetStep(25);
    g.H.Popups.OpenPopup("IapShop", nullptr);
    auto single = std::make_shared<CharacterBundleContext>("UI-Pack", root->weak_from_this());
    g.H.Popups.OpenPopup("CharacterBoxSingle", single);
    single->Close();
    EXPECT_EQ(g.Save().TutorialEnumStep, TutorialEnum::FTUE_ASSIGN_CHARACTER);
    EXPECT_FALSE(g.H.Popups.IsAnyPopup("CharacterBoxSingle"));
    // The unrelated popup survives, in contrast to the tutorial case above.
    EXPECT_TRUE(g.H.Popups.IsAnyPopup("IapShop"));
}

}  // namespace
