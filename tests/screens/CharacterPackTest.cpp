// Character packs over the shipped economy: the rarity lines of a shop row,
// the roll with a scripted random source (which group each draw lands in,
// what each character becomes), the inventory row that opens a pack, the
// shop's three offers, and the migration's opening without a screen.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RootFixture.h"
#include "engine/Log.h"
#include "framework/GenericConfirmPopupContext.h"
#include "game/CharacterPackRoll.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/TutorialEnum.h"
#include "game/screens/CharacterBundleContext.h"
#include "game/screens/InventoryCharacterBundleContext.h"
#include "game/screens/InventoryContext.h"
#include "game/screens/ShopCharacterBundleContext.h"
#include "support/ScriptedRandomSource.h"
#include "widgets/PopupViewHost.h"

namespace {

using namespace qel::display;
using qel::CharacterLevel;

// Draw values for the pack's chance lists (70/22/6.5/1.5) and the groups'
// picks: x below 0.70 is common, below 0.92 uncommon, below 0.985 rare.
constexpr float Common = 0.1f;
constexpr float Uncommon = 0.8f;
constexpr float Rare = 0.95f;
constexpr float Epic = 0.99f;

// Tests run over one RootFixture whose data draws from the scripted source, so a test decides
// beforehand which rarity and which character comes out. The outcome is then read back as item
// amounts, popups and tutorial state rather than through a mocked roll.
class CharacterPacks : public ::testing::Test {
protected:
    void SetUp() override {
        // Both result popups are registered under the names the tests query. Even a pack with a
        // single character is expected under CharacterBundle, and CharacterBoxSingle must stay
        // shut when a pack gives three.
        for (const char* name : {"CharacterBundle", "CharacterBoxSingle"})
            pryl::PopupViewHost::AddPopup(f.Popups, {.Name = name, .Path = name, .TickModel = false});
        f.Data.SetRandomSource(random);
        f.SetReadyForSave(true);
        // Step 30 lies past FTUE_ASSIGN_CHARACTER (25), so a pack opened here is not part of the
        // guided steps. The test about the chest step sets its own step afterwards.
        f.SetTutorialStep(30);
    }
    // Detaches the script before the fixture's members are destroyed, so the game data does not
    // end its life drawing from a test object.
    void TearDown() override { f.Data.SetRandomSource(nullptr); }

