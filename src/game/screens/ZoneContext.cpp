#include "game/screens/ZoneContext.h"

#include <utility>

#include "engine/Log.h"
#include "framework/GenericPopupContext.h"
#include "framework/PopupManager.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/TutorialEnum.h"
#include "game/Zone.h"
#include "game/screens/BreadCrumbContext.h"
#include "game/screens/ContinentContext.h"
#include "game/screens/RegionContext.h"
#include "game/screens/TransportRouteContext.h"
#include "game/screens/TutorialContext.h"
#include "game/screens/WorldContext.h"
#include "game/screens/WorldMapRoot.h"
#include "platform/Tracking.h"

namespace qel::display {

namespace {
constexpr const char* ForestZone = "World0_Region0_Zone0";
}

ZoneContext::ZoneContext(std::string zoneId, WorldContext* world, RegionContext* region)
    : worldContext(world), parentContext(region), zoneIdStore(std::move(zoneId)) {
    ZoneId = zoneIdStore;
    ObjectId = zoneIdStore;
    ownWorldId = world->WorldId.Get();
    const auto* zones = Definitions::ZONES.Find(ownWorldId);
    if (const ZoneDefinition* definition = zones ? zones->Find(zoneIdStore) : nullptr) {
        HasTransportRoute = !definition->TransportRoutes.empty();
        isEventZone = definition->IsEventZone;
        Title = definition->LocaKey;
        Icon = definition->Icon;
    } else {
        engine::Log::Warning("Zone " + zoneIdStore + " of " + ownWorldId + " is not in the design");
    }
    auto* game = world->Root().GameModel();
    const auto& save = game ? game->SaveData() : nullptr;
    const auto* savedWorld = save ? save->Worlds.Find(ownWorldId) : nullptr;
    if (!savedWorld || !*savedWorld) return;
    if (const auto* saved = (*savedWorld)->Zones.Find(zoneIdStore)) zone = *saved;
    Update(0);
}

ZoneContext::~ZoneContext() = default;

void ZoneContext::Detach() {
    worldContext = nullptr;
    parentContext = nullptr;
}

void ZoneContext::Update(float) {
    if (!zone || !worldContext) return;
    IsNewContent = IsNew;
    IsLocked = !zone->Unlocked;
    auto* game = worldContext->Root().GameModel();
    if (const auto& save = game ? game->SaveData() : nullptr)
        IsStorageLocked = static_cast<int>(save->TutorialEnumStep) < static_cast<int>(TutorialEnum::FTUE_OPEN_STORAGE);
    SellAutomatically = zone->SellAutomatically;
}

void ZoneContext::UpdateQuestState() { HasQuestItem = false; }

void ZoneContext::OnOpenBreadCrumb(bool force) {
    auto* world = worldContext;
    if (!world) return;
    if (world->ActiveZone.Get().get() == this) return;
    if (!PlayerHasVisited) {
        PlayerHasVisited = true;
        pryl::Tracking::TrackEvent("EnteredZone_" + Title.Get());
    }
    if (IsLocked.Get()) {
        if (auto* popups = world->Root().Popups())
            popups->OpenPopup(pryl::GenericPopupContext::PopupName,
                              std::make_shared<pryl::GenericPopupContext>(popups, "GenericLockedTitle",
                                                                          "GenericLockedText"));
        return;
    }
    IsNew = false;
    if (world->Blackout.Get()) return;
    world->SwitchAnimation([this](bool f) { OnSelectZone(f); }, force);
}

void ZoneContext::OnSelectZone(bool force) {
    auto* world = worldContext;
    if (!world) return;
    if (IsLocked.Get() && !force) return;
    const std::string& savedId = zone ? zone->ZoneId : zoneIdStore;
    if (auto* tutorial = world->Root().TutorialScreen(); tutorial && savedId == ForestZone) {
        if (tutorial->TutorialStep == TutorialEnum::FTUE_REGION_CLICK) tutorial->NextTutorialStep();
        if (tutorial->TutorialStep == TutorialEnum::FTUE_BACK_TO_FOREST_GUILD_CHEST) tutorial->NextTutorialStep();
    }
    world->ActiveRegion = nullptr;
    world->ActiveContinent = nullptr;
    world->ActiveZone = nullptr;
    world->ActiveZone = std::static_pointer_cast<ZoneContext>(shared_from_this());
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
        if (c && !c->HasRegionRedirect) continent = c->shared_from_this();
    }
    root.SetBreadCrumb(std::make_shared<BreadCrumbContext>(worldContext->Self(), continent, region, shared_from_this()));
}

void ZoneContext::OnClose() {
    if (worldContext) worldContext->ActiveZone = nullptr;
}

void ZoneContext::ClosePopups() {
    if (!worldContext) return;
    auto& root = worldContext->Root();
    if (auto* tutorial = root.TutorialScreen();
        tutorial && (tutorial->TutorialStep == TutorialEnum::FTUE_STORAGE_EXPLAINATION ||
                     tutorial->TutorialStep == TutorialEnum::FTUE_OUTRO))
        tutorial->SetTutorialStep(TutorialEnum::FTUE_OPEN_STORAGE, true);
    if (auto* popups = root.Popups()) popups->CloseAllPopups();
}

}  // namespace qel::display
