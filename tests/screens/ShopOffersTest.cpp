// The shop's limited-time offers (bundle, multiplier, premium sale) and the
// rows of the removal of ads, the daily gems and the free video pack: what
// they show, when the special-offer check makes and drops them, and what a
// purchase that fails or lacks premium leaves behind.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RootFixture.h"
#include "engine/Settings.h"
#include "framework/DataManager.h"
#include "framework/GenericPopupContext.h"
#include "framework/PromotionFacade.h"
#include "game/QelGameSave.h"
#include "game/screens/CharacterBundleContext.h"
#include "game/screens/ShopInventoryHolderContext.h"
#include "support/StartupFakes.h"
#include "widgets/PopupViewHost.h"

namespace {

using namespace qel::display;
using rootfixture::RootFixture;

// A store that answers each purchase with the flags the test scripts.
class ScriptedStore : public testsupport::FakePlatformManager {
public:
    // The defaults describe a purchase that goes through; a test changes the flags before it buys.
    bool Ready = true;
    bool PurchaseSuccess = true;
    bool ValidationSuccess = true;
    std::vector<std::string> Purchases;
    bool GetPurchaseProviderInitialized() const override { return Ready; }
    void Purchase(const std::string& transactionId, pryl::PurchaseCallback callback) override {
        Purchases.push_back(transactionId);
        // Answers before Purchase returns, so a test can check the outcome on the line after the
        // buy, without stepping frames.
        callback(PurchaseSuccess, ValidationSuccess, transactionId);
    }
};

// The root at the end of the tutorial, with saving allowed (promotions
// start only then) and a store the test scripts.
struct Shop {
    // The remote flag is read from the constants given at construction, so it cannot be switched
    // on later in the body.
    Shop() : f({{"ShowVideoCharacterBox", "true"}}) {
        f.SetReadyForSave(true);
        f.SetTutorialStep(30);
        // The fixture does not register these two popups; they show what the video pack and the
        // daily reward give.
        for (const char* name : {"CharacterBoxSingle", "DailyReward"})
            pryl::PopupViewHost::AddPopup(f.Popups, {.Name = name, .Path = name, .TickModel = false});
        f.UsePlatform(&store);
    }
    // Goes through the root each time, so it still finds the right shop after Restart. References
    // taken before then do not follow.
    ShopContext& Tab() { return *f.Root->ShopHolder.Get()->Shop.Get(); }
    // Updates the shop tab alone. The root, the holder's gates and the game model do not run, so
    // tests that depend on those update the root or step frames.
    void Tick() { Tab().Update(0.1f); }
    // A promotion with no time left counts as not running, and so does a facade that does not
    // exist.
    bool Running(const std::string& promo) {
        auto* promotions = pryl::PromotionFacade::Instance();
        return promotions && promotions->GetRemainingPromoTime(promo) > 0;
    }
    std::string GenericTitle() {
        auto popup = std::dynamic_pointer_cast<pryl::GenericPopupContext>(f.Popups.PopupContext("Generic"));
        return popup && f.Popups.IsAnyPopup("Generic") ? popup->Title.Get() : "";
    }
    double Premium() { return f.Data.GetItemAmount("Premium"); }

