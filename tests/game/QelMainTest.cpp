// The game plugged into the framework: QelMain over the shipped content,
// started by the application object's loading states.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Assets.h"
#include "engine/Json.h"
#include "framework/BonusHandler.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/EventManager.h"
#include "framework/LocalDataProvider.h"
#include "game/Definitions.h"
#include "game/QelBonusManager.h"
#include "game/QelGame.h"
#include "game/screens/QelMain.h"
#include "game/screens/InventoryCharacterBundleContext.h"
#include "game/screens/QelGameContext.h"
#include "support/AchievementMarks.h"
#include "support/StartupHarness.h"
#include "widgets/PopupViewHost.h"

namespace {

using pryl::GameLoadingState;

// The start-up harness with QelMain in place of the test game, and the
// shipped transaction definitions.
class QelStartup {
public:
    // The game component is added to the harness's application first and then given the harness's
    // popup host. Registering OfflinePopup here is what lets the offline tests find that popup by
    // name and see it close again.
    QelStartup() {
        h.Configuration = std::make_unique<pryl::Constants>();
        main = &h.App.AddComponent<qel::QelMain>();
        main->SetPopupManager(&h.Popups);
        pryl::PopupViewHost::AddPopup(h.Popups, {.Name = "OfflinePopup", .Path = "Offline", .TickModel = false});
    }
    // The promotion hook is static, and the event tests put a lambda in it that refers to one of
    // their local variables. The body runs before h is destroyed, so the application is torn down
    // with the hook already empty and the next test starts without a promotion.
    ~QelStartup() { pryl::EventManager::CurrentPromotionWithProperty() = nullptr; }

    // Returns false if the state is not reached. The tests assert the result before they use
    // Game(), which dereferences the model pointer without a check.
    bool StepUntilState(GameLoadingState state) {
        return h.StepUntil([this, state] { return main->LoadingState() == state; }, 900);
    }
    qel::QelGame& Game() { return *main->GameModel(); }
    // The player collects pending offline income x1 in the offline popup.
    void CollectOfflineIncome() {
        // ASSERT_TRUE leaves only this helper, not the test that called it. If the popup is
        // missing, the command is not sent and the test runs on into its own checks of the money.
        ASSERT_TRUE(h.Popups.IsAnyPopup("OfflinePopup"));
        ASSERT_TRUE(main->GameContext()->InvokeCommand("Offline.OnNormalIncome"));
    }
    qel::QelGameSave& Save() { return *Game().SaveData(); }
    // A save without a Money entry counts as zero, so differences can be taken before anything was
    // earned.
    double Money() { return Save().Currencies.Get("Money", 0.0); }

