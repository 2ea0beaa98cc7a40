#pragma once
// The identity block of the data model, assigned by the cloud-save back end.
// The save file writes it as its optional fourth part with AuthToken null;
// the token itself lives in the platform manager's protected storage.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/JsonFwd.h"

namespace pryl {

struct IdentData {
    std::optional<std::string> PushToken;
    std::optional<std::string> AuthToken;
    std::optional<std::string> UserId;
    std::optional<std::string> IdentId;
    std::optional<std::string> GameId;
    // Selects the user bucket of transaction definitions.
    std::optional<std::string> UserBucket;
    std::optional<std::string> Platform;
    std::optional<std::string> TransactionVersion;
    std::int64_t CreationTime = 0;
};
JSON_FIELDS(IdentData, PushToken, AuthToken, UserId, IdentId, GameId, UserBucket, Platform, TransactionVersion,
            CreationTime)

}  // namespace pryl
