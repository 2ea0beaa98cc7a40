/*
 * Feeds the shared stage logic with the save's MaxProductsOwned, widened to double.
 */
#include "game/ProductsAchievementHandler.h"

#include "game/QelGameSave.h"

namespace qel {

std::optional<double> ProductsAchievementHandler::measure(const QelGameSave& save) const {
    return static_cast<double>(save.MaxProductsOwned);
}

}  // namespace qel