    // The pack's own draws come first, then one tag draw per group.
    void ScriptInOrder(const std::vector<float>& groups, const std::vector<int>& characters) {
        // Values are consumed in order, so a leftover from an earlier script would shift the
        // following draws into the wrong rarity.
        random->Values.clear();
        for (float g : groups) random->Values.push_back(g);
        // One zero per group answers the tag draws. For {Common, Rare, Common} the list becomes
        // 0.1, 0.95, 0.1, 0, 0, 0.
        for (std::size_t i = 0; i < groups.size(); ++i) random->Values.push_back(0.0f);
        // An index picks the character inside the drawn group. In these tests index n gives the
        // character numbered n + 1 whatever the rarity: 0 on a common draw is Character001, 1 on a
        // rare draw is Character002.
        random->Indices.assign(characters.begin(), characters.end());
    }
    std::shared_ptr<InventoryContext> Inventory() { return f.Root->ShopHolder.Get()->Inventory.Get(); }
    std::shared_ptr<CharacterBundleContext> Result() {
        // The cast yields null when the context is of another type, so callers assert the pointer
        // before they read the characters.
        return std::dynamic_pointer_cast<CharacterBundleContext>(f.Popups.PopupContext("CharacterBundle"));
    }
    rootfixture::RootFixture f;
    std::shared_ptr<testsupport::ScriptedRandomSource> random = std::make_shared<testsupport::ScriptedRandomSource>();
};

TEST_F(CharacterPacks, RarityLinesGiveTheChanceOfAtLeastOneDrawOfTheGroupOrRarer) {
    // Chosen so the sums are easy to check by hand: 40% of draws are uncommon or better, 10% rare
    // or better and 2% epic.
    const std::string chances = R"([{"Type": "RandomCommonCharacters", "Chance": 60},
        {"Type": "RandomUncommonCharacters", "Chance": 30}, {"Type": "RandomRareCharacters", "Chance": 8},
        {"Type": "RandomEpicCharacters", "Chance": 2}])";
    // RandomResults holds one entry per draw, so repeating the same list makes a pack of two
    // draws. NoDrawPack leaves the key out altogether.
    f.Define(R"({"TwoDrawPack": {"Cost": {"Type": "Premium", "Amount": 1}, "RandomResults": [{"Chances": )" + chances +
             R"(}, {"Chances": )" + chances + R"(}]}, "NoDrawPack": {"Cost": {"Type": "Premium", "Amount": 1}}})");
    struct Case {
        const char* pack;
        const char* lines;
    };
    // A line is one minus the chance that all draws miss. Two draws give 1 - 0.6 * 0.6 = 64%, 1 -
    // 0.9 * 0.9 = 19% and 1 - 0.98 * 0.98 = 3.96%. CharacterPack1 draws three times at
    // 70/22/6.5/1.5, so 1 - 0.7^3 = 65.7%. Results show at most two decimals, and the epic line
    // has no "or better" because nothing is rarer.
    const Case cases[] = {
        {"TwoDrawPack",
         "64% chance: Uncommon member or better\n19% chance: Rare member or better\n3.96% chance: Epic member\n"},
        {"CharacterPack1",
         "65.7% chance: Uncommon member or better\n22.13% chance: Rare member or better\n4.43% chance: Epic member\n"},
        {"CharacterPack2",
         "93.6% chance: Uncommon member or better\n48.8% chance: Rare member or better\n14.26% chance: Epic member\n"},
        // Without draws nothing can be rarer than common.
        {"NoDrawPack",
         "0% chance: Uncommon member or better\n0% chance: Rare member or better\n0% chance: Epic member\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pack);
        EXPECT_EQ(ShopCharacterBundleContext::RarityLines(c.pack), c.lines);
    }
}

TEST_F(CharacterPacks, ARolledCharacterIsNewRankedUpOrADuplicateByTheRollsExperienceAlone) {
    // A single draw per pack keeps the outcome of one roll apart from any other, which the amounts
    // after a pack of three could not show.
    f.Define(R"({"OneDrawPack": {"Cost": {"Type": "Premium", "Amount": 1}, "RandomResults": [{"Chances": [
        {"Type": "RandomCommonCharacters", "Amount": 1, "Chance": 70},
        {"Type": "RandomUncommonCharacters", "Amount": 1, "Chance": 22},
        {"Type": "RandomRareCharacters", "Amount": 1, "Chance": 6.5},
        {"Type": "RandomEpicCharacters", "Amount": 1, "Chance": 1.5}]}]}})");
    struct Case {
        const char* name;
        int before;  // the character's experience before; -100 is locked
        float draw;
        bool isNew;
        bool rankUp;
        bool duplicate;
        CharacterLevel level;
        int after;
        int experienceGained;  // what a duplicate pays
    };
    // The rolled rarity carries experience that is added to the amount held: a locked common goes
    // from -100 to 0 (+100), a locked epic to 6300 (+6400), and the rare rank-up from 300 to 1900
    // (+1600). A roll at the level already held leaves the character alone and pays that sum into
    // Experience instead, 400 for uncommon and 6400 for epic.
    const Case cases[] = {
        {"locked, common", -100, Common, true, false, false, CharacterLevel::LEVEL_0, 0, 0},
        {"locked, epic", -100, Epic, true, false, false, CharacterLevel::LEVEL_3, 6300, 0},
        {"level 1, uncommon (level 1)", 300, Uncommon, false, false, true, CharacterLevel::LEVEL_1, 300, 400},
        {"level 1, rare (level 2)", 300, Rare, false, true, false, CharacterLevel::LEVEL_2, 1900, 0},
        {"level 3, epic", 6300, Epic, false, false, true, CharacterLevel::LEVEL_3, 6300, 6400},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A character of its own per case: Character001, Character002, ...
        const std::string id = "Character00" + std::to_string(index + 1);
        // A locked case sets nothing, because an unowned character already reads -100.
        if (c.before != -100) f.SetItem(id, c.before);
        // Reset for each case, so the amount read afterwards is exactly what this roll paid.
        f.SetItem("Experience", 0);
        f.SetItem("OneDrawPack", 1);
        // The index is raised only after the id was built from it, so the scripted pick and the
        // expected id name the same character.
        ScriptInOrder({c.draw}, {index++});
        // Stays empty both when the callback does not run and when it delivers a failed result, so
        // the one assertion below covers both. The callback writes to a local, so the roll has to
        // answer before it returns.
        std::optional<std::vector<qel::RolledCharacter>> rolled;
        qel::CharacterPackRoll::Roll("OneDrawPack", [&](qel::CharacterPackRoll::Result r) { rolled = std::move(r); });
        ASSERT_TRUE(rolled);
        ASSERT_EQ(rolled->size(), 1u);
        const auto& character = rolled->front();
        EXPECT_EQ(character.CharacterId, id);
        EXPECT_EQ(character.IsNew, c.isNew);
        EXPECT_EQ(character.IsRankUp, c.rankUp);
        EXPECT_EQ(character.IsDuplicate, c.duplicate);
        EXPECT_EQ(character.RolledLevel, c.level);
        EXPECT_EQ(f.Data.GetItemAmount(id), c.after);
        EXPECT_EQ(f.Data.GetItemAmount("Experience"), c.experienceGained);
        EXPECT_EQ(f.Data.GetItemAmount("OneDrawPack"), 0);
    }
}

