// Boosts and timewarps over the shipped economy: what a timewarp pays (the
// income of an absence of its length, bonuses included), the rows' buy and
// use flows with the premium check, the event world's boost variant, VIP
// boosts, the header per world and the worlds not shown ticked once a frame.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "RootFixture.h"
#include "framework/EventManager.h"
#include "game/QelBonusManager.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/BuyItemPopupContext.h"
#include "game/screens/InventoryContext.h"
#include "game/screens/InventoryTimewarpContext.h"
#include "game/screens/ShopBoostContext.h"
#include "game/screens/ShopContext.h"
#include "game/screens/ShopInventoryHolderContext.h"
#include "game/screens/ShopTimewarpContext.h"
#include "game/screens/UseItemPopupContext.h"
#include "widgets/PopupViewHost.h"

namespace {

using namespace qel::display;

class BoostsAndTimewarps : public ::testing::Test {
protected:
    // Registers the two popups that the rows open and brings the game to a state with income:
    // tutorial at step 30 and the lumberjack producing. Without production the money comparisons
    // would compare zeros.
    void SetUp() override {
        for (const char* name : {"BuyItem", "UseItem"})
            pryl::PopupViewHost::AddPopup(f.Popups, {.Name = name, .Path = name, .TickModel = false});
        f.SetReadyForSave(true);
        f.SetTutorialStep(30);
        f.StartLumberjack();
    }
    // The promotion callback is reached through a static accessor and outlives the fixture, so a
    // running "Harvest" would carry over into the next test.
    void TearDown() override { pryl::EventManager::CurrentPromotionWithProperty() = nullptr; }

    double Money() { return f.Game.Save->Currencies.Get("Money", 0.0); }
    void SetPremiumMultiplier(int multiplier) {
        f.SetItem("PremiumMultiplier", multiplier);
        // The order matters: the item is changed first, then the cached bonuses are dropped, then
        // the rates are simulated again. A rate computed from the old cache would still carry the
        // previous multiplier.
        f.Game.Game->BonusManager()->InvalidateCache();
        f.Game.Game->Simulate();
    }
    // "Harvest" runs (or not) and the player is in it, with its world map.
    void RunHarvest(bool running) {
        // The flag is captured by value because the callback is called long after this method has
        // returned. With running false no event is reported, yet the event world is still started
        // below, which gives the state after an event has ended.
        pryl::EventManager::CurrentPromotionWithProperty() = [running](std::string_view property) -> std::optional<std::string> {
            if (running && property == pryl::EventManager::IsEventProperty) return std::string("Harvest");
            return std::nullopt;
        };
        f.Frames.Step();  // the root follows the event manager from its first tick
        f.StartHarvest();
        f.Frames.Step();
    }
    template <class T>
    std::shared_ptr<T> Model(const std::string& popup) {
        // Null when the popup's context is absent or of another type, hence the assertions at the
        // callers.
        return std::dynamic_pointer_cast<T>(f.Popups.PopupContext(popup));
    }
    std::shared_ptr<InventoryContext> Inventory() { return f.Root->ShopHolder.Get()->Inventory.Get(); }

