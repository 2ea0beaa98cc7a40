#pragma once
// A user-pool login service on a loopback server, for the e-mail sign-in
// tests: it keeps accounts (by address, with the password verifier of the
// SRP sign-in, never the password), checks the client's password claim
// with its own server-side SRP arithmetic, issues tokens, mails (records)
// reset codes, and answers scripted errors. It points
// pryl::UserPoolClient's configuration at itself while it lives.
//
//   testsupport::FakeUserPool pool;
//   pool.AddAccount("ann@example.org", "Secret#123");   // confirmed
//   pool.FailNext("signup", "UsernameExists");
//   pool.Server.Requests("POST", "/pool/signup")
//
// Tokens it issues are "id-<n>", "access-<n>", "refresh-<n>".
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/LoopbackServer.h"

namespace testsupport {

class FakeUserPool {
public:
    static constexpr const char* ResetCode = "246810";

    FakeUserPool();
    ~FakeUserPool();
    FakeUserPool(const FakeUserPool&) = delete;
    FakeUserPool& operator=(const FakeUserPool&) = delete;

    // An account with the typed password (stored as the sign-in's hash form).
    void AddAccount(const std::string& email, const std::string& typedPassword, bool confirmed = true);
    void Confirm(const std::string& email);
    bool HasAccount(const std::string& email) const;
    // The next call of the operation ("signup", "initiateauth", ...) fails with this kind.
    void FailNext(const std::string& operation, const std::string& kind, int status = 400);
    // Refresh tokens stop working (as after a revocation).
    void RevokeRefreshTokens();
    // A refresh token the service knows for the address.
    std::string IssueRefreshToken(const std::string& email);
    // Timestamps of the challenge answers received, in order.
    std::vector<std::string> Timestamps() const;
    // The language attribute of the account's sign-up.
    std::optional<std::string> Language(const std::string& email) const;

    LoopbackServer Server;

private:
    struct Account;
    struct Challenge;
    void handle(const std::string& operation, const httplib::Request& request, httplib::Response& response);
    std::string issue(const std::string& email, bool withRefresh, std::string& id, std::string& access);

    mutable std::mutex mutex;
    std::map<std::string, std::shared_ptr<Account>> accounts;
    std::map<std::string, std::shared_ptr<Challenge>> challenges;
    std::map<std::string, std::string> refreshTokens;
    std::map<std::string, std::pair<std::string, int>> failures;
    std::vector<std::string> timestamps;
    int issued = 0;
};

}  // namespace testsupport
