#pragma once
// The signed-in network user.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/OrderedMap.h"
#include "network/KazGameUser.h"
#include "network/KazLeagueGeneral.h"
#include "network/KazVIP.h"

namespace kaz {

struct KazUser {
    // Sent as the header "veskhubid" when not empty.
    std::string id;
    // Unix seconds.
    std::int64_t lastLogin = 0;
    // Game user id -> league record; may be absent.
    std::optional<engine::OrderedMap<std::string, KazLeagueGeneral>> leagues;
    std::shared_ptr<KazVIP> vip;
    // Game prefix in lower case -> the user's saves of that game.
    engine::OrderedMap<std::string, std::vector<KazGameUser>> gameUsers;

    // The last login as the full date-and-time text ("Thursday, 01 January
    // 2026 00:00:00", UTC, invariant culture).
    std::string GetLastLogin() const;
};
JSON_FIELDS(KazUser, id, lastLogin, leagues, vip, gameUsers)

}  // namespace kaz
