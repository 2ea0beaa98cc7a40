#pragma once
// One league objective of the design table "Definitions/kazleagueobjectivesdefinition":
// what a season counts and which transaction tags score in it.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/OrderedMap.h"
#include "framework/kaz/KazJson.h"

namespace kaz {

// How the back end ranks a season; the client does not read it.
enum class LeagueType { max = 0, min = 1, count = 2, sum = 3 };

}  // namespace kaz

JSON_ENUM_NAMES(kaz::LeagueType, max, min, count, sum)

namespace kaz {

struct LeagueObjectiveDefinition {
    // Matches KazLeagueCampaign::objectiveId.
    std::optional<std::string> objectiveId;
    // Localisation key of the objective's name.
    std::optional<std::string> locaReference;
    LeagueType leaguetype = LeagueType::max;
    // Transaction tag -> points.
    engine::OrderedMap<std::string, std::int32_t> scoreForTags;
};
KAZ_JSON_FIELDS(LeagueObjectiveDefinition, objectiveId, locaReference, leaguetype, scoreForTags)

}  // namespace kaz
