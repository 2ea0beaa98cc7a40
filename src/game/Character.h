#pragma once
// A guild member in the save: experience, level, ability timers and the
// workplace. The workplace objects and the design record are runtime links,
// never written; SaveLinker rebuilds them from the saved ids.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/Json.h"
#include "game/BoostType.h"
#include "game/CharacterLevel.h"

namespace qel {

class Building;
class TransportRoute;
struct CharacterDefinition;

class Character {
public:
    Character() = default;
    // A new character of that design: its id and effect come from the record.
    explicit Character(const CharacterDefinition& def);

    // Also the name of the character's experience item.
    std::string CharacterId;
    // Copied from the experience item every tick.
    std::int32_t Experience = -100;
    // Kept in the format; nothing writes it.
    double ExpToNextLevel = 0;
    CharacterLevel Level = CharacterLevel::LOCKED;
    CharacterLevel NextLevel = CharacterLevel::LEVEL_0;
    double ActiveBoostTimer = 0;
    double BoostCooldownTimer = 0;
    bool CanBoost = false;
    bool BoostActive = false;
    BoostType EffectType = BoostType::REDUCE_UPGRADE_COST;
    std::optional<std::string> AssignedBuildingId;
    std::optional<std::string> AssignedTransportRouteId;

    // Runtime links: at most one is set.
    Building* AssignedBuilding = nullptr;
    TransportRoute* AssignedTransportRoute = nullptr;

    // The design record; null until linked.
    const CharacterDefinition* Definition() const { return definition; }

    // Strength of the ability: (level + 1, +1 more for the next level) x 0.5 + 1
    // while it runs or when ignoreTimer (screen previews); 0 otherwise.
    double GetBoostAmount(bool ignoreTimer, bool getNext) const;

private:
    friend class SaveLinker;

    const CharacterDefinition* definition = nullptr;
    // The experience seen at the last update; none yet, so the first update
    // always works out the level.
    std::int32_t lastExperience = std::numeric_limits<std::int32_t>::min();
};

JSON_FIELDS(Character, CharacterId, Experience, ExpToNextLevel, Level, NextLevel, ActiveBoostTimer,
            BoostCooldownTimer, CanBoost, BoostActive, EffectType, AssignedBuildingId, AssignedTransportRouteId)

}  // namespace qel
