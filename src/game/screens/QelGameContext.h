#pragma once
// The root screen model of the running game: the one context the game
// scene's holder is bound to. Every game screen is reached from it by a bound
// path (the active world's open region, the offline popup, ...), and every
// game screen model that needs the root is handed it when it is made.
//
// It owns the world maps and every root-level popup model, builds them in a
// fixed order (Init: the tutorial and the remove-ads state first, which the
// maps read while they are built, then the worlds, the shop holder, options,
// achievements, debug speed, boost indicator, daily reward, rating, prestige,
// cross-promotion and the campaign popup; the offline popup once, after the
// first Init) and ticks them in a fixed order after the game model each frame
// (Update). It opens the offline popup while income is pending and nothing
// else is open, asks once a run for the notification permission, schedules
// the reminders when the application goes to the background (OnSuspend),
// and follows the event world.
//
// Guards worth knowing:
// - Update runs the framework root's tick first (network availability, the
//   running-promotion popups) and its hourly news refresh.
// - The event world follows the event manager of the current game model; a
//   prestige replaces the manager and the root subscribes to the new one.
// - A joined event whose world the save no longer holds adds no world map,
//   and leaving the event drops the event world's map, so the next event
//   can add its own.
// - Pending offline income is dropped unpaid only when no currency of it is
//   above 0 (event currency counts).
// - Every subscription is a scoped connection of this root: a discarded root
//   hears nothing more.
//
// Every screen it builds gets it at creation (as WorldMapRoot, or as itself
// for its own popups and the shop holder); an answer that comes later (a
// purchase, a pack roll) holds it weakly. Held by std::shared_ptr. Main
// thread only.
#include <memory>
#include <string>

#include "engine/Signal.h"
#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/GameContext.h"
#include "game/screens/AchievementOverviewContext.h"
#include "game/screens/AchievementStackContext.h"
#include "game/screens/BoostContext.h"
#include "game/screens/BreadCrumbContext.h"
#include "game/screens/DailyRewardContext.h"
#include "game/screens/DebugSpeedContext.h"
#include "game/screens/IapBoxContext.h"
#include "game/screens/ItemFeedbackContext.h"
#include "game/screens/OfflineContext.h"
#include "game/screens/PrestigeContext.h"
#include "game/screens/QelCrossPromoContext.h"
#include "game/screens/ShopInventoryHolderContext.h"
#include "game/screens/TurnOffAdsContext.h"
#include "game/screens/TutorialContext.h"
#include "game/screens/WorldContext.h"
#include "game/screens/WorldMapRoot.h"
#include "network/KazPopupContext.h"
#include "widgets/OptionsContext.h"
#include "widgets/RatingContext.h"

namespace pryl {
class EventManager;
struct TransactionDefinition;
}  // namespace pryl

namespace qel {
class QelGame;
}

