#pragma once
// One save slot of a network user in one game.
#include <optional>
#include <string>

#include "engine/OrderedMap.h"
#include "framework/kaz/KazJson.h"

namespace kaz {

struct KazGame {
    // The game user id of the slot.
    std::optional<std::string> id;
    // The game's token of that user.
    std::optional<std::string> authToken;
    // Unix seconds of the slot's last login, as text.
    std::optional<std::string> lastlogin;
    // Label -> value pairs as the game last sent them, shown in the hub.
    engine::OrderedMap<std::string, std::string> meta;
};
KAZ_JSON_FIELDS(KazGame, id, authToken, lastlogin, meta)

// The older name of the record.
using KazGameUser = KazGame;

}  // namespace kaz
