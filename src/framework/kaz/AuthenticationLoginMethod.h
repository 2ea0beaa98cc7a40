#pragma once
// One sign-in provider's login as the network's /auth takes it.
#include <optional>
#include <string>

#include "framework/kaz/KazJson.h"

namespace kaz {

struct AuthenticationLoginMethod {
    // The sign-in method's name ("kaz" for the network account itself).
    std::optional<std::string> authMethod;
    // The player id at that method.
    std::optional<std::string> authPlayerId;
    // The credential of that method.
    std::optional<std::string> authToken;
    // No provider sets it.
    std::optional<std::string> returnError;
    std::optional<std::string> gameId;
    std::optional<std::string> gameUserId;
    std::optional<std::string> version;

    AuthenticationLoginMethod() = default;
    // The game prefix in lower case, the platform manager's user id and the
    // protocol version complete the provider's three values.
    AuthenticationLoginMethod(std::optional<std::string> authMethod, std::optional<std::string> authPlayerId,
                              std::optional<std::string> authToken);
};
KAZ_JSON_FIELDS(AuthenticationLoginMethod, authMethod, authPlayerId, authToken, returnError, gameId, gameUserId,
                version)

}  // namespace kaz
