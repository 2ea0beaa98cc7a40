#pragma once
// The league record of one game user, sent whole with a cloud save.
#include "engine/Json.h"
#include "network/KazLeague.h"

namespace kaz {

struct KazLeagueGeneral {
    KazLeague currentLeague;
    int tier = 0;
    int lastPlayedSeason = 0;
};
JSON_FIELDS(KazLeagueGeneral, currentLeague, tier, lastPlayedSeason)

}  // namespace kaz
