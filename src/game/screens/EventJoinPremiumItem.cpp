/*
 * Resolves a resource id to its title and icon once, at construction.
 */
#include "game/screens/EventJoinPremiumItem.h"

#include "engine/Log.h"
#include "game/Definitions.h"

namespace qel::display {

EventJoinPremiumItem::EventJoinPremiumItem(const std::string& resourceId, std::int32_t amount) {
    if (const auto* resource = Definitions::RESOURCES.Find(resourceId)) {
        Name = resource->Title;
        Image = resource->Icon;
    } else {
        engine::Log::Warning("Event start pack item without resource: " + resourceId);
    }
    // Set even for an unknown resource, which then shows an amount without name or image.
    Amount = amount;
}

}  // namespace qel::display
