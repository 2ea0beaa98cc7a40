#pragma once
// The VIP standing of a network user.
#include "engine/Json.h"

namespace kaz {

struct KazVIP {
    int rank = 0;
};
JSON_FIELDS(KazVIP, rank)

}  // namespace kaz
