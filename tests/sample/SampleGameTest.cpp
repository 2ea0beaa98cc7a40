// The sample game on the framework: its start, its model, its screen and its save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/DataManager.h"
#include "framework/GameLoadingState.h"
#include "framework/VideoRewardManager.h"
#include "sample/DemoGame.h"
#include "sample/PrylDemo.h"
#include "sample/PrylDemoContext.h"
#include "support/StartupHarness.h"

namespace {

using pryl::GameLoadingState;
using pryl::demo::DemoGame;
using pryl::demo::DemoSave;
using pryl::demo::PrylDemo;
using pryl::demo::PrylDemoContext;

// ---- the game model alone ------------------------------------------------------

class DemoGameTest : public ::testing::Test {
protected:
    // The asset root is shared by the whole process, so the destructor clears it again and the
    // next test does not inherit it.
    DemoGameTest() { engine::Assets::SetRoot(PrylDemo::DefaultAssetsDir()); }
    ~DemoGameTest() override { engine::Assets::SetRoot({}); }

    // A game set up from a save of this version with the given levels.
    std::shared_ptr<DemoSave> start(std::vector<std::int32_t> levels, double money = 100) {
        // The game goes on working with this same object, so the tests read payouts and upgrades
        // through the returned pointer.
        auto save = std::make_shared<DemoSave>();
        save->Money = money;
        save->UpgradeLevel = std::move(levels);
        // Passing the current version keeps the given money and levels; any other version would
        // start a new game.
        game.InitFromSave(save, config.GetFullVersion());
        return save;
    }

    engine::CapturingLogSink log;
    pryl::Constants config;
    DemoGame game;
};

TEST_F(DemoGameTest, UpgradePriceGrowsByTheFactorAndRoundsHalfToEven) {
    struct Case {
        std::size_t Factory;
        std::int32_t Level;
        double Price;
    };
    // Factory 2 starts at 1200, so 1284 at level 1 is a step of about 7 percent. Factory 0 grows
    // from 10 to 18 over ten levels, about 6 percent each, compounded.
    const Case cases[] = {
        {0, 0, 10}, {0, 1, 11}, {0, 10, 18}, {1, 0, 200}, {2, 1, 1284}, {3, 2, 9159}, {4, 1, 54000},
    };
    for (const auto& c : cases) {
        // Only the factory under test gets a level, so the price must come from its own entry.
        std::vector<std::int32_t> levels(5, 0);
        levels[c.Factory] = c.Level;
        start(levels);
        EXPECT_EQ(game.CalcUpgradePrice(c.Factory), c.Price) << "factory " << c.Factory << " level " << c.Level;
    }
}

TEST_F(DemoGameTest, PaysEachWholeSecondStrictlyAfterItPassed) {
    // Level 1 of factory 0 earns 1 a second and level 1 of factory 1 earns 4, which gives the 5
    // per payout below.
    auto save = start({1, 1, 0, 0, 0});
    game.Update(1.0f);
    EXPECT_EQ(save->Money, 100) << "exactly one second pays nothing yet";
    EXPECT_FLOAT_EQ(game.Progress(), 1.0f);
    // The waiting time becomes 1.25 seconds: one second is paid and 0.25 stays as progress.
    game.Update(0.25f);
    EXPECT_EQ(save->Money, 105);
    EXPECT_EQ(game.MoneyPerCycle(), 5);
    EXPECT_FLOAT_EQ(game.Progress(), 0.25f);
    game.Update(3600.0f);  // the time warp's hour
    // With the 0.25 already waiting, 3600.25 seconds are due: 3600 payouts, and the same quarter
    // second is left over.
    EXPECT_EQ(save->Money, 105 + 3600 * 5);
    EXPECT_FLOAT_EQ(game.Progress(), 0.25f);
}

TEST_F(DemoGameTest, ALongAbsenceIsPaidAtOnceAndBrokenTimeIsIgnored) {
    auto save = start({0, 0, 0, 0, 1});
    // Far beyond float's whole-number range: a step-by-step loop would never end.
    game.Update(1.0e9f);
    // Neighbouring floats near 1e9 lie 64 apart, so an exact count of seconds is not asked for.
    // The tolerance is 180000 money, which is 1000 seconds of the 180 income.
    EXPECT_NEAR(save->Money, 100 + 180.0 * 1.0e9, 180.0 * 1.0e9 * 1e-6);
    EXPECT_LE(game.Progress(), 1.0f);
    const double before = save->Money;
    // A NaN added to the waiting time would make every later comparison false, and a negative step
    // would take time back. Neither may change the money.
    game.Update(std::numeric_limits<float>::quiet_NaN());
    game.Update(-5.0f);
    EXPECT_EQ(save->Money, before);
}

TEST_F(DemoGameTest, UpgradePaysThePriceAndRaisesTheLevel) {
    // The first level costs 10, so 15 leaves 5. The 1.5 seconds afterwards contain one payout of
    // 1, which makes 6.
    auto save = start({0, 0, 0, 0, 0}, 15);
    game.Upgrade(0);
    EXPECT_EQ(save->Money, 5);
    EXPECT_EQ(save->UpgradeLevel, (std::vector<std::int32_t>{1, 0, 0, 0, 0}));
    game.Update(1.5f);
    EXPECT_EQ(save->Money, 6);
}

TEST_F(DemoGameTest, LoadingRepairsTheLevelsAndStartsOverOnAnotherVersion) {
    struct Case {
        const char* Name;
        std::vector<std::int32_t> Levels;
        bool OtherVersion;
        std::vector<std::int32_t> Expected;
        double Money;
    };
    // A list of the wrong length is replaced by zeros as a whole, not padded: {4, 4, 4} keeps none
    // of its fours. The money of 77 survives that repair, and only another version sets it back to
    // 100.
    const Case cases[] = {
        {"kept", {1, 2, 3, 4, 5}, false, {1, 2, 3, 4, 5}, 77},
        {"missing levels", {}, false, {0, 0, 0, 0, 0}, 77},
        {"wrong length", {4, 4, 4}, false, {0, 0, 0, 0, 0}, 77},
        {"other version", {1, 2, 3, 4, 5}, true, {0, 0, 0, 0, 0}, 100},
    };
    for (const auto& c : cases) {
        log.Clear();
        auto save = std::make_shared<DemoSave>();
        save->Money = 77;
        save->UpgradeLevel = c.Levels;
        // Each case gets its own game, so nothing carries over from the one before.
        DemoGame fresh;
        fresh.InitFromSave(save, c.OtherVersion ? "0.9.0" : config.GetFullVersion());
        EXPECT_EQ(save->UpgradeLevel, c.Expected) << c.Name;
        EXPECT_EQ(save->Money, c.Money) << c.Name;
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "New Version! New Game!"), c.OtherVersion) << c.Name;
        EXPECT_TRUE(log.Contains("RemoteConfig TestParam: 0")) << c.Name;
    }
}

