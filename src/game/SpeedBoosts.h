#pragma once
// What the speed of a building or a route depends on besides the save object
// itself: the boost mode, the ad-boost timers and the ad-boost strength.
// Taken once per step (Current) and handed down, so that one step never mixes
// the two boost modes and reads the remote values once.
//
// Ad boosts act only in ad mode (QelBonusManager::GlobalSpeedBoostMode()
// false): in global mode their timers do not count down, so letting them act
// would keep a building or route boosted for good.
#include <string_view>

#include "game/BoostType.h"
#include "game/GameConfig.h"

namespace qel {

class BonusInformations;
class Character;
class QelGameSave;

struct SpeedBoosts {
    bool GlobalMode = false;
    // Factor of a running ad boost; always above 0.
    double CycleBoostStrength = GameConfig::DefaultCycleBoostStrength;
    // The save's ad-boost timers; null: no ad boost runs.
    const BonusInformations* AdTimers = nullptr;

    // The mode and strength from the configuration, the timers of `save`.
    static SpeedBoosts Current(const QelGameSave& save);

    // The ad-boost factor of a building or a route: CycleBoostStrength while
    // its timer runs in ad mode, else 1.
    double BuildingAdBoost(std::string_view buildingId) const;
    double RouteAdBoost(std::string_view routeId) const;

    // The factor a character's running ability of `effect` gives its
    // workplace; 1 without character, with another effect, when the ability
    // is not running, or when its strength is not above 0 (it may have just
    // been stopped: never a factor of 0 that stops a cycle or divides a price).
    static double CharacterFactor(const Character* character, BoostType effect);

    // A multiplier of the bonus manager used as a speed: one that is not
    // finite or not above 0 (a damaged factor in the save) counts as 1.
    static double SpeedFactor(double multiplier);
};

}  // namespace qel
