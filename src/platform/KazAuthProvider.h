#pragma once
// The network's own account as a sign-in provider ("KAZ", login method
// "kaz"). It always signs in at once and always hands a login record to the
// network login, even an empty one, so the back end can make or find the
// account. After every successful network login it keeps the account's id
// and token in the stored settings ("VESKHUB_USER_ID", "VESKHUB_AUTH_TOKEN";
// the token protected, a clear value of an earlier install still read).
//
// The account for the record, first match wins, read each time the record
// is asked for:
//   1. "veskhub.dat" in the data folder: "<account id>;<hash>", the hash the
//      save files' integrity hash of the id. A damaged one is deleted when
//      read; a valid one gives the id (the token stays as last loaded) and is
//      deleted once a network login has delivered an account, so a failed
//      login does not lose it.
//   2. "veskhubAuth.dat": "<account id>;<token>"; kept.
//   3. The stored settings.
// Nothing here writes either file. Tokens are never logged.
#include <memory>
#include <optional>
#include <string>

#include "engine/Signal.h"
#include "platform/SocialAuthProvider.h"

namespace kaz {
struct KazUser;
}

namespace pryl {

class KazAuthProvider : public SocialAuthProvider {
public:
    static constexpr const char* VESKHUB_USER_ID = "VESKHUB_USER_ID";
    static constexpr const char* VESKHUB_AUTH_TOKEN = "VESKHUB_AUTH_TOKEN";
    static constexpr const char* ACCOUNT_FILENAME = "veskhub.dat";
    static constexpr const char* ACCOUNT_AUTH_FILENAME = "veskhubAuth.dat";
    static constexpr const char* LOGIN_METHOD = "kaz";

    std::optional<std::string> Username() const override;
    bool IsSignedIn() const override;
    // Subscribes the account handler to the application's network manager,
    // then reports success.
    void StartUpCheck() override;
    void ReAddLogin() override { OnAuthenticationFinished.Emit(true); }
    void SignIn() override { OnAuthenticationFinished.Emit(true); }
    std::optional<kaz::AuthenticationLoginMethod> getAuthenticationLogin() override;
    engine::OrderedMap<std::string, std::string> getPlayerPrefValues() const override;

    // The account handler: keeps the delivered user's id and token.
    static void OnKazUserAvailable(const std::shared_ptr<kaz::KazUser>& user);
    // The account was deleted at the network: its stored id and token and
    // both account files go.
    static void ForgetAccount();

private:
    static void deleteHandOver();
    void loadAccount();

    std::optional<std::string> kazId;
    std::optional<std::string> kazAuthToken;
    engine::Connection userAvailableConnection;
};

}  // namespace pryl