// ---- the sample on the framework -----------------------------------------------

// The sample's application object over the start-up harness, with the
// sample's own assets and economy.
class SampleScene {
public:
    // The hook runs after the asset root is set but before the configuration and the application
    // component are created. Save files it places and assets it overrides are therefore there when
    // the start-up needs them. An empty function is allowed and skipped.
    explicit SampleScene(const std::function<void(testsupport::StartupHarness&)>& beforeStart = {}) {
        engine::Assets::SetRoot(PrylDemo::DefaultAssetsDir());
        H.Network.SetReady(true);
        if (beforeStart) beforeStart(H);
        H.Configuration = std::make_unique<pryl::Constants>();
        Demo = &H.App.AddComponent<PrylDemo>();
        Demo->SetPopupManager(&H.Popups);
    }

    bool Run() {
        // The comma expression steps one more frame after RUNNING is reached and only then looks
        // for the screen root. If RUNNING is never reached, the && stops early and the result is
        // false.
        return H.StepUntil([this] { return Demo->LoadingState() == GameLoadingState::RUNNING; }) &&
               (H.Step(1), Root() != nullptr);
    }
    // There is no null check here, so a test has to assert Run() before it uses this or Tap.
    PrylDemoContext& RootRef() { return *Root(); }
    PrylDemoContext* Root() const { return Demo->Root().get(); }
    // This is the live save of the model, not a copy. Writing to it changes the game at once,
    // while the screen models follow on the next frame.
    DemoSave& Save() const { return *Demo->Model()->SaveData(); }
    pryl::DataManager& Data() const { return *Demo->DataManager(); }
    std::int32_t Amount(const std::string& item) const { return Data().GetItemAmount(item); }
    // Moves the item's amount to exactly `amount`.
    void SetAmount(const std::string& item, std::int32_t amount) {
        // The call takes a difference, not a target: going from 100 to 5 passes -95. A failed
        // ASSERT leaves only this helper, so the calling test carries on.
        ASSERT_TRUE(Data().changeItemAmount(item, amount - Amount(item), 0));
    }
    void Tap(std::string_view path) {
        // The path is resolved by name, with numbers as list positions: "Factories.0.OnUpgrade" is
        // the command of the first factory row. An unknown path fails the test here instead of
        // dereferencing null.
        auto* member = Root()->ResolveMember(path);
        ASSERT_NE(member, nullptr) << path;
        member->Invoke();
    }
    // One frame, so the screen models read the change.
    void Tick() { H.Step(1); }

