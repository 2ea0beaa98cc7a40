#pragma once
// A continent of the world map and the screen of its regions.
//
// The continent takes its state from its first region: it is locked while
// that region has no unlocked zone, and shows the locked or unlocked sprite
// accordingly. A continent with exactly one region redirects: a tap opens
// that region directly, and the region's breadcrumb leaves the continent
// out. A continent with several regions opens its own layer.
//
// A locked continent answers a tap with the popup "Generic"
// ("GenericLockedTitle", "GenericLockedText") and nothing else.
#include <memory>
#include <string>
#include <vector>

#include "engine/binding/Collection.h"
#include "engine/binding/Property.h"
#include "game/screens/MapInteractableContext.h"
#include "game/screens/RegionContext.h"

namespace qel::display {

class WorldContext;

class ContinentContext : public MapInteractableContext {
public:
    // index: the continent's place in its world, from 1.
    ContinentContext(WorldContext* parentContext, std::string continentId, int index);
    ~ContinentContext() override;

    engine::binding::Collection<std::shared_ptr<RegionContext>> Regions{this, "Regions"};
    engine::binding::Property<std::string> LockedImage{this, "LockedImage"};
    engine::binding::Property<std::string> UnlockedImage{this, "UnlockedImage"};
    engine::binding::Property<std::string> Image{this, "Image"};
    engine::binding::Property<bool> IsLocked{this, "IsLocked", true};

    // The continent has exactly one region, which a tap opens.
    bool HasRegionRedirect = false;

    // The tap: nothing when already open; the locked popup when locked;
    // else, unless a fade runs (force overrides that), the fade into OnClick.
    void OnOpenBreadCrumb(bool force) override;
    void Update(float elapsed) override;
    void initBreadCrumb() override;
    // With a redirect region: that region's IsNew, for this node and its
    // marker. With several: the marker shows when this continent or one of
    // its regions is new, or a region has new content.
    void checkForNewContent() override;
    void UpdateQuestState();
    // The selection inside the fade.
    void OnClick(bool force);
    std::shared_ptr<RegionContext> GetRegionRedirect() const { return regionRedirect; }

    const std::string& ContinentId() const { return continentId; }
    WorldContext* World() const { return parentContext; }
    // The world is being dropped: this node and its regions stop acting.
    void Detach();

private:
    WorldContext* parentContext;
    std::shared_ptr<RegionContext> regionRedirect;
    std::string continentId;
};

}  // namespace qel::display
