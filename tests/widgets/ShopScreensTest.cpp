// The framework's shop screen models over the store: the premium top-up box
// and its rows (texts, VIP points, value badge, buying through the platform
// manager), the confirmation popup, shop rows over transactions, inventory
// sections and the new-item badge, and the offer-wall tile.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Settings.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/GameContext.h"
#include "framework/GameSave.h"
#include "framework/GenericPopupContext.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "platform/IAdProvider.h"
#include "platform/PlatformManager.h"
#include "sdk/Services.h"
#include "sdk/TaskThreads.h"
#include "support/FakeStoreSdk.h"
#include "support/StartupHarness.h"
#include "widgets/IAPBoxContext.h"
#include "widgets/InventoryContext.h"
#include "widgets/InventoryItemCategoryContext.h"
#include "widgets/OfferwallContext.h"
#include "widgets/PopupViewHost.h"
#include "widgets/PurchaseConfirmationContext.h"
#include "widgets/ShopContext.h"
#include "widgets/TransactionItemContext.h"

namespace {

using pryl::IAPBoxContext;
using pryl::IAPContext;
using testsupport::FakeStoreSdk;
using testsupport::StartupHarness;

// Tier 1 is the value reference (100 per 99 cents); tier 5 gives exactly
// tier 1's value; tier 4 grants plain "Premium", which has no badge.
constexpr const char* ShopDefinitions = R"({
  "Gem": {}, "Coin": {"Cost": {"Type": "Gem", "Amount": 0}, "Tags": ["Consumable"]},
  "Potion": {"Cost": {"Type": "Gem", "Amount": 0}, "Result": {"Type": "Gem", "Amount": 5}, "Tags": ["Consumable"]},
  "RLM": {}, "Premium": {"Cost": {"Type": "Gem", "Amount": 0}}, "PurchasedPremium": {}, "AdditionalPremium": {"Cost": {"Type": "Gem", "Amount": 0}},
  "PremiumTier1": {"Cost": {"Type": "RLM", "Amount": -99}, "Result": {"Type": "PurchasedPremium", "Amount": 100},
                   "Properties": {"SKU": "tier1"}},
  "PremiumTier2": {"Cost": {"Type": "RLM", "Amount": -499}, "Result": {"Type": "PurchasedPremium", "Amount": 550},
                   "Properties": {"SKU": "tier2"}},
  "PremiumTier3": {"Cost": {"Type": "RLM", "Amount": -999}, "Result": {"Type": "PurchasedPremium", "Amount": 1010},
                   "Properties": {"SKU": "tier3"}},
  "PremiumTier4": {"Cost": {"Type": "RLM", "Amount": -1999}, "Result": {"Type": "Premium", "Amount": 2000},
                   "Properties": {"SKU": "tier4"}},
  "PremiumTier5": {"Cost": {"Type": "RLM", "Amount": -990}, "Result": {"Type": "PurchasedPremium", "Amount": 1000},
                   "Properties": {"SKU": "tier5"}},
  "PremiumTier6": {"Cost": {"Type": "RLM", "Amount": -15}, "Result": {"Type": "PurchasedPremium", "Amount": 15},
                   "Properties": {"SKU": "tier6"}}
})";

// Icons for the currency and for each pack. The packs fill in only the first field, which is why
// the confirmation falls back to that icon.
IAPBoxContext::ResourceDefinitions Resources() {
    IAPBoxContext::ResourceDefinitions r;
    r.Set("Premium", {"IconPremium", "Premium", "", "FontPremium"});
    for (int i = 1; i <= 6; ++i) r.Set("PremiumTier" + std::to_string(i), {"IconPack" + std::to_string(i), "", "", ""});
    return r;
}

// An ad provider whose offer wall the test switches on.
class OfferWallProvider : public pryl::IAdProvider {
public:
    // The test switches this while the provider is in use. Ads stay unavailable and ShowAd answers
    // false at once, so only the offer wall can have an effect.
    bool Available = false;
    // Count the calls that arrive, so a test can tell that a command reached the provider.
    int Opens = 0, Fetches = 0;
    bool IsAdAvailable() const override { return false; }
    bool IsAdAvailableForPlacement(const std::optional<std::string>&) const override { return false; }
    bool IsOfferWallAvailable() const override { return Available; }
    void ShowAd(pryl::AdShownCallback callback) override { callback(false); }
    void ShowAd(pryl::AdShownCallback callback, const std::optional<std::string>&) override { callback(false); }
    void OpenOfferWall() override { ++Opens; }
    void FetchOfferWallRewards() override { ++Fetches; }
};

