// A live event played through the built host on the simulated clock, with
// the remote configuration read from a local file and a loopback network: the
// festival starts, the player joins, earns its first tier in the event world
// (without ever looking at its rewards), the festival ends while the player
// is away, and its reward is collected; then a timewarp and a boost are bought
// in the shop and used from the inventory.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/Building.h"
#include "game/QelGameSave.h"
#include "game/TutorialEnum.h"
#include "game/World.h"
#include "game/Zone.h"
#include "support/HostProcess.h"
#include "support/LoopbackServer.h"

namespace {

using testsupport::HostRun;
using testsupport::Shown;

class PlayTheEvent : public testsupport::HostProcessTest {
protected:
    void SetUp() override {
        HostProcessTest::SetUp();
        network.Answer("POST", "/live/auth", {.Status = 200, .Body = R"({"id":"kaz-1","authToken":"net-secret"})"});
        config = dir / "remote-config.json";
        // The festival runs once, for ten minutes of the player's time from
        // its first minute on (flags: only once, end as a duration, user time).
        std::ofstream(config) << R"({"PromoDefinitions": "Festivals", "Festivals": "0-10-Harvest-7"})";
    }
    HostRun Play(const std::string& script, std::vector<std::string> extra = {}) {
        extra.insert(extra.end(), {"--remote-config", config.string(), "--network", network.Url("/live")});
        return RunScript(script, extra);
    }