    // Must stay above the store, whose initialiser creates its object in this fixture's engine.
    RootFixture f;
    ScriptedStore& store = f.Frames.Engine().CreateGameObject("Store").AddComponent<ScriptedStore>();
};

// ---- the bundle --------------------------------------------------------------------------

TEST(ShopOffers, BundleValueComparesItsWorthWithItsPrice) {
    struct Case {
        const char* name;
        const char* bundle;  // the definition of "Bundle"
        double value;
        double vip;
        double additional;
        // Rows are expected for results other than premium; the premium itself is summed up in the
        // additional amount.
        std::size_t rows;
    };
    // The first tier sells 500 premium for 100, so 5 per unit. A price of 1000 is worth 5000
    // premium, and 5000 / 5000 gives 1. At 999 the ratio is 5000 / 4995, still 1, while the VIP
    // points drop from 100 to 99 because 99.9 loses its fraction. Premium prices compare directly:
    // 300 / 200 = 1.5 becomes 2, and 250 / 100 = 2.5 also becomes 2, as a half goes to the even
    // neighbour.
    const std::vector<Case> cases = {
        {"real money, worth tier 1's rate", R"({"Cost": {"Type": "RLM", "Amount": -1000},
            "Results": [{"Type": "Premium", "Amount": 5000}]})", 1, 100, 5000, 0},
        {"real money 999: 99 VIP points", R"({"Cost": {"Type": "RLM", "Amount": -999},
            "Results": [{"Type": "Premium", "Amount": 5000}]})", 1, 99, 5000, 0},
        {"premium 1.5 rounds to 2", R"({"Cost": {"Type": "Premium", "Amount": 200},
            "Results": [{"Type": "Premium", "Amount": 300}]})", 2, 0, 300, 0},
        {"premium 2.5 rounds to even 2", R"({"Cost": {"Type": "Premium", "Amount": 100},
            "Results": [{"Type": "Premium", "Amount": 250}]})", 2, 0, 250, 0},
        {"items count at their own premium price", R"({"Cost": {"Type": "Premium", "Amount": 100},
            "Results": [{"Type": "Premium", "Amount": 20}, {"Type": "MoneyBoost4h", "Amount": 2}]})", 2, 0, 20, 1},
        {"a price of 0 shows no ratio", R"({"Cost": {"Type": "Premium", "Amount": 0},
            "Results": [{"Type": "Premium", "Amount": 20}]})", 0, 0, 20, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shop s;
        // The tier is defined along with the bundle, so the expected ratios do not depend on
        // shipped prices.
        s.f.Define(std::string(R"({"PremiumTier1": {"Cost": {"Type": "RLM", "Amount": -100},
            "Result": {"Type": "PurchasedPremium", "Amount": 500}}, "Bundle": )") + c.bundle + "}");
        // Built directly on the root without a promotion, since the value follows from the
        // definitions alone.
        ShopBundleOfferContext offer(s.f.Root.get(), "Bundle");
        EXPECT_EQ(offer.ValueMultiplier.Get(), c.value);
        EXPECT_EQ(offer.VipPoints.Get(), c.vip);
        EXPECT_EQ(offer.AdditionalPremium.Get(), c.additional);
        ASSERT_EQ(offer.Items.size(), c.rows);
        if (c.rows) {
            EXPECT_EQ(offer.Items[0]->Title.Get(), "MoneyBoost4h");
            // Two boosts of one kind make one row with an amount of 2, not two rows.
            EXPECT_EQ(offer.Items[0]->Amount.Get(), 2);
            EXPECT_FALSE(offer.Items[0]->Icon.Get().empty());
        }
        EXPECT_TRUE(offer.Title.Get().empty()) << "no LocaKey";
    }
}

