#pragma once
// The quests of every world: a linear list of unlock steps per world (the
// design table UNLOCKSTEPS), the current one at World.UnlockStep.
//
// This build has what the game root needs: the current step, and applying a
// step's unlock (the start's repair of claimed quests). Claiming, progress
// and quest navigation come with the quest screens.
//
// Main thread only. The save and the zone manager must outlive the manager.
#include <string>

#include "game/UnlockStepDefinition.h"

namespace qel {

class QelGameSave;
class ZoneManager;

class UnlockManager {
public:
    UnlockManager(QelGameSave& saveData, ZoneManager& zoneManager);
    UnlockManager(const UnlockManager&) = delete;
    UnlockManager& operator=(const UnlockManager&) = delete;

    // The world's current step; a blank step (MoneyReward -1) for a world the
    // save lacks or an index past its list.
    UnlockStepDefinition GetCurrentUnlockStepDefinition(const std::string& worldId) const;
    // Applies the step's unlock in the world: the building named (with its
    // zone, and its first automatic factory at level 1, free, at cycle
    // start; in an event world the trophy of that factory), or the zone whose
    // trading post it names. A money step unlocks nothing. Then the rates are
    // simulated again.
    void UnlockStep(const std::string& worldId, const UnlockStepDefinition& def);

private:
    QelGameSave& saveData;
    ZoneManager& zoneManager;
};

}  // namespace qel
