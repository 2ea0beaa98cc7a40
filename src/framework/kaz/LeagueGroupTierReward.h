#pragma once
// The reward of one placement in one tier of a league group.
#include <cstdint>

#include "framework/kaz/KazJson.h"

namespace kaz {

struct LeagueGroupTierReward {
    // Amounts of the group's two reward transactions.
    std::int32_t reward1Amount = 0;
    std::int32_t reward2Amount = 0;
    // This placement moves the player up, or down, a tier.
    bool increase = false;
    bool decrease = false;
};
KAZ_JSON_FIELDS(LeagueGroupTierReward, reward1Amount, reward2Amount, increase, decrease)

}  // namespace kaz