TEST(ShopOffers, BundleFollowsTheRunningSkuPromotionAndAnEndedOneIsNeverLeftOnSale) {
    Shop s;
    // BundleB carries the SKU property, which marks it as a bundle promotion, but no LocaKey, so
    // its offer cannot be recognised by a title.
    s.f.Define(R"({"BundleB": {"Cost": {"Type": "Premium", "Amount": 50},
        "Results": [{"Type": "Premium", "Amount": 80}], "Properties": {"SKU": ""}}})");
    s.f.Network.AddPromo("StarterBundle", true);
    s.Tick();
    // Held as a shared pointer so that later ticks can be checked for the same object, not merely
    // an equal one.
    const auto first = s.Tab().ShopBundleOffer.Get();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->TransactionId(), "StarterBundle");
    EXPECT_EQ(first->Title.Get(), "StarterBundle");
    EXPECT_FALSE(first->TimeLeft.Get().empty());
    EXPECT_TRUE(s.Tab().SkuPromoRunning.Get());
    EXPECT_TRUE(s.Tab().AnyPromoRunning.Get());
    s.Tick();
    EXPECT_EQ(s.Tab().ShopBundleOffer.Get(), first) << "kept while its promotion runs";

    // The first promotion ends and another "SKU" promotion runs.
    pryl::PromotionFacade::Instance()->ConsumePromo("StarterBundle", false, "");
    // StarterBundle's campaign is still in the list; being limited to once, it does not come back
    // after it was consumed.
    s.f.Network.AddPromo("BundleB", true);
    s.Tick();
    const auto second = s.Tab().ShopBundleOffer.Get();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->TransactionId(), "BundleB") << "the ended bundle is not sold on";
    // Another tick with nothing changed. A rebuild here would replace the offer the view is bound
    // to on each frame.
    s.Tick();
    EXPECT_EQ(s.Tab().ShopBundleOffer.Get(), second) << "a bundle without LocaKey is not rebuilt every frame";
    EXPECT_FALSE(second->TimeLeft.Get().empty());

    // The final values would not show what the view is told in between, so each change is recorded
    // in order.
    std::vector<bool> flag;
    std::vector<bool> layout;
    auto watch = s.Tab().Changed.Connect([&](const engine::binding::Member& m) {
        if (m.Name() == "SkuPromoRunning") flag.push_back(s.Tab().SkuPromoRunning.Get());
        if (m.Name() == "RebuildLayout") layout.push_back(s.Tab().RebuildLayout.Get());
    });
    // With no other bundle promotion left, the next tick has to drop the offer and clear the
    // flags.
    pryl::PromotionFacade::Instance()->ConsumePromo("BundleB", false, "");
    s.Tick();
    EXPECT_FALSE(s.Tab().ShopBundleOffer.Get());
    // Three notifications within a single tick: the flag is raised once more between two falls,
    // and it ends off.
    EXPECT_EQ(flag, (std::vector<bool>{false, true, false})) << "the view sees the flag go off";
    // The layout request is a pulse, raised and taken back in the same tick, so it is ready to
    // fire again next time.
    EXPECT_EQ(layout, (std::vector<bool>{true, false}));
    EXPECT_FALSE(s.Tab().AnyPromoRunning.Get());
}

TEST(ShopOffers, PremiumBundleEndsItsPromotionOnlyWhenItWasBought) {
    struct Case {
        const char* name;
        const char* cost;
        int premium;
        bool bought;
        bool box;
    };
    // 59 is one short of the price of 60. The third case has premium to spare but none of the
    // experience it would have to pay with.
    const std::vector<Case> cases = {
        {"enough premium", R"({"Type": "Premium", "Amount": 60})", 100, true, false},
        {"too little premium", R"({"Type": "Premium", "Amount": 60})", 59, false, true},
        // The premium check passes, the execution is refused (its cost is not premium).
        {"a refused execution", R"({"Type": "Experience", "Amount": 60})", 100, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shop s;
        // Results include a Timewarp1h next to the premium, because its count shows plainly
        // whether the transaction was carried out.
        s.f.Define(std::string(R"({"Bundle": {"Cost": )") + c.cost +
                   R"(, "Results": [{"Type": "Premium", "Amount": 500}, {"Type": "Timewarp1h", "Amount": 1}],
                   "Properties": {"SKU": "", "LocaKey": "Bundle"}}})");
        s.f.SetItem("Premium", c.premium);
        s.f.Network.AddPromo("Bundle", true);
        s.Tick();
        const auto offer = s.Tab().ShopBundleOffer.Get();
        ASSERT_TRUE(offer);
        offer->BuyCommand.Invoke();
        EXPECT_EQ(s.f.Data.GetItemAmount("Timewarp1h"), c.bought ? 1 : 0);
        // The promotion may end only after a successful execution; ending it earlier would take
        // the offer from a player who got nothing.
        EXPECT_EQ(s.Running("Bundle"), !c.bought);
        EXPECT_EQ(s.f.Popups.IsTopPopup(std::string("IapBox")), c.box);
        if (c.box) {
            // The player is short by 1, yet the box is given 60.
            EXPECT_EQ(s.f.Root->IapBox.Get()->NeededAmount.Get(), 60) << "the full price";
        }
        // The offer goes with its promotion at the next check, not during the purchase itself.
        s.Tick();
        EXPECT_EQ(s.Tab().ShopBundleOffer.Get() != nullptr, !c.bought);
    }
}

