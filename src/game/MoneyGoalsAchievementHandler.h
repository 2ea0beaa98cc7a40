#pragma once
// Money goals: the most "Money" ever held (the save's CurrenciesMax); no
// stage before the game has recorded any. Its leaderboard score is log10 of
// the value to the nearest integer.
#include "game/QelAchievementHandler.h"

namespace qel {

class MoneyGoalsAchievementHandler : public QelAchievementHandler {
public:
    MoneyGoalsAchievementHandler(QelGame* game, QelGameSave* saveData, AchievementList achievements,
                                 UnlockedCallback achievementUnlockedCallback)
        : QelAchievementHandler(QelBonusType::MoneyGoalsAchievement, game, saveData, std::move(achievements),
                                std::move(achievementUnlockedCallback)) {}

    std::int64_t getLeaderboardScore(double progress) override;

protected:
    std::optional<double> measure(const QelGameSave& save) const override;
};

}  // namespace qel
