#pragma once
// One pending reward of the offer wall's reward service (one object of its
// JSON array answer), and the checks a record must pass before it is booked.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/JsonFwd.h"

namespace pryl {

struct OfferWallReward {
    std::string UserId;
    std::string Timestamp;
    // The reward's id at the service; the booked transaction's Info.
    std::string EventId;
    std::string ItemName;
    bool Claimed = false;
    std::int32_t Rewards = 0;

    // The record as the service sent it, or the reason it cannot be booked:
    // not an object, Rewards not a whole number from 1 to 2^31-1, UserId other
    // than the player's (both trimmed), Claimed true (or not a bool), EventId
    // missing or empty. Timestamp and ItemName are informative only.
    static std::optional<OfferWallReward> Read(const engine::Json& record, const std::string& playerId,
                                               std::string& reason);
};

}  // namespace pryl