TEST(ShopOffers, RealMoneyBundleEndsItsPromotionWhenTheStoreReportsEitherSuccess) {
    struct Case {
        bool purchase, validation, ended;
    };
    // The four combinations of the store's two answers: any one success ends the promotion, and
    // only a double failure leaves it running.
    for (const auto& c : {Case{true, true, true}, Case{true, false, true}, Case{false, true, true},
                          Case{false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.purchase) + "/" + std::to_string(c.validation));
        Shop s;
        s.store.PurchaseSuccess = c.purchase;
        s.store.ValidationSuccess = c.validation;
        s.f.Network.AddPromo("StarterBundle", true);
        s.Tick();
        ASSERT_TRUE(s.Tab().ShopBundleOffer.Get());
        EXPECT_TRUE(s.Tab().ShopBundleOffer.Get()->IsRLM.Get());
        // The scripted store has already called back when this returns, so the promotion can be
        // checked without another tick.
        s.Tab().ShopBundleOffer.Get()->Buy();
        // Exactly one request, under the bundle's own id.
        EXPECT_EQ(s.store.Purchases, std::vector<std::string>{"StarterBundle"});
        EXPECT_EQ(s.Running("StarterBundle"), !c.ended);
    }
}

// ---- the multiplier and the premium sale --------------------------------------------------

TEST(ShopOffers, MultiplierOfferStepsUpToTenAndNeverPast) {
    Shop s;
    // One step below the maximum of 10, so a single purchase reaches the end.
    s.f.SetItem("PremiumMultiplier", 9);
    s.f.SetItem("Premium", 5000);
    s.f.Network.AddPromo("IncomePromo");
    s.Tick();
    const auto offer = s.Tab().MultiplierOffer.Get();
    ASSERT_TRUE(offer);
    EXPECT_TRUE(s.Tab().IncomePromoRunning.Get());
    EXPECT_EQ(offer->FromMultiplier.Get(), 9);
    EXPECT_EQ(offer->ToMultiplier.Get(), 10);
    EXPECT_EQ(offer->TransactionId(), "MultiplierIncrease9");
    // 250 for each multiplier already held: 9 x 250 = 2250. The next test sees 750 at a multiplier
    // of 3.
    EXPECT_EQ(offer->Price.Get(), 2250);

    offer->BuyCommand.Invoke();
    EXPECT_EQ(s.f.Data.GetItemAmount("PremiumMultiplier"), 10);
    EXPECT_EQ(s.Premium(), 5000 - 2250);
    // Zero stands for no further step to sell.
    EXPECT_EQ(offer->ToMultiplier.Get(), 0);
    s.Tick();
    EXPECT_FALSE(s.Tab().IncomePromoRunning.Get());
    // The running flag goes off so that the tile can be hidden, while the offer object itself
    // lives as long as the promotion does.
    EXPECT_EQ(s.Tab().MultiplierOffer.Get(), offer) << "the offer stays while its promotion runs";

    // 5000 - 2250 leaves 2750, enough for another 2250, so it is the maximum that stops this
    // purchase and not a lack of premium.
    offer->BuyCommand.Invoke();
    EXPECT_EQ(s.f.Data.GetItemAmount("PremiumMultiplier"), 10) << "nothing is sold past the maximum";
    EXPECT_EQ(s.Premium(), 5000 - 2250);
}

