#pragma once
// A character's level; written to the save by name.
#include "engine/JsonFwd.h"

namespace qel {

enum class CharacterLevel : int {
    LOCKED = -1,
    LEVEL_0 = 0,
    LEVEL_1 = 1,
    LEVEL_2 = 2,
    LEVEL_3 = 3,
};

// Whether a number read from a file is one of the levels.
constexpr bool IsValidCharacterLevel(CharacterLevel level) {
    int n = static_cast<int>(level);
    return n >= -1 && n <= 3;
}

}  // namespace qel

JSON_ENUM_NAMES(qel::CharacterLevel, LOCKED, LEVEL_0, LEVEL_1, LEVEL_2, LEVEL_3)
