#include "game/Character.h"

#include "game/CharacterDefinition.h"
#include "game/Definitions.h"

namespace qel {

Character::Character(const CharacterDefinition& def)
    : CharacterId(def.CharacterId), EffectType(def.EffectType), definition(&def) {}

double Character::GetBoostAmount(bool ignoreTimer, bool getNext) const {
    if (!(ActiveBoostTimer > 0) && !ignoreTimer) return 0;
    int level = static_cast<int>(Level) + (getNext ? 1 : 0);
    return (level + 1) * Definitions::CHARACTER_BOOST_PER_LEVEL + 1;
}

}  // namespace qel
