#pragma once
// The screen of one transport route. This build only names the type the map
// lists its routes by; the route screen itself comes with the transport
// screens, and until then no zone builds one.
#include <string>
#include <utility>

#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace qel::display {

class ZoneContext;

class TransportRouteContext : public pryl::UpdatedContext {
public:
    TransportRouteContext(std::string routeId, ZoneContext* zone, std::string worldId)
        : zone(zone), worldId(std::move(worldId)) {
        RouteId = std::move(routeId);
    }

    engine::binding::Property<std::string> RouteId{this, "RouteId"};

    void Update(float) override {}

private:
    ZoneContext* zone;
    std::string worldId;
};

}  // namespace qel::display
