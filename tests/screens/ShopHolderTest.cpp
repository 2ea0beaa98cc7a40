// The shop popup's holder: its tabs and their tutorial gates, the shop tab's
// rows built from the shipped definitions, the running event's pack, the
// root's purchase box and what a replaced holder still hears.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RootFixture.h"
#include "engine/Log.h"
#include "framework/GenericPopupContext.h"
#include "framework/PromotionFacade.h"
#include "game/QelGameSave.h"
#include "game/screens/ShopInventoryHolderContext.h"

namespace {

using namespace qel::display;
using rootfixture::RootFixture;

std::vector<std::string> Events(const RootFixture& f) {
    std::vector<std::string> events;
    // Other kinds of provider calls are skipped; substr(6) cuts the six characters of the prefix,
    // leaving the bare event name in sending order.
    for (const auto& call : f.Tracking.Provider->Calls())
        if (call.rfind("Event ", 0) == 0) events.push_back(call.substr(6));
    return events;
}

bool Tracked(const RootFixture& f, const std::string& event) {
    const auto events = Events(f);
    return std::find(events.begin(), events.end(), event) != events.end();
}

template <class Rows>
std::vector<std::string> RowIds(const Rows& rows) {
    // Works for any list of pointer-like rows with a TransactionId and keeps the list's order, so
    // comparing the result checks order as well as content.
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row->TransactionId);
    return ids;
}

std::string GenericTitle(RootFixture& f) {
    // A context found under the name does not prove that the popup is open, so both are checked
    // before the title is read.
    auto popup = std::dynamic_pointer_cast<pryl::GenericPopupContext>(f.Popups.PopupContext("Generic"));
    return popup && f.Popups.IsAnyPopup("Generic") ? popup->Title.Get() : "";
}

// Looked up anew on each call. A reference taken earlier still means the earlier holder after the
// root has made a new one.
ShopInventoryHolderContext& Holder(RootFixture& f) { return *f.Root->ShopHolder.Get(); }

// ---- tabs and gates ----------------------------------------------------------------------

TEST(ShopHolder, WorldButtonsOpenATabOnlyOnceTheTutorialHasUnlockedIt) {
    enum Tab { Shop, Inventory, Characters };
    struct Case {
        int step;
        Tab tab;
        bool opens;
    };
    // Each tab is tried one step below its gate and at it: inventory opens from 22, characters
    // from 25, the shop from 30. The last two rows show that the earlier tabs stay open at 30.
    const std::vector<Case> cases = {
        {21, Inventory, false}, {22, Inventory, true},  {24, Characters, false}, {25, Characters, true},
        {29, Shop, false},      {30, Shop, true},       {30, Inventory, true},   {30, Characters, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + " tab " + std::to_string(c.tab));
        // A new fixture per case, so no popup or holder is carried over from the previous one.
        RootFixture f;
        f.SetTutorialStep(c.step);
        f.OpenGeneric();  // the world's buttons close what is on top first
        auto& world = *f.Root->ActiveWorld.Get();
        // Holding the old holder keeps it alive, so the new one cannot reuse its address and the
        // comparison below is meaningful.
        const auto before = f.Root->ShopHolder.Get();
        if (c.tab == Shop) world.OpenIapShop();
        if (c.tab == Inventory) world.OpenInventory();
        if (c.tab == Characters) world.OpenCharacters();
        auto& holder = Holder(f);
        EXPECT_NE(&holder, before.get()) << "every button makes a fresh holder";
        EXPECT_EQ(f.Popups.IsTopPopup(std::string("IapShop")), c.opens);
        // At most one of the three flags may be set, and none at all when the button was refused.
        EXPECT_EQ(holder.ShopDisplayed.Get(), c.opens && c.tab == Shop);
        EXPECT_EQ(holder.InventoryDisplayed.Get(), c.opens && c.tab == Inventory);
        EXPECT_EQ(holder.CharactersDisplayed.Get(), c.opens && c.tab == Characters);
        if (c.opens) {
            EXPECT_FALSE(f.Popups.IsAnyPopup("Generic")) << "the top popup was closed";
        } else {
            EXPECT_TRUE(f.Popups.IsTopPopup(std::string("Generic")));
            // The popup from OpenGeneric has the title T, so this title proves that the lock
            // notice has taken its place.
            EXPECT_EQ(GenericTitle(f), "GenericLockedTitle");
        }
    }
}

