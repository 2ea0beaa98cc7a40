#pragma once
// One save slot of a network user in one game: the game user's id and the
// label -> value pairs the game reported for it.
#include <optional>
#include <string>

#include "engine/Json.h"
#include "engine/OrderedMap.h"

namespace kaz {

struct KazGameUser {
    std::optional<std::string> id;
    engine::OrderedMap<std::string, std::string> meta;
};
JSON_FIELDS(KazGameUser, id, meta)

}  // namespace kaz