    rootfixture::RootFixture f;
};

// Measures the income of an absence twice, then uses a timewarp of the same length and expects the
// second amount. The cases share one running game, so the rates are measured anew in each.
TEST_F(BoostsAndTimewarps, ATimewarpPaysWhatAnAbsenceOfItsLengthPays) {
    struct Case {
        const char* timewarp;
        float seconds;
        int multiplier;
    };
    const Case cases[] = {{"Timewarp1h", 3600, 1}, {"Timewarp4h", 14400, 1}, {"Timewarp1h", 3600, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.timewarp) + " x" + std::to_string(c.multiplier));
        SetPremiumMultiplier(c.multiplier);
        // An absence of that length: held back as offline income.
        f.Game.Game->Update(c.seconds);
        ASSERT_TRUE(f.Game.Game->OfflineIncome());
        const double absence = f.Game.Game->OfflineIncome()->Get("Money", 0.0);
        // Discarded, not collected: the money stays as it was and the next long step starts with
        // nothing pending.
        f.Game.Game->DiscardOfflineIncome();
        // The same rates again (an achievement of the absence may have raised them).
        f.Game.Game->Update(c.seconds);
        ASSERT_TRUE(f.Game.Game->OfflineIncome());
        const double again = f.Game.Game->OfflineIncome()->Get("Money", 0.0);
        f.Game.Game->DiscardOfflineIncome();
        // Read before the timewarp is used, while the rates are still those that the second
        // absence was measured at.
        const double shown = ShopTimewarpContext::GetIncome(c.seconds, "World0");
        ASSERT_GT(shown, 0);

        f.SetItem(c.timewarp, 1);
        const double before = Money();
        ShopTimewarpContext::UseTimewarp(f.Root.get(), c.timewarp);
        EXPECT_EQ(f.Data.GetItemAmount(c.timewarp), 0);
        // The tolerance is relative, because the amounts grow with length and multiplier: an
        // income of 1,000,000 may differ by 0.001.
        EXPECT_NEAR(Money() - before, again, again * 1e-9);
        EXPECT_NEAR(shown, again, again * 1e-9) << "the header shows what is paid";
        // Not an equality, since the first absence may itself have raised the rates for the
        // second.
        EXPECT_GE(again, absence);
        EXPECT_FALSE(f.Game.Game->OfflineIncome()) << "paid at once, nothing held back";
    }
}

TEST_F(BoostsAndTimewarps, ATimewarpNotOwnedMovesNothingAndTheInventoryFollowsEveryUse) {
    f.SetItem("Timewarp1h", 2);
    auto inventory = Inventory();
    // The items were set behind the inventory's back, so its rows have to be rebuilt first. Two
    // pieces of one timewarp make one row with amount 2, not two rows.
    inventory->RefreshInventory();
    auto& rows = inventory->Timewarps.Get()->ItemList;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->Amount.Get(), 2);

    // Used twice from the inventory: the row follows each use, then goes.
    for (int left : {1, 0}) {
        SCOPED_TRACE(left);
        // The list is held by reference and shrinks as timewarps are used, so it is checked before
        // the first row is touched.
        ASSERT_FALSE(rows.empty());
        rows[0]->OnUse();
        auto use = Model<UseItemPopupContext>("UseItem");
        ASSERT_TRUE(use);
        EXPECT_FALSE(use->EventRunning.Get());
        use->OnConfirmNormal();
        EXPECT_FALSE(f.Popups.IsAnyPopup("UseItem"));
        EXPECT_EQ(f.Data.GetItemAmount("Timewarp1h"), left);
        // After the last use the row is gone, and reading its amount would index an empty list.
        if (left > 0) {
            EXPECT_EQ(rows[0]->Amount.Get(), left);
        }
    }
    EXPECT_TRUE(rows.empty());

    // None left: the consume fails and the game does not move on.
    const double money = Money();
    // A copy, not a reference; otherwise the comparison below would hold the live table against
    // itself.
    const auto produced = f.Game.World().ProducedProducts;
    ShopTimewarpContext::UseTimewarp(f.Root.get(), "Timewarp1h");
    EXPECT_EQ(Money(), money);
    // Goods are compared as well as money, since a step of the game could produce wood that has
    // not been sold yet.
    EXPECT_EQ(f.Game.World().ProducedProducts.Get("Wood", 0.0), produced.Get("Wood", 0.0));
}