// Gives the tests a constructor they can call on the inventory model; it changes no behaviour.
class TestInventory : public pryl::InventoryContext {
public:
    explicit TestInventory(std::shared_ptr<pryl::GameSave> save) : InventoryContext(std::move(save)) {}
};

class TestShop : public pryl::ShopContext {
public:
    TestShop(pryl::GameContext* root, IAPBoxContext::ResourceDefinitions resources)
        : ShopContext(root, std::move(resources)) {}
};

// Runs the shop models over a started application with a fake store. A test calls Start() first,
// because the boxes need root and the transaction data that start-up brings.
class ShopScreens : public ::testing::Test {
protected:
    ShopScreens() {
        h = std::make_unique<StartupHarness>();
        h->Definitions = ShopDefinitions;
        // The store must be in place before Start(), which waits for the purchase provider to come
        // up on it.
        sdk::Services::SetStore(store);
        // The product ids match the SKU properties in the definitions; that is how a pack finds
        // its store price.
        for (int i = 1; i <= 6; ++i)
            store->AddProduct("tier" + std::to_string(i), "Pack " + std::to_string(i), "USD", 0.99 * i,
                              "$" + std::to_string(i - 1) + ".99");
        // Popups are registered by name up front, so the models can open them without knowing
        // their views.
        pryl::PopupViewHost::AddFrameworkPopups(h->Popups);
        pryl::PopupViewHost::AddPopup(h->Popups, {.Name = pryl::PurchaseConfirmationContext::PopupName,
                                                  .Path = "Confirmation", .TickModel = false});
    }
    ~ShopScreens() override {
        // The order matters: root points at the harness's popups and goes first, then the harness,
        // then any background work is waited for, and only then is the store taken away.
        root.reset();
        h.reset();
        sdk::TaskThreads::WaitIdle(5.0);
        sdk::Services::SetStore(nullptr);
    }

    // The assertions here end this function and not the test. Pass false when there is no store,
    // since the purchase provider would never become ready.
    void Start(bool storeReady = true) {
        ASSERT_TRUE(h->StartRegistered());
        if (storeReady) {
            ASSERT_TRUE(h->StepUntil([&] { return h->Platform.GetPurchaseProviderInitialized(); }, 60));
        }
        root = std::make_shared<pryl::GameContext>();
        // Models open their popups through root, so it needs the manager before any box is made.
        root->SetPopupManager(&h->Popups);
    }
    pryl::TransactionEngine& Data() { return *pryl::AppTransactions(); }
    // A purchase goes back and forth between background tasks and frames. Each round lets the
    // tasks finish and then runs frames to take in their results, which may start further tasks
    // for the next round.
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            sdk::TaskThreads::WaitIdle(5.0);
            h->Step(4);
        }
    }
    std::shared_ptr<IAPBoxContext> Box(double needed = 0) {
        // The box gets a plain pointer to root, so root has to outlive it.
        auto box = std::make_shared<IAPBoxContext>(root.get(), Resources(), needed);
        box->Update(0);
        return box;
    }
    static std::vector<std::string> Ids(const IAPBoxContext& box) {
        std::vector<std::string> ids;
        for (const auto& row : box.Iaps) ids.push_back(row->TransactionId());
        return ids;
    }
    std::shared_ptr<pryl::GameSave> Save() {
        // The cast is not checked: it relies on the harness's game keeping a GameSave.
        return std::static_pointer_cast<pryl::GameSave>(h->Main().LastGame()->Save);
    }

    // Shared with the service registry, so the fake's record of purchases can still be read after
    // the registry has let go of it.
    std::shared_ptr<FakeStoreSdk> store = std::make_shared<FakeStoreSdk>();
    std::unique_ptr<StartupHarness> h;
    std::shared_ptr<pryl::GameContext> root;
};

// ---- the premium box ---------------------------------------------------------------------------

