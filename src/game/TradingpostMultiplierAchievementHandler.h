#pragma once
// Trading posts: the highest trading-post multiplier reached, the save's
// MaxTradepostMultiplier; measured at every trading-post multiplier query.
// Its leaderboard score is the multiplier to the nearest integer.
#include "game/QelAchievementHandler.h"

namespace qel {

class TradingpostMultiplierAchievementHandler : public QelAchievementHandler {
public:
    TradingpostMultiplierAchievementHandler(QelGame* game, QelGameSave* saveData, AchievementList achievements,
                                            UnlockedCallback achievementUnlockedCallback)
        : QelAchievementHandler(QelBonusType::TradingpostMultiplierAchievement, game, saveData, std::move(achievements),
                                std::move(achievementUnlockedCallback)) {}

    std::int64_t getLeaderboardScore(double progress) override;

protected:
    std::optional<double> measure(const QelGameSave& save) const override;
};

}  // namespace qel
