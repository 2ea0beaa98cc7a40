/*
 * Completes a provider's login data with the identity of the running game and user, read once at
 * construction.
 */
#include "framework/kaz/AuthenticationLoginMethod.h"

#include "framework/kaz/KazEnvironment.h"
#include "framework/kaz/KazRequests.h"

namespace kaz {

// Inside the parentheses the names mean the parameters, which hide the members. returnError is not
// set here and stays empty.
AuthenticationLoginMethod::AuthenticationLoginMethod(std::optional<std::string> authMethod,
                                                     std::optional<std::string> authPlayerId,
                                                     std::optional<std::string> authToken)
    : authMethod(std::move(authMethod)),
      authPlayerId(std::move(authPlayerId)),
      authToken(std::move(authToken)),
      gameId(KazGamePrefix()),
      gameUserId(KazEnvironment::Current().PlatformUserId()),
      version(KazOperationalRequest::VESKHUB_API_VERSION) {}

}  // namespace kaz