TEST_F(ShopScreens, BoxListsTheSixPacksWithTheirTextsAndStorePrices) {
    Start();
    auto box = Box(250);
    EXPECT_EQ(Ids(*box), (std::vector<std::string>{"PremiumTier1", "PremiumTier2", "PremiumTier3", "PremiumTier4",
                                                    "PremiumTier5", "PremiumTier6"}));
    EXPECT_EQ(box->Title.Get(), "IapShopTitle");
    EXPECT_EQ(box->ResourceIcon.Get(), "IconPremium");
    EXPECT_EQ(box->NeededAmount.Get(), 250);
    // The labels are checked by row with the full list of six: the third pack is popular and the
    // sixth is the best deal.
    EXPECT_TRUE(box->Iaps[2]->IsPopular.Get());
    EXPECT_TRUE(box->Iaps[5]->IsBestDeal.Get());
    EXPECT_FALSE(box->Iaps[0]->IsPopular.Get() || box->Iaps[0]->IsBestDeal.Get());

    const IAPContext& first = *box->Iaps[0];
    EXPECT_EQ(first.Title.Get(), "PremiumTier1Title");
    EXPECT_EQ(first.Icon.Get(), "IconPack1");
    EXPECT_EQ(first.ResourceIcon.Get(), "<sprite name=\"IconPack1\">");
    EXPECT_EQ(first.PremiumIAPText.Get(), "<sprite name=\"IconPremiumCurrency\"> 100");
    // The store's "$0.99" is split at the point, and the cents are set as superscript.
    EXPECT_EQ(first.RlmPriceText.Get(), "$0<sup><size=+4>99</size></sup>");
    EXPECT_EQ(first.VipPointsText.Get(), "+09 <sprite name=\"VipPoints\">") << "cost 99 gives 9 points, two digits";
    // One point for every ten cents, rounded down: 499 gives 49. In the same way the 15 of tier 6
    // gives 1, shown as "+01".
    EXPECT_EQ(box->Iaps[1]->VipPoints.Get(), 49);
    EXPECT_EQ(box->Iaps[5]->VipPointsText.Get(), "+01 <sprite name=\"VipPoints\">");
}

TEST_F(ShopScreens, HiddenFirstTierLeavesFiveRowsButStaysTheValueReference) {
    // Stored before the box is made, because the box chooses its rows when it is built.
    engine::Settings::Main().SetString("HidePremiumTier1", "True");
    Start();
    auto box = Box();
    ASSERT_EQ(box->Iaps.size(), 5u);
    EXPECT_EQ(box->Iaps[0]->TransactionId(), "PremiumTier2");
    // At tier 1's rate 499 cents would buy 499 * 100/99 = 504 premium. The pack gives 550, which
    // is 9.1 percent more and shows as +9%. With tier 2 as the reference there would be no bonus.
    EXPECT_EQ(box->Iaps[0]->PercentageAmountFree.Get(), "+9% FREE");
}

TEST_F(ShopScreens, ValueBadgeAgainstTheFirstTier) {
    Start();
    auto box = Box();
    struct Case {
        std::size_t Row;
        const char* Text;
        bool Shown;
    };
    // Tier 3 gives 1010 where tier 1's rate gives 1009.1, a bonus of 0.09 percent, which still
    // shows as "+0% FREE". Tier 6 gives 15 against 15.2 and gets no badge.
    for (const Case& c : {Case{1, "+9% FREE", true},
                          Case{2, "+0% FREE", true},  // a bonus below one half still shows a badge
                          Case{3, "", false},         // grants plain "Premium": no badge
                          Case{5, "", false}}) {      // worth less than tier 1: no negative badge
        EXPECT_EQ(box->Iaps[c.Row]->PercentageAmountFree.Get(), c.Text) << "row " << c.Row;
        EXPECT_EQ(box->Iaps[c.Row]->ShowPercentageAmountFree.Get(), c.Shown) << "row " << c.Row;
    }

    // A premium sale of 50 percent: half the pack's premium on top.
    ASSERT_TRUE(Data().ExecuteTransaction("AdditionalPremium", true, false, 50));
    // The flag is set on the box, and the update hands it down to the rows.
    box->PremiumSaleAvailable = true;
    box->Update(0.1f);
    // Tier 5 has exactly the reference value, so the whole +50% comes from the sale: 1000 * 50 /
    // 100 = 500 extra, 1500 in all.
    const IAPContext& tier5 = *box->Iaps[4];
    EXPECT_TRUE(tier5.PremiumSaleAvailable.Get());
    EXPECT_EQ(tier5.SaleValue.Get(), 500);
    EXPECT_EQ(tier5.PercentageAmountFree.Get(), "+50% FREE");
    EXPECT_EQ(tier5.PremiumIAPSaleText.Get(),
              "1000 <sprite name=\"IconPremiumCurrency\"> +500 <sprite name=\"IconPremiumCurrency\">");
    EXPECT_EQ(tier5.PremiumIAPSaleToText.Get(), "<sprite name=\"IconPremiumCurrency\"> 1500");
    EXPECT_EQ(tier5.PremiumIAPSaleFromText.Get(), "<sprite name=\"IconPremiumCurrency\"> 1000");
}

