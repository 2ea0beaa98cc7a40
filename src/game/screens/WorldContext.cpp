/*
 * Builds one world's screen model from the design and the save, then keeps it current through
 * Update, which copies money, rate and tutorial state into bound properties. Layer changes run
 * through SwitchAnimation, whose callback swaps the active continent, region or zone while the
 * screen is black; the back key changes layers directly. The displayed flags are derived from the
 * active pointers on the next tick. Most calls reach the game, popups and tutorial through root,
 * and several of those may be null, so a missing one skips its part of the work.
 */
#include "game/screens/WorldContext.h"

#include <cstdio>
#include <utility>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/AppManagers.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "framework/SaveSchedule.h"
#include "framework/TransactionEngine.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/TutorialEnum.h"
#include "game/screens/BackKey.h"
#include "game/screens/BreadCrumbContext.h"
#include "game/screens/ContinentContext.h"
#include "game/screens/GlobalSpeedBoostContext.h"
#include "game/screens/QuestContext.h"
#include "game/screens/RegionContext.h"
#include "game/screens/ShopInventoryHolderContext.h"
#include "game/screens/TutorialContext.h"
#include "game/screens/WorldMapRoot.h"
#include "game/screens/ZoneContext.h"

namespace qel::display {

namespace {
// Names matched against the popup manager. The back key leaves both popups open when they are on
// top, and the offline popup also hides the quest bar.
constexpr const char* OfflinePopup = "OfflinePopup";
constexpr const char* QuestPopup = "QuestPopup";
constexpr const char* FeedbackSubject = "Feedback";

}  // namespace

WorldContext::WorldContext(WorldMapRoot& root, std::string worldId) : root(root) {
    PlayerHasVisited = true;
    WorldId = std::move(worldId);
    const std::string& id = WorldId.Get();
    // The definition is copied into the member. An unknown id gets a warning and a default
    // definition, so construction still finishes.
    if (const auto* def = Definitions::WORLDS.Find(id)) definition = *def;
    else engine::Log::Warning("World " + id + " is not in the design");

    if (const auto* resource = Definitions::RESOURCES.Find(definition.Currency)) {
        CurrencyIcon = resource->Icon;
        CurrencyTextIcon = resource->FontIcon;
    }
    CurrencyId = definition.Currency;
    IsEventWorld = definition.IsEventWorld;

    auto* game = root.GameModel();
    const auto& save = game ? game->SaveData() : nullptr;
    if (IsEventWorld.Get() && save) {
        // The event stored with the saved world wins; the joined event is the fallback when this
        // world has no save entry yet. An id without a definition leaves eventDefinition empty.
        const auto* saved = save->Worlds.Find(id);
        const std::string& eventName = saved && *saved ? (*saved)->EventId : save->EventJoined;
        if (const auto* event = Definitions::EVENT_VALUES.Find(eventName)) eventDefinition = *event;
    }
    GlobalSpeedBoost = std::make_shared<GlobalSpeedBoostContext>(this, save.get());
    Title = definition.LocaKey;
    // Continents are numbered from 1 in design order: the first gets 1, the second 2.
    int index = 1;
    for (const auto& continentId : definition.Continents)
        Continents.Add(std::make_shared<ContinentContext>(this, continentId, index++));
    Quest = std::make_shared<QuestContext>(&root, game ? game->UnlockManager() : nullptr, id);
    // Needs Continents to be filled. It gives the nodes their values before the first tick.
    ForceUpdateAll();
    Version = pryl::Constants::Instance().GetRemoteString("Version", false, false).value_or("");
    Initialized = true;
}

WorldContext::~WorldContext() {
    // A fade still running would call back into this world.
    fade.Kill();
    // Continents are shared and were given a raw pointer to this world, so one held elsewhere
    // could outlive it. Detaching must happen while the world still exists.
    for (const auto& continent : Continents) continent->Detach();
}

// Null during the constructor too, because no shared pointer owns the object until construction
// has ended.
std::shared_ptr<WorldContext> WorldContext::Self() {
    return std::static_pointer_cast<WorldContext>(weak_from_this().lock());
}

// The live tutorial screen comes first, then the step in the save, then the finished step.
// ZoneContext::tutorialStep has no save fallback, so the two can differ before the tutorial screen
// is built.
int WorldContext::TutorialStep() const {
    if (const auto* tutorial = root.TutorialScreen()) return static_cast<int>(tutorial->TutorialStep);
    auto* game = root.GameModel();
    if (const auto& save = game ? game->SaveData() : nullptr) return static_cast<int>(save->TutorialEnumStep);
    return static_cast<int>(TutorialEnum::FTUE_FINISHED);
}

// Shows 0 while transactions are not loaded or the item has no definition.
double WorldContext::premiumAmount() const {
    auto* data = pryl::AppTransactions();
    if (!data || !data->CurrentData || !data->ContainsTransactionDefinition("Premium")) return 0;
    return data->GetItemAmount("Premium", 0, 0);
}

void WorldContext::Update(float elapsed) {
    // The hint goes the moment its 2 s have run out, so a press after them
    // shows it again instead of quitting.
    if (EscapeDisplayed.Get() && escapeCooldown > 0) {
        // A press sets the counter to 2.0 after this step has run, so counting starts on the next
        // tick. With ticks of 0.5 s the hint goes on the fourth: 1.5, 1.0, 0.5, 0.
        escapeCooldown -= elapsed;
        if (escapeCooldown <= 0) EscapeDisplayed = false;
    } else {
        EscapeDisplayed = false;
    }

    auto* game = root.GameModel();
    const auto& save = game ? game->SaveData() : nullptr;
    // A world the design does not know has no currency to show (and none to
    // write into the save).
    if (!save || CurrencyId.empty()) return;
    Money = save->Currencies.GetOrInsert(CurrencyId);
    // Simulates on demand when the save holds no result, then checks again because the call may
    // still leave none.
    if (!save->SimulationResult) game->Simulate();
    if (!save->SimulationResult) return;
    auto& rates = save->SimulationResult->Worlds.GetOrInsert(WorldId.Get());
    // No rate for the currency yet: the world stays as it is until a
    // simulation writes one.
    const double* rate = rates.CurrenciesPerSecond.Find(CurrencyId);
    // Everything below, the back key included, waits until a rate exists.
    if (!rate) return;
    MoneyPerSecond = *rate;
    PremiumAmount = premiumAmount();

    const int step = TutorialStep();
    auto* popups = root.Popups();
    const auto quest = Quest.Get();
    QuestDisplayed = !(popups && popups->IsTopPopup(std::string(OfflinePopup))) && step >= QuestStep &&
                     !(quest && quest->IsLastStep.Get());
    if (QuestDisplayed.Get() && quest) quest->Update(elapsed);
    // Both comparisons are strict, unlike the quest bar's. Step 10 is enough for the quest bar but
    // not for transport, which starts at 11; the bottom icons start at 22.
    BottomIconsDisplayed = step > BottomIconsStep;
    TransportDisplayed = step > TransportStep;

    for (const auto& continent : Continents) continent->Update(elapsed);
    // The local copy of the shared pointer keeps the region alive through its own Update, even if
    // ActiveRegion is cleared meanwhile. The same holds for the zone.
    if (const auto region = ActiveRegion.Get()) region->Update(elapsed);
    if (const auto zone = ActiveZone.Get()) zone->Update(elapsed);

    // Handled before the flags below, so a layer closed by this press is already hidden in the
    // same tick.
    if (BackKey::TakePress()) CloseTopMapLayer();

    ContinentDisplayed = ActiveContinent.Get() != nullptr;
    RegionDisplayed = ActiveRegion.Get() != nullptr;
    ZoneDisplayed = ActiveZone.Get() != nullptr;
    tutorialUpdate();
    if (const auto boost = GlobalSpeedBoost.Get()) boost->Update(elapsed);
}

void WorldContext::tutorialUpdate() {
    const WorldContext* active = root.ActiveWorldScreen();
    // An open continent does not count as a layer here, so the highlight can show above it. The
    // test looks at the shown world, which need not be this one.
    const bool layerOpen = active && (active->ActiveRegion.Get() || active->ActiveZone.Get());
    TutorialHighlightDisplayed = TutorialStep() > 0 && !layerOpen && root.IsInTutorial();
}

void WorldContext::OnOpenBreadCrumb(bool force) {
    if (!ActiveContinent.Get() && !ActiveRegion.Get() && !force && !ActiveZone.Get()) return;
    // An event world hands over to the root even when forced, and starts no fade of its own.
    if (IsEventWorld.Get()) {
        root.OnOpenEvent();
        return;
    }
    SwitchAnimation([this](bool f) { SwitchToWorld(f); }, force);
}

void WorldContext::initBreadCrumb() {
    root.SetBreadCrumb(nullptr);
    // The three nulls are the continent, region and zone entries, leaving the world alone in the
    // bar.
    root.SetBreadCrumb(std::make_shared<BreadCrumbContext>(Self(), nullptr, nullptr, nullptr));
}

void WorldContext::BreadCrumbOfOpenLayer() {
    if (const auto& zone = ActiveZone.Get()) zone->initBreadCrumb();
    else if (const auto& region = ActiveRegion.Get()) region->initBreadCrumb();
    else if (const auto& continent = ActiveContinent.Get()) continent->initBreadCrumb();
    else initBreadCrumb();
}

void WorldContext::checkForNewContent() {
    // Collected in a local and written once, so bound views don't see a passing false.
    bool any = false;
    for (const auto& continent : Continents) any = any || continent->IsNew;
    HasNewContent = any;
}

void WorldContext::SwitchToWorld(bool) {
    ActiveContinent = nullptr;
    ActiveRegion = nullptr;
    ActiveZone = nullptr;
    initBreadCrumb();
}

// Unlike SwitchToWorld, this leaves the active continent and the breadcrumb as they are.
void WorldContext::CloseOverlays() {
    ActiveRegion = nullptr;
    ActiveZone = nullptr;
}

void WorldContext::SwitchAnimation(std::function<void(bool)> callback, bool force) {
    // One fade at a time: overlapping fades would clear Blackout while the
    // later one still runs, and the taps it should drop would get through.
    if (fade.Active()) {
        if (!force) return;
        fade.Kill();
    }
    // A layer change withdraws the exit hint, so the next back press on the world map counts as a
    // first one.
    EscapeDisplayed = false;
    BlackoutAlpha = 0.0f;
    Blackout = true;

    auto* engine = engine::Engine::Instance();
    if (!engine) {
        // Nothing to animate on: the change happens at once.
        ToggleScroll = false;
        ToggleScroll = true;
        if (callback) callback(force);
        ForceUpdateAll();
        Blackout = false;
        return;
    }
    engine::Sequence fadeSequence;
    fadeSequence.InsertCallback(0.0f, [this] {
        // The false-then-true pulse gives bound views a change even when the value was already
        // true.
        ToggleScroll = false;
        ToggleScroll = true;
    });
    fadeSequence.Append({.From = 0.0f, .To = 1.0f, .Duration = FadeOutTime, .OnUpdate = [this](float a) { BlackoutAlpha = a; }});
    // The callback is moved into the sequence, so the parameter must not be used after this line.
    // It runs at 0.15 s; black holds until 0.25 s and the fade ends at 0.40 s.
    fadeSequence.AppendCallback([callback = std::move(callback), force] {
        if (callback) callback(force);
    });
    fadeSequence.AppendInterval(FadeHoldTime);
    fadeSequence.Append({.From = 1.0f, .To = 0.0f, .Duration = FadeInTime, .OnUpdate = [this](float a) { BlackoutAlpha = a; }});
    fadeSequence.AppendCallback([this] {
        // The refresh comes before Blackout is cleared, so taps are still dropped while the nodes
        // update.
        ForceUpdateAll();
        Blackout = false;
    });
    // The handle is kept for the Active test above and for the Kill in the destructor.
    fade = engine->Tweens().Play(std::move(fadeSequence), this);
}

void WorldContext::ForceUpdateAll() {
    for (const auto& continent : Continents) {
        // Zero seconds refreshes the values without advancing time.
        continent->Update(0);
        for (const auto& region : continent->Regions) {
            region->Update(0);
            for (const auto& zone : region->Zones) zone->Update(0);
        }
    }
}

std::shared_ptr<ZoneContext> WorldContext::FindZone(const std::string& zoneId) const {
    for (const auto& continent : Continents)
        for (const auto& region : continent->Regions)
            for (const auto& zone : region->Zones)
                if (zone && zone->ZoneId.Get() == zoneId) return zone;
    return nullptr;
}

void WorldContext::SetIsNewUpdate(const std::optional<std::string>& newItemId) {
    for (const auto& continent : Continents) {
        continent->SetIsNew(newItemId);
        for (const auto& region : continent->Regions) {
            region->SetIsNew(newItemId);
            for (const auto& zone : region->Zones) zone->SetIsNew(newItemId);
        }
    }
}

void WorldContext::handleBackButton() {
    if (BackKey::TakePress()) CloseTopMapLayer();
}

void WorldContext::CloseTopMapLayer() {
    // A world that is not shown ignores the key.
    if (root.ActiveWorldScreen() != this) return;
    if (auto* popups = root.Popups()) {
        if (popups->IsTopPopup(std::string(OfflinePopup)) || popups->IsTopPopup(std::string(QuestPopup))) return;
        // One press closes one popup and goes no further; the map layers get their turn once the
        // stack is empty.
        if (!popups->IsStackEmpty()) {
            popups->CloseTopPopup();
            return;
        }
    }
    if (const auto zone = ActiveZone.Get()) {
        // The region is selected before ActiveZone is cleared, and the local copy keeps the zone
        // alive throughout. This step applies to event worlds as well.
        if (auto* region = zone->GetRegion()) region->OnSelectRegion(false);
        ActiveZone = nullptr;
        return;
    }
    if (!IsEventWorld.Get() && ActiveRegion.Get()) {
        // A redirecting continent is closed together with its region, otherwise the next press
        // would be spent on closing it. ZoneContext::initBreadCrumb likewise leaves such a
        // continent out of the bar.
        if (const auto continent = ActiveContinent.Get(); continent && continent->HasRegionRedirect)
            ActiveContinent = nullptr;
        ActiveRegion = nullptr;
        initBreadCrumb();
        return;
    }
    if (!IsEventWorld.Get() && ActiveContinent.Get()) {
        ActiveContinent = nullptr;
        // Back on the world map: the bar shows the world alone.
        initBreadCrumb();
        return;
    }
    // In an event world an open region or continent doesn't stop the press from getting here, as
    // both branches above exclude event worlds.
    if (EscapeDisplayed.Get()) {
        saveAndQuit();
        return;
    }
    EscapeDisplayed = true;
    escapeCooldown = EscapeCooldownTime;
}

void WorldContext::saveAndQuit() {
    if (auto* app = pryl::PrylMain<>::Instance()) {
        if (auto* data = pryl::AppSaveSchedule()) {
            // Income held back for the offline popup is not in the save; the
            // file keeps the time before the absence, so the next start pays
            // it again. Writing now would lose it.
            if (app->IsReadyForSave()) data->SyncLocalSave();
            else engine::Log::Warning("Quit without a local save: offline income is still pending");
        }
    }
    // Reached on every path, whether or not a save was written.
    engine::Application::Quit();
}

void WorldContext::OpenIapShop() {
    if (const auto holder = root.RenewShopHolder()) {
        // The fresh holder takes over the tutorial state before its tab opens. The other two
        // openers keep the same order.
        holder->TutorialUpdate();
        holder->OpenShop();
    }
}

void WorldContext::OpenInventory() {
    if (const auto holder = root.RenewShopHolder()) {
        holder->TutorialUpdate();
        holder->OpenInventory();
    }
    // The step can come from the save while no tutorial screen exists, hence the second check
    // before advancing.
    if (TutorialStep() == static_cast<int>(TutorialEnum::FTUE_OPEN_GUILD_CHEST))
        if (auto* tutorial = root.TutorialScreen()) tutorial->NextTutorialStep();
}

void WorldContext::OpenCharacters() {
    if (const auto holder = root.RenewShopHolder()) {
        holder->TutorialUpdate();
        holder->OpenCharacters();
    }
}

void WorldContext::OpenFeedbackMail() {
    auto& config = pryl::Constants::Instance();
    // Without a configured address the mail opens with an empty recipient.
    const std::string address = config.GetLocal("SupportMail").value_or("");
    const std::string subject = std::string(FeedbackSubject) + " " + config.GetFullVersion();
    engine::Application::OpenURL(engine::Application::MailtoUrl(address, subject));
}

}  // namespace qel::display