    testsupport::LoopbackServer network;
    std::filesystem::path config;
};

TEST_F(PlayTheEvent, JoinEarnATierCollectItAfterTheEndThenATimewarpAndABoost) {
    HostRun first = RunScript("wait 15\nquit\n");
    ASSERT_EQ(first.Status, 0) << first.Err << first.Out;
    // A player past the tutorial whose lumberjack earns.
    EditSave([](qel::QelGameSave& save) {
        save.TutorialEnumStep = qel::TutorialEnum::FTUE_FINISHED;
        save.TutorialStep = 30;
        auto& zone = *save.Worlds.At("World0")->Zones.At("World0_Region0_Zone0");
        auto& lumberjack = *zone.Buildings.At("World0_Region0_Lumberjack");
        lumberjack.FactoryLevels.Set("World0_Region0_Lumberjack_2", 3);
        lumberjack.FactoryProgress.Set("World0_Region0_Lumberjack_2", 0);
    });

    // The festival runs: the button offers to join; joining goes to its world.
    HostRun join = Play(
        "wait 15\n"
        "tap OnOpenEvent\n"
        "show EventJoin.Title\n"
        "tap EventJoin.JoinEvent\n"
        "frames 2\n"
        "show ActiveWorld.WorldId\n"
        "quit\n");
    ASSERT_EQ(join.Status, 0) << join.Err << join.Out;
    EXPECT_EQ(Shown(join.Out, "EventJoin.Title"), "\"HarvestTitle\"") << join.Out;
    EXPECT_EQ(Shown(join.Out, "ActiveWorld.WorldId"), "\"Event0\"") << join.Out;

    // Meanwhile the bee hive was opened by a quest and event money piled up.
    EditSave([](qel::QelGameSave& save) {
        ASSERT_EQ(save.EventJoined, "Harvest");
        ASSERT_TRUE(save.Worlds.Contains("Event0"));
        auto& zone = *save.Worlds.At("Event0")->Zones.At("Event0_Region0_Zone0");
        auto& hive = *zone.Buildings.At("Event0_Region0_Beehive");
        hive.Unlocked = true;
        save.Currencies.Set("EventMoney", 1e9);
    });

    // Buying the hive's bee boxes earns the first tier.
    HostRun tier = Play(
        "wait 15\n"
        "tap OnOpenEvent\n"
        "wait 1\n"
        "tap ActiveWorld.ActiveRegion.Zones.0.OnOpenBreadCrumb\n"
        "wait 1\n"
        "tap ActiveWorld.ActiveZone.Buildings.1.Factories.0.Upgrade\n"
        "frames 2\n"
        "quit\n");
    ASSERT_EQ(tier.Status, 0) << tier.Err << tier.Out;
    EXPECT_NE(tier.Out.find("tapped ActiveWorld.ActiveZone.Buildings.1.Factories.0.Upgrade"), std::string::npos)
        << tier.Out;

    // Back after the festival has ended: its reward waits to be collected.
    HostRun collect = Play(
        "wait 15\n"
        "tap Offline.OnNormalIncome\n"
        "frames 2\n"
        "show ActiveWorld.PremiumAmount\n"
        "tap OnOpenEvent\n"
        "show EventCollection.Rewards.0.CanCollect\n"
        "tap EventCollection.OnClaim\n"
        "frames 2\n"
        "show ActiveWorld.PremiumAmount\n"
        "show ShopHolder.Inventory.CharacterBundles.ItemList.1.Title\n"
        "quit\n",
        {"--away", "1200"});
    ASSERT_EQ(collect.Status, 0) << collect.Err << collect.Out;
    EXPECT_EQ(Shown(collect.Out, "EventCollection.Rewards.0.CanCollect"), "true") << collect.Out;
    EXPECT_EQ(Shown(collect.Out, "ActiveWorld.PremiumAmount", 0), "100.0") << collect.Out;
    EXPECT_EQ(Shown(collect.Out, "ActiveWorld.PremiumAmount", 1), "150.0") << "the tier's 50 premium" << collect.Out;
    EXPECT_EQ(Shown(collect.Out, "ShopHolder.Inventory.CharacterBundles.ItemList.1.Title"),
              "\"HarvestCharacterPack\"")
        << collect.Out;

    // A timewarp and a boost bought in the shop and used from the inventory.
    HostRun items = Play(
        "wait 15\n"
        "tap ActiveWorld.OpenIapShop\n"
        "tap ShopHolder.Shop.Timewarps.0.OpenConfirm\n"
        "tap BuyItem.OnBuy\n"
        "tap ShopHolder.Shop.Boosts.0.OpenConfirm\n"
        "tap BuyItem.OnBuy\n"
        "tap ShopHolder.ToggleInventory\n"
        "frames 1\n"
        "show ActiveWorld.MoneyPerSecond\n"
        "show ActiveWorld.Money\n"
        "tap ShopHolder.Inventory.Timewarps.ItemList.0.OnUse\n"
        "tap UseItem.OnConfirmNormal\n"
        "frames 1\n"
        "show ActiveWorld.Money\n"
        "show ShopHolder.Inventory.Timewarps.ItemList\n"
        "tap ShopHolder.Inventory.Boosts.ItemList.0.OnUse\n"
        "tap UseItem.OnConfirmNormal\n"
        "frames 2\n"
        "show ActiveWorld.MoneyPerSecond\n"
        "show ShopHolder.Inventory.Boosts.ItemList\n"
        "show ActiveWorld.PremiumAmount\n"
        "quit\n");
    ASSERT_EQ(items.Status, 0) << items.Err << items.Out;
    const double rate = std::stod(Shown(items.Out, "ActiveWorld.MoneyPerSecond", 0));
    const double before = std::stod(Shown(items.Out, "ActiveWorld.Money", 0));
    const double after = std::stod(Shown(items.Out, "ActiveWorld.Money", 1));
    ASSERT_GT(rate, 0) << items.Out;
    EXPECT_NEAR((after - before) / (rate * 3600), 1.0, 0.01) << "an hour's income at once\n" << items.Out;
    EXPECT_EQ(Shown(items.Out, "ShopHolder.Inventory.Timewarps.ItemList"), "[]") << items.Out;
    EXPECT_EQ(Shown(items.Out, "ShopHolder.Inventory.Boosts.ItemList"), "[]") << items.Out;
    EXPECT_NEAR(std::stod(Shown(items.Out, "ActiveWorld.MoneyPerSecond", 1)) / rate, 2.0, 0.01)
        << "the boost doubles the income\n" << items.Out;
    EXPECT_EQ(Shown(items.Out, "ActiveWorld.PremiumAmount"), "70.0") << "150 less 50 and 30\n" << items.Out;
}

}  // namespace
