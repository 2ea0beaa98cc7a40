#pragma once
// Stands in for an achievement family whose measurement is not in the game
// yet: it holds the family's records (so overviews list them) but never
// measures them, so no stage is reached, nothing is granted or reported and
// every factor is 1.
#include <string>

#include "framework/AchievementHandler.h"
#include "game/QelBonusType.h"

namespace qel {

class NeutralAchievementHandler : public pryl::AchievementHandler {
public:
    NeutralAchievementHandler(const QelBonusType& bonusType, AchievementList achievements,
                              UnlockedCallback achievementUnlockedCallback)
        : AchievementHandler(std::move(achievements), std::move(achievementUnlockedCallback)) {
        type = &bonusType;
    }

    void UpdateBonusEffect(const std::string&) override {}
};

}  // namespace qel
