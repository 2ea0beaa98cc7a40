#pragma once
// Guild members: the characters the player has unlocked (Level not
// LOCKED). Measured at the start and when a character pack's result
// closes; its stages hand out reward items.
#include "game/QelAchievementHandler.h"

namespace qel {

class GuildMembersAchievementHandler : public QelAchievementHandler {
public:
    GuildMembersAchievementHandler(QelGame* game, QelGameSave* saveData, AchievementList achievements,
                                   UnlockedCallback achievementUnlockedCallback)
        : QelAchievementHandler(QelBonusType::GuildMembersAchievement, game, saveData, std::move(achievements),
                                std::move(achievementUnlockedCallback)) {}

protected:
    std::optional<double> measure(const QelGameSave& save) const override;
};

}  // namespace qel