    testsupport::StartupHarness H;
    // Refers to the component added to H.App and does not own it.
    PrylDemo* Demo = nullptr;
};

TEST(SampleGameTest, StartsThroughEveryLoadingStateIntoANewGame) {
    SampleScene scene;
    ASSERT_TRUE(scene.Run());
    const std::vector<GameLoadingState> expected = {
        GameLoadingState::CHECK_DEPENDENCIES, GameLoadingState::INIT_SCENE, GameLoadingState::WAIT_FOR_LOAD,
        GameLoadingState::SYNC_IDENTITY,      GameLoadingState::KAZ_LOGIN,  GameLoadingState::SETUP_GAME,
        GameLoadingState::INIT_VIEW,          GameLoadingState::PRIVACY,    GameLoadingState::RUNNING,
    };
    EXPECT_EQ(scene.H.Entered, expected);

    auto& root = scene.RootRef();
    EXPECT_EQ(root.CurrentMoney.Get(), 100);
    EXPECT_EQ(scene.Save().UpgradeLevel, (std::vector<std::int32_t>(5, 0)));
    ASSERT_EQ(root.Factories.size(), 5u);
    EXPECT_EQ(root.Factories[0]->UpgradePrice.Get(), 10);
    EXPECT_EQ(root.Factories[4]->BaseRevenue.Get(), 180);
    std::vector<std::string> items;
    for (const auto& item : root.PremiumItems) items.push_back(item->ItemName.Get());
    // The order counts as well as the names, because other tests address these items by position,
    // such as "PremiumItems.4".
    EXPECT_EQ(items, PrylDemoContext::PremiumItemNames());
    EXPECT_EQ(root.PremiumItems[0]->PremiumPrice.Get(), 10);
    EXPECT_EQ(root.PremiumCurrency.Get(), 100);
    EXPECT_EQ(root.NextLevelUnlock.Get(), 1);
    EXPECT_EQ(root.FreeBoosts.Get(), 3);
    EXPECT_EQ(root.NextFreeBoost.Get(), "") << "a full stack has no next boost coming";

    // No factory earns yet: ten seconds leave the money as it is.
    scene.H.Step(300);
    EXPECT_EQ(root.CurrentMoney.Get(), 100);
}

TEST(SampleGameTest, PrivacyNoticeLeavesOutTailoredAdsOnly) {
    const auto& parts = PrylDemoContext::PRIVACY_PARTS();
    EXPECT_EQ(parts.size(), 41u);
    EXPECT_EQ(std::count(parts.begin(), parts.end(), "PrivacyTailoredAds"), 0);
    // Two neighbouring entries are pinned, so a shift in the list is noticed even when its length
    // stays the same.
    EXPECT_EQ(parts[10], "PrivacyAdId");
    EXPECT_EQ(parts[11], "PrivacyAuthTokens");
}

