/*
 * Hands the save's stored building peak to the achievement base as the measured value.
 */
#include "game/BuildingsAchievementHandler.h"

#include "game/QelGameSave.h"

namespace qel {

std::optional<double> BuildingsAchievementHandler::measure(const QelGameSave& save) const {
    return static_cast<double>(save.MaxBuildingsOwned);
}

}  // namespace qel
