#pragma once
// The league a game user has joined: the sort keys address the user's row and
// the bounds of the user's group in the back end's league table.
#include <optional>
#include <string>

#include "framework/kaz/KazJson.h"

namespace kaz {

struct KazLeague {
    std::optional<std::string> gameId;
    std::optional<std::string> leagueId;
    std::optional<std::string> userSortKey;
    std::optional<std::string> startSortKey;
    std::optional<std::string> endSortKey;
    std::optional<std::string> campaignHashId;
};
KAZ_JSON_FIELDS(KazLeague, gameId, leagueId, userSortKey, startSortKey, endSortKey, campaignHashId)

}  // namespace kaz
