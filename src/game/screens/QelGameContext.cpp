/*
 * Connects the game model to the child screens of the root. Init rebuilds the children from the
 * save and runs again after a prestige; Update then passes time to them and copies what it derives
 * from them, such as IsInEvent and EventIcon, into bound properties. Event maps come and go
 * through two signals of the event manager, which Update subscribes to again when that manager
 * changes. Worlds[0] is treated as the main map and what follows it as event maps, and adding,
 * removing and toggling maps all rely on that order.
 */
#include "game/screens/QelGameContext.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/TransactionEngine.h"
#include "framework/EventManager.h"
#include "framework/GenericConfirmPopupContext.h"
#include "framework/GenericPopupContext.h"
#include "framework/KeyNotFoundError.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "framework/PromotionFacade.h"
#include "framework/PrylMain.h"
#include "framework/TransactionDefinition.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/UnlockManager.h"
#include "game/screens/ContinentContext.h"
#include "game/screens/EventAnnouncementContext.h"
#include "game/screens/EventCollectionContext.h"
#include "game/screens/EventInformationContext.h"
#include "game/screens/EventJoinContext.h"
#include "game/screens/RegionContext.h"
#include "game/screens/ScreenData.h"
#include "game/screens/ZoneContext.h"
#include "framework/kaz/KazCampaign.h"
#include "framework/kaz/KazManager.h"
#include "platform/KazNotificationManager.h"