TEST_F(CharacterPacks, EveryDrawOfAPackGivesOneCharacterComparedWithTheAmountsBeforeThePack) {
    // Two packs, so the last check can tell spending one from emptying the stack.
    f.SetItem("CharacterPack1", 2);
    // Three draws (common, rare, common); the two commons pick the same character.
    ScriptInOrder({Common, Rare, Common}, {0, 1, 0});
    std::optional<std::vector<qel::RolledCharacter>> rolled;
    qel::CharacterPackRoll::Roll("CharacterPack1", [&](qel::CharacterPackRoll::Result r) { rolled = std::move(r); });
    ASSERT_TRUE(rolled);
    ASSERT_EQ(rolled->size(), 3u);
    // Results keep the order of the draws, so the rare roll sits in the middle.
    EXPECT_EQ((*rolled)[1].CharacterId, "Character002");
    EXPECT_EQ((*rolled)[1].RolledLevel, CharacterLevel::LEVEL_2);
    // Both are new: each is compared with the locked character before the pack.
    EXPECT_TRUE((*rolled)[0].IsNew);
    EXPECT_TRUE((*rolled)[2].IsNew);
    // Although both commons count as new, both are paid in: -100 + 100 + 100 = 100. Neither turns
    // into a duplicate that would pay Experience.
    EXPECT_EQ(f.Data.GetItemAmount("Character001"), 100);
    EXPECT_EQ(f.Data.GetItemAmount("CharacterPack1"), 1) << "one pack per roll";
}

TEST_F(CharacterPacks, WithoutAPackTheRollFailsAndChangesNothing) {
    engine::CapturingLogSink log;
    f.SetItem("CharacterPack1", 0);
    // Raised by hand, so the two openings below show which of them lowers it.
    f.Root->IsLoading = true;
    bool answered = false;
    // A failed roll still answers, with an empty result. A caller that waits for the callback,
    // such as one holding a loading indicator, therefore gets its chance to finish.
    qel::CharacterPackRoll::Roll("CharacterPack1", [&](qel::CharacterPackRoll::Result r) {
        answered = true;
        EXPECT_FALSE(r);
    });
    EXPECT_TRUE(answered);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "RandomLoot Roll failed!"));
    // Still the locked amount, so no draw was applied before the missing pack was noticed.
    EXPECT_EQ(f.Data.GetItemAmount("Character001"), -100);
    // The animated opening ends the loading indicator; the migration's leaves it.
    InventoryCharacterBundleContext::RollCharacterBundle(f.Root.get(), "CharacterPack1", false, "");
    EXPECT_TRUE(f.Root->IsLoading.Get());
    InventoryCharacterBundleContext::RollCharacterBundle(f.Root.get(), "CharacterPack1", true, "UI-Pack");
    EXPECT_FALSE(f.Root->IsLoading.Get());
    EXPECT_FALSE(f.Popups.IsAnyPopup("CharacterBundle"));
}

