#include "game/Character.h"

#include "game/CharacterDefinition.h"

namespace qel {

Character::Character(const CharacterDefinition& def)
    : CharacterId(def.CharacterId), EffectType(def.EffectType), definition(&def) {}

}  // namespace qel
