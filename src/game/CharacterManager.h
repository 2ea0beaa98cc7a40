#pragma once
// The per-step update of the guild members: experience and level from the
// data manager's items, the ability's run and its cooldown. The links to the
// workplaces are made by SaveLinker with the rest of the save.
//
// Ability: running (ActiveBoostTimer > 0) -> cooldown of 3600 s -> ready. A
// step longer than 150 s that ends the ability counts the cooldown only from
// the ability's end; a shorter one counts the whole step.
//
// Main thread only. The save must outlive the manager.
#include <string>

namespace qel {

class Character;
class QelGameSave;

class CharacterManager {
public:
    explicit CharacterManager(QelGameSave& saveData);
    CharacterManager(const CharacterManager&) = delete;
    CharacterManager& operator=(const CharacterManager&) = delete;

    // UpdateCharacter for every character of the save, in map order.
    void Update(float elapsed);
    // One character's step (the character screens call it with 0 to refresh).
    static void UpdateCharacter(Character& character, float elapsed);
    // Level and NextLevel from Experience; at the top level NextLevel stays.
    static void SetCharacterRarity(Character& character);

    // Seconds until the first running cycle-speed ability of a character at a
    // workplace ends (its end changes the rates); 0 when none runs.
    double NextAbilityEnd() const;

private:
    QelGameSave& saveData;
};

}  // namespace qel