TEST_F(ShopScreens, ClickBuysThePackThroughItsTransactionAndConfirms) {
    Start();
    auto box = Box();
    std::vector<std::string> bought;
    auto connection = box->BoughtDelegate.Connect([&](const std::string& id) { bought.push_back(id); });
    // Keeps the upload's answer back, so the state between the store's payment and the
    // confirmation can be looked at.
    h->Remote.HoldUploads = true;

    // The second row, tier 2, so 550 premium is expected.
    box->Iaps[1]->OnClickCommand.Invoke();
    EXPECT_TRUE(root->IsLoading.Get()) << "the loading indicator shows until the purchase answers";
    Settle();
    EXPECT_EQ(Data().GetItemAmount("PurchasedPremium"), 550) << "the pack's transaction grants the premium";
    EXPECT_TRUE(root->IsLoading.Get());
    // The premium was there before this answer, but the loading indicator and the confirmation
    // wait for it.
    ASSERT_TRUE(h->Remote.AnswerUpload());
    Settle();
    EXPECT_FALSE(root->IsLoading.Get());
    ASSERT_TRUE(h->Popups.IsTopPopup(std::string(pryl::PurchaseConfirmationContext::PopupName)));
    // The cast gives null for a context of another type, and the assertion below then stops the
    // test before it is used.
    auto confirmation = std::dynamic_pointer_cast<pryl::PurchaseConfirmationContext>(
        h->Popups.PopupContext(pryl::PurchaseConfirmationContext::PopupName));
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->Purchase.Get(), "<sprite name=\"IconPack2\">550") << "the pack's icon (no font icon)";

    // BoughtDelegate reports the pack's id when the confirmation is closed.
    confirmation->ClosePopupCommand.Invoke();
    EXPECT_EQ(bought, std::vector<std::string>{"PremiumTier2"});
    EXPECT_FALSE(h->Popups.IsTopPopup(std::string(pryl::PurchaseConfirmationContext::PopupName)));
    EXPECT_EQ(Data().GetItemAmount("PurchasedPremium"), 550) << "the row grants nothing itself";
    EXPECT_TRUE(h->Tracking.Provider->Calls().size() > 0);
    bool clicked = false;
    for (const auto& call : h->Tracking.Provider->Calls())
        clicked = clicked || call == R"(Event Clicked_IAP {"Transaction":"PremiumTier2"})";
    EXPECT_TRUE(clicked);
}

TEST_F(ShopScreens, FailedOrUnvalidatedPurchaseOnlyHidesTheLoadingIndicator) {
    Start();
    auto box = Box();
    // A cancelled purchase is no error for the player: the indicator goes away and no popup opens
    // at all.
    store->NextPurchase = FakeStoreSdk::Outcome::Cancel;
    box->Iaps[0]->OnClickCommand.Invoke();
    Settle();
    EXPECT_FALSE(root->IsLoading.Get());
    EXPECT_TRUE(h->Popups.OpenPopups().empty());

    // Now the store takes the payment but the upload fails. The indicator must still go away, and
    // the purchase must not be confirmed.
    store->NextPurchase = FakeStoreSdk::Outcome::Pay;
    h->Remote.UploadError = "Code 500: down";
    box->Iaps[0]->OnClickCommand.Invoke();
    Settle();
    EXPECT_FALSE(root->IsLoading.Get());
    EXPECT_FALSE(h->Popups.IsAnyPopup(pryl::PurchaseConfirmationContext::PopupName));
}