    testsupport::StartupHarness h;
    qel::QelMain* main = nullptr;
};

TEST(QelMain, NewGameFromTheShippedContentWalksTheLoadingStatesIntoRunning) {
    QelStartup s;
    ASSERT_TRUE(s.StepUntilState(GameLoadingState::RUNNING));
    const std::vector<GameLoadingState> expected = {
        GameLoadingState::CHECK_DEPENDENCIES, GameLoadingState::INIT_SCENE,   GameLoadingState::WAIT_FOR_LOAD,
        GameLoadingState::SYNC_IDENTITY,      GameLoadingState::KAZ_LOGIN,    GameLoadingState::SETUP_GAME,
        GameLoadingState::INIT_VIEW,          GameLoadingState::PRIVACY,      GameLoadingState::RUNNING};
    // The whole list is compared, so a state that is skipped, repeated or entered out of order
    // fails as well as a missing RUNNING.
    EXPECT_EQ(s.h.Entered, expected);

    auto& game = s.Game();
    EXPECT_TRUE(game.Initialized());
    EXPECT_EQ(qel::QelGame::Instance(), &game);
    ASSERT_TRUE(s.Save().Worlds.Contains("World0"));
    EXPECT_EQ(s.Save().Characters.size(), qel::Definitions::CHARACTERS.size());
    EXPECT_NE(std::dynamic_pointer_cast<qel::display::QelGameContext>(s.main->GameContext()), nullptr);
    EXPECT_TRUE(s.main->IsReadyForSave());
    // Promotions wait for the tutorial.
    EXPECT_FALSE(s.main->IsReadyForPromotion());
    // No frame is stepped between the two checks: readiness for promotions follows the saved
    // tutorial step directly.
    s.Save().TutorialEnumStep = qel::TutorialEnum::FTUE_FINISHED;
    EXPECT_TRUE(s.main->IsReadyForPromotion());

}

// The forest's automatic lumberjack at work.
void StartLumberjack(QelStartup& s) {
    // The level and progress are written straight into the save, past the game's own methods, so
    // Simulate has to run afterwards for the result to take the factory into account. Progress is
    // set to one full cycle, read from the tables so that it follows a change of the cycle time.
    auto& zone = *s.Save().Worlds.At("World0")->Zones.At("World0_Region0_Zone0");
    auto& lumberjack = *zone.Buildings.At("World0_Region0_Lumberjack");
    const std::string factory = "World0_Region0_Lumberjack_2";
    lumberjack.FactoryLevels.Set(factory, 3);
    lumberjack.FactoryProgress.Set(factory, qel::Definitions::FACTORIES.At(factory).CycleTime);
    s.Game().Simulate();
}

TEST(QelMain, TheRunningGameAdvancesOnTheTrustedClock) {
    QelStartup s;
    ASSERT_TRUE(s.StepUntilState(GameLoadingState::RUNNING));
    StartLumberjack(s);
    // 1800 frames of 1/30 second make one minute of play.
    s.h.Step(60 * 30, 1.0f / 30);
    EXPECT_GT(s.Save().Worlds.At("World0")->ProducedProductsTotal.Get("Wood", 0.0), 0);
    EXPECT_GT(s.Money(), 0);
}

TEST(QelMain, SavingIsRefusedWhileOfflineIncomeIsPending) {
    QelStartup s;
    ASSERT_TRUE(s.StepUntilState(GameLoadingState::RUNNING));
    StartLumberjack(s);
    s.h.Step(30);
    // One update of 200 seconds, handed to the game directly, is long enough to be treated as an
    // absence. Its income is held back as pending instead of being added, and that is the state in
    // which saving must be refused.
    s.Game().Update(200.0f);
    ASSERT_TRUE(s.Game().OfflineIncome());
    EXPECT_FALSE(s.main->IsReadyForSave());
    // Applies the pending income at x1 without going through the popup; saving is possible again
    // at once, with no further frame.
    s.Game().ApplyOfflineProgress(1);
    EXPECT_TRUE(s.main->IsReadyForSave());
}

TEST(QelMain, EightHoursAwayArePaidOutFromTheOfflinePopup) {
    QelStartup s;
    ASSERT_TRUE(s.StepUntilState(GameLoadingState::RUNNING));
    StartLumberjack(s);
    s.h.Step(60 * 30, 1.0f / 30);
    // A stage reached during the absence would change the income rate halfway, and the payout
    // could no longer be checked as rate times seconds. Simulate follows so that the rate read
    // below already includes the completed achievements.
    testsupport::CompleteAchievements(s.Game());  // no stage rises while away
    s.Game().Simulate();
    const double rate = s.Save().SimulationResult->Worlds.At("World0").CurrenciesPerSecond.At("Money");
    // Also guards the division by the rate further down.
    ASSERT_GT(rate, 0);
    const double before = s.Money();
    // Only the clock moves here. The frames stepped next are what make the game notice the gap and
    // open the popup.
    s.h.JumpTrustedClock(8 * 3600);
    s.h.Step(2);
    ASSERT_TRUE(s.Game().OfflineIncome());
    EXPECT_FALSE(s.main->IsReadyForSave());
    s.CollectOfflineIncome();
    EXPECT_FALSE(s.Game().OfflineIncome());
    EXPECT_FALSE(s.h.Popups.IsAnyPopup("OfflinePopup"));
    // The payout is compared as a ratio, within 2 percent. At a rate of 2 a second, eight hours
    // are 28800 seconds and 57600 Money, and anything from 56448 to 58752 passes. The margin
    // leaves room for the frames stepped around the jump.
    EXPECT_NEAR((s.Money() - before) / (rate * 8 * 3600), 1.0, 0.02);
    EXPECT_TRUE(s.main->IsReadyForSave());
    // The save's time is the clock's, not beyond it.
    EXPECT_NEAR(s.main->TimeSinceFirstStart(), s.h.TrustedNow(), 1.0);
}

// The money boost as a timed item of the data manager: seconds left are the
// item's amount, which runs down one a second from the save's time.
class TimedItemMoneyBoost : public pryl::BonusHandler {
public:
    explicit TimedItemMoneyBoost(pryl::TransactionEngine& data) : data(data) { type = &qel::QelBonusType::TransactionBoost; }
    // Currencies other than Money have no time left and so keep the multiplier 1. With 500 in the
    // item Money is doubled; at 0 it falls back to 1.
    double GetRemainingBonusTime(const std::string& currency) override {
        return currency == "Money" ? data.GetItemAmount("MoneyBoostEffect") : 0;
    }
    // Nothing has to be prepared or refreshed: the handler keeps no state of its own and reads the
    // item's amount at each question.
    void Init() override {}
    void UpdateBonusEffect(const std::string&) override {}
    double GetMultiplierByResource(const std::string& currency) override {
        return GetRemainingBonusTime(currency) > 0 ? 2.0 : 1.0;
    }
    double GetMultiplierBySubtype(const std::string& currency) override { return GetMultiplierByResource(currency); }

private:
    // Held by reference, so the transaction engine must outlive the handler.
    pryl::TransactionEngine& data;
};

TEST(QelMain, MoneyBoostEndsInsideALongAbsence) {
    QelStartup s;
    ASSERT_TRUE(s.StepUntilState(GameLoadingState::RUNNING));
    StartLumberjack(s);
    s.h.Step(60 * 30, 1.0f / 30);
    testsupport::CompleteAchievements(s.Game());  // no stage rises while the income is measured
    auto* data = pryl::AppTransactions();
    s.Game().Simulate();
    // The plain rate is read before the boost item and its handler are in place; read later, it
    // could already contain the doubling.
    const double plain = s.Save().SimulationResult->Worlds.At("World0").CurrenciesPerSecond.At("Money");
    ASSERT_TRUE(data->changeItemAmount("MoneyBoostEffect", 500, 0));
    s.Game().BonusManager()->ReplaceHandler(qel::QelBonusType::TransactionBoost,
                                            std::make_unique<TimedItemMoneyBoost>(*data));
    s.Game().Simulate();
    const double before = s.Money();

    // The absence is 10000 seconds and the boost lasts 500, so the game has to split the time
    // where the boost ends: about 500 seconds at double rate, the remaining 9500 at the plain one.
    s.h.JumpTrustedClock(10000);
    s.h.Step(1);

    const auto& chunks = s.Game().LastFrameChunks();
    // Fatal, because the first chunk is indexed next; the message prints the chunks found.
    ASSERT_GE(chunks.size(), 2u) << ::testing::PrintToString(chunks);
    EXPECT_NEAR(chunks[0], 500, 1.0);
    EXPECT_EQ(data->GetItemAmount("MoneyBoostEffect"), 0);
    s.CollectOfflineIncome();
    // This comes to 10500 times the plain rate. Ignoring the boost would give 10000 times and
    // stretching it over the whole absence 20000 times, and both lie outside the 1 percent allowed
    // below.
    const double expected = 500 * 2 * plain + 9500 * plain;
    EXPECT_NEAR((s.Money() - before) / expected, 1.0, 0.01);
}

TEST(QelMain, BoughtDailyGemsArriveOncePerDay) {
    QelStartup s;
    ASSERT_TRUE(s.StepUntilState(GameLoadingState::RUNNING));
    auto* data = pryl::AppTransactions();
    ASSERT_TRUE(data->changeItemAmount("Daily20FreePremiumItem", 1, 0));
    // The baseline is read after the daily item was added, so only later arrivals count. From 100
    // gems the checks expect 120 after one day, still 120 after more frames of the same day, and
    // 140 after the second.
    const int gems = data->GetItemAmount("Premium");
    // The day's gems come once the daily item has refilled.
    s.h.JumpTrustedClock(86400);
    s.h.Step(3);
    EXPECT_EQ(data->GetItemAmount("Premium"), gems + 20);
    s.h.Step(30);
    EXPECT_EQ(data->GetItemAmount("Premium"), gems + 20);
    s.h.JumpTrustedClock(86400);
    s.h.Step(3);
    EXPECT_EQ(data->GetItemAmount("Premium"), gems + 40);
}

TEST(QelMain, EventTrophyIsGrantedOnce) {
    QelStartup s;
    ASSERT_TRUE(s.StepUntilState(GameLoadingState::RUNNING));
    auto* data = pryl::AppTransactions();
    const auto& harvest = qel::Definitions::EVENT_VALUES.At("Harvest");
    const std::string factory = "Event0_Region0_Cidery_1";
    // The reward item is found through the tables, from factory to trophy transaction to the type
    // of its result, so the test holds no item name of its own.
    const std::string trophy = harvest.Rewards.At(factory);
    const std::string reward = *data->GetTransactionDefinition(trophy)->Result->Type;
    ASSERT_EQ(data->GetItemAmount(reward), 0);
    s.Game().CheckForRewardUnlock(harvest, factory);
    EXPECT_EQ(data->GetItemAmount(reward), 1);
    // The same unlock is reported again; the amount must stay at 1.
    s.Game().CheckForRewardUnlock(harvest, factory);
    EXPECT_EQ(data->GetItemAmount(reward), 1);
    // A factory without trophy grants nothing.
    s.Game().CheckForRewardUnlock(harvest, "Event0_Region0_Orchard_2");
}

TEST(QelMain, RunningEventBuildsItsWorldAndItsEndRemovesIt) {
    QelStartup s;
    ASSERT_TRUE(s.StepUntilState(GameLoadingState::RUNNING));
    std::optional<std::string> running = "Harvest";
    // The lambda holds running by reference, so resetting that variable later ends the event
    // without touching the hook. Any property other than the event one gets no promotion.
    pryl::EventManager::CurrentPromotionWithProperty() = [&running](std::string_view property) {
        return property == pryl::EventManager::IsEventProperty ? running : std::nullopt;
    };
    s.h.Step(2);
    ASSERT_TRUE(s.Save().Worlds.Contains("Event0"));
    EXPECT_EQ(s.Save().EventRunning, "Harvest");
    EXPECT_EQ(s.Game().EventManager()->EventPhase, "Running");
    running.reset();
    // The end of the event is noticed by stepping frames too, and only then is the world removed.
    s.h.Step(2);
    EXPECT_FALSE(s.Save().Worlds.Contains("Event0"));
    EXPECT_EQ(s.Save().EventRunning, "");
}

TEST(QelMain, EventThatGivesWayToAnotherBuildsTheNewOnesWorld) {
    QelStartup s;
    // A second festival in the same world, "Winter", beside the shipped "Harvest".
    auto events = engine::json::Parse(engine::Assets::LoadText("Definitions/Events").value_or("{}"));
    // A missing asset is read as an empty object, so this catches malformed text only.
    ASSERT_TRUE(events);
    (*events)["Winter"] = (*events)["Harvest"];
    // Both overrides are in place before the loading states are stepped, so the game starts with
    // the two events already known.
    engine::Assets::Override("Definitions/Events", engine::json::Dump(*events));
    const std::string transactions = pryl::LocalDataProvider::TransactionDefinitionsAsset("Default");
    auto economy = engine::json::Parse(engine::Assets::LoadText(transactions).value_or("{}"));
    ASSERT_TRUE(economy);
    (*economy)["Winter"] = (*economy)["Harvest"];
    engine::Assets::Override(transactions, engine::json::Dump(*economy));

    ASSERT_TRUE(s.StepUntilState(GameLoadingState::RUNNING));
    std::optional<std::string> running = "Harvest";
    pryl::EventManager::CurrentPromotionWithProperty() = [&running](std::string_view property) {
        return property == pryl::EventManager::IsEventProperty ? running : std::nullopt;
    };
    s.h.Step(2);
    ASSERT_EQ(s.Save().Worlds.At("Event0")->EventId, "Harvest");
    running = "Winter";
    s.h.Step(2);
    ASSERT_TRUE(s.Save().Worlds.Contains("Event0"));
    // Event0 exists before and after the change, so its presence proves nothing; the EventId shows
    // that the world was built anew for Winter.
    EXPECT_EQ(s.Save().Worlds.At("Event0")->EventId, "Winter");
    EXPECT_EQ(s.Save().EventRunning, "Winter");
}

TEST(QelMain, NetworkSlotShowsGemsAndLastLogin) {
    QelStartup s;
    ASSERT_TRUE(s.StepUntilState(GameLoadingState::RUNNING));
    // The entries are read by position, so their order is checked as well as their text.
    const auto meta = s.main->GetVeskHubMetaData();
    ASSERT_EQ(meta.size(), 2u);
    EXPECT_EQ(meta.ElementAt(0).first, "Gems");
    EXPECT_EQ(meta.ElementAt(0).second, "100");
    EXPECT_EQ(meta.ElementAt(1).first, "Last played on");
    EXPECT_EQ(meta.ElementAt(1).second, "");
    EXPECT_NE(s.main->GetResourceDefinition("Money"), nullptr);
    // An unknown resource gives a null pointer, not an error.
    EXPECT_EQ(s.main->GetResourceDefinition("NoSuchThing"), nullptr);
}

TEST(QelMain, TheMigrationOpensTheTutorialPackWithoutAScreen) {
    QelStartup s;
    pryl::PopupViewHost::AddPopup(s.h.Popups, {.Name = "CharacterBundle", .Path = "CharacterBundle"});
    ASSERT_TRUE(s.StepUntilState(GameLoadingState::RUNNING));
    auto* data = pryl::AppTransactions();
    ASSERT_EQ(data->GetItemAmount("TutorialCharacterPack"), 1);
    ASSERT_EQ(data->GetItemAmount("Character001"), -100);

    // The popup was registered above, so its absence afterwards means that it was not opened, not
    // that it was unknown. The pack is used up, from 1 to 0, and the character's amount rises from
    // -100 to 0.
    qel::display::InventoryCharacterBundleContext::RollCharacterBundle(nullptr, "TutorialCharacterPack", false, "");

    EXPECT_EQ(data->GetItemAmount("TutorialCharacterPack"), 0);
    EXPECT_EQ(data->GetItemAmount("Character001"), 0) << "unlocked at level 0";
    EXPECT_FALSE(s.h.Popups.IsAnyPopup("CharacterBundle"));
}

}  // namespace
