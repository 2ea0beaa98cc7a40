#include "game/CharacterManager.h"

#include <cmath>

#include "framework/DataManager.h"
#include "framework/PrylMain.h"
#include "game/Character.h"
#include "game/Definitions.h"
#include "game/QelGameSave.h"

namespace qel {

CharacterManager::CharacterManager(QelGameSave& saveData) : saveData(saveData) {}

void CharacterManager::Update(float elapsed) {
    for (const auto& [id, character] : saveData.Characters)
        if (character) UpdateCharacter(*character, elapsed);
}

void CharacterManager::UpdateCharacter(Character& character, float elapsed) {
    // Experience is the item named after the character; without data (a
    // model run on its own) the saved copy stands.
    auto* app = pryl::PrylMain<>::Instance();
    auto* data = app ? app->DataManager() : nullptr;
    if (data && data->CurrentData && data->ContainsTransactionDefinition(character.CharacterId))
        character.Experience = data->GetItemAmount(character.CharacterId);
    SetCharacterRarity(character);

    double counted = elapsed;
    if (character.ActiveBoostTimer > 0) {
        const double before = character.ActiveBoostTimer;
        character.ActiveBoostTimer -= elapsed;
        if (elapsed > static_cast<float>(Definitions::MIN_OFFLINE_TIME)) counted -= before;
        if (character.ActiveBoostTimer <= 0) character.BoostCooldownTimer = Definitions::CHARACTER_ABILITY_COOLDOWN;
    }
    character.BoostActive = character.ActiveBoostTimer > 0;
    if (character.BoostCooldownTimer < 0) character.BoostCooldownTimer = 0;
    else character.BoostCooldownTimer -= counted;
    character.CanBoost = character.BoostCooldownTimer <= 0 && !(character.ActiveBoostTimer > 0);
}

void CharacterManager::SetCharacterRarity(Character& character) {
    for (const auto& [threshold, level] : Definitions::ExperienceToCharacterRarityMapping) {
        if (character.Experience >= threshold) {
            character.Level = level;
        } else {
            character.NextLevel = level;
            break;
        }
    }
}

double CharacterManager::NextAbilityEnd() const {
    double next = 0;
    for (const auto& [id, character] : saveData.Characters) {
        if (!character || character->EffectType != BoostType::CYCLE_SPEED) continue;
        if (!character->AssignedBuilding && !character->AssignedTransportRoute) continue;
        const double left = character->ActiveBoostTimer;
        if (std::isfinite(left) && left > 0 && (next == 0 || left < next)) next = left;
    }
    return next;
}

}  // namespace qel
