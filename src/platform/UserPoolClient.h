#pragma once
// The client of the hosted user-pool login service that the e-mail sign-in
// uses: sign-up with e-mail confirmation, the SRP password sign-in in two
// calls, the refresh-token sign-in, and forgot / confirm password. It calls
// with anonymous credentials: no key or secret is sent, only the app client
// id inside the bodies.
//
// Wire form: every operation is an HTTPS POST of a JSON object to the base
// address + "/" + the operation's path ("signup", "initiateauth",
// "respondtochallenge", "forgotpassword", "confirmforgotpassword"), with
// "Content-Type: application/json". A success is a 2xx answer whose body is
// a JSON object (an empty body counts as {}). A failure is any other answer,
// or none; the service names its error kind in the member "error" of the
// body ("NotAuthorized", "UserNotFound", ...). Without a readable kind the
// failure is of no kind, which the provider treats as unhandled.
//
// The configuration (base address, region, pool name, app client id) is
// the product's; the shipped base address is on a reserved name that never
// resolves, so e-mail sign-in fails as unhandled until one is configured.
// Nothing here logs a body: bodies carry password hashes and tokens.
#include <memory>
#include <string>

#include "engine/Http.h"
#include "engine/Json.h"

namespace pryl {

class UserPoolClient {
public:
    static constexpr const char* DefaultBaseAddress = "https://userpool.invalid";
    static constexpr double DefaultTimeoutSeconds = 30;

    struct Configuration {
        std::string BaseAddress = DefaultBaseAddress;
        std::string Region = "eu-west-1";
        // Nine letters and digits; the pool id is Region + "_" + PoolName.
        std::string PoolName = "QelMails1";
        // 26 lower-case letters and digits.
        std::string ClientId = "qelmailclient0000000000001";
        double TimeoutSeconds = DefaultTimeoutSeconds;

        std::string PoolId() const { return Region + "_" + PoolName; }
    };
    // The process-wide configuration (tests point it at a loopback server).
    static Configuration& Config();
    static void ResetConfig() { Config() = Configuration{}; }

    // Operation paths.
    static constexpr const char* SignUp = "signup";
    static constexpr const char* InitiateAuth = "initiateauth";
    static constexpr const char* RespondToChallenge = "respondtochallenge";
    static constexpr const char* ForgotPassword = "forgotpassword";
    static constexpr const char* ConfirmForgotPassword = "confirmforgotpassword";

    // Error kinds the sign-in tells apart.
    static constexpr const char* InvalidPassword = "InvalidPassword";
    static constexpr const char* UsernameExists = "UsernameExists";
    static constexpr const char* CodeDeliveryFailure = "CodeDeliveryFailure";
    static constexpr const char* PasswordResetRequired = "PasswordResetRequired";
    static constexpr const char* UserNotConfirmed = "UserNotConfirmed";
    static constexpr const char* UserNotFound = "UserNotFound";
    static constexpr const char* NotAuthorized = "NotAuthorized";
    static constexpr const char* CodeMismatch = "CodeMismatch";

    struct Answer {
        bool Ok = false;
        // The service's error kind; empty for a failure without one.
        std::string ErrorKind;
        // The service itself refused the call: a 4xx answer naming its error
        // kind. No answer, a server error or garbage is not a refusal.
        bool Refused = false;
        // The answer object (an empty object on failure).
        engine::Json Body = engine::Json::object();
    };

    // Starts the call on the current engine's HTTP client; null without an
    // engine (Read then answers a failure).
    static std::shared_ptr<engine::HttpOperation> Send(const std::string& operation, const engine::Json& body);
    static Answer Read(const std::shared_ptr<engine::HttpOperation>& op);
};

}  // namespace pryl
