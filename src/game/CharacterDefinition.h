/*
 * Holds one character's design record, whose CharacterId must equal its key in the Characters
 * table or the load is refused.
 */
#pragma once
#include <string>

#include "engine/JsonFwd.h"
#include "game/BoostType.h"

namespace qel {

struct CharacterDefinition {
    std::string CharacterId;
    BoostType EffectType = BoostType::REDUCE_UPGRADE_COST;
    std::string Image;
    bool IsEventCharacter = false;
    std::string CharacterPack;
};

JSON_FIELDS(CharacterDefinition, CharacterId, EffectType, Image, IsEventCharacter, CharacterPack)

}  // namespace qel
