/*
 * Progress is read from one saved field without summing any routes, and Log10Score turns it into
 * the leaderboard's integer.
 */
#include "game/TransportCapacityAchievementHandler.h"

#include "game/QelGameSave.h"

namespace qel {

std::optional<double> TransportCapacityAchievementHandler::measure(const QelGameSave& save) const {
    return save.MaxTransportCapacitySum;
}

std::int64_t TransportCapacityAchievementHandler::getLeaderboardScore(double progress) { return Log10Score(progress); }

}  // namespace qel
