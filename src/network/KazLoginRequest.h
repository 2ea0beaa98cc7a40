#pragma once
// The /auth request: one login per sign-in provider that has one. Its body is
// the bare JSON array of the logins.
#include <string>
#include <vector>

#include "framework/kaz/AuthenticationLoginMethod.h"
#include "framework/kaz/KazJsonText.h"

namespace kaz {

class KazLoginRequest {
public:
    explicit KazLoginRequest(std::vector<AuthenticationLoginMethod> authLoginMethods)
        : AuthLoginMethods(std::move(authLoginMethods)) {}

    std::vector<AuthenticationLoginMethod> AuthLoginMethods;

    // The JSON text of the list alone.
    std::string Serialize() const { return json::Write(AuthLoginMethods); }
};

}  // namespace kaz
