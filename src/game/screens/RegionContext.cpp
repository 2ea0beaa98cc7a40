/*
 * Models one region of a world map: it creates the region's zones from the design, sums up their
 * state, and opens or closes the region as the active layer. Update() folds the zones' flags into
 * the region's and derives the tutorial highlights from the world's step. Opening passes from
 * OnOpenBreadCrumb() through the world's switch animation to OnSelectRegion(), which sets the
 * active layer and then rebuilds the bread crumb. After Detach() the methods that need the world
 * return early.
 */
#include "game/screens/RegionContext.h"

#include <utility>

#include "engine/Log.h"
#include "game/Definitions.h"
#include "game/TutorialEnum.h"
#include "game/screens/BreadCrumbContext.h"
#include "game/screens/ContinentContext.h"
#include "game/screens/TransportRouteContext.h"
#include "game/screens/TutorialContext.h"
#include "game/screens/WorldContext.h"
#include "game/screens/WorldMapRoot.h"
#include "game/screens/ZoneContext.h"

namespace qel::display {

namespace {
constexpr int Finished = static_cast<int>(TutorialEnum::FTUE_FINISHED);

bool IsTradepostStep(int step) {
    return step == static_cast<int>(TutorialEnum::FTUE_OPEN_TRADEPOST) ||
           step == static_cast<int>(TutorialEnum::FTUE_UPGRADE_TRADEPOST) ||
           step == static_cast<int>(TutorialEnum::FTUE_TRADEPOST_EXPLAINATION);
}
}  // namespace

RegionContext::RegionContext(std::string regionId, WorldContext* world, ContinentContext* parentContext)
    : worldContext(world), continentContext(parentContext), regionIdStore(std::move(regionId)) {
    RegionId = regionIdStore;
    ObjectId = regionIdStore;
    const std::string& worldId = world->WorldId.Get();
    const auto* regions = Definitions::REGIONS.Find(worldId);
    const RegionDefinition* definition = regions ? regions->Find(regionIdStore) : nullptr;
    // An unknown region is kept without zones, so the Update(0) below leaves it locked.
    if (!definition) {
        engine::Log::Warning("Region " + regionIdStore + " of " + worldId + " is not in the design");
    } else {
        isEventRegion = definition->IsEventRegion;
        Title = definition->LocaKey;
        for (const auto& zoneId : definition->Zones) {
            auto zone = std::make_shared<ZoneContext>(zoneId, world, this);
            Zones.Add(zone);
            if (auto route = zone->TransportRoute.Get()) TransportRoutes.Add(route);
        }
    }
    Update(0);
}

RegionContext::~RegionContext() = default;

void RegionContext::Detach() {
    worldContext = nullptr;
    continentContext = nullptr;
    // The zones were built with the same world and with this region as plain pointers, so they
    // have to let go too.
    for (const auto& zone : Zones) zone->Detach();
}

void RegionContext::Update(float) {
    bool unlocked = false;
    for (const auto& zone : Zones) unlocked = unlocked || !zone->IsLocked.Get();
    Unlocked = unlocked;
    updateTutorialState();
    checkForNewContent();
    UpdateQuestState();
}

void RegionContext::checkForNewContent() {
    bool any = false;
    for (const auto& zone : Zones) any = any || zone->IsNew;
    HasNewContent = any;
}

void RegionContext::updateTutorialState() {
    if (!worldContext) return;
    auto& root = worldContext->Root();
    const int step = worldContext->TutorialStep();
    TownZoneHighlightDisplayed = IsTradepostStep(step);
    // Never on together with the town highlight, and off from the finished step on.
    ForestZoneHighlightDisplayed = step < Finished && !IsTradepostStep(step);
    const WorldContext* active = root.ActiveWorldScreen();
    const auto openZone = active ? active->ActiveZone.Get() : nullptr;
    const char* pointedAt = IsTradepostStep(step) ? "World0_Region0_Zone3" : "World0_Region0_Zone0";
    // At a tradepost step this is true with World0_Region0_Zone0 open and false with
    // World0_Region0_Zone3 open; with no open zone it is false too.
    HasBreadCrumbHighlight = step < Finished && openZone && openZone->ObjectId != pointedAt;
}

void RegionContext::UpdateQuestState() {
    bool any = false;
    for (const auto& zone : Zones) {
        // Called outside the test for a hit, so the zones after the first hit are refreshed as
        // well.
        zone->UpdateQuestState();
        any = any || zone->HasQuestItem.Get();
    }
    HasQuestItem = any;
}

void RegionContext::OnOpenBreadCrumb(bool force) {
    if (!worldContext) return;
    // Force lifts neither check: the request is ignored when this region is already active or the
    // blackout is on.
    if (worldContext->ActiveRegion.Get().get() == this) return;
    if (worldContext->Blackout.Get()) return;
    worldContext->SwitchAnimation([this](bool f) { OnSelectRegion(f); }, force);
}

void RegionContext::OnSelectRegion(bool) {
    auto* world = worldContext;
    if (!world) return;
    // The old layers are cleared first, so this region is not active together with a zone or
    // continent left from before.
    world->ActiveRegion = nullptr;
    world->ActiveContinent = nullptr;
    world->ActiveZone = nullptr;
    world->ActiveRegion = std::static_pointer_cast<RegionContext>(shared_from_this());
    // Views bound to the id refresh on the change.
    RegionId = "";
    RegionId = regionIdStore;
    // Off at once on opening; the next Update() works both out again from the tutorial step.
    ForestZoneHighlightDisplayed = false;
    TownZoneHighlightDisplayed = false;
    initBreadCrumb();
}

void RegionContext::OnClose() {
    if (!worldContext) return;
    // Read before the reset below, which would make it false. The bread crumb is rebuilt only when
    // this region was the open one.
    const bool wasOpen = worldContext->ActiveRegion.Get().get() == this;
    worldContext->ActiveRegion = nullptr;
    if (wasOpen) worldContext->BreadCrumbOfOpenLayer();
}

void RegionContext::initBreadCrumb() {
    if (!worldContext) return;
    auto& root = worldContext->Root();
    root.SetBreadCrumb(nullptr);
    std::shared_ptr<MapInteractableContext> continent;
    // A continent with HasRegionRedirect set is left out of the trail.
    if (continentContext && !continentContext->HasRegionRedirect) continent = continentContext->shared_from_this();
    root.SetBreadCrumb(std::make_shared<BreadCrumbContext>(worldContext->Self(), continent, shared_from_this(), nullptr));
}

}  // namespace qel::display
