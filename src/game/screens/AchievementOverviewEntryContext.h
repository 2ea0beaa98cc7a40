#pragma once
// One row of the achievement list: the achievement's rank (stages reached),
// medal, texts of the current and next stage and the progress towards it.
// Every tick reads the definition the bonus manager keeps up to date, so the
// row follows the stages as they are reached; the texts are formatted again
// only when the stage or the language changed (a closed list does no text
// work per frame).
//
// The definition is shared with the design table and the handlers; the row
// keeps it alive, so a row that outlives its bonus manager never dangles.
// Design data that is shorter than its stage count (a missing threshold row,
// a stage beyond the medal frames, a missing reward entry) shows the nearest
// existing entry instead of reading past the end.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/binding/Property.h"
#include "framework/AchievementDefinition.h"
#include "framework/UpdatedContext.h"

namespace qel::display {

class AchievementOverviewEntryContext : public pryl::UpdatedContext {
public:
    static constexpr const char* LockedIcon = "UI-lock";
    static constexpr const char* EmptyFrame = "UI-Medal_Empty";
    static constexpr const char* TransactionEffect = "Transaction";

    explicit AchievementOverviewEntryContext(std::shared_ptr<pryl::AchievementDefinition> achievement);

    engine::binding::Property<int> AchievementRank{this, "AchievementRank", 0};
    engine::binding::Property<std::string> AchievementName{this, "AchievementName"};
    engine::binding::Property<std::string> Icon{this, "Icon"};
    engine::binding::Property<std::string> FrameImage{this, "FrameImage"};
    engine::binding::Property<bool> IsFirst{this, "IsFirst", false};
    engine::binding::Property<bool> IsLast{this, "IsLast", false};
    engine::binding::Property<bool> IsNormal{this, "IsNormal", false};
    engine::binding::Property<std::string> CurrentDescription{this, "CurrentDescription"};
    engine::binding::Property<std::string> NextDescription{this, "NextDescription"};
    engine::binding::Property<float> Progress{this, "Progress", 0.0f};
    engine::binding::Property<std::string> ProgressText{this, "ProgressText"};
    engine::binding::Property<std::string> CurrentEffectDescription{this, "CurrentEffectDescription"};
    engine::binding::Property<std::string> NextEffectDescription{this, "NextEffectDescription"};
    engine::binding::Property<std::string> AchievementUnlockedText{this, "AchievementUnlockedText"};

    const std::shared_ptr<pryl::AchievementDefinition>& Achievement() const { return achievement; }

    void Update(float elapsed) override;

    // The description key's translation with the thresholds of `stage` as its
    // placeholders (none for a stage below 0 or without a threshold row).
    static std::string DescriptionForStage(const pryl::AchievementDefinition& achievement, int stage);
    // The effect description's translation with the effect value of `stage`
    // (1 below the first stage).
    static std::string EffectForStage(const pryl::AchievementDefinition& achievement, int stage);
    // The effect text of a reward achievement: the translated result item of
    // its reward transaction at `index` (the last entry when the list is shorter).
    static std::string RewardEffect(const pryl::AchievementDefinition& achievement, int index);

protected:
    void updateData();

private:
    static std::vector<std::string> thresholdTexts(const pryl::AchievementDefinition& achievement, int stage);

    std::shared_ptr<pryl::AchievementDefinition> achievement;
    // What the texts were last formatted for.
    struct Shown {
        int Stage;
        std::string Language;
        bool Definitions;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> shown;
};

}  // namespace qel::display