TEST(SampleGameTest, FactoryRowUpgradesWhenTheMoneyCoversIt) {
    SampleScene scene;
    ASSERT_TRUE(scene.Run());
    auto& factory = *scene.RootRef().Factories[0];
    EXPECT_TRUE(factory.CanUpgrade.Get());

    scene.Tap("Factories.0.OnUpgrade");
    // The text names the levels gained and the level reached. It and the save change within the
    // tap; the price, level and revenue are read after a frame.
    EXPECT_EQ(factory.ClickText.Get(), "+1 => 1");
    EXPECT_EQ(scene.Save().Money, 90);
    scene.Tick();
    EXPECT_EQ(factory.UpgradeLevel.Get(), 1);
    EXPECT_EQ(factory.UpgradePrice.Get(), 11);
    EXPECT_EQ(factory.FactoryRevenue.Get(), 1);

    // Factory 1 costs 200: the row says no, and a tap changes nothing.
    auto& dear = *scene.RootRef().Factories[1];
    EXPECT_FALSE(dear.CanUpgrade.Get());
    scene.Tap("Factories.1.OnUpgrade");
    EXPECT_EQ(scene.Save().UpgradeLevel[1], 0);
    // Factory 0 earns by now, so a frame may have added a payout; only the lower bound is certain.
    EXPECT_GE(scene.Save().Money, 90);
    EXPECT_EQ(dear.ClickText.Get(), "");

    // The money reaches the price: the row follows it.
    scene.Save().Money = 250;
    scene.Tick();
    EXPECT_TRUE(dear.CanUpgrade.Get());
}

TEST(SampleGameTest, TimeWarpResetAndPopupFlags) {
    SampleScene scene;
    ASSERT_TRUE(scene.Run());
    auto& root = scene.RootRef();
    scene.Save().UpgradeLevel = {1, 1, 0, 0, 0};
    scene.Tick();
    const double before = scene.Save().Money;
    // Payouts need strictly more than a second. From a progress of 0.2 the hour makes 3600.2
    // seconds and pays 3600 times 5, or 18000; from exactly 0 the last second is still open and it
    // pays 17995.
    const float leftover = scene.Demo->Model()->Progress();
    scene.Tap("OnTimeWarp");
    // The hour pays 3600 seconds when part of a second was already waiting.
    EXPECT_EQ(scene.Save().Money, before + (leftover > 0 ? 3600 : 3599) * 5);
    scene.Tick();
    EXPECT_EQ(root.CurrentMoney.Get(), scene.Save().Money);

    scene.Tap("OnReset");
    EXPECT_EQ(scene.Save().Money, 100);
    EXPECT_EQ(scene.Save().UpgradeLevel, (std::vector<std::int32_t>(5, 0)));

    scene.Tap("OnSavePopup");
    EXPECT_TRUE(root.ShowSavePopup.Get());
    EXPECT_TRUE(root.ShowUIBlocker.Get());
    // The second popup opens without closing the first. One blocker serves both, and the single
    // close command has to clear all three flags.
    scene.Tap("OnPrivacyPolicy");
    EXPECT_TRUE(root.ShowPrivacyPolicy.Get());
    EXPECT_TRUE(root.ShowUIBlocker.Get());
    scene.Tap("OnClosePopups");
    EXPECT_FALSE(root.ShowSavePopup.Get());
    EXPECT_FALSE(root.ShowPrivacyPolicy.Get());
    EXPECT_FALSE(root.ShowUIBlocker.Get());
}

TEST(SampleGameTest, LevelRewardsAreTakenInOrderUntilNoneIsLeft) {
    SampleScene scene;
    ASSERT_TRUE(scene.Run());
    auto& root = scene.RootRef();
    std::vector<std::int32_t> seen;
    // Six taps meet five rewards. The value is read before each tap, so the last round sees -1 and
    // its tap must give nothing. No frame is stepped, so the tap itself has to move the value on.
    for (int i = 0; i < 6; ++i) {
        seen.push_back(root.NextLevelUnlock.Get());
        scene.Tap("OnProgressLevel");
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3, 4, 5, -1}));
    EXPECT_EQ(root.NextLevelUnlock.Get(), -1);
    // The five rewards add 150 to the starting 100. A repeated or extra payout would push the
    // total past 250.
    EXPECT_EQ(scene.Amount("Premium"), 100 + 10 + 20 + 30 + 40 + 50);
}