TEST(ShopOffers, MultiplierOfferSellsTheStepFromWhereTheMultiplierStandsAndAsksForPremium) {
    Shop s;
    s.f.SetItem("PremiumMultiplier", 3);
    // Well below the 750 that the step from 3 to 4 costs, so the purchase box opens and nothing is
    // taken.
    s.f.SetItem("Premium", 100);
    s.f.Network.AddPromo("IncomePromo");
    s.Tick();
    const auto offer = s.Tab().MultiplierOffer.Get();
    ASSERT_TRUE(offer);
    offer->BuyCommand.Invoke();
    EXPECT_TRUE(s.f.Popups.IsTopPopup(std::string("IapBox")));
    EXPECT_EQ(s.f.Root->IapBox.Get()->NeededAmount.Get(), 750);
    EXPECT_EQ(s.f.Data.GetItemAmount("PremiumMultiplier"), 3);

    // There is no tick after this, so the offer still dates from a multiplier of 3. Buying has to
    // look at the current value or it would sell a step that no longer applies.
    s.f.SetItem("PremiumMultiplier", 10);  // raised elsewhere meanwhile
    s.f.SetItem("Premium", 5000);
    offer->BuyCommand.Invoke();
    EXPECT_EQ(s.f.Data.GetItemAmount("PremiumMultiplier"), 10);
    EXPECT_EQ(s.Premium(), 5000);
}

TEST(ShopOffers, PremiumSaleShowsInBothBoxesUntilTheMultiplierReachesTen) {
    struct Case {
        const char* promo;
        const char* name;
    };
    for (const auto& c : {Case{"PremiumSale50", "PremiumSale50"}, Case{"Sale25", "Sale25"}}) {
        SCOPED_TRACE(c.promo);
        Shop s;
        // A sale of the test's own next to the shipped one. The IsPromoEffect property makes it a
        // sale, and the AdditionalPremium result supplies the 25 that is shown.
        s.f.Define(R"({"Sale25": {"Cost": {"Type": "Premium", "Amount": 0},
            "Results": [{"Type": "AdditionalPremium", "Amount": 25}], "Properties": {"IsPromoEffect": ""}}})");
        s.f.Root->ToggleIapShop("Premium", 10);  // the root's box is open
        s.f.Network.AddPromo(c.promo);
        s.Tick();
        // Two separate objects: the box inside the shop tab and the one the root opens when
        // premium is short. One tick of the shop must update both.
        const auto& box = *s.Tab().IapBox.Get();
        const auto& rootBox = *s.f.Root->IapBox.Get();
        EXPECT_TRUE(s.Tab().PromoEffectRunning.Get());
        EXPECT_TRUE(box.PremiumSaleAvailable.Get());
        EXPECT_EQ(box.PremiumSaleAmount.Get(), std::string(c.promo) == "Sale25" ? "25" : "50");
        EXPECT_EQ(box.PremiumSaleName.Get(), c.name) << "the promotion's own name without LocaKey";
        EXPECT_FALSE(box.PremiumSaleTimeLeft.Get().empty());
        EXPECT_TRUE(rootBox.PremiumSaleAvailable.Get());
        EXPECT_EQ(rootBox.PremiumSaleAmount.Get(), box.PremiumSaleAmount.Get());
        EXPECT_EQ(rootBox.PremiumSaleName.Get(), c.name);
        EXPECT_TRUE(rootBox.PremiumSaleTimeLeft.Get().empty()) << "no time left in the root's box";

        // The campaign is still running here; the multiplier's maximum alone switches the sale
        // off.
        s.f.SetItem("PremiumMultiplier", 10);
        s.Tick();
        EXPECT_FALSE(s.Tab().PromoEffectRunning.Get());
        EXPECT_FALSE(box.PremiumSaleAvailable.Get());
        EXPECT_FALSE(rootBox.PremiumSaleAvailable.Get());
    }
}

// ---- removal of ads, daily gems, the video pack ------------------------------------------

