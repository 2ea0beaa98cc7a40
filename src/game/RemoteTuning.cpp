/*
 * Reads the remotely configured values and applies those that touch the design tables: first the
 * choice of quest table, then the product prices, and last the amounts of three quests. The order
 * matters for the quests, because the fallback amounts are looked up in the table that the refresh
 * has just chosen. Many reads throw their result away, since the read itself is what counts here.
 */
#include "game/RemoteTuning.h"

#include <string>
#include <string_view>
#include <utility>

#include "engine/Log.h"
#include "framework/Constants.h"
#include "game/Definitions.h"
#include "game/GameConfig.h"
#include "game/QelGameSave.h"
#include "game/WorldSetup.h"

namespace qel {

namespace {

// The amount the first main-world quest for the product asks, or 0.
double tuningQuestAmount(std::string_view product) {
    // A missing table and a product without a quest both give 0, which the caller's test for
    // amounts above 0 can tell from a real one.
    const auto* steps = Definitions::UNLOCKSTEPS.Find(WorldSetup::MainWorld);
    if (!steps) return 0;
    for (const auto& step : *steps)
        if (step.Product == product) return step.Amount;
    return 0;
}

}  // namespace

void RemoteTuning::Apply(const QelGameSave& save, bool newUserRead) {
    auto& constants = pryl::Constants::Instance();
    using Range = GameConfig::Range;
    auto flag = [&](std::string_view key) { return constants.GetRemoteBool(key, newUserRead, true); };
    auto text = [&](std::string_view key) { return constants.GetRemoteString(key, newUserRead, true); };
    auto number = [&](std::string_view key, Range range, double fallback) {
        return GameConfig::RemoteNumber(key, range, fallback, newUserRead, true);
    };

    flag("ZoneAnimation");
    // A save with LegacyQuest set keeps the gold table, and UseGoldQuest is then not even read;
    // for other saves that flag picks the table.
    std::string quests = "UnlockStepsGold";
    if (!save.LegacyQuest) quests = flag("UseGoldQuest") ? "UnlockStepsGold" : "UnlockSteps";
    // A failed refresh is only logged, and the rest of the tuning still runs.
    if (auto error = Definitions::RefreshQuests(quests)) engine::Log::Error("Quests not refreshed: " + *error);
    // A price multiplier of 0 (a missing value) would make every good worthless.
    Definitions::RefreshProductPrices(number("ProductPriceMultiplier", Range::Positive(), 1.0));
    text("UseNotification");
    flag("UseCharacterAnims");
    flag("UseQuestCompletionAnim");
    number("CycleBoostTime", Range::Positive(), 1800.0);
    number("CycleBoostStrength", Range::Positive(), GameConfig::DefaultCycleBoostStrength);
    number("ManualTapMultiplier", Range::Positive(), 1.0);
    flag("UseDailyRewardAd");
    flag("HidePremiumTier1");
    flag("UseNewPrestige");
    flag("ShowPrestigeFirstUnlocked");
    flag("ShowVideoCharacterBox");
    flag("GlobalSpeedBoost");
    text("GlobalSpeedBoostFactors");
    text("GlobalSpeedBoostTimes");
    flag("x3OfflineIncome");
    flag("VideoExperience");
    flag("UseDailyRewardNotification");
    flag("UseQuestFinishedNotification");
    text("ShowBraskPromo");
    // A quest asking for 0 would be claimed at once; keep the table's amount then.
    for (const auto& [key, product] : {std::pair<const char*, const char*>{"WoodQuestOverride", "Wood"},
                                       {"MeatQuestOverride", "Meat"},
                                       {"LeatherQuestOverride", "Leather"}}) {
        // Looked up only now, after RefreshQuests, so that the fallback belongs to the table in
        // use.
        const double fallback = tuningQuestAmount(product);
        const double amount = number(key, Range::Positive(), fallback);
        if (amount > 0) Definitions::UpdateQuestDefinition(product, amount);
    }
}

}  // namespace qel
