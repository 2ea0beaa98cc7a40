#pragma once
// The league groups of one game, from the design table "Definitions/kazleaguegroupsdefinition".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/kaz/KazJson.h"
#include "framework/kaz/LeagueGroupTierReward.h"

namespace kaz {

struct LeagueGroupDefinition {
    // The game prefix in lower case.
    std::optional<std::string> game;
    // Players per group.
    std::int32_t groupsize = 0;
    std::optional<std::string> reward1Transaction;
    std::optional<std::string> reward2Transaction;
    // By tier, then by 0-based placement.
    std::vector<std::vector<LeagueGroupTierReward>> tierRewards;
};
KAZ_JSON_FIELDS(LeagueGroupDefinition, game, groupsize, reward1Transaction, reward2Transaction, tierRewards)

}  // namespace kaz
