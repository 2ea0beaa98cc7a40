#pragma once
// Trade routes: the most routes of the main world ever running, the save's
// MaxTransportRoutesOwned; measured when the count rises.
#include "game/QelAchievementHandler.h"

namespace qel {

class TransportRouteCountAchievementHandler : public QelAchievementHandler {
public:
    TransportRouteCountAchievementHandler(QelGame* game, QelGameSave* saveData, AchievementList achievements,
                                          UnlockedCallback achievementUnlockedCallback)
        : QelAchievementHandler(QelBonusType::TransportRouteCountAchievement, game, saveData, std::move(achievements),
                                std::move(achievementUnlockedCallback)) {}

protected:
    std::optional<double> measure(const QelGameSave& save) const override;
};

}  // namespace qel