TEST_F(ShopScreens, StoreNotReadyShowsTheNoInternetMessageAndBuysNothing) {
    // Taken away before start-up, so the purchase provider never becomes ready. Start(false)
    // therefore does not wait for it.
    sdk::Services::SetStore(nullptr);
    Start(false);
    auto box = Box();
    box->Iaps[0]->OnClickCommand.Invoke();
    // Read straight after the click, with no frames in between: the refusal is immediate and
    // leaves no indicator behind.
    EXPECT_FALSE(root->IsLoading.Get());
    ASSERT_TRUE(h->Popups.IsTopPopup(std::string(pryl::GenericPopupContext::PopupName)));
    auto popup = std::dynamic_pointer_cast<pryl::GenericPopupContext>(h->Popups.PopupContext("Generic"));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Title.Get(), "No Internet");
    EXPECT_TRUE(store->Purchases().empty());
    EXPECT_EQ(box->Iaps[0]->RlmPriceText.Get(), "No Internet") << "no price yet: the placeholder";
}

TEST_F(ShopScreens, ClickFromTheIapBoxPopupClosesItFirst) {
    Start();
    // A test-only popup to hold the box, so that the box's own click command has something to
    // close.
    pryl::PopupViewHost::AddPopup(h->Popups, {.Name = "IapBox", .Path = "IapBox", .TickModel = false});
    auto box = Box(40);
    h->Popups.OpenPopup("IapBox", box);
    // The purchase stays open, so the popup can only have been closed by the click and not by a
    // finished purchase.
    store->NextPurchase = FakeStoreSdk::Outcome::Hold;
    box->Iaps[0]->OnClickIapBoxCommand.Invoke();
    EXPECT_FALSE(h->Popups.IsAnyPopup("IapBox"));
    EXPECT_EQ(store->Purchases(), std::vector<std::string>{"tier1"});
}

TEST_F(ShopScreens, ShopMakesABoxThatLacksNothingAndAnOfferwallTile) {
    Start();
    // The shop builds its box with a needed amount of 0, since the player opened it without
    // lacking anything.
    TestShop shop(root.get(), Resources());
    ASSERT_TRUE(shop.IapBox.Get());
    EXPECT_EQ(shop.IapBox.Get()->NeededAmount.Get(), 0);
    EXPECT_EQ(shop.IapBox.Get()->Iaps.size(), 6u);
    EXPECT_TRUE(shop.Offerwall.Get());
}

// ---- shop rows and the inventory --------------------------------------------------------------

TEST_F(ShopScreens, TransactionRowBuysUsesOrBothWithoutChecks) {
    Start();
    pryl::TransactionItemContext row("Potion");
    EXPECT_EQ(row.Title.Get(), "Potion");
    EXPECT_EQ(row.Price.Get(), 0);
    // Buying adds one Potion; using it takes that one away and pays out its result of 5 Gem.
    row.OnBuyCommand.Invoke();
    EXPECT_EQ(Data().GetItemAmount("Potion"), 1);
    row.OnUseCommand.Invoke();
    EXPECT_EQ(Data().GetItemAmount("Potion"), 0);
    EXPECT_EQ(Data().GetItemAmount("Gem"), 5);
    row.OnUseCommand.Invoke();  // nothing to use: refused, nothing changes
    EXPECT_EQ(Data().GetItemAmount("Gem"), 5);
    // Buys and uses in one step: Gem goes from 5 to 10.
    row.OnBuyAndUseCommand.Invoke();
    EXPECT_EQ(Data().GetItemAmount("Gem"), 10);
    pryl::TransactionItemContext pack("PremiumTier2");
    // The price is the cost amount with its sign, so a pack costing 499 shows -499.
    EXPECT_EQ(pack.Price.Get(), -499);
}

TEST_F(ShopScreens, InventorySectionShowsHeldItemsAndUsingOneRefreshesIt) {
    Start();
    ASSERT_TRUE(Data().ExecuteTransaction("Potion", true, false, 2));
    // Coin carries the tag too but is not held yet, so Potion is the only row.
    auto section = pryl::InventoryItemCategoryContext::FromTransactionTag("Consumable");
    ASSERT_EQ(section->Items.size(), 1u);
    EXPECT_EQ(section->Items[0]->TransactionId, "Potion");
    EXPECT_EQ(section->Items[0]->Amount.Get(), 2);

    ASSERT_TRUE(Data().ExecuteTransaction("Coin", true, false, 1));
    // Gaining the Coin did not rebuild the list, so row 0 is still the Potion. Using it triggers
    // the refresh, after which the rows have moved and the Potion is at index 1.
    section->Items[0]->OnUseCommand.Invoke();
    ASSERT_EQ(section->Items.size(), 2u) << "the refresh also brings in the newly held item";
    EXPECT_EQ(section->Items[0]->TransactionId, "Coin") << "rows follow the definitions' order";
    EXPECT_EQ(section->Items[1]->TransactionId, "Potion");
    EXPECT_EQ(section->Items[1]->Amount.Get(), 1);
    // Uses up the last Potion, so its row goes away. The two uses together gave 2 * 5 = 10 Gem.
    section->Items[1]->OnUseCommand.Invoke();
    ASSERT_EQ(section->Items.size(), 1u);
    EXPECT_EQ(section->Items[0]->TransactionId, "Coin");
    EXPECT_EQ(Data().GetItemAmount("Gem"), 10);
}

