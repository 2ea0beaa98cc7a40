#include "GameScene.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "framework/ContextHolder.h"
#include "framework/PopupManager.h"
#include "framework/PromotionManagerRemoteConfig.h"
#include "framework/RootContext.h"
#include "game/screens/DeepLinkManager.h"
#include "game/screens/QelMain.h"
#include "network/CrossPromoWebview.h"
#include "network/PopupManagerSetter.h"
#include "widgets/PopupViewHost.h"

namespace qel::host {

namespace {

using View = pryl::PopupViewHost::PopupView;

// The game's popups. Those opened without a model show the root's property
// of that path; models the root already ticks are not ticked by their view.
const View GamePopups[] = {
    {.Name = "OfflinePopup", .Path = "Offline", .TickModel = false},
    {.Name = "IapBox", .Path = "IapBox", .UseExistingContext = true, .TickModel = false},
    {.Name = "IapShop", .Path = "ShopHolder", .UseExistingContext = true, .TickModel = false},
    {.Name = "Options", .Path = "Options", .UseExistingContext = true, .TickModel = false},
    {.Name = "AchievementOverview", .Path = "AchievementOverview", .UseExistingContext = true, .TickModel = false},
    {.Name = "Rating", .Path = "Rating", .UseExistingContext = true, .TickModel = false},
    {.Name = "HardReset", .Path = "Options", .UseExistingContext = true, .TickModel = false},
    {.Name = "CloudSaveResult", .Path = "CloudSaveResult"},
    {.Name = "DiscordPromoPopup", .Path = "DiscordPopup", .UseExistingContext = true, .TickModel = false},
    {.Name = "DailyReward", .Path = "DailyReward", .UseExistingContext = true, .TickModel = false},
    {.Name = "QuestPopup", .Path = "ActiveWorld.Quest", .UseExistingContext = true, .TickModel = false},
    {.Name = "QuestInformationPopup", .Path = "ActiveWorld.Quest", .UseExistingContext = true, .TickModel = false},
    {.Name = "Prestige", .Path = "Prestige", .UseExistingContext = true, .TickModel = false},
    {.Name = "PrestigeBlackout", .Path = "Prestige", .UseExistingContext = true, .TickModel = false},
    {.Name = "EventInformation", .Path = "EventInformation"},
    {.Name = "EventCollection", .Path = "EventCollection"},
    {.Name = "EventRunningNotUnlocked", .Path = "EventRunningNotUnlocked"},
    {.Name = "EventAnnouncement", .Path = "EventAnnouncement"},
    {.Name = "EventJoin", .Path = "EventJoin"},
    {.Name = "CharacterBundle", .Path = "CharacterBundle"},
    {.Name = "CharacterBoxSingle", .Path = "CharacterBoxSingle"},
    {.Name = "BuyItem", .Path = "BuyItem"},
    {.Name = "UseItem", .Path = "UseItem"},
    {.Name = "KazPopupProgress", .Path = "KazPopupProgress", .TickModel = false},
    // The campaign popup; the root ticks it.
    {.Name = "KazPopup", .Path = "KazPopup", .UseExistingContext = true, .TickModel = false},
    // The zone screen's popups; the zone ticks their models.
    {.Name = "BuildingPopup", .Path = "BuildingPopup", .TickModel = false},
    {.Name = "TradepostPopup", .Path = "TradepostPopup", .TickModel = false},
    {.Name = "TransportPopup", .Path = "TransportPopup", .TickModel = false},
    {.Name = "ProductInformationPopup", .Path = "ProductInformationPopup"},
    // The world map ticks its speed-boost ladder.
    {.Name = "GlobalSpeedBoost", .Path = "ActiveWorld.GlobalSpeedBoost", .UseExistingContext = true, .TickModel = false},
    {.Name = "PurchaseConfirmation", .Path = "PurchaseConfirmation"},
};

}  // namespace

GameScene::GameScene(engine::Engine& engine, bool remoteConfigPromotions) {
    auto& app = engine.CreateGameObject("Main");
    // Before the data manager, which takes the promotion manager it finds.
    if (remoteConfigPromotions) app.AddComponent<pryl::PromotionManagerRemoteConfig>();
    auto& popups = app.AddComponent<pryl::PopupManager>();
    pryl::PopupViewHost::AddDefaultBlocker(popups);
    pryl::PopupViewHost::AddFrameworkPopups(popups);
    for (const auto& view : GamePopups) pryl::PopupViewHost::AddPopup(popups, view);
    addHub(engine, popups);
    auto& holder = app.AddComponent<pryl::ContextHolder>();
    main = &app.AddComponent<qel::QelMain>();
    main->SetPopupManager(&popups);
    main->GameContextHolder = &holder;
    // Links that started the app open the running event once the game is shown.
    engine.CreateGameObject("DeepLinkManager").AddComponent<qel::DeepLinkManager>();
}

void GameScene::addHub(engine::Engine& engine, pryl::PopupManager& popups) {
    // The hub "KAZ" and, on its own popup manager, what opens inside it.
    auto& hubView = pryl::PopupViewHost::AddPopup(popups, {.Name = "KAZ", .Path = "Kaz"});
    auto& hub = engine.CreateGameObject("KazPopups");
    auto& hubPopups = hub.AddComponent<pryl::PopupManager>();
    pryl::PopupViewHost::AddDefaultBlocker(hubPopups);
    pryl::PopupViewHost::AddFrameworkPopups(hubPopups);
    for (const char* name : {"KazAccountDeletion", "KazVIPReward", "KazVIPInstructions"})
        pryl::PopupViewHost::AddPopup(hubPopups, {.Name = name, .Path = name, .TickModel = false});
    for (const char* name : {"EmailLogin", "EmailRegistration", "EmailReset", "EmailTokenReset"})
        pryl::PopupViewHost::AddPopup(hubPopups, {.Name = name, .Path = "Kaz.EmailAuth", .TickModel = false});
    auto& setter = hub.AddComponent<kaz::PopupManagerSetter>();
    setter.Holder = hubView.GetComponent<pryl::ContextHolder>();
    setter.Target = &hub;

    // The in-app web page of the games tab, the news and the cross-promotion
    // video. Every opener hands over its own model (the root's CrossPromo is
    // never shown), so the view takes the model it is opened with.
    auto& promo = pryl::PopupViewHost::AddPopup(popups, {.Name = "CrossPromo", .Path = "CrossPromo", .TickModel = false});
    auto& page = promo.AddComponent<kaz::CrossPromoWebview>();
    page.Data = engine::binding::Binding::At("TargetURL");
    page.ClosePopup = "CrossPromo";
}

engine::binding::Context* GameScene::Root() const { return main->GameContext().get(); }

}  // namespace qel::host
