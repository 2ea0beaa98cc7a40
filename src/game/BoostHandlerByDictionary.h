#pragma once
// A speed boost kept in the save as seconds left per subject (a building, a
// route, a world): while a subject's timer runs, its factor is the fixed boost
// strength or, for the world-wide boosts, the subject's entry in a factor map.
//
// Asking for a subject the maps do not hold records it (timer 0, factor 1),
// so every subject ever asked about has an entry in the save. A subject with a
// timer but without its factor entry counts as not running: the next query
// puts its timer to 0 and its factor to 1.
//
// The maps belong to the save, which outlives the handler. Null maps (no
// save) answer 1 and no time left. The timers are counted down by the bonus
// manager; this handler only reads them.
#include <string>

#include "engine/OrderedMap.h"
#include "framework/BonusHandler.h"
#include "game/QelBonusType.h"

namespace qel {

class BoostHandlerByDictionary : public pryl::BonusHandler {
public:
    using Timers = engine::OrderedMap<std::string, double>;

    // A fixed factor while the timer runs.
    BoostHandlerByDictionary(const QelBonusType& bonusType, Timers* targetDictionary, double boostStrength);
    // The subject's factor from the factor map while the timer runs.
    BoostHandlerByDictionary(const QelBonusType& bonusType, Timers* targetDictionary,
                             Timers* boostStrengthDictionary);

    double GetRemainingBonusTime(const std::string& key) override;
    void Init() override {}
    void UpdateBonusEffect(const std::string&) override {}
    double GetMultiplierByResource(const std::string& key) override;
    double GetMultiplierBySubtype(const std::string& key) override { return GetMultiplierByResource(key); }
    bool HandlerSupportsResource(const std::string& key) override;
    // The handler has no default subject: nothing runs out for it (and no
    // empty key is written into the save's timers).
    using BonusHandler::GetTimeRemaining;
    double GetTimeRemaining(double) override { return 0; }

    // The subject's factor entry, recorded as 1 when absent.
    double GetFactor(const std::string& key);

private:
    Timers* targetDictionary;
    double boostStrength = 1;
    Timers* boostStrengthDictionary = nullptr;
    bool usesBoostStrengthDictionary = false;
};

}  // namespace qel
