#pragma once
// One staged achievement, read from the game's achievement table. Stage k is
// reached when the thresholds of stages 0 to k are reached; the per-stage
// arrays give one value per stage. The last three members are run-time state
// kept by the achievement handlers: every start re-measures them.
//
// Handlers share the records with the table (std::shared_ptr), so a stage
// recorded by a handler is what the overview screens show.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/JsonFwd.h"

namespace pryl {

struct AchievementDefinition {
    // Text keys; the key itself is shown when it has no translation.
    std::optional<std::string> AchievementTitle;
    std::optional<std::string> AchievementDescription;
    std::optional<std::string> AchievementEffectDescription;
    // The achievement's kind: the value of the bonus type whose handler measures it.
    std::optional<std::string> Type;
    // Key among the achievements of one handler.
    std::string SubType;
    // The resource the effect multiplies; "Transaction" marks achievements
    // whose stages hand out reward items instead.
    std::optional<std::string> EffectType;
    // Per stage: the reward item handed out when the stage is reached.
    std::optional<std::vector<std::string>> Transactions;
    // Per stage: the thresholds; the first value of a stage's row is its threshold.
    std::optional<std::vector<std::vector<double>>> ResourceAmounts;
    // Per stage: the multiplier once the stage is reached.
    std::optional<std::vector<double>> EffectValues;
    std::optional<std::vector<std::string>> SocialAchievementIdsGoogle;
    std::optional<std::vector<std::string>> SocialAchievementIdsApple;
    std::optional<std::string> SocialLeaderboardIdGoogle;
    std::optional<std::string> SocialLeaderboardIdApple;
    std::optional<std::string> Icon;

    // Highest stage reached; -1 for none.
    std::int32_t CurrentStage = -1;
    // Progress towards the next stage, 0 to 1.
    double Progress = 0;
    // The measured value of the last update.
    double CurrentValue = 0;

    // Number of stages: the rows of ResourceAmounts.
    size_t StageCount() const { return ResourceAmounts ? ResourceAmounts->size() : 0; }
};

JSON_FIELDS(AchievementDefinition, AchievementTitle, AchievementDescription, AchievementEffectDescription, Type,
            SubType, EffectType, Transactions, ResourceAmounts, EffectValues, SocialAchievementIdsGoogle,
            SocialAchievementIdsApple, SocialLeaderboardIdGoogle, SocialLeaderboardIdApple, Icon, CurrentStage,
            Progress, CurrentValue)

}  // namespace pryl
