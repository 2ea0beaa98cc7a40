/*
 * Reads the recorded Money maximum, keeping "nothing recorded" (nullopt) apart from a recorded 0.
 */
#include "game/MoneyGoalsAchievementHandler.h"

#include "game/QelGameSave.h"

namespace qel {

std::optional<double> MoneyGoalsAchievementHandler::measure(const QelGameSave& save) const {
    const double* max = save.CurrenciesMax.Find("Money");
    if (!max) return std::nullopt;
    return *max;
}

// A progress of 1000000 scores 6.
std::int64_t MoneyGoalsAchievementHandler::getLeaderboardScore(double progress) { return Log10Score(progress); }

}  // namespace qel