TEST_F(ShopScreens, NewItemBadgeCountsVisibleItemsInTheSaveUntilCleared) {
    Start();
    auto save = Save();
    {
        // The inner scope ends this inventory's life before the next transaction, to show that it
        // counts only while it exists.
        TestInventory inventory(save);
        EXPECT_EQ(inventory.NewInventoryItemsAmount.Get(), 0);
        ASSERT_TRUE(Data().ExecuteTransaction("Coin", true, false, 3));
        ASSERT_TRUE(Data().ExecuteTransaction("Premium", true, false, 5));
        ASSERT_TRUE(Data().ExecuteTransaction("PremiumTier3", true, false, 1));
        // The badge counts pieces and not kinds: three Coins give 3. The Premium and the pack
        // bought in between add nothing.
        EXPECT_EQ(inventory.NewInventoryItemsAmount.Get(), 3);
        EXPECT_TRUE(inventory.NewItem.Get());
        EXPECT_EQ(save->NewItems.Get("Coin", 0), 3);
        EXPECT_FALSE(save->NewItems.Contains("Premium"));
        EXPECT_FALSE(save->NewItems.Contains("PremiumTier3"));
        EXPECT_TRUE(save->NewItemInInventory);
    }
    ASSERT_TRUE(Data().ExecuteTransaction("Coin", true, false, 1));
    EXPECT_EQ(save->NewItems.Get("Coin", 0), 3) << "a discarded inventory stops counting";

    // Built on the same save, it starts from the stored 3 and not from the 4 Coins now held.
    TestInventory again(save);
    EXPECT_EQ(again.NewInventoryItemsAmount.Get(), 3) << "the badge lives in the save";
    // Clearing empties the save's record as well as the badge, so a later inventory starts at 0.
    again.ClearNewItemsBadgeCommand.Invoke();
    EXPECT_EQ(again.NewInventoryItemsAmount.Get(), 0);
    EXPECT_FALSE(again.NewItem.Get());
    EXPECT_TRUE(save->NewItems.empty());
    EXPECT_FALSE(save->NewItemInInventory);
}

// ---- the offer wall ----------------------------------------------------------------------------------

TEST_F(ShopScreens, OfferwallTileNeedsTheOfferWallAndTheRemoteFlag) {
    OfferWallProvider ads;
    // Set on the fake server before start-up, so the flag is off from the tile's first look at it.
    h->RemoteConfig.Fake->SetServerValue("ShowOfferwall", "false");
    Start();
    h->Platform.SetAdProvider(&ads);
    pryl::OfferwallContext tile;
    EXPECT_FALSE(tile.ShowOfferwall.Get());
    EXPECT_EQ(tile.Description.Get(), pryl::LocaHelper::TranslateOrKey("OfferwallDescription"));

    // The offer wall is now available, which leaves the remote flag as the one thing that keeps
    // the tile hidden.
    ads.Available = true;
    tile.Update(0.1f);
    EXPECT_FALSE(tile.ShowOfferwall.Get()) << "the remote flag is off";
    EXPECT_FALSE(tile.PromoRunning.Get());

    // The commands do not look at ShowOfferwall: both reach the provider although the tile is
    // hidden.
    tile.OpenOfferwallCommand.Invoke();
    tile.FetchOfferwallRewardsCommand.Invoke();
    EXPECT_EQ(ads.Opens, 1);
    EXPECT_EQ(ads.Fetches, 1);
    // The provider is a local of this test while the platform manager lives on in the fixture, so
    // the pointer has to be taken back before the test ends.
    h->Platform.SetAdProvider(nullptr);
}

}  // namespace
