#pragma once
// The breadcrumb bar: the map nodes from the world down to the open layer.
// Its entries are the nodes themselves, so a tap on an entry is that node's
// "OnOpenBreadCrumb". It refers to the nodes and owns nothing of the map; the
// root replaces it whenever the map selection changes.
#include <memory>

#include "engine/binding/Collection.h"
#include "engine/binding/Context.h"
#include "game/screens/MapInteractableContext.h"

namespace qel::display {

class WorldContext;

class BreadCrumbContext : public engine::binding::Context {
public:
    // Lists, in order: the world unless it is none or an event world, then
    // the continent, the region and the zone that are given.
    BreadCrumbContext(const std::shared_ptr<WorldContext>& world, const std::shared_ptr<MapInteractableContext>& continent,
                      const std::shared_ptr<MapInteractableContext>& region,
                      const std::shared_ptr<MapInteractableContext>& zone);

    engine::binding::Collection<std::shared_ptr<MapInteractableContext>> BreadCrumbs{this, "BreadCrumbs"};
};

}  // namespace qel::display
