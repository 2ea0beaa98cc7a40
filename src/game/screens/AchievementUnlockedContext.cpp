/*
 * Copies name, icon and effect text from the definition once, at construction, using the list
 * row's static helpers; Update does nothing, so later stage changes do not show.
 */
#include "game/screens/AchievementUnlockedContext.h"

#include "framework/LocaHelper.h"
#include "game/screens/AchievementOverviewEntryContext.h"

namespace qel::display {

AchievementUnlockedContext::AchievementUnlockedContext(const std::shared_ptr<pryl::AchievementDefinition>& achievement) {
    if (!achievement) return;
    AchievementName = pryl::LocaHelper::TranslateOrKey(achievement->AchievementTitle.value_or(""));
    Icon = achievement->Icon.value_or("");
    const int stage = achievement->CurrentStage;
    // Passes the stage unchanged. Below 0, RewardEffect takes the first transaction and
    // EffectForStage uses the value 1.
    Description = achievement->EffectType.value_or("") == AchievementOverviewEntryContext::TransactionEffect
                      ? AchievementOverviewEntryContext::RewardEffect(*achievement, stage)
                      : AchievementOverviewEntryContext::EffectForStage(*achievement, stage);
}

}  // namespace qel::display
