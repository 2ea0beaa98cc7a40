#pragma once
// The prestige multiplier of the "Money" income: the PrestigeMultiplier of the
// save's main world "World0", which every prestige raises. A value that is
// not finite or not above 0 (a damaged save) counts as 1.
#include <string>

#include "framework/BonusHandler.h"

namespace qel {

class QelGame;
class QelGameSave;

class PrestigeBonusHandler : public pryl::BonusHandler {
public:
    // The save holds the multiplier and outlives the handler; without it the
    // game's save is read, and without either the factor is 1.
    PrestigeBonusHandler(QelGame* game, const QelGameSave* saveData);

    // Never runs out.
    double GetRemainingBonusTime(const std::string&) override { return -1; }
    void Init() override {}
    void UpdateBonusEffect(const std::string&) override {}
    double GetMultiplierByResource(const std::string& resource) override;
    double GetMultiplierBySubtype(const std::string& currency) override;

private:
    QelGame* game;
    const QelGameSave* saveData;
};

}  // namespace qel
