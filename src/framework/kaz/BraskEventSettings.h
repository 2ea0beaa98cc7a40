/*
 * Holds plain values whose initializers serve as the defaults, followed by the lists of names that
 * the JSON macros work from. KazEventTrail derives from the struct, so each trail carries a full
 * set of these values. Nothing here checks a range or compares the values with each other.
 */
#pragma once
// Tuning of another of the maker's games' event mode, carried by battle-pass
// trails. Read from the wire and kept; this game does not play it. Each
// member's default applies when its key is absent.
#include <cstdint>
#include <optional>
#include <string>

#include "framework/kaz/KazJson.h"

namespace kaz {

struct BraskEventSettings {
    // GoalType below is text and not this enum, so it can hold a name that is not listed here;
    // whoever reads it has to convert it and handle a mismatch.
    enum class GoalTypes { CraftProduct = 0, ReachLevel = 1, CollectTokens = 2 };

    bool ResetsEnabled = true;
    bool AchievementsEnabled = false;
    bool MissionsEnabled = true;
    std::int32_t VendorCapacity = 10;
    double ResetLoreMultiplier = 1;
    double VendorGain = 1;
    double BaseIncome = 1;
    double ResearchSpeed = 1;
    double OfflineProgress = 1;
    double ProductionSpeed = 1;
    double ClickOutput = 1;
    double OreOutput = 1;
    double VendorBoostMultiplier = 10;
    double ResearchBoostMultiplier = 20;
    double OfflineBoostMultiplier = 10;
    double ClickBoostMultiplier = 10;
    double ProductionSpeedBoostMultiplier = 2;
    std::int32_t MaxLevel = 120;
    std::int32_t TokenDropCadence = 4;
    // Starts with a value, while the goal and blueprint texts below start empty.
    std::optional<std::string> Difficulty = "Easy";
    std::optional<std::string> GoalType;
    std::optional<std::string> GoldGoal;
    std::optional<std::string> SilverGoal;
    std::optional<std::string> BronzeGoal;
    std::optional<std::string> RareBlueprint1;
    std::optional<std::string> RareBlueprint2;
    std::optional<std::string> RareBlueprint3;
    std::int32_t GoldMedals = 3;
    std::int32_t SilverMedals = 2;
    std::int32_t BronzeMedals = 1;
    std::int32_t LevelSoftCap = 10;
    std::int32_t FameSoftCap = 10;
    std::int32_t GemsOnSlider = 15;
    float Duration = 72;
};
// A member added to the struct must be named here too, or it keeps its default whatever the wire
// says.
KAZ_JSON_FIELDS(BraskEventSettings, ResetsEnabled, AchievementsEnabled, MissionsEnabled, VendorCapacity,
                ResetLoreMultiplier, VendorGain, BaseIncome, ResearchSpeed, OfflineProgress, ProductionSpeed,
                ClickOutput, OreOutput, VendorBoostMultiplier, ResearchBoostMultiplier, OfflineBoostMultiplier,
                ClickBoostMultiplier, ProductionSpeedBoostMultiplier, MaxLevel, TokenDropCadence, Difficulty,
                GoalType, GoldGoal, SilverGoal, BronzeGoal, RareBlueprint1, RareBlueprint2, RareBlueprint3,
                GoldMedals, SilverMedals, BronzeMedals, LevelSoftCap, FameSoftCap, GemsOnSlider, Duration)

}  // namespace kaz

// Repeats the enumerators, so a new goal type has to be added in both places.
JSON_ENUM_NAMES(kaz::BraskEventSettings::GoalTypes, CraftProduct, ReachLevel, CollectTokens)
