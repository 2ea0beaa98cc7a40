/*
 * Turns one measured value of the save into an achievement stage. UpdateBonusEffect finds the
 * achievement, updateOne measures through the family's override, StageFor compares the value with
 * the thresholds, and UpdateAchievement receives both stage and value.
 */
#include "game/QelAchievementHandler.h"

#include <cmath>
#include <limits>

#include "engine/Numerics.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"

namespace qel {

QelAchievementHandler::QelAchievementHandler(const QelBonusType& bonusType, QelGame* game, QelGameSave* saveData,
                                             AchievementList achievements,
                                             UnlockedCallback achievementUnlockedCallback)
    : AchievementHandler(std::move(achievements), std::move(achievementUnlockedCallback)),
      game(game),
      saveData(saveData) {
    type = &bonusType;
}

const QelGameSave* QelAchievementHandler::save() const {
    if (saveData) return saveData;
    return game ? game->SaveData().get() : nullptr;
}

int QelAchievementHandler::StageFor(const pryl::AchievementDefinition& achievement, double progress) {
    // Every comparison with NaN is false, so without this the loop would find no threshold above
    // it and return the last stage.
    if (std::isnan(progress)) progress = 0;
    const size_t stages = achievement.StageCount();
    // Stops at the first larger threshold, so rows must ascend. With 10, 100, 1000 a value of 100
    // stops at index 2 and gives stage 1.
    for (size_t i = 0; i < stages; ++i) {
        const auto& row = (*achievement.ResourceAmounts)[i];
        // A stage without threshold (a table error, reported when the tables
        // load) cannot be reached.
        if (row.empty() || row.front() > progress) return static_cast<int>(i) - 1;
    }
    return static_cast<int>(stages) - 1;
}

std::int64_t QelAchievementHandler::RoundedScore(double progress) {
    const double rounded = engine::num::RoundHalfEven(progress);
    if (std::isnan(rounded)) return 0;
    // 2^63 is the first double beyond the range.
    if (rounded >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    // Strictly below, because -2^63 itself fits; casting a double outside the range is undefined
    // behaviour.
    if (rounded < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

std::int64_t QelAchievementHandler::Log10Score(double progress) {
    if (!(progress > 0)) return 0;
    return RoundedScore(std::log10(progress));
}

void QelAchievementHandler::updateOne(const std::shared_ptr<pryl::AchievementDefinition>& achievement) {
    const QelGameSave* current = save();
    std::optional<double> value = current ? measure(*current) : std::nullopt;
    // No value differs from 0: a measured 0 can still reach a stage whose threshold is 0.
    if (!value) {
        UpdateAchievement(achievement, -1, 0);
        return;
    }
    UpdateAchievement(achievement, StageFor(*achievement, *value), *value);
}

void QelAchievementHandler::UpdateBonusEffect(const std::string& subType) {
    if (auto achievement = GetAchievementBySubType(subType)) updateOne(achievement);
}

}  // namespace qel