TEST(ShopHolder, TabButtonsInsideThePopupKeepTheLocksTheShopsIncluded) {
    RootFixture f;
    // Step 22 unlocks the inventory but neither the characters (25) nor the shop (30), so one open
    // popup can show both refusals.
    f.SetTutorialStep(22);
    f.Root->ActiveWorld.Get()->OpenInventory();
    auto& holder = Holder(f);
    ASSERT_TRUE(f.Popups.IsTopPopup(std::string("IapShop")));

    holder.ToggleShopCommand.Invoke();
    EXPECT_FALSE(holder.ShopDisplayed.Get()) << "the shop tab is locked until the tutorial is over";
    EXPECT_TRUE(holder.InventoryDisplayed.Get());
    EXPECT_EQ(GenericTitle(f), "GenericLockedTitle");
    EXPECT_FALSE(Tracked(f, "Open_Shop"));
    // Closed so that the generic popup seen after the next button must come from that button.
    f.Popups.ClosePopup("Generic");

    holder.ToggleCharactersCommand.Invoke();
    EXPECT_FALSE(holder.CharactersDisplayed.Get());
    EXPECT_TRUE(f.Popups.IsTopPopup(std::string("Generic")));
    EXPECT_TRUE(f.Popups.IsAnyPopup("IapShop")) << "the popup stays as it was";
}

TEST(ShopHolder, InventoryTabAndCloseMoveTheTutorialBetween22And23) {
    RootFixture f;
    f.SetTutorialStep(22);
    // Two unseen items plus the badge flag give the highlight something to show and the tab
    // something to clear.
    f.Game.Save->NewItems.Set("CharacterPack1", 2);
    f.Game.Save->NewItemInInventory = true;
    // No time passes; the update just lets the holder take over the changed save.
    f.Root->Update(0);
    auto& holder = Holder(f);
    EXPECT_TRUE(holder.InventoryHighlight.Get());

    // Opening the inventory at step 22 moves the tutorial on to 23, sends the tracking events and
    // marks the new items as seen.
    holder.ToggleInventoryCommand.Invoke();
    EXPECT_EQ(f.Game.Save->TutorialEnumStep, qel::TutorialEnum::FTUE_OPEN_GUILD_CHEST2);
    EXPECT_TRUE(Tracked(f, "TutorialStep23"));
    EXPECT_TRUE(Tracked(f, "Open_Inventory"));
    EXPECT_TRUE(holder.InventoryDisplayed.Get());
    EXPECT_EQ(holder.Inventory.Get()->NewInventoryItemsAmount.Get(), 0);
    EXPECT_FALSE(f.Game.Save->NewItemInInventory) << "the badge is cleared in the save";

    // The tab was toggled without the popup being open. It is opened here so that its absence
    // after the close command means something.
    f.Popups.OpenPopup("IapShop", nullptr);
    holder.CloseCommand.Invoke();
    EXPECT_EQ(f.Game.Save->TutorialEnumStep, qel::TutorialEnum::FTUE_OPEN_GUILD_CHEST);
    EXPECT_TRUE(Tracked(f, "TutorialStep22"));
    EXPECT_FALSE(f.Popups.IsAnyPopup("IapShop"));

    // Second close, now from the finished tutorial: the step back applies at 23 and must leave 30
    // alone.
    f.SetTutorialStep(30);
    f.Popups.OpenPopup("IapShop", nullptr);
    holder.CloseCommand.Invoke();
    EXPECT_EQ(f.Game.Save->TutorialEnumStep, qel::TutorialEnum::FTUE_FINISHED) << "only 23 goes back";
}

// ---- the shop tab's rows -----------------------------------------------------------------

