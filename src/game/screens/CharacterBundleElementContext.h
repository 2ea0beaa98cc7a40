#pragma once
// One character of an opened character pack: who, and whether the roll
// made it new, a duplicate or a rank-up, with the rolled level.
#include <string>

#include "engine/binding/Context.h"
#include "engine/binding/Property.h"
#include "game/CharacterLevel.h"

namespace qel::display {

class CharacterBundleElementContext : public engine::binding::Context {
public:
    CharacterBundleElementContext(std::string characterId, bool isNew, bool isDuplicate, bool isRankUp,
                                  CharacterLevel level);

    engine::binding::Property<std::string> CharacterId{this, "CharacterId"};
    engine::binding::Property<bool> IsNew{this, "IsNew", false};
    engine::binding::Property<bool> IsDuplicate{this, "IsDuplicate", false};
    engine::binding::Property<bool> IsRankUp{this, "IsRankUp", false};
    engine::binding::Property<int> Level{this, "Level", 0};
};

}  // namespace qel::display
