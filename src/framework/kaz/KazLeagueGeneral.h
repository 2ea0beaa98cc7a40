#pragma once
// The league standing of one game user, sent whole with a cloud save.
#include <cstdint>
#include <memory>

#include "framework/kaz/KazJson.h"
#include "framework/kaz/KazLeague.h"

namespace kaz {

struct KazLeagueGeneral {
    // Null while the user has not joined a league.
    std::shared_ptr<KazLeague> currentLeague;
    std::int32_t tier = 0;
    // The season index the user last played.
    std::int32_t lastPlayedSeason = 0;
};
KAZ_JSON_FIELDS(KazLeagueGeneral, currentLeague, tier, lastPlayedSeason)

}  // namespace kaz
