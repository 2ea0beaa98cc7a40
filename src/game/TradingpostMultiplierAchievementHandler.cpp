/*
 * Progress is read from one saved field without calculation, and the leaderboard score is that
 * progress passed through RoundedScore.
 */
#include "game/TradingpostMultiplierAchievementHandler.h"

#include "game/QelGameSave.h"

namespace qel {

std::optional<double> TradingpostMultiplierAchievementHandler::measure(const QelGameSave& save) const {
    return save.MaxTradepostMultiplier;
}

std::int64_t TradingpostMultiplierAchievementHandler::getLeaderboardScore(double progress) { return RoundedScore(progress); }

}  // namespace qel