TEST_F(CharacterPacks, OnlyTheAnimatedOpeningShowsTheResult) {
    // The silent opening runs first and popups are closed at the start of a pass, not the end. The
    // popup left after the loop is therefore the animated one, which the checks below read.
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated);
        f.Popups.CloseAllPopups();
        f.SetItem("CharacterPack1", 1);
        ScriptInOrder({Common, Common, Common}, {0, 1, 2});
        InventoryCharacterBundleContext::RollCharacterBundle(f.Root.get(), "CharacterPack1", animated, "UI-Pack");
        EXPECT_EQ(f.Data.GetItemAmount("CharacterPack1"), 0);
        EXPECT_EQ(f.Popups.IsAnyPopup("CharacterBundle"), animated);
        EXPECT_FALSE(f.Popups.IsAnyPopup("CharacterBoxSingle"));
    }
    auto result = Result();
    ASSERT_TRUE(result);
    // The image name handed to the opening arrives unchanged in the popup.
    EXPECT_EQ(result->ProductPackImage.Get(), "UI-Pack");
    EXPECT_EQ(result->Characters.size(), 3u);
}

TEST_F(CharacterPacks, TheInventoryRowOpensItsLastPackAndGoesWithoutHarm) {
    // Removes the other pack, so the list holds one row and index 0 is certain to be
    // CharacterPack1.
    f.SetItem("TutorialCharacterPack", 0);
    f.SetItem("CharacterPack1", 1);
    auto inventory = Inventory();
    inventory->RefreshInventory();
    // A reference to the live list, not a copy: the check after the command sees the row disappear
    // from it.
    auto& packs = inventory->CharacterBundles.Get()->ItemList;
    ASSERT_EQ(packs.size(), 1u);
    auto row = std::dynamic_pointer_cast<InventoryCharacterBundleContext>(packs[0]);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Title.Get(), "CharacterPack1") << "the resource's title";
    EXPECT_EQ(row->Amount.Get(), 1);
    // The weak pointer watches the row without owning it. The strong one is dropped next, because
    // it would otherwise keep the row alive and hide a row destroyed in the middle of its own
    // command.
    std::weak_ptr<InventoryCharacterBundleContext> watched = row;
    row.reset();
    ScriptInOrder({Common, Common, Common}, {0, 1, 2});
    // Through the bound command, as a tap: the refreshes during the roll
    // remove the row while its command runs.
    ASSERT_TRUE(packs[0]->InvokeCommand("OnUse"));
    EXPECT_TRUE(packs.empty());
    EXPECT_TRUE(watched.expired()) << "released once its command ended";
    EXPECT_TRUE(Result());
    EXPECT_FALSE(f.Root->IsLoading.Get());
}

TEST_F(CharacterPacks, OpeningAPackAtTheTutorialsSecondChestStepMovesItOn) {
    // No draws are scripted here, so the test checks the number of characters and that the one is
    // new, but not which one it is.
    f.SetTutorialStep(static_cast<int>(qel::TutorialEnum::FTUE_OPEN_GUILD_CHEST2));
    f.SetItem("TutorialCharacterPack", 1);
    auto inventory = Inventory();
    inventory->RefreshInventory();
    ASSERT_EQ(inventory->CharacterBundles.Get()->ItemList.size(), 1u);
    inventory->CharacterBundles.Get()->ItemList[0]->OnUse();
    // Read from the save, so the move is recorded there and not just shown on screen.
    EXPECT_EQ(static_cast<int>(f.Game.Save->TutorialEnumStep),
              static_cast<int>(qel::TutorialEnum::FTUE_OPEN_GUILD_CHEST2) + 1);
    auto result = Result();
    ASSERT_TRUE(result);
    ASSERT_EQ(result->Characters.size(), 1u);
    EXPECT_TRUE(result->Characters[0]->IsNew.Get());
}

