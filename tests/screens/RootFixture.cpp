/*
 * Builds a running game for screen tests: an application object with popups, network, data manager
 * and main component, a loaded save, and a root screen model on top. The constructor steps frames
 * until the data is loaded, starts the game on that save, and then adds the component that updates
 * game and root on later frames. The other methods put the save, definitions or network into a
 * chosen state between frames. The back key, application and notification state is shared by the
 * process, so it is reset on the way in and again on the way out.
 */
#include "RootFixture.h"

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Json.h"
#include "framework/CampaignTransactionDefinitionManager.h"
#include "framework/CoreData.h"
#include "framework/DataManager.h"
#include "framework/EventManager.h"
#include "framework/GenericPopupContext.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/BackKey.h"
#include "framework/kaz/KazUser.h"
#include "platform/KazNotificationManager.h"
#include "support/PromotionScene.h"
#include "support/StartupFakes.h"
#include "widgets/PopupViewHost.h"

namespace rootfixture {

namespace {

class RootMain : public testsupport::StubMain {
public:
    qel::QelGame* Game = nullptr;
    void Use(pryl::DataManager* data, pryl::PopupManager* popups, kaz::KazManager* network) {
        dataManager = data;
        SetPopupManager(popups);
        UseKazManager(network);
    }
    void UsePlatform(pryl::PlatformManager* platform) {
        platformManager = platform;
        platformServices = platform;
    }
    // While no game is set this answers true, which covers the loading frames in the constructor;
    // later, pending offline income holds saving back.
    bool IsReadyForSave() const override { return !Game || !Game->OfflineIncome(); }
};

// The running state's order: the game model, then the root, same seconds.
class RootTick : public engine::Component {
public:
    RootFixture* Fixture = nullptr;
    void Update(float dt) override {
        // The root is missing between a reset and the next Restart. The game model stands still
        // too in that time, not just the screens.
        if (!Fixture || !Fixture->Root) return;
        Fixture->Game.Game->Update(dt);
        Fixture->Root->Update(dt);
    }
};

}  // namespace

void RootNetwork::SetVipRank(int rank) {
    auto user = std::make_shared<kaz::KazUser>();
    user->id = "network-user";
    user->vip = std::make_shared<kaz::KazVIP>();
    user->vip->rank = rank;
    SetUser(std::move(user));
}

RootFixture::RootFixture(testsupport::GameHarness::Values consts)
    : Game(consts),
      App(Frames.Engine().CreateGameObject("App")),
      Popups(App.AddComponent<pryl::PopupManager>()),
      Network(App.AddComponent<RootNetwork>()),
      Manager([this]() -> pryl::DataManager& {
          // The members are initialised in the order the header declares them, so App exists here.
          // The fakes join the application object before the data manager does.
          App.AddComponent<testsupport::FakePlatformManager>();
          App.AddComponent<testsupport::FakeRemoteDataProvider>();
          return App.AddComponent<pryl::DataManager>();
      }()),
      Data(Manager) {
    qel::display::BackKey::Reset();
    engine::Application::Reset();
    pryl::KazNotificationManager::ResetRun();
    pryl::KazNotificationManager::SetRandomSource(Roll);
    Roll->Values = {0.99f};
    pryl::PopupViewHost::AddDefaultBlocker(Popups);
    pryl::PopupViewHost::AddFrameworkPopups(Popups);
    pryl::PopupViewHost::AddPopup(Popups, {.Name = "OfflinePopup", .Path = "Offline", .TickModel = false});
    for (const char* name : {"IapBox", "IapShop", "Options", "AchievementOverview", "EventInformation", "QuestPopup"})
        pryl::PopupViewHost::AddPopup(Popups, {.Name = name, .Path = name, .TickModel = false});
    auto& main = App.AddComponent<RootMain>();
    main.Use(&Manager, &Popups, &Network);

    Manager.LoadAll<qel::QelGameSave>();
    // Loading takes several frames. The limit of 20 turns a load that never finishes into a failed
    // expectation instead of an endless loop.
    for (int i = 0; i < 20 && !Manager.DataLoaded(); ++i) Frames.Step();
    EXPECT_TRUE(Manager.DataLoaded());
    auto root = std::dynamic_pointer_cast<pryl::CoreData<qel::QelGameSave>>(Data.CurrentData->Savedata);
    EXPECT_TRUE(root);
    // If the cast failed, a new save lets construction finish, so the test reports the failure
    // above rather than crashing on a null root.
    Game.Start(root ? root->Wrapper->Game : std::make_shared<qel::QelGameSave>());
    main.Game = Game.Game.get();
    Game.Game->SetPopupManager(&Popups);
    // Added after the loading loop, so no loading frame updates the game or the root.
    App.AddComponent<RootTick>().Fixture = this;
    Restart();
}

RootFixture::~RootFixture() {
    Root.reset();
    pryl::KazNotificationManager::ResetRun();
    pryl::KazNotificationManager::SetRandomSource(nullptr);
    qel::display::BackKey::Reset();
    engine::Application::Reset();
}

void RootFixture::Restart() {
    // Released first so that the fixture's old root is gone before the new one is constructed over
    // the same game.
    Root.reset();
    Root = std::make_shared<qel::display::QelGameContext>(*Game.Game);
}

void RootFixture::SetTutorialStep(int step) {
    const auto value = static_cast<qel::TutorialEnum>(step);
    Root->Tutorial.Get()->SetTutorialStep(value, false);
    Game.Save->TutorialEnumStep = value;
    Game.Save->TutorialStep = step;
}

void RootNetwork::AddPromo(const std::string& promoName, bool onlyOnce, std::int64_t startIn, std::int64_t endIn) {
    if (!campaigns) campaigns = std::make_shared<CampaignList>();
    // Ids count up from c0 and start again at c0 after ClearCampaigns.
    const std::string id = "c" + std::to_string(campaigns->size());
    campaigns->push_back(testsupport::PromoCampaign(id, promoName, startIn, endIn, onlyOnce));
}

void RootFixture::Define(const std::string& json) {
    pryl::TransactionDefinitions raw;
    std::string error;
    // A parse error marks the test as failed but does not stop it; whatever was parsed is still
    // merged.
    if (!engine::json::TryParse(json, raw, &error)) ADD_FAILURE() << "bad definitions: " << error;
    auto buckets = Data.CurrentData->TransactionDefinitionsByBucket();
    auto& bucket = buckets.GetOrInsert("Default");
    const auto made = pryl::CampaignTransactionDefinitionManager::CreateTransactionDefinitions(raw, "Default");
    for (const auto& [id, definition] : made) bucket.Set(id, definition);
    Data.CurrentData->SetTransactionDefinitions(std::move(buckets));
}

void RootFixture::SetItem(const std::string& item, int amount) {
    // The engine takes a change, not a total: with 100 held and 59 wanted, it is given -41.
    Data.changeItemAmount(item, amount - Data.GetItemAmount(item), 0);
}

void RootFixture::SetReadyForSave(bool ready) { Manager.SetReadyForSave(ready); }

void RootFixture::UsePlatform(pryl::PlatformManager* platform) {
    if (auto* main = App.GetComponent<RootMain>()) main->UsePlatform(platform);
}

void RootFixture::OpenGeneric() {
    Popups.OpenPopup("Generic", std::make_shared<pryl::GenericPopupContext>(&Popups, "T", "X"));
}

void RootFixture::StartLumberjack() {
    auto& zone = *Game.World().Zones.At("World0_Region0_Zone0");
    auto& lumberjack = *zone.Buildings.At("World0_Region0_Lumberjack");
    const std::string factory = "World0_Region0_Lumberjack_2";
    lumberjack.FactoryLevels.Set(factory, 3);
    // Progress starts at a whole cycle instead of zero, before the simulation runs.
    lumberjack.FactoryProgress.Set(factory, qel::Definitions::FACTORIES.At(factory).CycleTime);
    Game.Game->Simulate();
}

void RootFixture::StartHarvest() {
    // The save names the event before the signal goes out, so its listeners find it already
    // joined.
    Game.Save->EventJoined = "Harvest";
    Game.Game->EventManager()->BuildRunningEvent.Emit("Harvest");
}

int RootFixture::Tracked(const std::string& event) const {
    int n = 0;
    // The whole text must match, so an event whose name merely begins the same is not counted.
    for (const auto& call : Tracking.Provider->Calls()) n += call == "Event " + event;
    return n;
}

}  // namespace rootfixture
