#pragma once
// Stands in for a bonus source whose rules are not in the game yet: a factor
// of 1 for everything, no time left, and no entry in an overview.
#include <string>

#include "framework/BonusHandler.h"
#include "game/QelBonusType.h"

namespace qel {

class NeutralBonusHandler : public pryl::BonusHandler {
public:
    // remaining: what GetRemainingBonusTime answers (0 for a timed boost
    // that is not running, -1 for a source that never runs out).
    NeutralBonusHandler(const QelBonusType& bonusType, double remaining) : remaining(remaining) {
        type = &bonusType;
    }

    double GetRemainingBonusTime(const std::string&) override { return remaining; }
    void Init() override {}
    void UpdateBonusEffect(const std::string&) override {}
    double GetMultiplierByResource(const std::string&) override { return 1.0; }
    double GetMultiplierBySubtype(const std::string&) override { return 1.0; }
    bool HandlerSupportsResource(const std::string&) override { return false; }

private:
    double remaining;
};

}  // namespace qel
