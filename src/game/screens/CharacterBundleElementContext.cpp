/*
 * Fills a card from the roll alone: the base constructor supplies the character's identity without
 * running an update, and the body then writes level, sprites and flags from the rolled level.
 */
#include "game/screens/CharacterBundleElementContext.h"

#include "game/Definitions.h"

namespace qel::display {

CharacterBundleElementContext::CharacterBundleElementContext(const std::string& characterName, bool isNew,
                                                             bool isDuplicate, bool isRankUp,
                                                             CharacterLevel rolledLevel)
    : CharacterBase(characterName, DeferUpdate{}, nullptr) {
    // Shown levels are one above the enum value, while sprite names take LevelNumber unchanged:
    // LEVEL_3 gives "UI-Scroll3".
    Level = static_cast<int>(rolledLevel) + 1;
    RingBG = RingSprite + LevelNumber(rolledLevel);
    RingOverlay = RingOverlaySprite + LevelNumber(rolledLevel);
    ScrollIcon = ScrollSprite + LevelNumber(rolledLevel);
    IsNew = isNew;
    IsDuplicate = isDuplicate;
    IsRankUp = isRankUp;
    DisplayLevel3Shine = rolledLevel == CharacterLevel::LEVEL_3;
    if (isDuplicate) {
        // A level missing from the mapping counts as 0 and so also earns the minimum of 100;
        // entries that are no duplicate keep 0.
        const int* experience = Definitions::CharacterLevelToExperienceMapping.Find(rolledLevel);
        const double reward = experience ? *experience : 0;
        DuplicateExpReward = reward == 0 ? MinimumDuplicateExperience : reward;
    }
}

}  // namespace qel::display
