#pragma once
// One league objective: the tags that score in the league.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Json.h"
#include "engine/OrderedMap.h"

namespace kaz {

struct LeagueObjectiveDefinition {
    std::optional<std::string> objectiveId;
    engine::OrderedMap<std::string, std::int32_t> scoreForTags;
};
JSON_FIELDS(LeagueObjectiveDefinition, objectiveId, scoreForTags)

}  // namespace kaz
