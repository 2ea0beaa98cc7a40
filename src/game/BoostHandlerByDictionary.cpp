/*
 * Works out a subject's remaining boost time and its factor from maps it does not own.
 * HandlerSupportsResource decides whether a subject's entries are complete, and both queries
 * repair incomplete ones before reading, so a question can change the save.
 */
#include "game/BoostHandlerByDictionary.h"

namespace qel {

BoostHandlerByDictionary::BoostHandlerByDictionary(const QelBonusType& bonusType, Timers* targetDictionary,
                                                   double boostStrength)
    : targetDictionary(targetDictionary), boostStrength(boostStrength) {
    type = &bonusType;
}

BoostHandlerByDictionary::BoostHandlerByDictionary(const QelBonusType& bonusType, Timers* targetDictionary,
                                                   Timers* boostStrengthDictionary)
    : targetDictionary(targetDictionary),
      boostStrengthDictionary(boostStrengthDictionary),
      usesBoostStrengthDictionary(true) {
    // The flag is kept apart from the pointer so that a null factor map still means "factor from a
    // map": no subject is supported then and the multiplier is 1.
    type = &bonusType;
}

bool BoostHandlerByDictionary::HandlerSupportsResource(const std::string& key) {
    if (!targetDictionary || !targetDictionary->Contains(key)) return false;
    return !usesBoostStrengthDictionary || (boostStrengthDictionary && boostStrengthDictionary->Contains(key));
}

double BoostHandlerByDictionary::GetRemainingBonusTime(const std::string& key) {
    if (!targetDictionary) return 0;
    // Only the timer is repaired here; a missing factor entry is added by GetMultiplierByResource
    // or GetFactor.
    if (!HandlerSupportsResource(key)) targetDictionary->Set(key, 0.0);
    return targetDictionary->At(key);
}

double BoostHandlerByDictionary::GetFactor(const std::string& key) {
    if (!boostStrengthDictionary) return 1;
    if (const double* factor = boostStrengthDictionary->Find(key)) return *factor;
    return boostStrengthDictionary->Set(key, 1.0);
}

double BoostHandlerByDictionary::GetMultiplierByResource(const std::string& key) {
    if (!targetDictionary) return 1;
    if (!HandlerSupportsResource(key)) {
        // Half a boost (a timer without its factor) is no boost.
        targetDictionary->Set(key, 0.0);
        if (usesBoostStrengthDictionary && boostStrengthDictionary) boostStrengthDictionary->Set(key, 1.0);
    }
    // Written as a negation so that a NaN timer also counts as not running.
    if (!(targetDictionary->At(key) > 0)) return 1;
    return usesBoostStrengthDictionary ? GetFactor(key) : boostStrength;
}

}  // namespace qel
