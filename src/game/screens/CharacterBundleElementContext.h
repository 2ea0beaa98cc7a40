#pragma once
// One entry of a pack result popup: the card of the rolled character at the
// rolled level, and whether the roll made it new, ranked it up or was a
// duplicate (worth the rolled level's experience, 100 for a LEVEL_0).
//
// Its Update does nothing, so the level-dependent card values (effect,
// progress, rank-up) stay at 0 / false: the entry shows the roll, not the
// character's state. Main thread only.
#include <string>

#include "engine/binding/Property.h"
#include "game/CharacterLevel.h"
#include "game/screens/CharacterBase.h"

namespace qel::display {

class CharacterBundleElementContext : public CharacterBase {
public:
    static constexpr const char* ScrollSprite = "UI-Scroll";
    // What a duplicate of a level worth no experience (LEVEL_0) gives.
    static constexpr double MinimumDuplicateExperience = 100;

    CharacterBundleElementContext(const std::string& characterName, bool isNew, bool isDuplicate, bool isRankUp,
                                  CharacterLevel rolledLevel);

    // ---- bound, in declaration order ------------------------------------------
    engine::binding::Property<bool> IsDuplicate{this, "IsDuplicate", false};
    engine::binding::Property<bool> IsRankUp{this, "IsRankUp", false};
    engine::binding::Property<bool> IsNew{this, "IsNew", false};
    engine::binding::Property<std::string> ScrollIcon{this, "ScrollIcon"};
    engine::binding::Property<double> DuplicateExpReward{this, "DuplicateExpReward", 0.0};
    engine::binding::Property<bool> DisplayLevel3Shine{this, "DisplayLevel3Shine", false};

    void Update(float) override {}
};

}  // namespace qel::display
