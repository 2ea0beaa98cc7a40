// The inventory tab over the shipped economy: its three sections follow the
// owned amounts (rows in order of appearance), the new-item badge counts only
// what the inventory shows, a shown inventory is laid out anew after a
// refresh, and a replaced holder's inventory stops listening.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RootFixture.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/InventoryContext.h"
#include "game/screens/InventoryTimewarpContext.h"

namespace {

using namespace qel::display;

// Every test starts from the same prepared save and reaches the inventory through f.Root.
// f.SetItem sets an amount outright, while Add goes through a transaction and makes the sections
// and the badge follow.
class InventoryScreens : public ::testing::Test {
protected:
    void SetUp() override {
        f.SetReadyForSave(true);
        f.SetTutorialStep(30);
        f.SetItem("TutorialCharacterPack", 0);
        f.SetItem("Premium", 100000);
    }
    // Looked up through the shop holder on each call, so after RenewShopHolder it gives the new
    // inventory. The result shares ownership: keeping it in a variable keeps that inventory alive.
    std::shared_ptr<InventoryContext> Inventory() { return f.Root->ShopHolder.Get()->Inventory.Get(); }
    // One more of the item, as a purchase adds it.
    void Add(const std::string& item) { f.Data.ExecuteTransaction(item, true, false, 1); }
    // The ids come in list order, so comparing them checks the order of the rows as well as which
    // ones exist.
    static std::vector<std::string> Ids(const InventoryCategoryContext& category) {
        std::vector<std::string> ids;
        for (const auto& row : category.ItemList) ids.push_back(row->TransactionId);
        return ids;
    }

    rootfixture::RootFixture f;
};

TEST_F(InventoryScreens, OnlyBoostsTimewarpsAndInventoryPacksAreNewItems) {
    struct Case {
        const char* item;
        bool invisible;
    };
    const Case cases[] = {
        {"MoneyBoost1h", false}, {"Timewarp1h", false}, {"CharacterPack1", false},
        {"HarvestCharacterPack", false}, {"Premium", true}, {"PremiumTier3", true},
        {"Experience", true},   // no tags
        {"Character001", true},  // a character, not an inventory item
        {"NoSuchItem", true},
    };
    auto inventory = Inventory();
    for (const auto& c : cases) EXPECT_EQ(inventory->IsItemInvisible(c.item), c.invisible) << c.item;
}

TEST_F(InventoryScreens, AddedItemsRefreshTheSectionsAndOnlyShownKindsCountAsNew) {
    auto inventory = Inventory();
    // Sets the badge to a known start, so that the amount below comes only from the three items
    // added here.
    inventory->ClearNewItemsBadge();
    EXPECT_TRUE(inventory->Boosts.Get()->ItemList.empty());
    Add("MoneyBoost4h");
    Add("MoneyBoost4h");
    Add("Premium");
    // Two of the same boost make one row with amount 2, whereas the badge counts both units.
    ASSERT_EQ(Ids(*inventory->Boosts.Get()), (std::vector<std::string>{"MoneyBoost4h"}));
    EXPECT_EQ(inventory->Boosts.Get()->ItemList[0]->Amount.Get(), 2);
    EXPECT_EQ(inventory->Boosts.Get()->ItemList[0]->Icon.Get(), "UI-Boost_4h");
    EXPECT_EQ(inventory->NewInventoryItemsAmount.Get(), 2) << "the premium is not counted";
    EXPECT_TRUE(inventory->NewItem.Get());
}

TEST_F(InventoryScreens, RowsKeepTheirOrderOfAppearanceAndGoAtZero) {
    auto inventory = Inventory();
    // The longer timewarp is added first, so a list sorted by duration would fail the next check.
    Add("Timewarp4h");
    Add("Timewarp1h");
    auto& timewarps = *inventory->Timewarps.Get();
    EXPECT_EQ(Ids(timewarps), (std::vector<std::string>{"Timewarp4h", "Timewarp1h"}));
    auto row = std::dynamic_pointer_cast<InventoryTimewarpContext>(timewarps.ItemList[0]);
    ASSERT_TRUE(row);
    row->Update(0.1f);
    EXPECT_FALSE(row->Header.Get().empty());
    EXPECT_FALSE(row->TimeString.Get().empty());

    f.SetItem("Timewarp4h", 0);
    // The row goes once the amount is 0 and the section is refreshed. When the item comes back it
    // is placed last, so its old position is not remembered.
    timewarps.Refresh();
    EXPECT_EQ(Ids(timewarps), (std::vector<std::string>{"Timewarp1h"}));
    Add("Timewarp4h");
    EXPECT_EQ(Ids(timewarps), (std::vector<std::string>{"Timewarp1h", "Timewarp4h"}));
}

TEST_F(InventoryScreens, AShownInventoryIsLaidOutAnewAfterARefresh) {
    auto inventory = Inventory();
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        // Set before the watcher is connected, so that seen holds only the changes made by the
        // refresh.
        f.Root->InventoryDisplayed = shown;
        std::vector<bool> seen;
        auto watch = f.Root->Changed.Connect([&](const engine::binding::Member& m) {
            if (m.Name() == "InventoryDisplayed") seen.push_back(f.Root->InventoryDisplayed.Get());
        });
        inventory->RefreshInventory();
        // Boosts and timewarps pulse; the packs do not.
        EXPECT_EQ(seen, shown ? (std::vector<bool>{false, true, false, true}) : std::vector<bool>{});
    }
}

TEST_F(InventoryScreens, AReplacedHoldersInventoryStopsListening) {
    // A weak pointer, because a shared one would itself keep the old inventory alive and the check
    // for expiry could not pass.
    std::weak_ptr<InventoryContext> old = Inventory();
    Inventory()->ClearNewItemsBadge();
    f.Root->RenewShopHolder();
    EXPECT_TRUE(old.expired());
    Add("MoneyBoost1h");
    // An old inventory that was still listening would count the same item too and make this 2.
    EXPECT_EQ(f.Game.Save->NewItems.Get("MoneyBoost1h", 0), 1) << "counted once, by the current inventory";
    EXPECT_EQ(Inventory()->Boosts.Get()->ItemList.size(), 1u);
}

}  // namespace
