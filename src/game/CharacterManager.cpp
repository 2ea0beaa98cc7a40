/*
 * Loops over the save's characters, skipping empty slots, and leaves each step, rank-up question
 * or unassignment to the Character itself. The manager keeps no state beyond its reference to the
 * save, so an answer reflects the save at the moment of the call.
 */
#include "game/CharacterManager.h"

#include <cmath>

#include "game/Character.h"
#include "game/Definitions.h"
#include "game/QelGameSave.h"

namespace qel {

CharacterManager::CharacterManager(QelGameSave& saveData) : saveData(saveData) {}

void CharacterManager::Update(float elapsed) {
    for (const auto& [id, character] : saveData.Characters)
        if (character) UpdateCharacter(*character, elapsed);
}

void CharacterManager::UpdateCharacter(Character& character, float elapsed) { character.Update(elapsed); }

void CharacterManager::SetCharacterRarity(Character& character) { character.SetCharacterRarity(); }

int CharacterManager::UpgradeableCharacterCount() const {
    int count = 0;
    for (const auto& [id, character] : saveData.Characters)
        if (character && character->CanRankUp()) ++count;
    return count;
}

Character* CharacterManager::Find(const std::string& characterId) const {
    const auto* slot = saveData.Characters.Find(characterId);
    return slot ? slot->get() : nullptr;
}

void CharacterManager::UnassignAll() {
    for (const auto& [id, character] : saveData.Characters)
        if (character) character->Unassign();
}

double CharacterManager::NextAbilityEnd() const {
    double next = 0;
    for (const auto& [id, character] : saveData.Characters) {
        if (!character || character->EffectType != BoostType::CYCLE_SPEED) continue;
        if (!character->AssignedBuilding && !character->AssignedTransportRoute) continue;
        const double left = character->ActiveBoostTimer;
        // Zero doubles as "none found yet", so the first positive timer is taken and a later one
        // only when smaller: timers 300, 120 and 0 give 120. The isfinite test keeps a NaN or
        // infinite timer out of the answer.
        if (std::isfinite(left) && left > 0 && (next == 0 || left < next)) next = left;
    }
    return next;
}

}  // namespace qel