namespace qel::display {

class QelGameContext : public pryl::GameContext,
                       public WorldMapRoot,
                       public std::enable_shared_from_this<QelGameContext> {
public:
    // The web site the options popup links to.
    static inline const std::string BaseWebsiteUrl = "https://www.tembric.com/";
    // Event button sprites.
    static constexpr const char* EventMapIcon = "UI-Event_MapIcon";
    static constexpr const char* ActiveEventIcon = "UI-Active_EventIcon";
    static constexpr const char* InactiveEventIcon = "UI-Inactive_EventIcon";
    // Tutorial steps from which the root shows things.
    static constexpr int FeedbackStep = 7;  // feedback button: step > 7

    explicit QelGameContext(QelGame& game);
    ~QelGameContext() override;
    QelGameContext(const QelGameContext&) = delete;
    QelGameContext& operator=(const QelGameContext&) = delete;

    QelGame* Model() const { return model; }
    void SetModel(QelGame* game) { model = game; }

    // ---- bound, in declaration order ------------------------------------------
    engine::binding::Property<std::shared_ptr<WorldContext>> ActiveWorld{this, "ActiveWorld"};
    engine::binding::Collection<std::shared_ptr<WorldContext>> Worlds{this, "Worlds"};
    engine::binding::Property<std::shared_ptr<BreadCrumbContext>> BreadCrumb{this, "BreadCrumb"};
    engine::binding::Property<std::shared_ptr<OfflineContext>> Offline{this, "Offline"};
    engine::binding::Property<std::shared_ptr<IapBoxContext>> IapBox{this, "IapBox"};
    engine::binding::Property<std::shared_ptr<ShopInventoryHolderContext>> ShopHolder{this, "ShopHolder"};
    engine::binding::Property<bool> InventoryDisplayed{this, "InventoryDisplayed", false};
    engine::binding::Property<std::shared_ptr<TutorialContext>> Tutorial{this, "Tutorial"};
    engine::binding::Property<bool> TutorialDisplayed{this, "TutorialDisplayed", false};
    engine::binding::Property<bool> IsTutorialFinished{this, "IsTutorialFinished", false};
    engine::binding::Property<std::shared_ptr<pryl::OptionsContext>> Options{this, "Options"};
    engine::binding::Property<bool> FeedbackDisplayed{this, "FeedbackDisplayed", false};
    engine::binding::Property<std::shared_ptr<AchievementOverviewContext>> AchievementOverview{this,
                                                                                               "AchievementOverview"};
    engine::binding::Property<std::shared_ptr<AchievementStackContext>> AchievementStack{this, "AchievementStack"};
    engine::binding::Property<std::shared_ptr<DebugSpeedContext>> DebugSpeed{this, "DebugSpeed"};
    // Bound as "BoostContext" (the member would otherwise hide its type).
    engine::binding::Property<std::shared_ptr<display::BoostContext>> boostContext{this, "BoostContext"};
    engine::binding::Property<std::shared_ptr<DailyRewardContext>> DailyReward{this, "DailyReward"};
    engine::binding::Property<std::shared_ptr<pryl::RatingContext>> Rating{this, "Rating"};
    engine::binding::Property<std::shared_ptr<PrestigeContext>> Prestige{this, "Prestige"};
    engine::binding::Property<std::shared_ptr<TurnOffAdsContext>> TurnOffAds{this, "TurnOffAds"};
    engine::binding::Property<std::shared_ptr<kaz::KazPopupContext>> KazPopup{this, "KazPopup"};
    engine::binding::Property<bool> KazPopupAvailable{this, "KazPopupAvailable", false};
    engine::binding::Property<std::shared_ptr<QelCrossPromoContext>> DiscordPopup{this, "DiscordPopup"};
    engine::binding::Property<bool> DiscordPopupAvailable{this, "DiscordPopupAvailable", false};
    engine::binding::Property<bool> IsInEvent{this, "IsInEvent", false};
    engine::binding::Property<std::string> EventIcon{this, "EventIcon", InactiveEventIcon};
    engine::binding::Property<std::shared_ptr<ItemFeedbackContext>> Feedback{this, "Feedback"};

    engine::binding::Command OnClosePopupsCommand{this, "OnClosePopups", [this] { OnClosePopups(); }};
    engine::binding::Command OpenKazVipCommand{this, "OpenKazVip", [this] { OpenKazVip(); }};
    engine::binding::Command OnOpenEventCommand{this, "OnOpenEvent", [this] { OnOpenEvent(); }};
    engine::binding::Command OpenEventInformationPopupCommand{this, "OpenEventInformationPopup",
                                                              [this] { OpenEventInformationPopup(); }};
    engine::binding::Command OpenAchievementsCommand{this, "OpenAchievements", [this] { OpenAchievements(); }};
    engine::binding::Command ShowOptionsPopupCommand{this, "ShowOptionsPopup", [this] { ShowOptionsPopup(); }};

    const std::shared_ptr<display::BoostContext>& BoostContext() const { return boostContext.Get(); }

    // ---- operations -----------------------------------------------------------
    // (Re)builds every child but Offline and IapBox from the game model's save.
    void Init();
    void Update(float elapsed) override;
    // Clears the reminders; on suspend, schedules the ones of the remote
    // "UseNotification" mode ("Days12h", "DailyQuest12h"; others: none).
    void OnSuspend(bool suspend) override;
    // Adds the event's world map, when the name is set, the root has one world
    // map only, and the save holds the event's world.
    void AddEventWorld(const std::string& eventName);
    // Drops the event world maps; from one that is shown, back to the main
    // world with every popup closed.
    void RemoveEventWorld();
    // Every building, zone, region and continent of the active world once with 0 s.
    void UpdateActiveWorld();
    // Ticks every world map but the active one, at most once an engine frame
    // however many screens ask (each timewarp row does, every frame).
    void UpdateInactiveWorlds(float elapsed);
    // The campaign popup, once a popup campaign runs.
    void createKazPopupContextInstance();
    // After a prestige: back on the forest, the first zone of the first
    // region of the first continent of the first world map.
    void reopenFirstZone();
    // One item feedback per result that has an icon, then none.
    void GetItems(const pryl::TransactionDefinition& definition);
    // The premium shortfall of every shop row: the root's purchase box
    // (made on the first call, kept after) needs `amount` (the full price),
    // shows the current holder's offer wall, updates its prices and opens.
    // A box that cannot be built (a premium pack missing) is logged and
    // nothing opens.
    void ToggleIapShop(const std::string& type, int amount);
    void OnClosePopups() override;
    void OpenKazVip();
    void OpenEventInformationPopup() override;
    void OpenAchievements();
    void ShowOptionsPopup();

    // ---- WorldMapRoot -----------------------------------------------------------
    QelGame* GameModel() const override { return model; }
    pryl::PopupManager* Popups() const override { return PopupManager(); }
    TutorialContext* TutorialScreen() const override { return Tutorial.Get().get(); }
    WorldContext* ActiveWorldScreen() const override { return ActiveWorld.Get().get(); }
    void SetBreadCrumb(std::shared_ptr<BreadCrumbContext> breadCrumb) override { BreadCrumb = std::move(breadCrumb); }
    // The save's tutorial step is not FTUE_FINISHED.
    bool IsInTutorial() const override;
    // The event button.
    void OnOpenEvent() override;
    std::shared_ptr<ShopInventoryHolderContext> RenewShopHolder() override;
    pryl::GameContext* FrameworkContext() override { return this; }
    std::shared_ptr<TurnOffAdsContext> RemoveAds() const override { return TurnOffAds.Get(); }
    ShopInventoryHolderContext* ShopHolderScreen() const override { return ShopHolder.Get().get(); }
    PrestigeContext* PrestigeScreen() const override { return Prestige.Get().get(); }
    std::vector<std::shared_ptr<WorldContext>> WorldScreens() const override {
        return {Worlds.begin(), Worlds.end()};
    }
    bool ShowsEventWorld() const override { return IsInEvent.Get(); }

private:
    // Discards the holder there is and makes a new one.
    void replaceShopHolder();
    // The purchase box shows the offer wall of the current holder's shop.
    void followShopOfferwall();
    void followEventManager();
    void updateOfflinePopup(float elapsed);
    void askNotificationPermission();
    void scheduleReminders();
    void openGeneric(const std::string& title, const std::string& text);

    QelGame* model;
    // The first Update has subscribed the event-world handlers.
    bool updateInint = false;
    // The event manager the event-world handlers listen to.
    pryl::EventManager* subscribedEvents = nullptr;
    bool reportedNoOfflinePopup = false;
    // The engine frame in which the worlds not shown were last ticked.
    long long inactiveWorldsFrame = -1;

    // Last, so they close before anything they call goes.
    engine::Connection newsConnection;
    engine::Connection buildEventConnection;
    engine::Connection cleanUpEventConnection;
    engine::Connection prestigeConnection;
};

}  // namespace qel::display
