#pragma once
// The quests of every world: a linear list of unlock steps per world (the
// design table UNLOCKSTEPS), the current one at World.UnlockStep. A step asks
// for an amount of one product made since the last claim
// (World.ProducedProducts); claiming it pays money or unlocks a building
// (with its zone and its first automatic factory, free) or a zone's trading
// post. The manager also answers where the quest screen navigates and where
// a product is made.
//
// A step is claimable only inside its world's list and before the entry
// marked IsLastStep; a step without product or unlock target never matches
// anything (an empty name would match every zone without trading post).
//
// Main thread only. The save and the zone manager must outlive the manager,
// or be replaced in the game model, which Refresh picks up.
#include <string>
#include <vector>

#include "game/UnlockStepDefinition.h"

namespace qel {

class QelGameSave;
class World;
class ZoneManager;

class UnlockManager {
public:
    UnlockManager(QelGameSave& saveData, ZoneManager& zoneManager);
    UnlockManager(const UnlockManager&) = delete;
    UnlockManager& operator=(const UnlockManager&) = delete;

    // The world's current step; a blank step (MoneyReward -1) for a world the
    // save lacks or an index past its list.
    UnlockStepDefinition GetCurrentUnlockStepDefinition(const std::string& worldId) const;
    // Enough of the step's product made since the last claim (equal is
    // enough); never for the last step.
    bool CanUnlockStep(const std::string& worldId) const;
    // Progress of the current step in percent, not capped at 100; 0 for the
    // last step. Creates the product's counter at 0 when it has none.
    double GetUnlockPercentage(const std::string& worldId);
    // Claims the current step: every counter of ProducedProducts back to 0,
    // the money reward paid into "Money" (event worlds too), the unlock
    // applied, the next step made current and the rates simulated again.
    // Answers the navigation id of what it unlocked, or "" when the step
    // cannot be claimed (nothing changes then).
    std::string UnlockNextStep(const std::string& worldId);
    // Applies the step's unlock in the world: each building named (with its
    // zone, and its first automatic factory unlocked free through
    // ZoneManager::UpgradeFactory; in an event world the trophy of that
    // factory), and each zone whose trading post it names. A money step
    // unlocks nothing. Then the rates are simulated again.
    void UnlockStep(const std::string& worldId, const UnlockStepDefinition& def);
    // The map node the quest screen opens for the current step's unlock: the
    // locked zone of the building, or the building; for a trading post the
    // region (outside the starting region), the locked zone, or the trading
    // post. "" for a money step or when nothing matches.
    std::string GetNextUnlock(const std::string& worldId);
    // Where the product is made: per zone (ascending ids for an input lookup,
    // descending otherwise; every world of the save) the region, zone and
    // building id of the zone's first unlocked building making it.
    std::vector<std::string> GetPathForProduct(const std::string& productId, bool forInputLookup);
    // Takes the save and the zone manager of the game model (QelGame::Instance),
    // in case either was replaced; keeps its own without a game model.
    void Refresh();
    // Every product the world has ever made (and every counted one) gets
    // ProducedProducts 0.
    void clearProducedProducts(const std::string& worldId);

private:
    World* findWorld(const std::string& worldId) const;
    // The game model's rate simulation, when this manager's save is the game's.
    void simulate();

    QelGameSave* saveData;
    ZoneManager* zoneManager;
};

}  // namespace qel
