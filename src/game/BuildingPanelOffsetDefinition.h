#pragma once
#include <cstdint>

#include "engine/JsonFwd.h"
#include "game/Vector2.h"

namespace qel {

// Where the building panel and its manual tap button sit for one building.
struct BuildingPanelOffsetDefinition {
    std::int32_t YOffset = 0;
    Vector2 ManualButtonOffset;
};

JSON_FIELDS(BuildingPanelOffsetDefinition, YOffset, ManualButtonOffset)

}  // namespace qel
