/*
 * Builds a continent's regions from the design and derives its lock, sprite and markers from them
 * on every update. A tap passes through OnOpenBreadCrumb, which decides whether it may act, then
 * through the world's fade into OnClick, which changes the world's active layer and sets the
 * breadcrumb. The world is reached through a raw pointer that Detach clears, and the tap path
 * checks it at each stage.
 */
#include "game/screens/ContinentContext.h"

#include <utility>

#include "engine/Log.h"
#include "framework/GenericPopupContext.h"
#include "framework/PopupManager.h"
#include "game/Definitions.h"
#include "game/TutorialEnum.h"
#include "game/screens/BreadCrumbContext.h"
#include "game/screens/RegionContext.h"
#include "game/screens/TutorialContext.h"
#include "game/screens/WorldContext.h"
#include "game/screens/WorldMapRoot.h"

namespace qel::display {

// The parent is dereferenced at once and must not be null here, unlike later, when Detach may have
// cleared it.
ContinentContext::ContinentContext(WorldContext* parentContext, std::string continentId, int index)
    : parentContext(parentContext), continentId(std::move(continentId)) {
    ObjectId = this->continentId;
    const std::string& worldId = parentContext->WorldId.Get();
    const auto* continents = Definitions::CONTINENTS.Find(worldId);
    const ContinentDefinition* definition = continents ? continents->Find(this->continentId) : nullptr;
    Index = index;
    if (!definition) {
        // An id the design lacks leaves Regions empty, which Update treats as permanently locked.
        engine::Log::Warning("Continent " + this->continentId + " of " + worldId + " is not in the design");
    } else {
        Title = definition->LocaKey;
        for (const auto& regionId : definition->Regions)
            Regions.Add(std::make_shared<RegionContext>(regionId, parentContext, this));
        LockedImage = definition->LockedImage;
        UnlockedImage = definition->UnlockedImage;
    }
    if (Regions.size() == 1) {
        regionRedirect = Regions[0];
        HasRegionRedirect = true;
    }
    IsLocked = true;
    // Runs last because it reads the regions, both images and the redirect set above.
    Update(0);
}

ContinentContext::~ContinentContext() = default;

void ContinentContext::Detach() {
    parentContext = nullptr;
    // The regions were given the same world pointer, so they have to let go of it as well.
    for (const auto& region : Regions) region->Detach();
}

void ContinentContext::Update(float elapsed) {
    if (Regions.empty()) {
        IsLocked = true;
        Image = LockedImage.Get();
        return;
    }
    const auto first = Regions[0];
    // The first region must be current before the lines below read its new mark and lock state.
    first->Update(elapsed);
    checkForNewContent();
    const bool unlocked = first->Unlocked.Get();
    IsLocked = !unlocked;
    Image = unlocked ? UnlockedImage.Get() : LockedImage.Get();
    UpdateQuestState();
}

void ContinentContext::checkForNewContent() {
    if (regionRedirect) {
        // Copied from the region on each update, so a mark cleared only on the continent would
        // return with the next one.
        HasNewContent = regionRedirect->IsNew;
        IsNew = regionRedirect->IsNew;
        return;
    }
    // Several regions: no single region stands for the continent, so its own
    // mark stays and the marker covers every region.
    bool any = IsNew;
    for (const auto& region : Regions) any = any || region->IsNew || region->HasNewContent.Get();
    HasNewContent = any;
}

void ContinentContext::UpdateQuestState() {
    if (Regions.empty()) {
        HasQuestItem = false;
        return;
    }
    const auto& first = Regions[0];
    // Refreshes the region's quest state first, since its flag is copied right after.
    first->UpdateQuestState();
    HasQuestItem = first->HasQuestItem.Get();
}

void ContinentContext::OnOpenBreadCrumb(bool force) {
    if (!parentContext) return;
    // OnClick never makes a redirecting continent the active one, so this check stops only
    // continents with a layer of their own.
    if (parentContext->ActiveContinent.Get().get() == this) return;
    // Tested before force is looked at: force skips the wait for a running fade, never the lock.
    if (IsLocked.Get()) {
        if (auto* popups = parentContext->Root().Popups())
            popups->OpenPopup(pryl::GenericPopupContext::PopupName,
                              std::make_shared<pryl::GenericPopupContext>(popups, "GenericLockedTitle",
                                                                          "GenericLockedText"));
        return;
    }
    if (parentContext->Blackout.Get() && !force) return;
    parentContext->SwitchAnimation([this](bool f) { OnClick(f); }, force);
}

void ContinentContext::OnClick(bool) {
    auto* world = parentContext;
    if (!world) return;
    // All three are cleared first, so just the one layer chosen below is active afterwards.
    world->ActiveRegion = nullptr;
    world->ActiveContinent = nullptr;
    world->ActiveZone = nullptr;
    if (regionRedirect) {
        world->ActiveRegion = regionRedirect;
        regionRedirect->IsNew = false;
        auto* tutorial = world->Root().TutorialScreen();
        // Moves the tutorial on only from the world map step and only for this one region; other
        // taps leave it where it is.
        if (tutorial && tutorial->TutorialStep == TutorialEnum::FTUE_WORLD_MAP &&
            regionRedirect->RegionId.Get() == "World0_Region0")
            tutorial->NextTutorialStep();
    } else {
        world->ActiveContinent = std::static_pointer_cast<ContinentContext>(shared_from_this());
    }
    IsNew = false;
    initBreadCrumb();
}

void ContinentContext::initBreadCrumb() {
    if (!parentContext) return;
    auto& root = parentContext->Root();
    root.SetBreadCrumb(nullptr);
    // Requires a shared_ptr to own this node already, so this can't be called from the
    // constructor: shared_from_this would throw.
    auto self = std::static_pointer_cast<ContinentContext>(shared_from_this());
    root.SetBreadCrumb(std::make_shared<BreadCrumbContext>(parentContext->Self(), self, nullptr, nullptr));
}

}  // namespace qel::display