TEST(ShopHolder, ShopTabListsTheRowsOfTheDefinitionsInTheirOrder) {
    RootFixture f;
    // The fixture runs on the shipped content, so a change to the shop's definitions has to be
    // followed in these lists.
    const auto& shop = *Holder(f).Shop.Get();
    EXPECT_EQ(RowIds(shop.Boosts), (std::vector<std::string>{"MoneyBoost1h", "MoneyBoost4h", "MoneyBoost12h"}));
    std::vector<bool> vip;
    // The 12 hour boost is the one row here reserved for VIPs, and it comes last.
    for (const auto& row : shop.Boosts) vip.push_back(row->IsVipRow());
    EXPECT_EQ(vip, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(RowIds(shop.Timewarps), (std::vector<std::string>{"Timewarp1h", "Timewarp4h", "Timewarp24h"}));
    EXPECT_EQ(RowIds(shop.CharacterBundles), (std::vector<std::string>{"CharacterPack1", "CharacterPack2"}))
        << "never the tutorial's pack, though it is tagged CharacterPack";
    ASSERT_TRUE(shop.DailyGems.Get());
    EXPECT_EQ(shop.DailyGems.Get()->TransactionId, "Daily20FreePremiumItem");
    ASSERT_TRUE(shop.TurnOffAds.Get());
    // The same object, not an equal one: the row and the root share a single state, so a purchase
    // shows in both.
    EXPECT_EQ(shop.TurnOffAds.Get()->TurnOffAds.Get(), f.Root->TurnOffAds.Get());
    EXPECT_TRUE(shop.VideoCharacterBundle.Get());
    ASSERT_TRUE(shop.IapBox.Get());
    EXPECT_EQ(shop.IapBox.Get()->Iaps.size(), 6u);
    // No purchase has asked for premium yet, so the tab's own box names no needed amount.
    EXPECT_EQ(shop.IapBox.Get()->NeededAmount.Get(), 0);
    EXPECT_TRUE(shop.Offerwall.Get());
}

TEST(ShopHolder, APackWithoutItsBundleOrVipOfferIsNotSold) {
    RootFixture f;
    auto buckets = f.Data.CurrentData->TransactionDefinitionsByBucket();
    // Only the VIP offer goes; the pack's own definition stays. That alone must be enough to take
    // the row out.
    buckets.At("Default").Remove("CharacterPack2_VIP");
    f.Data.CurrentData->SetTransactionDefinitions(buckets);
    // A new holder builds its rows from the changed definitions.
    const auto holder = f.Root->RenewShopHolder();
    EXPECT_EQ(RowIds(holder->Shop.Get()->CharacterBundles), (std::vector<std::string>{"CharacterPack1"}));
}

TEST(ShopHolder, RunningEventAppendsItsPackAndRemovesItWhenItEnds) {
    RootFixture f;
    // Promotions start only while saving is allowed, so without this the event would never run.
    f.SetReadyForSave(true);
    f.SetTutorialStep(30);
    auto& shop = *Holder(f).Shop.Get();
    // Two frames without a campaign confirm the starting count of two before the event adds a
    // third.
    f.Frames.Step(2);
    ASSERT_EQ(shop.CharacterBundles.size(), 2u);

    f.Network.AddPromo("Harvest");
    f.Frames.Step(2);
    ASSERT_EQ(f.Game.Save->EventRunning, "Harvest");
    ASSERT_EQ(shop.CharacterBundles.size(), 3u);
    // Kept alive to the end so that the row of the later event can be told apart by address.
    const auto first = shop.CharacterBundles[2];
    EXPECT_EQ(first->TransactionId, "HarvestCharacterPack") << "appended at the end";
    f.Frames.Step(2);
    EXPECT_EQ(shop.CharacterBundles.size(), 3u) << "once per event";

    // Consuming ends the running promotion, and clearing the list keeps it from starting again,
    // since this campaign is not limited to once.
    pryl::PromotionFacade::Instance()->ConsumePromo("Harvest", true, "");
    f.Network.ClearCampaigns();
    f.Frames.Step(2);
    ASSERT_TRUE(f.Game.Save->EventRunning.empty());
    EXPECT_EQ(RowIds(shop.CharacterBundles), (std::vector<std::string>{"CharacterPack1", "CharacterPack2"}));

    // The same event a second time: the shop must have forgotten that it already added this pack.
    f.Network.AddPromo("Harvest");
    f.Frames.Step(2);
    ASSERT_EQ(f.Game.Save->EventRunning, "Harvest");
    ASSERT_EQ(shop.CharacterBundles.size(), 3u) << "a later event brings its pack again";
    EXPECT_NE(shop.CharacterBundles[2], first);
}

TEST(ShopHolder, RunningEventWithoutAPackToSellAddsNothingAndWarnsOnce) {
    struct Case {
        const char* name;
        const char* runningEvent;  // as the save holds it
        const char* missingDefinition;
        // Text that identifies the warning in the log: the event's name when the table lacks it,
        // the pack's name when the pack cannot be sold.
        const char* warned;
    };
    const std::vector<Case> cases = {
        {"an event this build's table does not know", "Midsummer", "", "Midsummer"},
        {"the event's pack without its VIP offer", "Harvest", "HarvestCharacterPack_VIP", "HarvestCharacterPack"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RootFixture f;
        f.SetTutorialStep(30);
        // Captures from here on, so messages from building the fixture do not count.
        engine::CapturingLogSink log;
        f.Network.AddPromo("Harvest");
        f.SetReadyForSave(true);
        f.Frames.Step(1);
        ASSERT_EQ(f.Game.Save->EventRunning, "Harvest");
        // Both cases start the real event and then overwrite the name in the save, since no
        // promotion could start one that is unknown to the game.
        f.Game.Save->EventRunning = c.runningEvent;
        if (*c.missingDefinition) {
            auto buckets = f.Data.CurrentData->TransactionDefinitionsByBucket();
            buckets.At("Default").Remove(c.missingDefinition);
            f.Data.CurrentData->SetTransactionDefinitions(buckets);
        }
        // The renewed holder has not looked at the event yet, so it meets the altered save and
        // definitions fresh.
        auto& shop = *f.Root->RenewShopHolder()->Shop.Get();
        // Three updates against one expected warning show that a failed lookup is remembered
        // rather than repeated each frame.
        for (int i = 0; i < 3; ++i) shop.Update(0.1f);
        EXPECT_EQ(shop.CharacterBundles.size(), 2u);
        int warnings = 0;
        for (const auto& line : log.Lines()) warnings += line.Text.find(c.warned) != std::string::npos;
        EXPECT_EQ(warnings, 1);
    }
}

// ---- replaced holders and the purchase box -----------------------------------------------

TEST(ShopHolder, AReplacedHolderHearsNeitherNewsNorNewItems) {
    RootFixture f;
    f.SetReadyForSave(true);
    f.SetTutorialStep(30);
    // The test keeps the replaced holder alive on purpose. Were it destroyed, its silence would
    // prove nothing.
    const auto old = f.Root->ShopHolder.Get();
    const auto fresh = f.Root->RenewShopHolder();
    ASSERT_NE(old, fresh);

    f.Network.AddPromo("StarterBundle");
    f.Network.OnKazNewNews.Emit();
    EXPECT_TRUE(fresh->Shop.Get()->ShopBundleOffer.Get()) << "the current shop follows the news";
    EXPECT_FALSE(old->Shop.Get()->ShopBundleOffer.Get());

    // Enough premium that the pack can be paid for; the amount itself is not checked.
    f.SetItem("Premium", 5000);
    const int before = old->Inventory.Get()->NewInventoryItemsAmount.Get();
    f.Data.ExecuteTransaction("CharacterPack1_Bundle", true, true, 1);
    EXPECT_EQ(old->Inventory.Get()->NewInventoryItemsAmount.Get(), before);
    EXPECT_GT(fresh->Inventory.Get()->NewInventoryItemsAmount.Get(), before);
    // If both inventories counted the same purchase, this would be 24.
    EXPECT_EQ(f.Game.Save->NewItems.Get("CharacterPack1", 0), 12) << "counted once, by the current inventory";
}

TEST(ShopHolder, PurchaseBoxKeepsItsRowsAndShowsTheCurrentHoldersOfferWall) {
    RootFixture f;
    f.Root->ToggleIapShop("Premium", 20);
    // The box belongs to the root, not to the holder, so it outlives a renewal. Its offer wall
    // tile does belong to the holder and has to be exchanged.
    const auto box = f.Root->IapBox.Get();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Offerwall.Get(), Holder(f).Shop.Get()->Offerwall.Get());
    const auto rows = box->Iaps[0];

    const auto fresh = f.Root->RenewShopHolder();
    EXPECT_EQ(box->Offerwall.Get(), fresh->Shop.Get()->Offerwall.Get()) << "not the discarded holder's tile";
    // The second request replaces the first: the box shows 150, not 170.
    f.Root->ToggleIapShop("Premium", 150);
    EXPECT_EQ(f.Root->IapBox.Get(), box);
    EXPECT_EQ(box->NeededAmount.Get(), 150) << "the full price";
    // The same row object as before, so reopening the box does not rebuild its rows.
    EXPECT_EQ(box->Iaps[0], rows);
    EXPECT_TRUE(f.Popups.IsTopPopup(std::string("IapBox")));
    box->OnCloseCommand.Invoke();
    EXPECT_FALSE(f.Popups.IsAnyPopup("IapBox"));
}

}  // namespace