namespace qel::display {

namespace {

constexpr const char* NotificationModeKey = "UseNotification";
constexpr const char* DailyRewardResetItem = "DailyRewardReset";
constexpr const char* SmallIcon = "default_small";
constexpr const char* LargeIcon = "default_large";
// Durations here are in seconds, the unit scheduleReminders hands on as
// std::chrono::duration<double>.
constexpr double Hour = 3600;
constexpr double Day = 24 * Hour;

// Null while there is no application instance, so callers test the result before they subscribe or
// read campaigns.
kaz::KazManager* kazManager() {
    auto* app = pryl::PrylMain<>::Instance();
    return app ? app->KazManager() : nullptr;
}

std::string textOf(const char* key) { return pryl::LocaHelper::TranslateOrKey(key); }

// Result in place of the list's first entry, then the rest of the list.
std::vector<std::shared_ptr<pryl::TransactionDefinition::TransactionResult>> resultsOf(
    const pryl::TransactionDefinition& definition) {
    std::vector<std::shared_ptr<pryl::TransactionDefinition::TransactionResult>> results;
    const auto* list = definition.Results ? &*definition.Results : nullptr;
    // With Result A and the list [B, C] the outcome is A, C; without Result it is B, C; with
    // neither it is empty. Entries are not tested for null here, so GetItems does that.
    if (definition.Result) results.push_back(definition.Result);
    else if (list && !list->empty()) results.push_back(list->front());
    // Starts at 1 because entry 0 was either taken above or replaced by Result. An empty list
    // never enters the loop.
    if (list)
        for (std::size_t i = 1; i < list->size(); ++i) results.push_back((*list)[i]);
    return results;
}

}  // namespace

QelGameContext::QelGameContext(QelGame& game) : model(&game) {
    // Runs inside the constructor, when no shared_ptr owns the root yet and shared_from_this()
    // cannot work. The children built here therefore get a plain pointer or reference to it.
    Init();
    // After Init: the offline popup keeps the remove-ads state Init made.
    Offline = std::make_shared<OfflineContext>(this, model, PopupManager());
    // A scoped connection: a dropped root reopens nothing.
    prestigeConnection = game.OnPrestigeReset.Connect([this] { reopenFirstZone(); });
}

void QelGameContext::reopenFirstZone() {
    Init();
    // Init has just replaced the maps, so the zone selected below belongs to a new one. Each level
    // is tested for empty and null; a gap leaves the maps rebuilt with no zone selected.
    if (Worlds.empty()) return;
    const auto& world = Worlds[0];
    if (!world || world->Continents.empty() || !world->Continents[0]) return;
    const auto& continent = world->Continents[0];
    if (continent->Regions.empty() || !continent->Regions[0]) return;
    const auto& region = continent->Regions[0];
    if (region->Zones.empty() || !region->Zones[0]) return;
    region->Zones[0]->OnSelectZone(true);
}

QelGameContext::~QelGameContext() {
    // The worlds and their fades go before the root they call.
    ActiveWorld = nullptr;
    // ActiveWorld shares ownership with this list, so both have to let go before a world can be
    // destroyed here.
    Worlds.Clear();
}

// ---- building ------------------------------------------------------------------------

void QelGameContext::Init() {
    // Comes first because models made further down, the rating model for one, are handed
    // PopupManager().
    SetPopupManager(model->PopupManager());
    Tutorial = std::make_shared<TutorialContext>(this);
    TurnOffAds = std::make_shared<TurnOffAdsContext>(this);

    // The old maps go only once the new ones are in place, so nothing that
    // still refers to them (a breadcrumb, an open popup) sees them vanish
    // before the replacement.
    std::vector<std::shared_ptr<WorldContext>> previous(Worlds.begin(), Worlds.end());
    Worlds.Clear();
    if (const auto& save = model->SaveData()) {
        // Every world in the save gets a map, an event world included. With two of them, the size
        // test in AddEventWorld ends the next call at once, so the same event does not get a
        // second map.
        for (const auto& [worldId, world] : save->Worlds) Worlds.Add(std::make_shared<WorldContext>(*this, worldId));
        AddEventWorld(save->EventJoined);
    }
    // A rebuild lands on the first map even if an event map was shown before. A save without
    // worlds, or no save, leaves ActiveWorld null, which the users of ActiveWorld have to expect.
    ActiveWorld = Worlds.empty() ? nullptr : Worlds[0];
    // ActiveWorld is assigned before the switch, so code that asks the root for the active world
    // during it gets the new map.
    if (const auto& world = ActiveWorld.Get()) world->SwitchToWorld(true);
    previous.clear();

    replaceShopHolder();
    Options = std::make_shared<pryl::OptionsContext>(this, model->SaveData(), BaseWebsiteUrl);
    AchievementOverview = std::make_shared<AchievementOverviewContext>(this);
    AchievementStack = std::make_shared<AchievementStackContext>(this);
    DebugSpeed = std::make_shared<DebugSpeedContext>();
    boostContext = std::make_shared<display::BoostContext>(this);
    DailyReward = std::make_shared<DailyRewardContext>(this);
    Rating = std::make_shared<pryl::RatingContext>(PopupManager(), nullptr);
    // Starts off. Update ticks this model only after the tutorial and while the remote flag
    // "RatingPopupAvailable" is on.
    Rating.Get()->RatingAvailable = false;
    Prestige = std::make_shared<PrestigeContext>(this);
    // The property says Discord, but the target passed is Brask. The callback copies each reported
    // availability into the bound flag.
    DiscordPopup = std::make_shared<QelCrossPromoContext>(model, this, PromotedSites::Brask,
                                                          [this](bool available) { DiscordPopupAvailable = available; });
    // Tried at once because a popup campaign may already be active. If none is, the news signal
    // below tries again later.
    createKazPopupContextInstance();
    // One subscription per root (the popup is built at most once anyway).
    if (auto* network = kazManager()) newsConnection = network->OnKazNewNews.Connect([this] { createKazPopupContextInstance(); });
}

std::shared_ptr<ShopInventoryHolderContext> QelGameContext::RenewShopHolder() {
    replaceShopHolder();
    return ShopHolder.Get();
}

void QelGameContext::replaceShopHolder() {
    // Dropping the root's pointer would not end the old holder if something else still shares it,
    // so it is told to discard itself first.
    if (const auto& old = ShopHolder.Get()) old->Discard();
    ShopHolder = std::make_shared<ShopInventoryHolderContext>(this);
    // The purchase box outlives a holder, so it has to be pointed at the new holder's shop each
    // time one is made.
    followShopOfferwall();
}

void QelGameContext::followShopOfferwall() {
    const auto& box = IapBox.Get();
    // The box exists only after the first ToggleIapShop, which calls this method again once it has
    // made one. Until then there is nothing to point.
    if (!box) return;
    const auto& holder = ShopHolder.Get();
    const auto& shop = holder ? holder->Shop.Get() : nullptr;
    // Without a shop the tile is set to null, so the box does not keep one from a discarded
    // holder.
    box->Offerwall = shop ? shop->Offerwall.Get() : nullptr;
}

// ---- the tick ------------------------------------------------------------------------

void QelGameContext::Update(float elapsed) {
    // The framework root's own tick: network availability, the running
    // promotions' popups, the hourly news.
    GameContext::Update(elapsed);
    UpdateNews(elapsed);

    followEventManager();
    updateOfflinePopup(elapsed);

    if (const auto& stack = AchievementStack.Get()) stack->Update(elapsed);
    // A copy of the pointer, not a reference to the property: if the tick switches maps, this
    // world still lives until the tick is done with it.
    const auto world = ActiveWorld.Get();
    if (world) world->Update(elapsed);
    // Taken from the world that was ticked, so a switch made during its tick shows in IsInEvent
    // one frame later.
    IsInEvent = world && world->IsEventWorld.Get();

    auto* events = model->EventManager();
    // The shown map outranks the state of the event: while an event runs, the button has
    // EventMapIcon on the event map and ActiveEventIcon on the main one.
    if (IsInEvent.Get()) EventIcon = EventMapIcon;
    else if (events && (events->IsAnnounced() || events->IsRunning() || events->CanCollect())) EventIcon = ActiveEventIcon;
    else EventIcon = InactiveEventIcon;

    if (const auto& tutorial = Tutorial.Get()) {
        tutorial->Update(elapsed);
        TutorialDisplayed = tutorial->TutorialDisplayed.Get();
        // Compares the numeric value of the step: 7 gives false, 8 gives true. Reordering the
        // values of the tutorial enum would therefore move the point at which the button appears.
        FeedbackDisplayed = static_cast<int>(tutorial->TutorialStep) > FeedbackStep;
    }
    IsTutorialFinished = !IsInTutorial();
    // Written to the save on every tick, so a value set elsewhere lasts until the next one at
    // most. OnOpenEvent reads this flag to choose between its announcement popups.
    if (const auto& save = model->SaveData()) save->EventUnlocked = IsTutorialFinished.Get();

    if (const auto& overview = AchievementOverview.Get()) overview->Update(elapsed);
    if (const auto& holder = ShopHolder.Get()) {
        // Comes after the tutorial's own tick, so whatever is read from the tutorial here is
        // already that of this frame.
        holder->TutorialUpdate();
        holder->Update(elapsed);
    }
    if (const auto& boost = boostContext.Get()) boost->Update(elapsed);
    if (const auto& options = Options.Get()) options->Update(elapsed);
    if (const auto& daily = DailyReward.Get()) daily->Update(elapsed);
    if (const auto& prestige = Prestige.Get()) prestige->Update(elapsed);
    if (const auto& promo = DiscordPopup.Get()) promo->Update(elapsed);
    if (const auto& campaign = KazPopup.Get()) campaign->Update(elapsed);
    // The live remote value, not pinned for the install.
    if (const auto& rating = Rating.Get();
        rating && !IsInTutorial() && pryl::Constants::Instance().GetRemoteBool("RatingPopupAvailable", true, false))
        rating->Update(elapsed);
    askNotificationPermission();
}

void QelGameContext::followEventManager() {
    // Called every tick, and returns early while the same manager is followed over a live
    // connection. The pointer alone could not tell a new manager that was allocated at the address
    // of the old one, hence the second test.
    auto* events = model->EventManager();
    // A prestige makes a new event manager: listen to that one from now on.
    if (events == subscribedEvents && buildEventConnection.Connected()) return;
    buildEventConnection.Disconnect();
    cleanUpEventConnection.Disconnect();
    subscribedEvents = events;
    // A null manager is remembered with both connections closed. One that appears later differs
    // from the stored null and is subscribed on the next tick.
    if (!events) return;
    buildEventConnection = events->BuildRunningEvent.Connect([this](const std::string& name) { AddEventWorld(name); });
    cleanUpEventConnection = events->CleanUpRunningEvent.Connect([this] { RemoveEventWorld(); });
    updateInint = true;
}

void QelGameContext::updateOfflinePopup(float elapsed) {
    // std::none_of is also true for an empty range, so income without entries is dropped as well.
    // Amounts of 0 and 0 are dropped; 0 and 5 stay for the popup.
    const auto& income = model->OfflineIncome();
    // Nothing to collect: dropped without a popup. Any currency above 0 (the
    // event's too) keeps it for the popup.
    if (income && std::none_of(income->begin(), income->end(), [](const auto& entry) { return entry.second > 0; }))
        model->DiscardOfflineIncome();

    const auto offline = Offline.Get();
    if (!offline) return;
    auto* popups = PopupManager();
    // Brings isOpen in line with the popup manager, whichever way the popup was closed. A flag
    // left true would keep the closed popup's model ticking and stop later income from opening it.
    if (!popups || !popups->IsAnyPopup(OfflineContext::PopupName)) offline->isOpen = false;
    if (offline->isOpen) {
        offline->Update(elapsed);
    } else if (model->OfflineIncome() && popups && popups->IsStackEmpty()) {
        if (!popups->FindDefinition(OfflineContext::PopupName)) {
            // A scene error; the income stays pending (and the save keeps the
            // time before the absence).
            if (!reportedNoOfflinePopup)
                engine::Log::Warning("QelGameContext: the scene has no popup OfflinePopup; offline income waits");
            // The branch is reached again on each tick while the income waits, so this flag limits
            // the warning to one per root.
            reportedNoOfflinePopup = true;
            return;
        }
        popups->OpenPopup(OfflineContext::PopupName, offline);
        // Asks the manager instead of assuming success: if the popup did not open, isOpen stays
        // false and the next tick tries again.
        offline->isOpen = popups->IsAnyPopup(OfflineContext::PopupName);
    }
}

void QelGameContext::askNotificationPermission() {
    auto* popups = PopupManager();
    auto* app = pryl::PrylMain<>::Instance();
    // The question waits for a finished tutorial, an application ready to save and an empty popup
    // stack. A popup that is already open, such as the offline one, puts it off to a later tick.
    if (IsInTutorial() || !popups || !popups->IsStackEmpty() || !app || !app->IsReadyForSave()) return;
    if (!pryl::KazNotificationManager::PermissionRequired()) return;
    pryl::KazNotificationManager::RequestPermission(false);
    // The callback captures the popup manager as a plain pointer and nothing of the root, so the
    // manager has to outlive the open popup.
    popups->OpenPopup(pryl::GenericConfirmPopupContext::PopupName,
                      std::make_shared<pryl::GenericConfirmPopupContext>(
                          popups, "NotificationPermissionTitle", "NotificationPermissionDescriptionAndroid",
                          [popups](bool confirmed) {
                              engine::Log::Error(std::string("confirmed ") + (confirmed ? "True" : "False"));
                              pryl::KazNotificationManager::RequestPermission(confirmed);
                              popups->ClosePopup(pryl::GenericConfirmPopupContext::PopupName);
                          }));
}

bool QelGameContext::IsInTutorial() const {
    const auto& save = model->SaveData();
    // No save counts as being in the tutorial, so what is locked during it, such as achievements
    // and the rating tick, stays locked until a save is there.
    return !save || save->TutorialEnumStep != TutorialEnum::FTUE_FINISHED;
}

// ---- reminders -----------------------------------------------------------------------

void QelGameContext::OnSuspend(bool suspend) {
    // Runs on resume too, not just on suspend, so reminders set on the way out do not stay pending
    // for a player who is back.
    pryl::KazNotificationManager::InitOnSuspend();
    if (suspend) scheduleReminders();
}

void QelGameContext::scheduleReminders() {
    using pryl::KazNotificationManager;
    using pryl::NotificationChannel;
    using Seconds = std::chrono::duration<double>;
    const auto& save = model->SaveData();
    if (!save) return;
    // Brings the model up to now first, because the quest reminders below are worked out from its
    // produced amounts and rates.
    model->Simulate();

    auto& config = pryl::Constants::Instance();
    // A setting that is not there becomes the empty string, which matches neither mode and so
    // schedules nothing.
    const std::string mode = config.GetRemoteString(NotificationModeKey, false, false).value_or("");
    const std::string title = textOf("DefaultNotificationTitle");
    const std::string text = textOf("DefaultNotificationText");
    auto remindDefault = [&](double seconds) {
        KazNotificationManager::ScheduleNotification(NotificationChannel::CoreGameplay, title, text, Seconds(seconds),
                                                     "default", SmallIcon, LargeIcon);
    };

    if (mode == "Days12h") {
        // Four reminders with the same text, at 43200, 86400, 259200 and 604800 seconds. The
        // return after them keeps the daily reward and quest reminders to the other mode.
        for (double due : {12 * Hour, Day, 3 * Day, 7 * Day}) remindDefault(due);
        return;
    }
    if (mode != "DailyQuest12h") return;

    remindDefault(12 * Hour);
    if (config.GetRemoteBool("UseDailyRewardNotification", false, false)) {
        // Stays 0 when no transactions are loaded or they lack the reset item; the reminders then
        // fall on whole days from now.
        double reset = 0;
        if (auto* data = LoadedTransactions(); data && data->ContainsTransactionDefinition(DailyRewardResetItem))
            reset = std::trunc(data->GetTimeToNextChange(DailyRewardResetItem));
        // std::trunc passes infinity and NaN through, and either would spoil all the sums in the
        // loop below.
        if (!std::isfinite(reset)) reset = 0;
        const std::string dailyTitle = textOf("DailyRewardNotificationTitle");
        const std::string dailyText = textOf("DailyRewardNotificationText");
        // One reminder for each of seven resets, a day apart. With a reset in 5000 seconds they
        // fall at 5000, 91400 and so on up to 523400.
        for (int d = 0; d <= 6; ++d)
            KazNotificationManager::ScheduleNotification(NotificationChannel::CompletionReminder, dailyTitle, dailyText,
                                                         Seconds(d * Day + reset), "daily", SmallIcon, LargeIcon);
    }
    if (config.GetRemoteBool("UseQuestFinishedNotification", false, false)) {
        auto* unlocks = model->UnlockManager();
        const auto& result = save->SimulationResult;
        const std::string questTitle = textOf("QuestNotificationTitle");
        const std::string questText = textOf("QuestNotificationText");
        for (const auto& [worldId, world] : save->Worlds) {
            if (!unlocks || !world || !result) continue;
            const auto step = unlocks->GetCurrentUnlockStepDefinition(worldId);
            const auto* rates = result->Worlds.Find(worldId);
            const double* rate = rates ? rates->ProductsPerSecond.Find(step.Product) : nullptr;
            // Skips worlds that do not make the product. Written as a negated comparison it also
            // rejects NaN, and it keeps the division below from dividing by zero.
            if (!rate || !(*rate > 0)) continue;
            const double produced = world->ProducedProducts.Get(step.Product, 0.0);
            // Seconds until the current unlock step is reached at the present rate: an amount of
            // 1000 with 400 produced at 0.5 a second gives 1200.
            const double due = std::trunc((step.Amount - produced) / *rate);
            KazNotificationManager::ScheduleNotification(NotificationChannel::CompletionReminder, questTitle, questText,
                                                         Seconds(due), "completion", SmallIcon, LargeIcon);
        }
    }
}

// ---- event worlds ----------------------------------------------------------------------

void QelGameContext::AddEventWorld(const std::string& eventName) {
    if (eventName.empty() || Worlds.size() > 1) return;
    const auto* event = Definitions::EVENT_VALUES.Find(eventName);
    if (!event) {
        engine::Log::Warning("QelGameContext: event " + eventName + " is not in the design; no event world");
        return;
    }
    // A joined event whose world has been cleaned up would give an inert map
    // that keeps the next event's world out.
    const auto& save = model->SaveData();
    if (!save || !save->Worlds.Contains(event->WorldId)) return;
    Worlds.Add(std::make_shared<WorldContext>(*this, event->WorldId));
}

void QelGameContext::RemoveEventWorld() {
    if (Worlds.size() <= 1) return;
    // This copy keeps the event map alive until the method ends, even after ActiveWorld and the
    // list have let go of it.
    const auto active = ActiveWorld.Get();
    const bool showingEvent = active && active->IsEventWorld.Get();
    if (showingEvent) {
        // The root moves to the main map before any map is removed, so ActiveWorld never refers to
        // one that has left the list.
        ActiveWorld = Worlds[0];
        UpdateActiveWorld();
        ActiveWorld.Get()->SwitchToWorld(true);
        if (auto* popups = PopupManager()) popups->CloseAllPopups();
    }
    // The map of a world the save no longer holds would keep the next
    // event's world out.
    for (std::size_t i = Worlds.size(); i-- > 1;)
        if (Worlds[i]->IsEventWorld.Get()) Worlds.RemoveAt(i);
}

void QelGameContext::UpdateActiveWorld() {
    const auto world = ActiveWorld.Get();
    if (!world) return;
    for (const auto& continent : world->Continents) {
        for (const auto& region : continent->Regions) {
            // Children go before parents, so a region is ticked with its zones already up to date
            // and a continent with its regions. Zero seconds refreshes them without letting time
            // pass. The world's own Update is not called here.
            for (const auto& zone : region->Zones) zone->Update(0);
            region->Update(0);
        }
        continent->Update(0);
    }
}

void QelGameContext::UpdateInactiveWorlds(float elapsed) {
    const long long frame = engine::Time::frameCount();
    if (frame == inactiveWorldsFrame) return;
    // Stored before the worlds are ticked, so a call made from within one of those ticks returns
    // at once. If three rows ask in frame 120, the first ticks the worlds with its elapsed time
    // and the other two do nothing.
    inactiveWorldsFrame = frame;
    const auto active = ActiveWorld.Get();
    for (std::size_t i = 0; i < Worlds.size(); ++i) {
        // The list is walked by index and the entry is copied, so a tick that changes the list
        // neither breaks an iterator nor destroys the world being ticked.
        const auto world = Worlds[i];
        if (world != active) world->Update(elapsed);
    }
}

// ---- popups ------------------------------------------------------------------------------

void QelGameContext::createKazPopupContextInstance() {
    auto* network = kazManager();
    // An existing campaign popup is kept, so it also survives the Init that follows a prestige.
    if (!network || KazPopup.Get()) return;
    const auto* campaigns = network->Campaigns();
    if (!campaigns || !kaz::KazPopupContext::IsPopupCampaignActive(*campaigns)) return;
    KazPopup = std::make_shared<kaz::KazPopupContext>(
        this, *campaigns,
        [](const std::string& id) -> std::shared_ptr<pryl::ResourceDefinition> {
            // Each lookup hands out its own copy of the design's entry, or null for an unknown id,
            // so the popup cannot alter the shared table.
            const auto* def = Definitions::RESOURCES.Find(id);
            return def ? std::make_shared<pryl::ResourceDefinition>(*def) : nullptr;
        },
        [this](bool loaded) { KazPopupAvailable = loaded; },
        [this](const pryl::TransactionDefinition& definition) { GetItems(definition); },
        [this](int amount) { ToggleIapShop("Premium", amount); }, nullptr, nullptr, nullptr);
}

void QelGameContext::GetItems(const pryl::TransactionDefinition& definition) {
    // Nothing is credited in this method; it only shows what the results are. Results without a
    // type, a known resource or an icon are passed over.
    for (const auto& result : resultsOf(definition)) {
        if (!result || !result->Type) continue;
        const auto* resource = Definitions::RESOURCES.Find(*result->Type);
        if (!resource || resource->Icon.empty()) continue;
        // Each assignment replaces the one before, so a view has to react to the change itself:
        // once the method returns, Feedback is null.
        Feedback = std::make_shared<ItemFeedbackContext>(resource->Icon, pryl::FeedbackTarget::Inventory, "");
    }
    Feedback = nullptr;
}

// The type is ignored, as there is only the one box.
void QelGameContext::ToggleIapShop(const std::string&, int amount) {
    if (const auto& box = IapBox.Get()) {
        box->NeededAmount = amount;
    } else {
        try {
            // The property is assigned only if construction succeeds. After the exception IapBox
            // is still null, so the next call tries to build the box again.
            IapBox = std::make_shared<IapBoxContext>(this, Definitions::RESOURCES, amount);
        } catch (const pryl::KeyNotFoundError& e) {
            engine::Log::Error(std::string("QelGameContext: the premium box cannot be built: ") + e.what());
            return;
        }
    }
    // The tile of the holder that is current now, not of the one the box was
    // first made under.
    followShopOfferwall();
    IapBox.Get()->UpdatePrices();
    if (auto* popups = PopupManager()) popups->OpenPopup(IapBoxContext::PopupName, nullptr);
}

void QelGameContext::OnClosePopups() {
    if (auto* popups = PopupManager()) popups->CloseAllPopups();
}

void QelGameContext::OpenKazVip() {
    OpenKaz.Invoke();
    // Kaz is read after the invoke, so a hub that came into being during it gets the command. With
    // no hub this step is skipped.
    if (const auto& hub = Kaz.Get()) hub->InvokeCommand("OpenVip");
}

void QelGameContext::openGeneric(const std::string& title, const std::string& text) {
    auto* popups = PopupManager();
    if (!popups) return;
    popups->OpenPopup(pryl::GenericPopupContext::PopupName,
                      std::make_shared<pryl::GenericPopupContext>(popups, title, text));
}

void QelGameContext::OpenEventInformationPopup() {
    auto* events = model->EventManager();
    auto* popups = PopupManager();
    if (!popups) return;
    // Opens even without an event manager; the context then gets an empty event name and a null
    // manager.
    popups->OpenPopup(EventInformationContext::PopupName,
                      std::make_shared<EventInformationContext>(events ? events->JoinedEventName() : std::string(),
                                                                this, popups, events));
}

void QelGameContext::OpenAchievements() {
    if (IsInTutorial()) {
        openGeneric("GenericLockedTitle", "GenericLockedText");
        return;
    }
    if (auto* popups = PopupManager()) {
        popups->CloseAllPopups();
        popups->OpenPopup(AchievementOverviewContext::PopupName, AchievementOverview.Get());
    }
}

void QelGameContext::ShowOptionsPopup() {
    if (auto* popups = PopupManager()) {
        popups->CloseAllPopups();
        popups->OpenPopup(pryl::OptionsContext::PopupName, nullptr);
    }
}

// A ladder of cases in which the order matters: the first that fits opens its popup and returns.
// Only a running event the player has joined gets as far as the map toggle at the end.
void QelGameContext::OnOpenEvent() {
    auto* events = model->EventManager();
    auto* popups = PopupManager();
    const auto& save = model->SaveData();
    // The property holds the result of the last Update, and is false before the first one.
    if (!IsTutorialFinished.Get()) {
        openGeneric("GenericLockedTitle", "GenericLockedText");
        return;
    }
    if (!events || !save) return;
    if (events->UnknownEventAnnounced) {
        engine::Log::Error("Announced: " + events->RunningEventName());
        openGeneric("UnknownEventTitle", "UnknownEventAnnouncedText");
        return;
    }
    if (events->UnknownEventRunning) {
        engine::Log::Error("Running: " + events->RunningEventName());
        openGeneric("UnknownEventTitle", "UnknownEventRunningText");
        return;
    }
    auto* promotions = pryl::PromotionFacade::Instance();
    auto trackOpened = [promotions](const std::string& promoName) {
        if (promotions) promotions->TrackActivePromoOpenedEvent(promoName);
    };
    // Collecting outranks the cases below, so rewards of the joined event come before the offer of
    // an announced or running one.
    if (events->CanCollect()) {
        if (popups)
            popups->OpenPopup(EventCollectionContext::PopupName,
                              std::make_shared<EventCollectionContext>(events->JoinedEventName(), this, popups, events));
        return;
    }
    if (!events->IsAnnounced() && !events->IsRunning()) {
        openGeneric("NoEventTitle", "NoEventText");
        return;
    }
    if (!save->EventUnlocked) {
        // The announced event is preferred; the running one is named only when nothing is
        // announced.
        const std::string& name = save->EventAnnounced.empty() ? save->EventRunning : save->EventAnnounced;
        if (popups)
            popups->OpenPopup(EventAnnouncementContext::NotUnlockedPopupName,
                              std::make_shared<EventAnnouncementContext>(*save, name, popups, events, false));
        trackOpened(events->IsAnnounced() ? events->AnnouncedEventPromoName() : events->RunningEventName());
        return;
    }
    if (events->IsAnnounced()) {
        if (popups)
            popups->OpenPopup(EventAnnouncementContext::PopupName,
                              std::make_shared<EventAnnouncementContext>(*save, save->EventAnnounced, popups, events, true));
        trackOpened(events->AnnouncedEventPromoName());
        return;
    }
    if (!events->IsJoined()) {
        const std::string running = events->RunningEventName();
        if (popups)
            popups->OpenPopup(EventJoinContext::PopupName,
                              std::make_shared<EventJoinContext>(running, this, popups, events));
        trackOpened(running);
        return;
    }
    // The event is joined but has no map, as when AddEventWorld found its world missing from the
    // save. The button then does nothing.
    if (Worlds.size() <= 1) return;
    // The button toggles: from the main map to the event map, and from there back to Worlds[0].
    // IsInEvent and EventIcon follow on the next Update.
    if (ActiveWorld.Get() != Worlds[1]) {
        if (popups) popups->CloseAllPopups();
        ActiveWorld = Worlds[1];
        // The world itself needs this tick because UpdateActiveWorld covers only its continents,
        // regions and zones. Both run before the first continent is opened, so it opens with
        // current values.
        ActiveWorld.Get()->Update(0);
        UpdateActiveWorld();
        if (!ActiveWorld.Get()->Continents.empty()) ActiveWorld.Get()->Continents[0]->OnClick(false);
    } else {
        ActiveWorld = Worlds[0];
        UpdateActiveWorld();
        ActiveWorld.Get()->SwitchToWorld(true);
    }
}

}  // namespace qel::display
