/*
 * Turns ad timers, the boost mode and character abilities into speed factors that callers multiply
 * or divide by. Current takes the snapshot, and the two ad-boost queries share adBoost and differ
 * only in the timer map they pass. Where no usable boost applies the factor is 1, so the speed
 * stays unchanged.
 */
#include "game/SpeedBoosts.h"

#include <cmath>

#include "game/BonusInformations.h"
#include "game/Character.h"
#include "game/QelBonusManager.h"
#include "game/QelGameSave.h"

namespace qel {

namespace {

double adBoost(const SpeedBoosts& boosts, const engine::OrderedMap<std::string, double>* timers, std::string_view id) {
    if (boosts.GlobalMode || !timers) return 1;
    const double* left = timers->Find(id);
    return left && *left > 0 ? boosts.CycleBoostStrength : 1;
}

}  // namespace

// Keeps a pointer into `save`, not a copy, so the result must not outlive the save.
SpeedBoosts SpeedBoosts::Current(const QelGameSave& save) {
    SpeedBoosts boosts;
    boosts.GlobalMode = QelBonusManager::GlobalSpeedBoostMode();
    boosts.CycleBoostStrength = GameConfig::CycleBoostStrength();
    boosts.AdTimers = &save.Bonus;
    return boosts;
}

double SpeedBoosts::BuildingAdBoost(std::string_view buildingId) const {
    return adBoost(*this, AdTimers ? &AdTimers->BuildingBoostTimer : nullptr, buildingId);
}

double SpeedBoosts::RouteAdBoost(std::string_view routeId) const {
    return adBoost(*this, AdTimers ? &AdTimers->TransportRouteBoostTimer : nullptr, routeId);
}

double SpeedBoosts::CharacterFactor(const Character* character, BoostType effect) {
    if (!character || !character->BoostActive || character->EffectType != effect) return 1;
    double amount = character->GetBoostAmount(false, false);
    return std::isfinite(amount) && amount > 0 ? amount : 1;
}

double SpeedBoosts::SpeedFactor(double multiplier) {
    return std::isfinite(multiplier) && multiplier > 0 ? multiplier : 1;
}

}  // namespace qel
