/*
 * Reports the save's stored route maximum as the measured value, never an empty optional.
 */
#include "game/TransportRouteCountAchievementHandler.h"

#include "game/QelGameSave.h"

namespace qel {

std::optional<double> TransportRouteCountAchievementHandler::measure(const QelGameSave& save) const {
    return static_cast<double>(save.MaxTransportRoutesOwned);
}

}  // namespace qel
