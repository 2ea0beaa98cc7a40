#pragma once
// One league of the network's league seasons.
#include <optional>
#include <string>

#include "engine/Json.h"

namespace kaz {

struct KazLeague {
    std::optional<std::string> leagueId;
    std::optional<std::string> name;
};
JSON_FIELDS(KazLeague, leagueId, name)

}  // namespace kaz
