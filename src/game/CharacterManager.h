#pragma once
// The guild members of a save as a whole: the per-step update of every
// character (Character::Update), the first end of a running ability that
// changes the rates (the tick cuts its frames there), and the counts the
// character screens show. The links to the workplaces are made by SaveLinker
// with the rest of the save.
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

    // Character::Update for every character of the save, in map order.
    void Update(float elapsed);
    // One character's step (Character::Update).
    static void UpdateCharacter(Character& character, float elapsed);
    // Character::SetCharacterRarity.
    static void SetCharacterRarity(Character& character);

    // The characters of the save that could rank up now (Character::CanRankUp).
    int UpgradeableCharacterCount() const;
    // The character of that id, or null.
    Character* Find(const std::string& characterId) const;
    // Every character out of work, in map order (a running ability ends).
    void UnassignAll();

    // Seconds until the first running cycle-speed ability of a character at a
    // workplace ends (its end changes the rates); 0 when none runs.
    double NextAbilityEnd() const;

private:
    QelGameSave& saveData;
};

}  // namespace qel
