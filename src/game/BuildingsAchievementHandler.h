#pragma once
// Buildings: the most buildings of the main world ever owned (with a
// factory above level 0), the save's MaxBuildingsOwned.
#include "game/QelAchievementHandler.h"

namespace qel {

class BuildingsAchievementHandler : public QelAchievementHandler {
public:
    BuildingsAchievementHandler(QelGame* game, QelGameSave* saveData, AchievementList achievements,
                                UnlockedCallback achievementUnlockedCallback)
        : QelAchievementHandler(QelBonusType::BuildingsAchievement, game, saveData, std::move(achievements),
                                std::move(achievementUnlockedCallback)) {}

protected:
    std::optional<double> measure(const QelGameSave& save) const override;
};

}  // namespace qel
