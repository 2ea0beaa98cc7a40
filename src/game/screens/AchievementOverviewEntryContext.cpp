/*
 * Turns an achievement definition into the bound texts, icons and progress of one row. Update runs
 * updateData, which works out rank and stage, refreshes the progress, and then stops early unless
 * the stage, the language or the presence of loaded transactions differs from the last formatting.
 * The static text helpers hold no state, so the unlocked popup's model calls them directly, and
 * the toast calls updateData from its constructor. Stage numbers start at 0 for the first reached
 * stage; below 0 means none reached.
 */
#include "game/screens/AchievementOverviewEntryContext.h"

#include <algorithm>
#include <span>

#include "engine/Localization.h"
#include "engine/Numerics.h"
#include "framework/CalcUtils.h"
#include "framework/TransactionEngine.h"
#include "framework/LocaHelper.h"
#include "framework/TextFormat.h"
#include "game/Definitions.h"
#include "game/QelBonusType.h"
#include "game/screens/ScreenData.h"

namespace qel::display {

namespace {

// Returns a reference, so the optional passed in must outlive the result; the static string gives
// the missing case something lasting to refer to.
const std::string& orEmpty(const std::optional<std::string>& text) {
    static const std::string empty;
    return text ? *text : empty;
}

// Counts stages by their effect values. Without that table the count is 0, so a row at rank 0 is
// both first and last.
int stageCount(const pryl::AchievementDefinition& achievement) {
    return achievement.EffectValues ? static_cast<int>(achievement.EffectValues->size()) : 0;
}

std::string formatWith(const std::string& key, std::span<const pryl::FormatArg> args) {
    return pryl::TextFormat::Format(pryl::CultureInfo::Invariant(), pryl::LocaHelper::TranslateOrKey(key), args);
}

// The frame of a reached stage; stages past the table keep the top medal.
std::string frameForStage(int stage) {
    const auto& frames = Definitions::AchievementFrames;
    // Must come before the clamp: size() - 1 on an empty table would wrap to a huge index.
    if (frames.empty()) return {};
    return frames[std::min<size_t>(static_cast<size_t>(stage), frames.size() - 1)];
}

}  // namespace

AchievementOverviewEntryContext::AchievementOverviewEntryContext(
    std::shared_ptr<pryl::AchievementDefinition> achievement)
    : achievement(std::move(achievement)) {}

void AchievementOverviewEntryContext::Update(float) { updateData(); }

std::vector<std::string> AchievementOverviewEntryContext::thresholdTexts(const pryl::AchievementDefinition& achievement,
                                                                         int stage) {
    std::vector<std::string> texts;
    // The negative check has to precede the cast to size_t, which would turn -1 into a huge index
    // and pick the last row.
    if (stage < 0 || !achievement.ResourceAmounts || achievement.ResourceAmounts->empty()) return texts;
    const auto& rows = *achievement.ResourceAmounts;
    const auto& row = rows[std::min<size_t>(static_cast<size_t>(stage), rows.size() - 1)];
    const std::string& type = orEmpty(achievement.Type);
    // Money and transport capacity goals go through FormatNumber, with the money flag telling the
    // two apart; other types print the plain number.
    const bool money = type == QelBonusType::MoneyGoalsAchievement.Value();
    const bool shortForm = money || type == QelBonusType::TransportCapacityAchievement.Value();
    for (double amount : row)
        texts.push_back(shortForm ? pryl::CalcUtils::FormatNumber(amount, money, false)
                                  : engine::num::FormatInvariant(amount));
    return texts;
}

std::string AchievementOverviewEntryContext::DescriptionForStage(const pryl::AchievementDefinition& achievement,
                                                                 int stage) {
    const auto texts = thresholdTexts(achievement, stage);
    const std::vector<pryl::FormatArg> args(texts.begin(), texts.end());
    return formatWith(orEmpty(achievement.AchievementDescription), args);
}

// With values {2, 5}, stage 0 gives 2 and stage 4 is clamped to index 1 and gives 5. A missing or
// empty table leaves the value at 1.
std::string AchievementOverviewEntryContext::EffectForStage(const pryl::AchievementDefinition& achievement,
                                                            int stage) {
    double value = 1;
    if (stage >= 0 && achievement.EffectValues && !achievement.EffectValues->empty()) {
        const auto& values = *achievement.EffectValues;
        value = values[std::min<size_t>(static_cast<size_t>(stage), values.size() - 1)];
    }
    const pryl::FormatArg args[] = {value};
    return formatWith(orEmpty(achievement.AchievementEffectDescription), args);
}

// Follows the transaction id to its definition, then to the result and its type. The id stays as
// the text if any link is missing. A negative index counts as 0.
std::string AchievementOverviewEntryContext::RewardEffect(const pryl::AchievementDefinition& achievement, int index) {
    std::string reward;
    if (achievement.Transactions && !achievement.Transactions->empty()) {
        const auto& transactions = *achievement.Transactions;
        const std::string& id = transactions[std::min<size_t>(static_cast<size_t>(std::max(index, 0)),
                                                              transactions.size() - 1)];
        // The item the transaction hands out; the transaction's own key when
        // the economy does not know it.
        reward = id;
        if (auto* data = LoadedTransactions(); data && data->ContainsTransactionDefinition(id)) {
            const auto definition = data->GetTransactionDefinition(id);
            std::shared_ptr<pryl::TransactionDefinition::TransactionResult> result =
                definition ? definition->Result : nullptr;
            // The results list is consulted only when the definition has no single result, and
            // just its first entry is used.
            if (!result && definition && definition->Results && !definition->Results->empty())
                result = definition->Results->front();
            if (result && result->Type) reward = *result->Type;
        }
    }
    const pryl::FormatArg args[] = {pryl::LocaHelper::TranslateOrKey(reward)};
    return formatWith(orEmpty(achievement.AchievementEffectDescription), args);
}

void AchievementOverviewEntryContext::updateData() {
    if (!achievement) return;
    const auto& a = *achievement;
    // Folds all negative stages into -1 so that rank starts at 0. With three stages, CurrentStage
    // 0 gives rank 1 and next 1; CurrentStage 2 gives rank 3, which is last, and next stays 2.
    const int stage = a.CurrentStage < 0 ? -1 : a.CurrentStage;
    const int rank = stage + 1;
    const bool first = rank == 0;
    const bool last = rank == stageCount(a);
    const int next = last ? stage : stage + 1;

    // Progress is written before the early return below because it can move while the stage stays
    // the same.
    Progress = static_cast<float>(a.Progress);
    const double percent = engine::num::RoundHalfEven(static_cast<double>(Progress.Get()) * 100.0);
    ProgressText = std::to_string(engine::num::ToInt32Saturating(percent)) + "%";

    // The texts follow the stage, the language and the economy's definitions:
    // they are formatted again only when one of them changed, not every tick.
    Shown now{stage, engine::Localization::Instance().CurrentLanguage(), LoadedTransactions() != nullptr};
    // Transactions that load after the first tick flip the flag in the key, so reward texts that
    // fell back to the transaction id are formatted again.
    if (shown && *shown == now) return;
    shown = std::move(now);

    AchievementRank = rank;
    AchievementName = pryl::LocaHelper::TranslateOrKey(orEmpty(a.AchievementTitle));
    Icon = first ? std::string(LockedIcon) : orEmpty(a.Icon);
    FrameImage = first ? std::string(EmptyFrame) : frameForStage(stage);
    IsFirst = first;
    IsLast = last;
    IsNormal = !first && !last;

    CurrentDescription = first ? std::string() : DescriptionForStage(a, stage);
    NextDescription = DescriptionForStage(a, next);

    if (orEmpty(a.EffectType) == TransactionEffect) {
        // Shows the reward at the next stage's index: 0 with nothing reached, 1 after stage 0.
        // NextEffectDescription is not written in this branch.
        CurrentEffectDescription = RewardEffect(a, first ? 0 : stage + 1);
    } else {
        CurrentEffectDescription = EffectForStage(a, stage);
        NextEffectDescription = EffectForStage(a, next);
    }
}

}  // namespace qel::display
