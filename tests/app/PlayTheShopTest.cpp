// The shop through the built host on the simulated clock, after the
// tutorial: opened from the world map, a row bought with premium, premium
// bought through the host's store stand-in when it runs short, and the
// removal of ads bought for real money.
#include <string>

#include <gtest/gtest.h>

#include "game/QelGameSave.h"
#include "support/HostProcess.h"

namespace {

using testsupport::HostRun;

class PlayTheShop : public testsupport::HostProcessTest {
protected:
    // A game whose tutorial is over.
    void FinishTutorial() {
        ASSERT_EQ(RunScript("wait 15\nquit\n").Status, 0);
        EditSave([](qel::QelGameSave& save) {
            save.TutorialEnumStep = qel::TutorialEnum::FTUE_FINISHED;
            save.TutorialStep = 30;
            save.TutorialHighestStep = 30;
        });
    }
};

TEST_F(PlayTheShop, RowsSellForPremiumAndPremiumAndAdsSellThroughTheStoreStandIn) {
    FinishTutorial();
    HostRun run = RunScript(
        "wait 15\n"
        "tap ActiveWorld.OpenIapShop\n"
        "frames 2\n"
        "look\n"
        // 400 premium for the daily gems, with 100: the purchase box asks for it.
        "tap IapShop.Shop.DailyGems.OnBuy\n"
        "frames 2\n"
        "look\n"
        "tap IapBox.Iaps.3.OnClickIapBox\n"
        "wait 1\n"
        "show ActiveWorld.PremiumAmount\n"
        "tap IapShop.Shop.DailyGems.OnBuy\n"
        "wait 1\n"
        "show ActiveWorld.PremiumAmount\n"
        "show IapShop.Shop.DailyGems.Bought\n"
        "tap IapShop.Shop.TurnOffAds.OnBuy\n"
        "wait 1\n"
        "look\n"
        "show TurnOffAds.Bought\n"
        "quit\n",
        {"--store"});
    ASSERT_EQ(run.Status, 0) << run.Err << run.Out;
    const std::string& out = run.Out;
    EXPECT_NE(out.find("  IapShop (top)"), std::string::npos) << out;
    EXPECT_NE(out.find("tabs: shop (shown)  inventory (tap IapShop.ToggleInventory)  characters (tap "
                       "IapShop.ToggleCharacters)  close: tap IapShop.Close"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("premium packs (real money, through the store):"), std::string::npos) << out;
    EXPECT_NE(out.find("+1300 premium  $19.99  (tap IapShop.Shop.IapBox.Iaps.3.OnClick)"), std::string::npos) << out;
    EXPECT_NE(out.find("400 premium"), std::string::npos) << out;
    EXPECT_NE(out.find("(tap IapShop.Shop.DailyGems.OnBuy"), std::string::npos) << out;
    EXPECT_NE(out.find("$4.99 (real money)"), std::string::npos) << out;

    // The shortfall: the root's purchase box, for the full price.
    EXPECT_NE(out.find("  IapBox (top)"), std::string::npos) << out;
    EXPECT_NE(out.find("premium: 100 owned, 400 needed"), std::string::npos) << out;
    EXPECT_NE(out.find("(tap IapBox.Iaps.3.OnClickIapBox)"), std::string::npos) << out;

    // 1300 bought through the store, then 400 spent on the daily gems.
    EXPECT_NE(out.find("ActiveWorld.PremiumAmount = 1400"), std::string::npos) << out;
    EXPECT_NE(out.find("ActiveWorld.PremiumAmount = 1000"), std::string::npos) << out;
    EXPECT_NE(out.find("IapShop.Shop.DailyGems.Bought = true"), std::string::npos) << out;

    // The removal of ads: its confirmation, and the state every video offer reads.
    EXPECT_NE(out.find("Title: Thank you!"), std::string::npos) << out;
    EXPECT_NE(out.find("TurnOffAds.Bought = true"), std::string::npos) << out;
}

TEST_F(PlayTheShop, WithoutTheStoreStandInRealMoneyBuysNothing) {
    FinishTutorial();
    HostRun run = RunScript(
        "wait 15\n"
        "tap ActiveWorld.OpenIapShop\n"
        "frames 2\n"
        "tap IapShop.Shop.TurnOffAds.OnBuy\n"
        "frames 2\n"
        "look\n"
        "show TurnOffAds.Bought\n"
        "quit\n");
    ASSERT_EQ(run.Status, 0) << run.Err << run.Out;
    EXPECT_NE(run.Out.find("Title: No connection"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("TurnOffAds.Bought = false"), std::string::npos) << run.Out;
}

TEST_F(PlayTheShop, DuringTheTutorialTheShopIsLocked) {
    HostRun run = RunScript(
        "wait 15\n"
        "tap ActiveWorld.OpenIapShop\n"
        "frames 2\n"
        "look\n"
        "quit\n");
    ASSERT_EQ(run.Status, 0) << run.Err << run.Out;
    EXPECT_NE(run.Out.find("Title: Locked"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.find("  IapShop"), std::string::npos) << run.Out;
}

}  // namespace
