/*
 * Raises the save's recorded maxima to the highest stage found in the achievement tables, then has
 * the bonus manager measure them. The marks have to be in the save before UpdateBonus runs, and
 * the cache is dropped before the simulation so that it works with the new bonuses. A mark that is
 * already higher is kept.
 */
#include "support/AchievementMarks.h"

#include <algorithm>
#include <string>

#include "game/Definitions.h"
#include "game/QelBonusManager.h"
#include "game/QelGame.h"

namespace testsupport {

void CompleteAchievements(qel::QelGame& game) {
    auto& save = *game.SaveData();
    for (const auto& achievement : qel::Definitions::ACHIEVEMENTS) {
        if (!achievement || !achievement->Type || !achievement->ResourceAmounts) continue;
        // Largest first value among the rows: rows starting with 10 and 50 plus an empty one give
        // 50. If all are empty it stays 0, and the std::max calls below lower no mark.
        double top = 0;
        for (const auto& row : *achievement->ResourceAmounts)
            if (!row.empty()) top = std::max(top, row.front());
        const std::string& type = *achievement->Type;
        if (type == qel::QelBonusType::MoneyGoalsAchievement.Value()) {
            double& max = save.CurrenciesMax.GetOrInsert("Money");
            max = std::max(max, top);
        } else if (type == qel::QelBonusType::BuildingsAchievement.Value()) {
            save.MaxBuildingsOwned = std::max(save.MaxBuildingsOwned, static_cast<std::int32_t>(top));
        } else if (type == qel::QelBonusType::ProductsAchievement.Value()) {
            save.MaxProductsOwned = std::max(save.MaxProductsOwned, static_cast<std::int32_t>(top));
        } else if (type == qel::QelBonusType::TradingpostMultiplierAchievement.Value()) {
            save.MaxTradepostMultiplier = std::max(save.MaxTradepostMultiplier, top);
        } else if (type == qel::QelBonusType::TransportCapacityAchievement.Value()) {
            save.MaxTransportCapacitySum = std::max(save.MaxTransportCapacitySum, top);
        } else if (type == qel::QelBonusType::TransportRouteCountAchievement.Value()) {
            save.MaxTransportRoutesOwned = std::max(save.MaxTransportRoutesOwned, static_cast<std::int32_t>(top));
        }
    }
    auto& bonus = *game.BonusManager();
    // Picks the types by the text "Achievement" in their value, so other bonuses are left alone.
    for (const qel::QelBonusType* type : qel::QelBonusType::All())
        if (type->Value().find("Achievement") != std::string::npos) bonus.UpdateBonus(*type, "");
    bonus.InvalidateCache();
    game.Simulate();
}

}  // namespace testsupport
