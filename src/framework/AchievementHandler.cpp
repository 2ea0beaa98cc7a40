/*
 * Tracks staged achievements, turns their stages into multipliers and reacts when a stage is
 * reached. Init resets the records, indexes them by sub-type and effect type, and calls
 * UpdateBonusEffect for each. UpdateAchievement takes a measured stage and value, stores them,
 * signals a changed effect, grants reward items and queues a report. SubmitAchievement fixes the
 * report's data at once, and the routine it returns waits for authentication before sending.
 */
#include "framework/AchievementHandler.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Numerics.h"
#include "framework/AppManagers.h"
#include "framework/MainThreadDispatcher.h"
#include "framework/PrylMain.h"
#include "framework/GamesService.h"
#include "framework/TransactionEngine.h"

namespace pryl {

namespace {

// Returns a reference, so an absent value needs a static empty string that outlives the call.
const std::string& text(const std::optional<std::string>& value) {
    static const std::string empty;
    return value ? *value : empty;
}

// The threshold of a stage: the first value of its row.
std::optional<double> threshold(const AchievementDefinition& achievement, int stage) {
    // A negative stage, a missing table, a stage beyond the last row and an empty row all give
    // nullopt, so callers must handle a stage without threshold.
    if (stage < 0 || !achievement.ResourceAmounts) return std::nullopt;
    const auto& rows = *achievement.ResourceAmounts;
    if (static_cast<size_t>(stage) >= rows.size() || rows[static_cast<size_t>(stage)].empty()) return std::nullopt;
    return rows[static_cast<size_t>(stage)].front();
}

}  // namespace

AchievementHandler::AchievementHandler(AchievementList list, UnlockedCallback callback)
    : achievementUnlockedCallback(std::move(callback)) {
    achievements.reserve(list.size());
    // Null entries are dropped here, which lets the loops in Init dereference without a check.
    for (auto& achievement : list)
        if (achievement) achievements.push_back(std::move(achievement));
}

void AchievementHandler::Init() {
    achievementSubtypeDictionary.Clear();
    achievementResourceDictionary.Clear();
    for (const auto& achievement : achievements) {
        // What an earlier game model measured does not belong to this one.
        achievement->CurrentStage = -1;
        achievement->Progress = 0;
        achievement->CurrentValue = 0;
    }
    // A separate loop, so that all records are reset before the first UpdateBonusEffect call runs.
    for (const auto& achievement : achievements) {
        // A record with a repeated sub-type is missing from this index but is still added to the
        // effect-type index below.
        if (!achievementSubtypeDictionary.Add(achievement->SubType, achievement))
            engine::Log::Warning("Achievement sub-type \"" + achievement->SubType + "\" appears twice; " +
                                 text(achievement->AchievementTitle) + " is not found by it");
        if (achievement->EffectType)
            achievementResourceDictionary.GetOrInsert(*achievement->EffectType).push_back(achievement);
        UpdateBonusEffect(achievement->SubType);
    }
    // UpdateAchievement runs the unlocked callback only when this is set, so stages found by the
    // loop above before then are not announced.
    initialized = true;
}

std::shared_ptr<AchievementDefinition> AchievementHandler::GetAchievementBySubType(const std::string& sub) const {
    // A lone achievement without a sub-type answers for whatever sub-type is asked.
    if (achievements.size() == 1 && achievements.front()->SubType.empty()) return achievements.front();
    return achievementSubtypeDictionary.Get(sub, nullptr);
}

AchievementHandler::AchievementList AchievementHandler::GetAchievementByEffectType(const std::string& effect) const {
    return achievementResourceDictionary.Get(effect, AchievementList{});
}

double AchievementHandler::stageEffect(const AchievementDefinition& achievement) {
    int stage = achievement.CurrentStage;
    // 1.0 is the neutral factor for an achievement with no stage reached. With effect values 2 and
    // 3, stage 1 gives 3.
    if (stage < 0 || !achievement.EffectValues) return 1.0;
    const auto& values = *achievement.EffectValues;
    // A stage without effect value is a table error; it multiplies nothing.
    return static_cast<size_t>(stage) < values.size() ? values[static_cast<size_t>(stage)] : 1.0;
}

double AchievementHandler::GetMultiplierBySubtype(const std::string& sub) {
    auto achievement = GetAchievementBySubType(sub);
    return achievement ? stageEffect(*achievement) : 1.0;
}

double AchievementHandler::GetMultiplierByResource(const std::string& resource) {
    const AchievementList* onResource = achievementResourceDictionary.Find(resource);
    if (!onResource) return 1.0;
    double product = 1.0;
    // Effects on one resource multiply: 2 and 1.5 give 3, and an achievement with no stage reached
    // leaves the product as it is.
    for (const auto& achievement : *onResource) product *= stageEffect(*achievement);
    return product;
}

void AchievementHandler::UpdateAchievement(const std::shared_ptr<AchievementDefinition>& achievement, int newStage,
                                           double currentProgress) {
    if (!achievement) return;
    // Read before the overwrite, because the checks below compare the old stage with the new one.
    int previous = achievement->CurrentStage;
    achievement->CurrentStage = newStage;
    achievement->CurrentValue = currentProgress;
    int lastStage = static_cast<int>(achievement->StageCount()) - 1;
    if (newStage < lastStage) {
        auto next = threshold(*achievement, newStage + 1);
        // Progress is counted from zero, not from the stage already reached: with thresholds 10
        // and 50, stage 0 and a value of 20 give 20 / 50 = 0.4. A missing or zero threshold gives
        // 0 and avoids the division.
        achievement->Progress = next && *next != 0 ? currentProgress / *next : 0.0;
    } else {
        // Reached at the last stage, and also by an achievement without stages, where lastStage is
        // -1.
        achievement->Progress = 1.0;
    }
    // A drop in stage also changes the multiplier, so this tests for a difference, not a rise.
    if (previous != newStage) EffectChanged();

    // Entered when the stage rises, or while the flag is unset even if it did not rise. A jump
    // from 0 to 2 enters once, and the reward and report steps cover stages 0 to 2 themselves.
    if ((newStage >= 0 && previous < newStage) || !achievementEffectsUpdated) {
        if (achievement->EffectType == "Transaction" && achievement->Transactions)
            grantStageRewards(*achievement, newStage);
        // A report for no stage would end at once: none is queued.
        if (newStage >= 0) MainThreadDispatcher::ExecuteCoroutineOnMainThread(
            SubmitAchievement(achievement, newStage, currentProgress));
        if (initialized && achievementUnlockedCallback) achievementUnlockedCallback(achievement);
    }
    achievementEffectsUpdated = true;
}

TransactionEngine* AchievementHandler::rewardDataManager() const {
    // The handler's own dataManager takes precedence over the application's; grantStageRewards
    // checks the result for null.
    if (dataManager) return dataManager;
    return AppTransactions();
}

void AchievementHandler::grantStageRewards(const AchievementDefinition& achievement, int newStage) {
    const auto& rewards = *achievement.Transactions;
    TransactionEngine* manager = rewardDataManager();
    // Starts at stage 0 each time, so a reward left over from an earlier stage is caught up. The
    // item amount decides whether a stage still has something to hand out.
    for (int i = 0; i <= newStage; ++i) {
        if (static_cast<size_t>(i) >= rewards.size()) {
            engine::Log::Warning("Achievement " + text(achievement.AchievementTitle) + " has no reward for stage " +
                                 std::to_string(i));
            // Later stages would lie beyond the list too, so the loop ends, whereas an undefined
            // item skips just its own stage.
            break;
        }
        const std::string& item = rewards[static_cast<size_t>(i)];
        if (!manager) {
            // The reward item stays in the save and is handed out at the next measurement.
            engine::Log::Warning("No data manager for the reward " + item);
            return;
        }
        if (!manager->ContainsTransactionDefinition(item)) {
            engine::Log::Warning("Achievement reward not defined: " + item);
            continue;
        }
        if (manager->GetItemAmount(item) < 1) continue;  // handed out before
        if (!manager->ExecuteTransaction(item, false, true, 1))
            engine::Log::Warning("Achievement reward failed: " + item);
    }
}

std::int64_t AchievementHandler::getLeaderboardScore(double progress) {
    double rounded = engine::num::RoundHalfEven(progress);
    // The negated range test also catches NaN, for which both comparisons are false; casting such
    // a value to an integer would be undefined.
    if (!(rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::max())))
        throw std::out_of_range("Value was either too large or too small for an Int32.");
    return static_cast<std::int64_t>(rounded);
}