TEST(ShopOffers, RemovingAdsTurnsTheStateBoughtOnEitherSuccess) {
    struct Case {
        const char* name;
        bool ready, purchase, validation, bought;
    };
    // A ready store and either success count as bought. When the store is not ready its answers do
    // not matter, as it is never asked.
    const std::vector<Case> cases = {
        {"paid and validated", true, true, true, true},
        {"paid, validation failed", true, true, false, true},
        {"failed", true, false, false, false},
        {"store not ready", false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shop s;
        s.store.Ready = c.ready;
        s.store.PurchaseSuccess = c.purchase;
        s.store.ValidationSuccess = c.validation;
        auto& row = *s.Tab().TurnOffAds.Get();
        // The scripted store answers inside this call, so the checks follow directly.
        row.OnBuyCommand.Invoke();
        EXPECT_EQ(s.f.Root->TurnOffAds.Get()->Bought.Get(), c.bought);
        EXPECT_EQ(s.store.Purchases.size(), c.ready ? 1u : 0u);
        // The loading state has to end on every path, including the one where the store was never
        // called.
        EXPECT_FALSE(s.f.Root->IsLoading.Get());
        const std::string title = s.GenericTitle();
        // Three outcomes: a confirmation when bought, the connection notice when the store is not
        // ready, and no popup after a failed payment.
        EXPECT_EQ(title, c.bought ? "TurnOffAdsTitle" : (c.ready ? "" : "No Internet"));
        bool reported = false;
        for (const auto& call : s.f.Tracking.Provider->Calls())
            reported = reported || call == "Event TurnOffAdsItemBought";
        EXPECT_EQ(reported, c.bought);
    }
}

TEST(ShopOffers, RemovalOfAdsOwnedAtStartRollsTheVideoPackAtOnce) {
    Shop s;
    s.f.SetItem("TurnOffAdsItem", 1);
    // The root reads the owned item when it is made, so a new one is needed after the item was
    // added.
    s.f.Restart();
    ASSERT_TRUE(s.f.Root->TurnOffAds.Get()->Bought.Get());
    auto& video = *s.Tab().VideoCharacterBundle.Get();
    // Goes through the root instead of Tick, because the video pack is updated behind the holder's
    // gates.
    s.f.Root->Update(0);  // the holder's gates, then the shop
    EXPECT_TRUE(video.CanClaim.Get());
    EXPECT_TRUE(s.Tab().ShowFreeBadge.Get());
    video.OnVideoCommand.Invoke();
    // The pack was granted and opened in the same go, so none is left over; what came out of it is
    // in the popup.
    EXPECT_EQ(s.f.Data.GetItemAmount("VideoCharacterPack"), 0);
    EXPECT_TRUE(s.f.Popups.IsTopPopup(std::string("CharacterBoxSingle")));
    auto result = std::dynamic_pointer_cast<CharacterBundleContext>(s.f.Popups.PopupContext("CharacterBoxSingle"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->ProductPackImage.Get(), "icon");
    EXPECT_EQ(result->Characters.size(), 1u);
    EXPECT_FALSE(s.f.Root->IsLoading.Get());
    // Another update lets the row see that the free pack has been used.
    s.f.Root->Update(0);
    EXPECT_FALSE(video.CanClaim.Get());

    // Nothing to claim: the roll fails and nothing is granted.
    video.OnVideoCommand.Invoke();
    EXPECT_EQ(s.f.Data.GetItemAmount("VideoCharacterPack"), 0);
    EXPECT_FALSE(s.f.Root->IsLoading.Get());
}

TEST(ShopOffers, VideoPackIsTickedOnlyInAnUnlockedShopWithTheRemoteFlag) {
    struct Case {
        int step;
        const char* flag;
        bool ticked;
    };
    // One passing case, then one where just the step is too low and one where just the flag is
    // off, so each gate is shown to block by itself.
    for (const auto& c : {Case{30, "true", true}, Case{29, "true", false}, Case{30, "false", false}}) {
        SCOPED_TRACE(std::to_string(c.step) + " " + c.flag);
        // Uses the plain fixture because Shop fixes both the flag and the tutorial step.
        RootFixture f({{"ShowVideoCharacterBox", c.flag}});
        f.SetTutorialStep(c.step);
        f.Root->Update(0);
        auto& shop = *f.Root->ShopHolder.Get()->Shop.Get();
        EXPECT_EQ(shop.VideoCharacterBundle.Get()->CanClaim.Get(), c.ticked);
        EXPECT_EQ(shop.ShowFreeBadge.Get(), c.ticked);
    }
}

TEST(ShopOffers, VideoKilledBeforeItsOfferWasBuiltIsSettledOnceTheOfferRegisters) {
    struct Case {
        const char* rewardId;
        const char* item;  // what the settled video uses up
    };
    // The shop's free pack, and a day of the daily reward calendar.
    for (const auto& c : {Case{"VideoCharacterPack", "VideoCharacterPack"}, Case{"DailyReward1", "DailyReward1"}}) {
        SCOPED_TRACE(c.rewardId);
        Shop s;
        // Without a root the fixture's tick does nothing, so the frames below run the data manager
        // while no offer can register.
        s.f.Root.reset();  // the application was killed in the video: no screen is built yet
        // Stands for the note left in the settings when a video starts; it names the reward that
        // is still owed.
        engine::Settings::Main().SetString(pryl::DataManager::STARTED_VIDEO_KEY, c.rewardId);
        s.f.Frames.Step(5);
        ASSERT_TRUE(engine::Settings::Main().HasKey(pryl::DataManager::STARTED_VIDEO_KEY)) << "kept for its offer";
        // The reward is held as one unit that nothing has used up yet. The key stays so that the
        // offer can finish the job.
        EXPECT_EQ(s.f.Data.GetItemAmount(c.item), 1);

        // The new root builds the offers, and their registration settles the open video: the unit
        // is used up and the key removed.
        s.f.Restart();
        s.f.Frames.Step(2);
        EXPECT_FALSE(engine::Settings::Main().HasKey(pryl::DataManager::STARTED_VIDEO_KEY));
        EXPECT_EQ(s.f.Data.GetItemAmount(c.item), 0) << "the video's reward was given";
    }
}

TEST(ShopOffers, DailyGemsAskForPremiumThenShowTheTimeToTheDailyReset) {
    Shop s;
    auto& gems = *s.Tab().DailyGems.Get();
    // One short of the price of 400, so the first attempt has to open the purchase box.
    s.f.SetItem("Premium", 399);
    gems.OnBuyCommand.Invoke();
    EXPECT_TRUE(s.f.Popups.IsTopPopup(std::string("IapBox")));
    EXPECT_EQ(s.f.Root->IapBox.Get()->NeededAmount.Get(), 400);
    // Bought is read after an update with no time passed, so the check does not rest on a value
    // from before the attempt.
    gems.Update(0);
    EXPECT_FALSE(gems.Bought.Get());

    s.f.SetItem("Premium", 400);
    gems.OnBuyCommand.Invoke();
    // The exact price is enough and is taken in full: 400 - 400 = 0.
    EXPECT_EQ(s.Premium(), 0);
    gems.Update(0);
    EXPECT_TRUE(gems.Bought.Get());
    EXPECT_FALSE(gems.Timer.Get().empty());
}

TEST(ShopOffers, RemoveAdsPromotionOpensTheShopTab) {
    Shop s;
    // The click goes to the root's state object, yet it has to lead to the shop popup with the
    // shop tab in front.
    s.f.Root->TurnOffAds.Get()->OnClickPromoCommand.Invoke();
    EXPECT_TRUE(s.f.Root->TurnOffAds.Get()->PromoClicked.Get());
    EXPECT_TRUE(s.f.Popups.IsTopPopup(std::string("IapShop")));
    EXPECT_TRUE(s.f.Root->ShopHolder.Get()->ShopDisplayed.Get());
}

}  // namespace