TEST(SampleGameTest, PremiumItemsAreBoughtAndUsedThroughTheEconomy) {
    SampleScene scene;
    ASSERT_TRUE(scene.Run());
    auto& boost = *scene.RootRef().PremiumItems[0];  // MoneyBoost, 10 premium, 300 s of boost

    scene.Tap("PremiumItems.0.OnBuyItemX3");
    scene.Tick();
    EXPECT_EQ(boost.ItemCount.Get(), 3);
    // Three at 10 each take 30 from the starting 100.
    EXPECT_EQ(scene.Amount("Premium"), 70);

    scene.Tap("PremiumItems.0.OnUseItem");
    scene.Tick();
    EXPECT_EQ(boost.ItemCount.Get(), 2);
    // The effect is held as seconds that run down, so the check leaves room below the 300 for the
    // frame already stepped.
    EXPECT_GT(scene.Amount("MoneyBoostEffect"), 290);
    EXPECT_NE(scene.RootRef().BoostRemaining.Get(), "0s");

    // Nothing held and no premium: the shop is asked for instead.
    scene.SetAmount("MoneyBoost", 0);
    scene.SetAmount("Premium", 5);
    scene.Tick();
    EXPECT_FALSE(boost.EnoughPremium.Get());
    // Cleared so that the count covers just the two taps below. Using an item that is not held
    // tries to buy it first, so both taps end at the shop.
    scene.H.Log.Clear();
    scene.Tap("PremiumItems.0.OnUseItem");
    scene.Tap("PremiumItems.0.OnBuyItem");
    EXPECT_EQ(scene.H.Log.Count("Open IAP Shop"), 2u);
    EXPECT_EQ(scene.Amount("Premium"), 5);

}