TEST_F(BoostsAndTimewarps, UsingABoostConsumesItOrBuysItsEventVariant) {
    struct Case {
        const char* name;
        bool eventWorld;
        // Whether the event is reported as running, apart from whether its world is shown. The two
        // differ in the case after the event has ended.
        bool eventRunning;
        // Which of the popup's two buttons is pressed; it does not settle by itself which effect
        // is started.
        bool chooseEvent;
        int boostsOwned;
        int boostsAfter;
        // Seconds expected on the effect item afterwards: 3600 for a boost of one hour, 0 if that
        // world gets nothing.
        int mainEffect;
        int eventEffect;
    };
    // In the fourth case the event button is pressed after the event has ended: the boost goes
    // from 1 to 0 and the 3600 s land on the main effect, so the player does not lose it.
    const Case cases[] = {
        {"main world", false, false, false, 1, 0, 3600, 0},
        {"event world while the event runs", true, true, true, 1, 0, 0, 3600},
        {"main world chosen beside an event", true, true, false, 1, 0, 3600, 0},
        {"event world after the event ended", true, false, true, 1, 0, 3600, 0},
        // The variant is paid with the boost: without one nothing happens.
        {"event variant without a boost", true, true, true, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.Restart();
        // Restarting the game does not reset the static callback, so the previous case's event is
        // removed by hand.
        pryl::EventManager::CurrentPromotionWithProperty() = nullptr;
        if (c.eventWorld) RunHarvest(c.eventRunning);
        f.SetItem("MoneyBoost1h", c.boostsOwned);
        // Both effects start at 0, so the values read at the end are exactly what this one use
        // added.
        f.SetItem("MoneyBoostEffect", 0);
        f.SetItem("EventMoneyBoostEffect", 0);
        auto inventory = Inventory();
        inventory->RefreshInventory();
        // Without a boost there is no row to press, so the last case calls the use directly with
        // the event choice.
        if (c.boostsOwned > 0) {
            ASSERT_EQ(inventory->Boosts.Get()->ItemList.size(), 1u);
            inventory->Boosts.Get()->ItemList[0]->OnUse();
            auto use = Model<UseItemPopupContext>("UseItem");
            ASSERT_TRUE(use);
            // Compared with the world shown, not with the running event: after the event has ended
            // the popup still makes the offer.
            EXPECT_EQ(use->EventRunning.Get(), c.eventWorld) << "offered while an event world is shown";
            if (c.chooseEvent) use->OnConfirmEvent();
            else use->OnConfirmNormal();
        } else {
            ShopBoostContext::UseBoost(f.Root.get(), "MoneyBoost1h", c.chooseEvent);
        }
        EXPECT_EQ(f.Data.GetItemAmount("MoneyBoost1h"), c.boostsAfter);
        EXPECT_EQ(f.Data.GetItemAmount("MoneyBoostEffect"), c.mainEffect);
        EXPECT_EQ(f.Data.GetItemAmount("EventMoneyBoostEffect"), c.eventEffect);
        EXPECT_EQ(inventory->Boosts.Get()->ItemList.size(), 0u) << "refreshed after the use";
    }
}

// With 30 gems the purchase leaves 0 gems and 1 boost and goes on to the use popup. With 29
// nothing is spent or added, and the gem offer opens instead.
TEST_F(BoostsAndTimewarps, BuyAndUseNeedsThePriceAndOpensTheUsePopupOnlyWhenBought) {
    struct Case {
        const char* name;
        int premium;
        bool bought;
    };
    const Case cases[] = {{"exactly the price", 30, true}, {"one short", 29, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The use popup of the case before is still open and would be mistaken for one opened by
        // this case.
        f.Popups.CloseAllPopups();
        f.SetItem("Premium", c.premium);
        f.SetItem("MoneyBoost1h", 0);
        ShopBoostContext row(f.Root.get(), "MoneyBoost1h", false);
        EXPECT_EQ(row.Price.Get(), 30);
        row.OpenConfirm();
        auto buy = Model<BuyItemPopupContext>("BuyItem");
        ASSERT_TRUE(buy);
        EXPECT_EQ(buy->Text.Get(), "Do you want to buy this for 30 gems?");
        buy->OnBuyAndUse();
        EXPECT_FALSE(f.Popups.IsAnyPopup("BuyItem"));
        EXPECT_EQ(f.Data.GetItemAmount("MoneyBoost1h"), c.bought ? 1 : 0);
        EXPECT_EQ(f.Data.GetItemAmount("Premium"), c.bought ? 0 : c.premium);
        EXPECT_EQ(f.Popups.IsAnyPopup("UseItem"), c.bought);
        EXPECT_EQ(f.Popups.IsAnyPopup("IapBox"), !c.bought);
        if (c.bought) {
            EXPECT_EQ(Inventory()->Boosts.Get()->ItemList.size(), 1u) << "the inventory follows the buy";
        } else {
            // The offer is given the whole price of 30, not the single gem that is missing.
            EXPECT_EQ(f.Root->IapBox.Get()->NeededAmount.Get(), 30);
        }
    }
}

TEST_F(BoostsAndTimewarps, AVipBoostIsForVipRankTwoAndAbove) {
    // The same purse serves both ranks. Rank 2 can buy from it, so a refusal at rank 1 is not a
    // matter of price.
    f.SetItem("Premium", 1000);
    // Rank 1 has to come first: it buys nothing, so the count is still 0 when rank 2 adds its one
    // boost.
    for (int rank : {1, 2}) {
        SCOPED_TRACE(rank);
        f.Popups.CloseAllPopups();
        f.Network.SetVipRank(rank);
        ShopBoostContext row(f.Root.get(), "MoneyBoost12h", true);
        // The row is updated after the rank was set, so that VipReached reflects the new rank.
        row.Update(0.1f);
        EXPECT_EQ(row.VipReached.Get(), rank >= 2);
        row.OpenConfirm();
        EXPECT_EQ(f.Popups.IsAnyPopup("BuyItem"), rank >= 2);
        // A confirmation that arrives anyway buys nothing below the rank.
        EXPECT_EQ(row.OnConfirmedBuy(true), rank >= 2);
        EXPECT_EQ(f.Data.GetItemAmount("MoneyBoost12h"), rank >= 2 ? 1 : 0);
    }
}

TEST_F(BoostsAndTimewarps, TheHeaderShowsEachWorldsIncomeAndTheTimewarpNeverOffersTheEventWorld) {
    ShopTimewarpContext row(f.Root.get(), "Timewarp1h");
    row.Update(0.1f);
    // With a single world there is one income and therefore no line break.
    EXPECT_EQ(row.Header.Get().find("<br>"), std::string::npos) << row.Header.Get();
    // Searching backwards from position 0 can match only at the very start, so this reads as
    // "starts with".
    EXPECT_EQ(row.Header.Get().rfind("<sprite name=", 0), 0u) << row.Header.Get();

    RunHarvest(true);
    ASSERT_EQ(f.Root->Worlds.size(), 2u);
    row.Update(0.1f);
    const std::string header = row.Header.Get();
    const auto br = header.find("<br>");
    ASSERT_NE(br, std::string::npos) << header;
    // Searching on from just behind the first break finds no second one: two worlds make two
    // parts.
    EXPECT_EQ(header.find("<br>", br + 1), std::string::npos) << "once";
    EXPECT_NE(header.find("<sprite name=", br), std::string::npos) << "the event currency after it";

    f.SetItem("Premium", 50);
    row.OpenConfirm();
    Model<BuyItemPopupContext>("BuyItem")->OnBuyAndUse();
    auto use = Model<UseItemPopupContext>("UseItem");
    ASSERT_TRUE(use);
    // The event world is on screen and its event is running, yet the popup does not offer it. A
    // boost in the same situation would.
    EXPECT_FALSE(use->EventRunning.Get());
}

// Uses the 2 s hint of the main world as a clock. Once the event world is shown, the hint runs
// down only as far as the hidden world is ticked.
TEST_F(BoostsAndTimewarps, TheWorldsNotShownAreTickedOnceAFrameHoweverManyRowsAsk) {
    RunHarvest(true);
    ASSERT_EQ(f.Root->Worlds.size(), 2u);
    // Kept by hand, because the active world is about to become the other one.
    auto main = f.Root->Worlds[0];
    f.Popups.CloseAllPopups();
    // The back key on the world map shows the leave hint for 2 s.
    main->CloseTopMapLayer();
    ASSERT_TRUE(main->EscapeDisplayed.Get());
    f.Root->OnOpenEvent();
    ASSERT_EQ(f.Root->ActiveWorld.Get(), f.Root->Worlds[1]);

    // The shop tab ticks its three timewarp rows every frame.
    ASSERT_EQ(f.Root->ShopHolder.Get()->Shop.Get()->Timewarps.size(), 3u);
    // A single frame of 1.5 s with three rows asking. If each row ticked the world, 4.5 s would
    // pass and the hint would be gone.
    f.Frames.Step(1, 1.5f);
    EXPECT_TRUE(main->EscapeDisplayed.Get()) << "1.5 s of the 2 s have passed, not 4.5";
    // Now 2.5 s in total. The hint has to go, which shows that the hidden world is ticked at all.
    f.Frames.Step(1, 1.0f);
    EXPECT_FALSE(main->EscapeDisplayed.Get());
}

}  // namespace