TEST_F(CharacterPacks, TheShopRowsOffersConfirmAndBuyIntoTheInventory) {
    ShopCharacterBundleContext row(f.Root.get(), "CharacterPack1");
    EXPECT_EQ(row.Title.Get(), "CharacterPack1");
    // Twelve packs cost as much as ten single ones, 1500 instead of 1800, and the VIP price takes
    // 30 off the single price.
    EXPECT_EQ(row.Price.Get(), 150);
    EXPECT_EQ(row.Price12.Get(), 1500);
    EXPECT_EQ(row.PriceVIP.Get(), 120);
    struct Case {
        const char* name;
        void (ShopCharacterBundleContext::*open)();
        int vipRank;
        int premium;
        int packsAfter;
        int premiumAfter;
        int flights;
    };
    // The gems are set to tell the prices apart: 1600 leaves 100 after the bundle, 150 and 120
    // leave nothing, and 149 misses the single price by one, so neither packs nor gems may change.
    const Case cases[] = {
        {"one pack", &ShopCharacterBundleContext::OpenConfirm, 0, 150, 1, 0, 1},
        {"the bundle of twelve", &ShopCharacterBundleContext::OpenConfirmBundle, 0, 1600, 12, 100, 12},
        {"the VIP offer", &ShopCharacterBundleContext::OpenConfirmVIP, 2, 120, 1, 0, 1},
        {"one gem short", &ShopCharacterBundleContext::OpenConfirm, 0, 149, 0, 149, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.Popups.CloseAllPopups();
        f.SetItem("CharacterPack1", 0);
        f.SetItem("Premium", c.premium);
        f.Network.SetVipRank(c.vipRank);
        int flights = 0;
        // Feedback is counted through change notices since a later value replaces an earlier one.
        // Notices that find it null are skipped, so twelve packs must give twelve separate
        // non-null values.
        auto watch = row.Changed.Connect([&](const engine::binding::Member& m) {
            flights += m.Name() == "Feedback" && row.Feedback.Get() != nullptr;
        });
        (row.*c.open)();
        // Opening an offer only asks. The confirm popup appears even when the gems fall short, and
        // the price is checked once OnConfirm fires.
        auto confirm = std::dynamic_pointer_cast<pryl::GenericConfirmPopupContext>(f.Popups.PopupContext("GenericConfirm"));
        ASSERT_TRUE(confirm);
        confirm->OnConfirm.Invoke();
        EXPECT_EQ(f.Data.GetItemAmount("CharacterPack1"), c.packsAfter);
        EXPECT_EQ(f.Data.GetItemAmount("Premium"), c.premiumAfter);
        EXPECT_EQ(flights, c.flights);
        // A case that ends with no packs is the one that could not pay, and it alone leads to
        // IapBox.
        EXPECT_EQ(f.Popups.IsAnyPopup("IapBox"), c.packsAfter == 0);
    }
}

TEST_F(CharacterPacks, BelowVipRankTwoTheVipOfferOpensTheNetworksVipPage) {
    ShopCharacterBundleContext row(f.Root.get(), "CharacterPack1");
    f.Network.SetVipRank(1);
    // The row is ticked after the rank changes, before VipReached is read. Rank 1 is the highest
    // that must still be refused.
    row.Update(0.1f);
    EXPECT_FALSE(row.VipReached.Get());
    row.OpenConfirmVIP();
    EXPECT_FALSE(f.Popups.IsAnyPopup("GenericConfirm"));
    f.Network.SetVipRank(2);
    row.Update(0.1f);
    EXPECT_TRUE(row.VipReached.Get());
    row.OpenConfirmVIP();
    EXPECT_TRUE(f.Popups.IsAnyPopup("GenericConfirm"));
}

}  // namespace
