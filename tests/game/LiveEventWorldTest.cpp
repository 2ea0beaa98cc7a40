// The shipped festival as a live event of the running game: a remote
// promotion starts it, the game builds its world, a restart from the save
// keeps the world and the player's progress in it, the end removes it, and
// the earned rewards are paid out once.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Json.h"
#include "framework/CoreData.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/EventManager.h"
#include "framework/PromotionManagerRemoteConfig.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/QelMain.h"
#include "support/StartupHarness.h"
#include "widgets/PopupViewHost.h"

namespace {

using pryl::GameLoadingState;

// QelMain over the shipped content with the remote-configuration promotion
// source; "Harvest" runs in the Unix window [start-in, start-in + length].
class FestivalGame {
public:
    FestivalGame(std::int64_t startIn, std::int64_t length) {
        const auto now = static_cast<std::int64_t>(std::llround(h.Frames.Clock().UtcNowSeconds())) +
                         h.Frames.Clock().LocalUtcOffsetSeconds();
        h.RemoteConfig.Fake->SetServerValue("PromoDefinitions", "Festivals");
        h.RemoteConfig.Fake->SetServerValue(
            "Festivals", std::to_string(now + startIn) + "-" + std::to_string(now + startIn + length) + "-Harvest-8");
        h.Configuration = std::make_unique<pryl::Constants>();
        h.App.AddComponent<pryl::PromotionManagerRemoteConfig>();
        main = &h.App.AddComponent<qel::QelMain>();
        main->SetPopupManager(&h.Popups);
        pryl::PopupViewHost::AddPopup(h.Popups, {.Name = "OfflinePopup", .Path = "Offline", .TickModel = false});
    }

    bool StepUntilRunning() {
        return h.StepUntil([this] { return main->LoadingState() == GameLoadingState::RUNNING; }, 900);
    }
    qel::QelGame& Game() { return *main->GameModel(); }
    qel::QelGameSave& Save() { return *Game().SaveData(); }
    pryl::EventManager& Events() { return *Game().EventManager(); }
    pryl::TransactionEngine& Data() { return *pryl::AppTransactions(); }
    std::int32_t Amount(const std::string& id) { return Data().GetItemAmount(id); }

    // The game model starts again from its own save text, as after a restart.
    void RestartFromSave() {
        auto root = std::dynamic_pointer_cast<pryl::CoreData<qel::QelGameSave>>(Data().CurrentData->Savedata);
        ASSERT_TRUE(root);
        const std::string text = engine::json::Dump(root->Wrapper->WriteJson());
        const qel::QelGame* before = &Game();
        main->OnGameReplacedWithServerBackup(root->Meta, main->DeserializeJson(text));
        ASSERT_TRUE(h.StepUntil(
            [&] { return &Game() != before && main->LoadingState() == GameLoadingState::RUNNING; }, 900));
    }

    testsupport::StartupHarness h;
    qel::QelMain* main = nullptr;
};

TEST(LiveEventWorld, TheFestivalIsBuiltKeptOverARestartRemovedAtItsEndAndPaysOnce) {
    FestivalGame f(-10, 600);
    ASSERT_TRUE(f.StepUntilRunning());
    f.h.Step(2);
    ASSERT_TRUE(f.Save().Worlds.Contains("Event0"));
    EXPECT_EQ(f.Save().Worlds.At("Event0")->EventId, "Harvest");
    EXPECT_EQ(f.Save().EventRunning, "Harvest");
    EXPECT_EQ(f.Events().EventPhase, "Running");
    // The scene's promotion manager answers the data manager's end times too.
    ASSERT_TRUE(f.Data().PromoEndSource);
    EXPECT_GT(f.Data().PromoEndSource(*f.Data().CurrentData->Savedata, "Harvest"), 0.0);

    // The player joins, earns event money and the second trophy; the event
    // screens store the trophy's reward.
    f.Events().JoinCurrentEvent();
    f.Save().Currencies.Set("EventMoney", 500.0);
    f.Game().CheckForRewardUnlock(qel::Definitions::EVENT_VALUES.At("Harvest"), "Event0_Region0_Cidery_1");
    ASSERT_EQ(f.Amount("HarvestReward2"), 1);
    f.Save().EventRewards.push_back("HarvestReward2");

    f.RestartFromSave();
    f.h.Step(2);
    ASSERT_TRUE(f.Save().Worlds.Contains("Event0"));
    EXPECT_GE(f.Save().Currencies.Get("EventMoney", 0.0), 500.0);  // not built afresh
    EXPECT_EQ(f.Events().EventPhase, "Joined Event");
    EXPECT_FALSE(f.Events().CanCollect());

    f.h.Step(11, 60.0f);
    EXPECT_FALSE(f.Save().Worlds.Contains("Event0"));
    EXPECT_TRUE(f.Save().Worlds.Contains("World0"));
    EXPECT_EQ(f.Save().EventRunning, "");
    EXPECT_EQ(f.Events().EventPhase, "none");
    ASSERT_TRUE(f.Events().CanCollect());

    const std::int32_t premium = f.Amount("Premium");
    const std::int32_t packs = f.Amount("CharacterPack1");
    f.Events().ClaimEarnedRewards("VIPHarvestReward");  // no network VIP: no bonus
    EXPECT_EQ(f.Amount("Premium"), premium + 100);
    EXPECT_EQ(f.Amount("CharacterPack1"), packs + 1);
    EXPECT_FALSE(f.Events().CanCollect());
    f.Events().ClaimEarnedRewards("VIPHarvestReward");
    EXPECT_EQ(f.Amount("Premium"), premium + 100);

    // The festival's window is over: it does not come back.
    f.h.Step(5, 1.0f);
    EXPECT_FALSE(f.Save().Worlds.Contains("Event0"));
}

TEST(LiveEventWorld, AFestivalThatHasNotBegunBuildsNothing) {
    FestivalGame f(3600, 600);
    ASSERT_TRUE(f.StepUntilRunning());
    f.h.Step(5, 1.0f);
    EXPECT_FALSE(f.Save().Worlds.Contains("Event0"));
    EXPECT_FALSE(f.Events().IsRunning());
    EXPECT_FALSE(f.Data().CurrentData->Savedata->PastPromotions().Contains("Harvest"));
}

}  // namespace
