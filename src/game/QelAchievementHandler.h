#pragma once
// The base of the game's seven achievement families: each measures one value
// of the game (mostly a high-water mark of the save) and takes the stage from
// its achievements' thresholds, the first number of each stage's row.
//
// The stage is the index of the first threshold above the value, minus 1:
// a value equal to a threshold reaches that stage, a value below the first is
// stage -1, and one above all is the last stage. A value that is not a number
// (a damaged save) counts as 0, so it never reaches every stage at once.
//
// Every achievement of a family measures the family's one value.
// UpdateBonusEffect(subType) measures the achievement found by the sub-type
// (a family of one achievement without sub-type answers every sub-type);
// the game asks with the empty sub-type.
#include <cstdint>
#include <optional>
#include <string>

#include "framework/AchievementHandler.h"
#include "game/QelBonusType.h"

namespace qel {

class QelGame;
class QelGameSave;

class QelAchievementHandler : public pryl::AchievementHandler {
public:
    // The save holds the measured values and outlives the handler; without
    // it the game's save is read, and without either every value is 0.
    QelAchievementHandler(const QelBonusType& bonusType, QelGame* game, QelGameSave* saveData,
                          AchievementList achievements, UnlockedCallback achievementUnlockedCallback);

    void UpdateBonusEffect(const std::string& subType) override;

    // The stage a value reaches (see above).
    static int StageFor(const pryl::AchievementDefinition& achievement, double progress);
    // log10 of the value to the nearest integer, halves to even; 0 for a
    // value that is not above 0.
    static std::int64_t Log10Score(double progress);
    // The value to the nearest integer, halves to even, clamped to int64.
    static std::int64_t RoundedScore(double progress);

protected:
    // The measured value; nullopt when the game holds none yet (stage -1,
    // value 0).
    virtual std::optional<double> measure(const QelGameSave& save) const = 0;

    const QelGameSave* save() const;

    QelGame* game;

private:
    void updateOne(const std::shared_ptr<pryl::AchievementDefinition>& achievement);

    QelGameSave* saveData;
};

}  // namespace qel
