#pragma once
// The VIP standing of a network user.
#include <cstdint>

#include "framework/kaz/KazJson.h"

namespace kaz {

struct KazVIP {
    std::int32_t points = 0;
    std::int32_t rank = 0;
    std::int32_t pointsCurrentRank = 0;
    std::int32_t pointsNextRank = 0;
};
KAZ_JSON_FIELDS(KazVIP, points, rank, pointsCurrentRank, pointsNextRank)

}  // namespace kaz
