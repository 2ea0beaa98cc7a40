/*
 * Joins a zone's design entry with its saved state and mirrors both into bound properties for the
 * map and the zone view. The constructor builds the building, route and transport models, and
 * Update then refreshes them from the saved zone, which stays null when the save lacks it. A tap
 * goes through OnOpenBreadCrumb into the world's fade, which calls OnSelectZone to make this the
 * active zone; OnClose undoes that. Actions write to the game model, and the display follows on
 * the next Update. The world and region are raw pointers that Detach clears, so methods using them
 * check first.
 */
#include "game/screens/ZoneContext.h"

#include <utility>

#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/GenericPopupContext.h"
#include "framework/PopupManager.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/TutorialEnum.h"
#include "game/Zone.h"
#include "game/ZoneManager.h"
#include "game/screens/BreadCrumbContext.h"
#include "game/screens/ContinentContext.h"
#include "game/screens/RegionContext.h"
#include "game/screens/TransportRouteContext.h"
#include "game/screens/TutorialContext.h"
#include "game/screens/WorldContext.h"
#include "game/screens/WorldMapRoot.h"
#include "framework/Tracking.h"

namespace qel::display {

namespace {
// Selecting this zone can move the tutorial on, see OnSelectZone.
constexpr const char* ForestZone = "World0_Region0_Zone0";
}

// The world must not be null here, as it is read at once; the pointer becomes null later through
// Detach.
ZoneContext::ZoneContext(std::string zoneId, WorldContext* world, RegionContext* region)
    : worldContext(world), parentContext(region), zoneIdStore(std::move(zoneId)) {
    // zoneIdStore keeps the id steady, because OnSelectZone briefly blanks the bound ZoneId.
    ZoneId = zoneIdStore;
    ObjectId = zoneIdStore;
    ownWorldId = world->WorldId.Get();
    const auto* zones = Definitions::ZONES.Find(ownWorldId);
    const ZoneDefinition* definition = zones ? zones->Find(zoneIdStore) : nullptr;
    // A zone missing from the design goes on without title, icon, buildings or routes, but can
    // still show its saved state.
    if (definition) {
        HasTransportRoute = !definition->TransportRoutes.empty();
        isEventZone = definition->IsEventZone;
        Title = definition->LocaKey;
        Icon = definition->Icon;
        tradepostId = definition->Tradepost;
    } else {
        engine::Log::Warning("Zone " + zoneIdStore + " of " + ownWorldId + " is not in the design");
    }
    auto* game = model();
    const auto& save = game ? game->SaveData() : nullptr;
    const auto* savedWorld = save ? save->Worlds.Find(ownWorldId) : nullptr;
    // Without a saved world the zone stays null and the constructor ends early. No transport model
    // is made, and Update returns at its first line.
    if (!savedWorld || !*savedWorld) return;
    if (const auto* saved = (*savedWorld)->Zones.Find(zoneIdStore)) zone = *saved;
    if (!zone) {
        engine::Log::Warning("Zone " + zoneIdStore + " is not in the save of " + ownWorldId);
        return;
    }
    if (definition) {
        // Buildings follow design order, and those the save lacks are skipped with a warning. Five
        // in the design with one unsaved give four entries, so an index here need not match the
        // design's.
        for (const auto& buildingId : definition->Buildings) {
            const auto* building = zone->Buildings.Find(buildingId);
            if (!building || !*building) {
                engine::Log::Warning("Building " + buildingId + " of zone " + zoneIdStore + " is not in the save");
                continue;
            }
            Buildings.Add(std::make_shared<BuildingContext>(buildingId, this, *building));
        }
        // Each route replaces the one before: the zone keeps the last of its list.
        for (const auto& routeId : definition->TransportRoutes)
            TransportRoute = std::make_shared<TransportRouteContext>(routeId, this, ownWorldId);
    }
    // Points into the saved zone, so it is valid as long as that object lives.
    localStorage = &zone->ProductStorage;
    // The priority model and the route must exist before the transport model, which takes both.
    // The route is null when the design lists none.
    priorityContext = std::make_shared<TransportPriorityContext>(this);
    Transport = std::make_shared<TransportContext>(this, TransportRoute.Get(), priorityContext);
    HasTradepost = zone->TradepostLevel > 0;
    if (HasTradepost.Get()) {
        if (const auto* tradepost = Definitions::BUILDINGS.Find(tradepostId)) {
            TradepostImage = tradepost->Image;
            TradepostTitle = tradepost->LocaKey;
        }
    }
    // Without a configuration instance both flags keep their defaults.
    if (pryl::Constants::HasInstance()) {
        auto& config = pryl::Constants::Instance();
        UseCharacterAnims = config.GetRemoteBool("UseCharacterAnims", false, true);
        AnimationTestActive = config.GetRemoteBool("UseCharacterAnims", false, true);
    }
    // Comes last because it reads the models built above. It fills the bound values before the
    // first tick.
    Update(0);
}

ZoneContext::~ZoneContext() { detachBuildings(); }

// Lets the zone outlive its world, for instance while a popup still holds it. Afterwards Update,
// selection and closing return without doing anything.
void ZoneContext::Detach() {
    worldContext = nullptr;
    parentContext = nullptr;
    detachBuildings();
}

// An open building popup can keep a panel alive after its zone is gone.
void ZoneContext::detachBuildings() {
    // Each building was handed a raw pointer to this zone, so it has to be told before the zone
    // goes.
    for (const auto& building : Buildings)
        if (building) building->Detach();
}

// Null once detached, so callers test the result each time.
QelGame* ZoneContext::model() const { return worldContext ? worldContext->Root().GameModel() : nullptr; }

int ZoneContext::tutorialStep() const {
    auto* tutorial = worldContext ? worldContext->Root().TutorialScreen() : nullptr;
    // No tutorial screen counts as a finished tutorial, which keeps the highlights tied to a step
    // off.
    return tutorial ? static_cast<int>(tutorial->TutorialStep) : TutorialContext::FinishedStep;
}

void ZoneContext::nextTutorialStep() {
    if (auto* tutorial = worldContext ? worldContext->Root().TutorialScreen() : nullptr) tutorial->NextTutorialStep();
}

void ZoneContext::Update(float elapsed) {
    if (!zone || !worldContext) return;
    IsNewContent = IsNew;
    localStorage = &zone->ProductStorage;
    IsLocked = !zone->Unlocked;
    auto* game = model();
    // This lock follows the step in the save, not the tutorial screen's. Without a save the flag
    // keeps its last value.
    if (const auto& save = game ? game->SaveData() : nullptr)
        IsStorageLocked = static_cast<int>(save->TutorialEnumStep) < static_cast<int>(TutorialEnum::FTUE_OPEN_STORAGE);
    for (const auto& building : Buildings) building->Update(elapsed);
    if (const auto route = TransportRoute.Get()) route->Update(elapsed);
    SellAutomatically = zone->SellAutomatically;
    // Must run before updateTutorialState, which reads the total multiplier computed here.
    updateTradepost();
    if (const auto transport = Transport.Get()) transport->Update(elapsed);
    updateTutorialState();
}

// Relies on the caller having checked that the saved zone exists.
void ZoneContext::updateTradepost() {
    HasTradepost = zone->TradepostLevel > 0;
    // At level 0 the remaining trading post values keep what they last held.
    if (!HasTradepost.Get()) return;
    // The changed image is the signal to rewrite both image and title, which spares the bindings a
    // write on each tick.
    if (const auto* tradepost = Definitions::BUILDINGS.Find(tradepostId); tradepost && tradepost->Image != TradepostImage.Get()) {
        TradepostImage = tradepost->Image;
        TradepostTitle = tradepost->LocaKey;
    }
    TradepostLevel = zone->TradepostLevel;
    auto* game = model();
    const auto& save = game ? game->SaveData() : nullptr;
    // Without a save the external part keeps its last value and still enters the sum below.
    if (save) TradepostExternalMultiplier = zone->GetTradepostAccumulatedMultiplier(ownWorldId, *save);
    TradepostMultiplier = zone->GetTradepostOwnMultiplier();
    // The two parts are bonuses added to a base of 1: 0.5 external and 1 own give 2.5, and no
    // bonus at all gives 1, which leaves prices unchanged.
    TradepostTotalMultiplier = TradepostExternalMultiplier.Get() + TradepostMultiplier.Get() + 1;
    TradepostUpgradeChange = TradepostUpgradeStep;
    if (auto* zones = game ? game->ZoneManager() : nullptr) {
        // Affordability and price come from one call, so the two shown values match each other.
        const auto [affordable, price] = zones->CanUpgradeTradePost(ownWorldId, zoneIdStore);
        CanUpgradeTradepost = affordable;
        TradepostUpgradeCost = price;
    }
}

void ZoneContext::updateTutorialState() {
    const int s = tutorialStep();
    auto* shown = worldContext ? worldContext->Root().ActiveWorldScreen() : nullptr;
    // True when this very object is the open zone of the shown world; the comparison is by
    // address, not by id.
    const bool active = shown && shown->ActiveZone.Get().get() == this;
    using T = TutorialEnum;
    auto is = [s](T step) { return s == static_cast<int>(step); };
    TutorialGrindHighlight = active && is(T::FTUE_TAP_MANUAL_FACTORY);
    TutorialBuildingHighlight = active && (is(T::FTUE_OPEN_BUILDING) || is(T::FTUE_FACTORY_UPGRADE));
    TutorialStorageHighlight = active && (is(T::FTUE_OPEN_STORAGE) || is(T::FTUE_STORAGE_EXPLAINATION));
    // Also needs a total multiplier above 1, so with no bonus the trading post is not highlighted
    // even at its own steps.
    TutorialTradepostHighlight = active && TradepostTotalMultiplier.Get() > 1 &&
                                 (is(T::FTUE_OPEN_TRADEPOST) || is(T::FTUE_UPGRADE_TRADEPOST));
    TutorialHunterHighlight = active && is(T::FTUE_ASSIGN_CHARACTER);
    // Depends on the step alone, whether or not this zone is open.
    TutorialTradepostCloseHighlight = is(T::FTUE_BACK_TO_FOREST_GUILD_CHEST);
}

void ZoneContext::checkForNewContent() {
    bool any = false;
    for (const auto& building : Buildings) any = any || building->IsNew.Get();
    HasNewContent = any;
}

void ZoneContext::UpdateQuestState() {
    bool any = false;
    for (const auto& building : Buildings) {
        // Called outside the || so that every building refreshes its state, even after one has
        // already reported a quest item.
        building->UpdateQuestState();
        any = any || building->HasQuestItem.Get();
    }
    HasQuestItem = any;
}

void ZoneContext::UpgradeTradepost() {
    // A pulse: bound views get the rising edge that starts the animation, and the value rests at
    // false, ready for the next one.
    TriggerTradepostUpgradeAnim = true;
    TriggerTradepostUpgradeAnim = false;
    if (auto* zones = model() ? model()->ZoneManager() : nullptr) zones->UpgradeTradepost(ownWorldId, zoneIdStore);
    if (tutorialStep() == static_cast<int>(TutorialEnum::FTUE_UPGRADE_TRADEPOST)) nextTutorialStep();
}

void ZoneContext::ToggleAutoSell() {
    // Writes the saved zone alone; the bound SellAutomatically follows on the next Update.
    if (zone) zone->SellAutomatically = !zone->SellAutomatically;
}

void ZoneContext::OpenTadepostPopup() {
    if (!zone || !zone->TradePostUnlocked || !worldContext) return;
    // The zone hands itself over as the popup's context, which is how OnClose later recognises its
    // own popup. shared_from_this needs the zone to be owned by a shared pointer.
    if (auto* popups = worldContext->Root().Popups()) popups->OpenPopup(TradepostPopupName, shared_from_this());
    if (tutorialStep() == static_cast<int>(TutorialEnum::FTUE_OPEN_TRADEPOST)) nextTutorialStep();
}

void ZoneContext::OnZoneSell(const std::string& zoneId) {
    // Sales of other zones are ignored by comparing ids.
    if (zoneId != ZoneId.Get()) return;
    PlaySellAnim = true;
    PlaySellAnim = false;
}

void ZoneContext::OnOpenBreadCrumb(bool force) {
    auto* world = worldContext;
    if (!world) return;
    // Tapping the zone that is already open does nothing, forced or not.
    if (world->ActiveZone.Get().get() == this) return;
    // The flag is set with the event, so later taps on this object don't send it again.
    if (!PlayerHasVisited) {
        PlayerHasVisited = true;
        pryl::Tracking::TrackEvent("EnteredZone_" + Title.Get());
    }
    // Force does not get past this check: a locked zone answers with the popup. OnSelectZone,
    // called directly with force, does accept a locked zone.
    if (IsLocked.Get()) {
        if (auto* popups = world->Root().Popups())
            popups->OpenPopup(pryl::GenericPopupContext::PopupName,
                              std::make_shared<pryl::GenericPopupContext>(popups, "GenericLockedTitle",
                                                                          "GenericLockedText"));
        return;
    }
    IsNew = false;
    // Tested regardless of force, so opening a zone does not replace a running fade, although
    // SwitchAnimation itself would allow a forced one to.
    if (world->Blackout.Get()) return;
    // The lambda holds the zone as a raw pointer, so the zone must live until the callback has
    // run.
    world->SwitchAnimation([this](bool f) { OnSelectZone(f); }, force);
}

void ZoneContext::OnSelectZone(bool force) {
    auto* world = worldContext;
    if (!world) return;
    // Checked again because the callback runs 0.15 s after the tap when there is a fade.
    if (IsLocked.Get() && !force) return;
    const std::string& savedId = zone ? zone->ZoneId : zoneIdStore;
    if (auto* tutorial = world->Root().TutorialScreen(); tutorial && savedId == ForestZone) {
        if (tutorial->TutorialStep == TutorialEnum::FTUE_REGION_CLICK) tutorial->NextTutorialStep();
        // Reads the step afresh, after the line above may have moved it.
        if (tutorial->TutorialStep == TutorialEnum::FTUE_BACK_TO_FOREST_GUILD_CHEST) tutorial->NextTutorialStep();
    }
    // All three layers are cleared before the zone is set, which keeps at most one open. Passing
    // through null also gives bound views a change when the same zone is selected again.
    world->ActiveRegion = nullptr;
    world->ActiveContinent = nullptr;
    world->ActiveZone = nullptr;
    world->ActiveZone = std::static_pointer_cast<ZoneContext>(shared_from_this());
    // Blanking and restoring the id makes views bound to it refresh. While it is blank,
    // WorldContext::FindZone does not match this zone.
    ZoneId = "";
    ZoneId = zoneIdStore;
    initBreadCrumb();
}

void ZoneContext::initBreadCrumb() {
    if (!worldContext) return;
    auto& root = worldContext->Root();
    root.SetBreadCrumb(nullptr);
    std::shared_ptr<MapInteractableContext> continent, region;
    if (parentContext) {
        region = parentContext->shared_from_this();
        auto* c = parentContext->GetContinent();
        // A continent that redirects to its region gets no entry of its own, so the bar then reads
        // world, region, zone.
        if (c && !c->HasRegionRedirect) continent = c->shared_from_this();
    }
    root.SetBreadCrumb(std::make_shared<BreadCrumbContext>(worldContext->Self(), continent, region, shared_from_this()));
}

void ZoneContext::OnClose() {
    if (!worldContext) return;
    // Read before ActiveZone is cleared, since the comparison could not succeed afterwards. Only a
    // zone that was really open closes its popup and rewrites the breadcrumb.
    const bool wasOpen = worldContext->ActiveZone.Get().get() == this;
    worldContext->ActiveZone = nullptr;
    if (!wasOpen) return;
    // The trading post's popup shows this zone: it goes with it.
    if (auto* popups = worldContext->Root().Popups();
        popups && popups->IsAnyPopup(TradepostPopupName) && popups->PopupContext(TradepostPopupName).get() == this)
        popups->ClosePopup(TradepostPopupName);
    // Runs after ActiveZone is cleared, so the bar is built from the layer that remains.
    worldContext->BreadCrumbOfOpenLayer();
}

void ZoneContext::ClosePopups() {
    if (!worldContext) return;
    auto& root = worldContext->Root();
    // Closing the storage view sends its step back to opening it. The outro
    // opens no popup: closing popups there leaves it as it is (sending it
    // back would replay half the tutorial).
    if (auto* tutorial = root.TutorialScreen();
        tutorial && tutorial->TutorialStep == TutorialEnum::FTUE_STORAGE_EXPLAINATION)
        tutorial->SetTutorialStep(TutorialEnum::FTUE_OPEN_STORAGE, true);
    // The tutorial step is set back first, so it is already right when the popups close.
    if (auto* popups = root.Popups()) popups->CloseAllPopups();
}

// Accepts a null zone and answers null for it, as for a zone without a world, so callers need a
// single check. GameOf builds on this and adds the root's own null case.
WorldMapRoot* RootOf(const ZoneContext* zone) {
    auto* world = zone ? zone->GetWorld() : nullptr;
    return world ? &world->Root() : nullptr;
}

QelGame* GameOf(const ZoneContext* zone) {
    auto* root = RootOf(zone);
    return root ? root->GameModel() : nullptr;
}

}  // namespace qel::display
