#pragma once
// The base of a game's achievement handlers: one family of staged
// achievements, each multiplying the resource named by its EffectType by the
// effect value of the stage reached, or (EffectType "Transaction") handing
// out one reward item per stage. Stage rises are reported to the platform's
// games service and to the unlock callback.
//
// A game's handler passes its achievements and unlock callback to this
// constructor and implements UpdateBonusEffect(subtype): find the achievement
// (GetAchievementBySubType), measure its value, take the stage (the index of
// the last stage whose threshold the value reaches, -1 for none) and call
// UpdateAchievement. It may override getLeaderboardScore.
//
// Stages live in memory only (the records are shared with the design table):
// Init forgets what an earlier game model measured and measures every
// achievement afresh, without unlock callbacks, so every start behaves the
// same. The stage rewards survive restarts because their items are consumed
// in the save.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/OrderedMap.h"
#include "engine/Routine.h"
#include "framework/AchievementDefinition.h"
#include "framework/BonusHandler.h"

namespace pryl {

class TransactionEngine;

class AchievementHandler : public BonusHandler {
public:
    using AchievementList = std::vector<std::shared_ptr<AchievementDefinition>>;
    using UnlockedCallback = std::function<void(const std::shared_ptr<AchievementDefinition>&)>;

    // Null entries are dropped.
    AchievementHandler(AchievementList achievements, UnlockedCallback achievementUnlockedCallback);

    // Achievements never run out.
    double GetRemainingBonusTime(const std::string&) override { return -1; }
    // Indexes the achievements by sub-type and effect and measures each once.
    void Init() override;
    // The effect of the achievement of that sub-type at its stage; 1 before
    // its first stage.
    double GetMultiplierBySubtype(const std::string& subtype) override;
    // The product of the stage effects of the achievements on that resource.
    double GetMultiplierByResource(const std::string& resource) override;

    // With one achievement whose SubType is "", that one for any sub-type;
    // otherwise the one of that sub-type, or null.
    std::shared_ptr<AchievementDefinition> GetAchievementBySubType(const std::string& subtype) const;
    // A new list; empty when none.
    AchievementList GetAchievementByEffectType(const std::string& effect) const;

    // Records a measurement: the stage, the value and the progress towards
    // the next stage. On a rise (or the handler's very first measurement) the
    // held reward items of stages 0 to newStage are consumed, a report to the
    // games service is queued on the main thread, and after Init the unlock
    // callback is told.
    void UpdateAchievement(const std::shared_ptr<AchievementDefinition>& achievement, int newStage,
                           double currentProgress);
    // The report routine: waits (testing once a real second) until a
    // games-service user is signed in, then reports every reached stage's
    // achievement id as unlocked and the leaderboard score. The routine keeps
    // only the record and the score, so it may outlive this handler.
    engine::Routine SubmitAchievement(const std::shared_ptr<AchievementDefinition>& achievement, int newStage,
                                      double progress);

    const AchievementList& GetAchievements() const { return achievements; }

    // The leaderboard score of a measured value: by default the value
    // rounded half to even; std::out_of_range beyond the 32-bit range (and
    // for NaN), which skips the leaderboard report.
    virtual std::int64_t getLeaderboardScore(double progress);

    // The data manager the stage rewards go through; unset, the application
    // object's.
    void SetDataManager(TransactionEngine* manager) { dataManager = manager; }

protected:
    AchievementList achievements;
    engine::OrderedMap<std::string, std::shared_ptr<AchievementDefinition>> achievementSubtypeDictionary;
    engine::OrderedMap<std::string, AchievementList> achievementResourceDictionary;
    // Some achievement of this handler has been measured once.
    bool achievementEffectsUpdated = false;

private:
    static double stageEffect(const AchievementDefinition& achievement);
    void grantStageRewards(const AchievementDefinition& achievement, int newStage);
    TransactionEngine* rewardDataManager() const;
    static engine::Routine reportRoutine(std::shared_ptr<AchievementDefinition> achievement, int newStage,
                                         std::optional<std::int64_t> score, std::string scoreError);

    bool initialized = false;
    UnlockedCallback achievementUnlockedCallback;
    TransactionEngine* dataManager = nullptr;
};

}  // namespace pryl
