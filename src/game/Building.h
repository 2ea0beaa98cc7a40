#pragma once
// A building of a zone in the save: its factories' levels and cycles.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"

namespace qel {

class Character;

class Building {
public:
    // Seconds left in each factory's current cycle; -1 until the factory is first unlocked.
    engine::OrderedMap<std::string, double> FactoryProgress;
    // Factory level; 0 means locked.
    engine::OrderedMap<std::string, std::int32_t> FactoryLevels;
    bool Unlocked = false;
    std::string BuildingId;
    std::optional<std::string> AssignedCharacterId;

    // Runtime link (never written): the character working here.
    Character* AssignedCharacter = nullptr;
};

JSON_FIELDS(Building, FactoryProgress, FactoryLevels, Unlocked, BuildingId, AssignedCharacterId)

}  // namespace qel