// A conversion item pays its held seconds of income once, and is used up by
// that one conversion; without an income yet it waits.
TEST(SampleGameTest, AConversionPaysTheHeldSecondsOnceAndUsesThemUp) {
    struct Case {
        const char* Name;
        std::vector<std::int32_t> Levels;
        std::int32_t Held;
        double Income;  // per second
    };
    const Case cases[] = {
        {"one second", {0, 1, 0, 0, 0}, 1, 4},
        {"ten seconds", {0, 1, 0, 0, 0}, 10, 4},
        {"a minute at a higher income", {2, 1, 0, 0, 0}, 60, 6},
        {"no income yet", {0, 0, 0, 0, 0}, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SampleScene scene;
        ASSERT_TRUE(scene.Run());
        scene.Save().UpgradeLevel = c.Levels;
        // Forty frames are about 1.33 seconds, safely past the strict one-second limit. Until such
        // a payout the new levels have no income to convert with.
        scene.H.Step(40);  // a payout sets the income of one second
        scene.SetAmount("MoneyConversionEffect", c.Held);
        const double before = scene.Save().Money;
        scene.Tick();
        // With no income the held seconds must stay untouched, not be used up for nothing.
        const std::int32_t left = c.Income > 0 ? 0 : c.Held;
        EXPECT_EQ(scene.Amount("MoneyConversionEffect"), left);
        // Together with the tick above this is 30 frames, in which ordinary payouts go on beside
        // the conversion.
        scene.H.Step(29);  // about one more second: at most two payouts of the income
        EXPECT_EQ(scene.Amount("MoneyConversionEffect"), left) << "nothing more is used";
        const double gained = scene.Save().Money - before;
        // Ten held seconds at an income of 4 must bring at least 40 and, with two ordinary
        // payouts, at most 48. Paying on each frame would go far beyond that. Without income both
        // bounds are 0.
        EXPECT_GE(gained, c.Held * c.Income * (c.Income > 0 ? 1 : 0));
        EXPECT_LE(gained, c.Held * c.Income + 2 * c.Income) << "paid once, not once per frame";
    }
}

TEST(SampleGameTest, ThreefoldUseBuysWhatIsMissingOrNothing) {
    struct Case {
        const char* Name;
        std::int32_t Premium;
        std::int32_t HeldAfter;
        std::int32_t PremiumAfter;
    };
    // Two are held at the start of each case. With 30 premium three are bought at 10 each and
    // three are used, so two remain and the premium is gone. With 10 premium nothing is bought or
    // used, and both amounts stay.
    const Case cases[] = {
        {"premium for three", 30, 2, 0},
        {"premium for one only", 10, 2, 10},
    };
    for (const auto& c : cases) {
        SampleScene scene;
        ASSERT_TRUE(scene.Run()) << c.Name;
        scene.SetAmount("MoneyBoost", 2);
        scene.SetAmount("Premium", c.Premium);
        scene.Tick();
        const std::int32_t boostBefore = scene.Amount("MoneyBoostEffect");
        scene.Tap("PremiumItems.0.OnUseItemX3");
        EXPECT_EQ(scene.Amount("MoneyBoost"), c.HeldAfter) << c.Name;
        EXPECT_EQ(scene.Amount("Premium"), c.PremiumAfter) << c.Name;
        // The effect must grow only in the case that could pay; the other may not use the two held
        // items.
        EXPECT_EQ(scene.Amount("MoneyBoostEffect") > boostBefore, c.Premium == 30) << c.Name;
        // A threefold use that cannot be paid ends quietly, unlike the single use, which asks for
        // the shop.
        EXPECT_FALSE(scene.H.Log.Contains("Open IAP Shop")) << c.Name;
    }
}

TEST(SampleGameTest, RandomLootRollsOnUseAndHasNoThreefoldUse) {
    SampleScene scene;
    ASSERT_TRUE(scene.Run());
    scene.Tap("PremiumItems.4.OnUseItemX3");
    EXPECT_EQ(scene.Amount("Premium"), 100) << "random items are used one at a time";

    scene.Tap("PremiumItems.4.OnUseItem");  // none held: bought as part of the use
    EXPECT_TRUE(scene.H.Log.Contains("RandomLoot rolled "));
    // The unit bought for the use is consumed by it, so none is left over.
    EXPECT_EQ(scene.Amount("RandomLoot"), 0);
    // The purchase costs 15 and the roll may itself give premium, up to 20 here, so the amount has
    // only an upper bound of 105.
    EXPECT_LE(scene.Amount("Premium"), 100 - 15 + 20);
}

TEST(SampleGameTest, CloudSavePurchasesAndTheVideoBoostReport) {
    SampleScene scene;
    ASSERT_TRUE(scene.Run());
    auto& root = scene.RootRef();

    // Cloud save is off in the sample's configuration: the answer says so.
    scene.Tap("OnSave");
    // The answer comes some frames after the tap. The wait is limited to 60 and its result is not
    // used, so the flag is checked again below.
    scene.H.StepUntil([&] { return !root.SaveInProgress.Get(); }, 60);
    EXPECT_FALSE(root.SaveInProgress.Get());
    EXPECT_TRUE(scene.H.Log.Contains("Cloud save failed!"));

    scene.Tap("OnIAPTier1");
    EXPECT_TRUE(scene.H.Log.Contains("purchaseIAPTestIAP1"));
    scene.H.StepUntil([&] { return scene.H.Log.Contains("onAfterPurchase "); }, 60);
    // The purchase does not succeed in this set-up: the callback still arrives, and the premium
    // stays at 100.
    EXPECT_TRUE(scene.H.Log.Contains("onAfterPurchase False, False, "));
    EXPECT_EQ(scene.Amount("Premium"), 100);

    // The video boost stays offered while the screen lives; its reward is "VideoBoost".
    auto* videos = pryl::VideoRewardManager::Instance();
    ASSERT_NE(videos, nullptr);
    // The reward is looked up by address and must be registered exactly once, as a second entry
    // would offer the same boost twice.
    ASSERT_EQ(std::count(videos->VideoRewards().begin(), videos->VideoRewards().end(), &root.VideoBoost()), 1);
    // Called directly, this is checked only for its log line. The boost itself is expected from
    // the confirmation that follows.
    root.VideoBoost().OnAfterVideo(true);
    EXPECT_TRUE(scene.H.Log.Contains("VideoBoost OnAfterVideo True"));
    videos->ConfirmVideoReward(true, root.VideoBoost());
    scene.Tick();
    // One of the three free boosts is spent. The stack is no longer full, so the text for the next
    // one, empty at the start, now shows a wait.
    EXPECT_EQ(root.FreeBoosts.Get(), 2);
    EXPECT_GT(scene.Amount("MoneyBoostEffect"), 590);
    EXPECT_NE(root.NextFreeBoost.Get(), "");
    EXPECT_TRUE(root.NextFreeBoost.Get().starts_with("Next in "));
}

// ---- the save ------------------------------------------------------------------

TEST(SampleGameSaveTest, JsonRoundTripKeepsMoneyLevelsAndOptions) {
    DemoSave save;
    save.Money = 1234.5;
    save.UpgradeLevel = {3, 0, 2, 0, 1};
    save.SoundEnabled = false;
    const engine::Json j = engine::json::ToJson(save);
    // 1234.5 has an exact binary form, so plain equality holds through the round trip.
    EXPECT_EQ(j.at("Money"), 1234.5);
    auto back = engine::json::FromJson<DemoSave>(j);
    EXPECT_EQ(back.Money, 1234.5);
    EXPECT_EQ(back.UpgradeLevel, save.UpgradeLevel);
    EXPECT_FALSE(back.SoundEnabled);

    // A save without levels (or with null) reads as none; the game repairs it on load.
    auto bare = engine::json::FromJson<DemoSave>(engine::Json::parse(R"({"Money": 5, "UpgradeLevel": null})"));
    EXPECT_EQ(bare.Money, 5);
    EXPECT_TRUE(bare.UpgradeLevel.empty());
}

// The save files of a run, copied out so that a second run can start from them.
std::vector<std::pair<std::string, std::string>> saveFiles(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    // The save and its hash are copied as a pair, so they still match in the next run. A file that
    // cannot be opened gives an empty text, not an error, so the caller checks the content.
    for (const char* name : {"save.dat", "save.dat.hash"}) {
        // Binary mode keeps each byte as it is; translated line ends would no longer fit the hash.
        std::ifstream in(folder / name, std::ios::binary);
        files.emplace_back(name, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    return files;
}

void putSaveFiles(const std::filesystem::path& folder, const std::vector<std::pair<std::string, std::string>>& files) {
    std::filesystem::create_directories(folder);
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the start-up reads them.
    for (const auto& [name, text] : files) std::ofstream(folder / name, std::ios::binary) << text;
}

TEST(SampleGameSaveTest, ANewRunGoesOnFromTheSaveFile) {
    std::vector<std::pair<std::string, std::string>> files;
    {
        SampleScene first;
        ASSERT_TRUE(first.Run());
        // The upgrade takes 10 and leaves 490, which cannot pay the 1200 of the next tap. The
        // premium item costs 25 of the 100.
        first.Save().Money = 500;
        first.Tap("Factories.0.OnUpgrade");
        first.Tap("Factories.2.OnUpgrade");  // 1200: refused
        first.Tap("PremiumItems.1.OnBuyItem");
        first.Data().SyncLocalSave();
        // The contents are held in memory, so they outlive this scene, which is gone before the
        // next one sets up the shared state again.
        files = saveFiles(first.H.Profile.DataPath());
    }
    ASSERT_FALSE(files[0].second.empty());

    {
        SampleScene second([&](testsupport::StartupHarness& h) { putSaveFiles(h.Profile.DataPath(), files); });
        ASSERT_TRUE(second.Run());
        EXPECT_EQ(second.Save().UpgradeLevel, (std::vector<std::int32_t>{1, 0, 0, 0, 0}));
        // Factory 0 earns 1 a second once loaded, so a single payout during the start is
        // tolerated.
        EXPECT_NEAR(second.Save().Money, 490, 1.0);
        EXPECT_EQ(second.Amount("MoneyBoostXL"), 1);
        EXPECT_EQ(second.Amount("Premium"), 75);
        EXPECT_FALSE(second.H.Log.Contains("New Version! New Game!"));
    }

    // The same files under a newer client start over.
    SampleScene newer([&](testsupport::StartupHarness& h) {
        putSaveFiles(h.Profile.DataPath(), files);
        auto consts = engine::Assets::LoadText("Consts");
        ASSERT_TRUE(consts);
        auto j = engine::Json::parse(*consts);
        // Changes the client's full version, so it no longer equals the one in the save. The save
        // files stay the same as in the second run.
        j["HiddenVersion"] = "1";
        // The override has to be in place before the scene creates its configuration, which is why
        // it happens in the hook.
        engine::Assets::Override("Consts", j.dump());
    });
    ASSERT_TRUE(newer.Run());
    EXPECT_TRUE(newer.H.Log.Contains("New Version! New Game!"));
    // The saved 490 must not survive: a new game begins with 100 and no levels.
    EXPECT_EQ(newer.Save().Money, 100);
    EXPECT_EQ(newer.Save().UpgradeLevel, (std::vector<std::int32_t>(5, 0)));
}

}  // namespace
