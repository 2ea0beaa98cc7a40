#pragma once
// Transport capacity: the highest sum of the main world's route capacities,
// the save's MaxTransportCapacitySum; measured when the sum rises. Its
// leaderboard score is log10 of the sum.
#include "game/QelAchievementHandler.h"

namespace qel {

class TransportCapacityAchievementHandler : public QelAchievementHandler {
public:
    TransportCapacityAchievementHandler(QelGame* game, QelGameSave* saveData, AchievementList achievements,
                                        UnlockedCallback achievementUnlockedCallback)
        : QelAchievementHandler(QelBonusType::TransportCapacityAchievement, game, saveData, std::move(achievements),
                                std::move(achievementUnlockedCallback)) {}

    std::int64_t getLeaderboardScore(double progress) override;

protected:
    std::optional<double> measure(const QelGameSave& save) const override;
};

}  // namespace qel
