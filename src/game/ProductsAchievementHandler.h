#pragma once
// Products: the most kinds of product the main world has made, the save's
// MaxProductsOwned.
#include "game/QelAchievementHandler.h"

namespace qel {

class ProductsAchievementHandler : public QelAchievementHandler {
public:
    ProductsAchievementHandler(QelGame* game, QelGameSave* saveData, AchievementList achievements,
                               UnlockedCallback achievementUnlockedCallback)
        : QelAchievementHandler(QelBonusType::ProductsAchievement, game, saveData, std::move(achievements),
                                std::move(achievementUnlockedCallback)) {}

protected:
    std::optional<double> measure(const QelGameSave& save) const override;
};

}  // namespace qel