engine::Routine AchievementHandler::SubmitAchievement(const std::shared_ptr<AchievementDefinition>& achievement,
                                                      int newStage, double progress) {
    // The score is computed now, not after the wait for authentication. A failed conversion is
    // kept as text, so the achievement stages are still reported and the routine logs the reason
    // later.
    std::optional<std::int64_t> score;
    std::string scoreError;
    if (achievement && newStage >= 0 && !text(achievement->SocialLeaderboardIdGoogle).empty()) {
        try {
            score = getLeaderboardScore(progress);
        } catch (const std::exception& e) {
            scoreError = e.what();
        }
    }
    return reportRoutine(achievement, newStage, score, std::move(scoreError));
}

// Parameters are taken by value because the coroutine outlives its caller while it checks once a
// second for authentication; references could dangle by then.
engine::Routine AchievementHandler::reportRoutine(std::shared_ptr<AchievementDefinition> achievement, int newStage,
                                                  std::optional<std::int64_t> score, std::string scoreError) {
    if (!achievement || newStage < 0) co_return;
    while (!GamesService::IsAuthenticated()) co_await engine::WaitRealtime{1.0};

    const std::string& title = text(achievement->AchievementTitle);
    if (achievement->SocialAchievementIdsGoogle) {
        const auto& ids = *achievement->SocialAchievementIdsGoogle;
        // Reports each stage up to newStage, not just the latest. With ids "a", "" and "c" and
        // newStage 2, "a" and "c" are sent; a shorter id list ends the loop early.
        for (int i = 0; i <= newStage && static_cast<size_t>(i) < ids.size(); ++i) {
            const std::string& id = ids[static_cast<size_t>(i)];
            if (id.empty()) continue;
            engine::Log::Info("Submit achievement " + title + " " + id + " " + std::to_string(i));
            // The id is captured by copy, as the callback may run after this routine has finished.
            GamesService::Sdk().ReportProgress(id, 100.0, [id](bool success) {
                engine::Log::Info("Reporting achievement done " + id + " " + (success ? "True" : "False"));
            });
        }
    }

    const std::string& board = text(achievement->SocialLeaderboardIdGoogle);
    // An achievement without a leaderboard ends here, so the missing-score warning below concerns
    // just those that have one.
    if (board.empty()) co_return;
    if (!score) {
        engine::Log::Warning("Leaderboard score of " + title + " not reported: " + scoreError);
        co_return;
    }
    engine::Log::Info("Submit leaderboard " + title + " " + board + " " + std::to_string(newStage));
    GamesService::Sdk().ReportScore(*score, board, [board](bool success) {
        engine::Log::Info("Reporting leaderboard done " + board + " " + (success ? "True" : "False"));
    });
}

}  // namespace pryl
