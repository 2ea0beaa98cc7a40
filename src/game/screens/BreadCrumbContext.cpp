#include "game/screens/BreadCrumbContext.h"

#include "game/screens/WorldContext.h"

namespace qel::display {

BreadCrumbContext::BreadCrumbContext(const std::shared_ptr<WorldContext>& world,
                                     const std::shared_ptr<MapInteractableContext>& continent,
                                     const std::shared_ptr<MapInteractableContext>& region,
                                     const std::shared_ptr<MapInteractableContext>& zone) {
    // An event world is reached from the event button, not from the bar.
    if (world && !world->IsEventWorld.Get()) BreadCrumbs.Add(world);
    if (continent) BreadCrumbs.Add(continent);
    if (region) BreadCrumbs.Add(region);
    if (zone) BreadCrumbs.Add(zone);
}

}  // namespace qel::display
