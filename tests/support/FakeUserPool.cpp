/*
 * Acts as the server side of a user pool, answering sign-up, SRP sign-in, token refresh and
 * password reset from accounts in memory. The constructor points the shared client configuration
 * at its server and routes each operation to handle, which holds the mutex for the whole request.
 * Sign-in takes two requests: InitiateAuth stores a challenge under the user name, and
 * RespondToChallenge recomputes the expected signature from it and issues tokens. Byte widths and
 * the order of hashed parts must match the client's, or sign-in is refused.
 */
#include "support/FakeUserPool.h"

#include <openssl/bn.h>
#include <openssl/rand.h>

#include <memory>

#include "engine/Codecs.h"
#include "engine/Json.h"
#include "platform/EmailAuthProvider.h"
#include "platform/SrpHelper.h"
#include "platform/UserPoolClient.h"

namespace testsupport {

namespace {

using pryl::SrpHelper;

// Lets unique_ptr own OpenSSL numbers, and wipes the memory on release because some of them hold
// secret exponents.
struct BnFree {
    void operator()(BIGNUM* n) const { BN_clear_free(n); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;
struct CtxFree {
    void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};

Bn bn() { return Bn(BN_new()); }
Bn prime() { return Bn(BN_get_rfc3526_prime_3072(nullptr)); }
Bn word(unsigned long w) {
    auto n = bn();
    BN_set_word(n.get(), w);
    return n;
}
// Reads the bytes as one big-endian unsigned number, so a 32-byte hash becomes an integer of up to
// 256 bits. An empty string gives zero.
Bn fromBytes(const std::string& bytes) {
    return Bn(BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), nullptr));
}
// Writes the number big-endian with leading zeros up to the width of N, 384 bytes for the 3072-bit
// prime. Without the fixed width, a value with a zero top byte would hash differently from the
// client's padded form.
std::string pad(const BIGNUM* n, const BIGNUM* N) {
    std::string out(static_cast<std::size_t>(BN_num_bytes(N)), '\0');
    BN_bn2binpad(n, reinterpret_cast<unsigned char*>(out.data()), BN_num_bytes(N));
    return out;
}
std::string hex(const BIGNUM* n) {
    char* text = BN_bn2hex(n);
    std::string out = text;
    // BN_bn2hex allocates the text with OpenSSL's allocator, so it has to be copied and then
    // released with OPENSSL_free.
    OPENSSL_free(text);
    return out;
}
std::string randomBytes(int count) {
    std::string out(static_cast<std::size_t>(count), '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), count);
    return out;
}
std::string toHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        // The high half of the byte comes first and zeros are kept, so byte 10 becomes "0a".
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// v = g^x, x = H(salt | H(pool | user | ":" | password))
Bn verifier(const std::string& user, const std::string& hashedPassword, const std::string& salt) {
    // The pool name is part of the hash, so an account made under one PoolName can't sign in after
    // the configuration changes to another.
    const std::string pool = pryl::UserPoolClient::Config().PoolName;
    auto x = fromBytes(SrpHelper::Sha256(salt + SrpHelper::Sha256(pool + user + ":" + hashedPassword)));
    auto N = prime();
    auto g = word(SrpHelper::Generator);
    auto v = bn();
    std::unique_ptr<BN_CTX, CtxFree> ctx(BN_CTX_new());
    BN_mod_exp(v.get(), g.get(), x.get(), N.get(), ctx.get());
    return v;
}

void answer(httplib::Response& response, int status, const engine::Json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}
void error(httplib::Response& response, const std::string& kind, int status = 400) {
    answer(response, status, engine::Json{{"error", kind}});
}
// Gives an empty string for a missing field, a field that is not text or a value that is not an
// object, so callers compare the result without checking the type first.
std::string textOf(const engine::Json& object, const char* name) {
    if (!object.is_object() || !object.contains(name) || !object[name].is_string()) return {};
    return object[name].get<std::string>();
}

}  // namespace

// Salt holds raw bytes and is turned into hex only for the reply. Verifier depends on the user
// name, HashedPassword and Salt, so it has to be recomputed whenever one of them changes.
struct FakeUserPool::Account {
    std::string HashedPassword;
    std::string Salt;
    Bn Verifier;
    bool Confirmed = true;
    std::optional<std::string> Language;
    std::optional<std::string> ResetCode;
};

// What has to survive between the two sign-in requests: the client's public value A, the server's
// secret exponent b with its public value B, and the block the client must send back unchanged.
struct FakeUserPool::Challenge {
    std::string User;
    Bn A;
    Bn b;
    Bn B;
    std::string SecretBlock;
};

FakeUserPool::FakeUserPool() {
    auto& config = pryl::UserPoolClient::Config();
    config.BaseAddress = Server.Url("/pool");
    config.TimeoutSeconds = 5;
    for (const char* operation :
         {pryl::UserPoolClient::SignUp, pryl::UserPoolClient::InitiateAuth, pryl::UserPoolClient::RespondToChallenge,
          pryl::UserPoolClient::ForgotPassword, pryl::UserPoolClient::ConfirmForgotPassword}) {
        const std::string name = operation;
        // The name is captured by value because the handler outlives the loop variable.
        Server.Handle("POST", "/pool/" + name, [this, name](const httplib::Request& request, httplib::Response& response) {
            handle(name, request, response);
        });
    }
}

FakeUserPool::~FakeUserPool() {
    // The server stops first, since its handlers use this object and read the configuration that
    // is reset next.
    Server.Stop();
    pryl::UserPoolClient::ResetConfig();
}

void FakeUserPool::AddAccount(const std::string& email, const std::string& typedPassword, bool confirmed) {
    std::lock_guard lock(mutex);
    auto account = std::make_shared<Account>();
    // The typed password is hashed here because the verifier is built from the hashed form. SignUp
    // stores the request's password text as it comes, so the two kinds of account agree only when
    // the client sends this same hash.
    account->HashedPassword = pryl::EmailAuthProvider::GetHashString(typedPassword);
    account->Salt = randomBytes(16);
    account->Verifier = verifier(email, account->HashedPassword, account->Salt);
    account->Confirmed = confirmed;
    // An account already stored under this address is replaced, along with its salt, language and
    // reset code.
    accounts[email] = account;
}

void FakeUserPool::Confirm(const std::string& email) {
    std::lock_guard lock(mutex);
    if (auto it = accounts.find(email); it != accounts.end()) it->second->Confirmed = true;
}

bool FakeUserPool::HasAccount(const std::string& email) const {
    std::lock_guard lock(mutex);
    return accounts.count(email) > 0;
}

void FakeUserPool::FailNext(const std::string& operation, const std::string& kind, int status) {
    std::lock_guard lock(mutex);
    // Holds one failure for each operation: a second call before the first is used replaces it.
    failures[operation] = {kind, status};
}

void FakeUserPool::RevokeRefreshTokens() {
    std::lock_guard lock(mutex);
    refreshTokens.clear();
}

std::string FakeUserPool::IssueRefreshToken(const std::string& email) {
    std::lock_guard lock(mutex);
    // Draws on the same counter as issue, so a token made here never repeats one from a sign-in.
    // The address is not checked against the accounts.
    const std::string token = "refresh-" + std::to_string(++issued);
    refreshTokens[token] = email;
    return token;
}

std::vector<std::string> FakeUserPool::Timestamps() const {
    std::lock_guard lock(mutex);
    return timestamps;
}

std::optional<std::string> FakeUserPool::Language(const std::string& email) const {
    std::lock_guard lock(mutex);
    auto it = accounts.find(email);
    // An unknown account and an account without a language both give nullopt.
    return it == accounts.end() ? std::nullopt : it->second->Language;
}

// Expects the caller to hold the mutex and takes no lock itself. On a new pool a sign-in gives
// id-1, access-1 and refresh-1; a refresh then gives id-2 and access-2, and no refresh-2 exists.
std::string FakeUserPool::issue(const std::string& email, bool withRefresh, std::string& id, std::string& access) {
    const int n = ++issued;
    id = "id-" + std::to_string(n);
    access = "access-" + std::to_string(n);
    if (!withRefresh) return {};
    const std::string refresh = "refresh-" + std::to_string(n);
    refreshTokens[refresh] = email;
    return refresh;
}

void FakeUserPool::handle(const std::string& operation, const httplib::Request& request, httplib::Response& response) {
    // Held to the end, so requests are handled one at a time. Code below must not call the public
    // methods that lock this mutex again.
    std::lock_guard lock(mutex);
    if (auto it = failures.find(operation); it != failures.end()) {
        // The pair is copied out because erase destroys the entry. This runs before the body is
        // parsed, so a scripted failure answers even a malformed request, and does so once.
        const auto [kind, status] = it->second;
        failures.erase(it);
        error(response, kind, status);
        return;
    }
    const auto parsed = engine::json::Parse(request.body);
    if (!parsed || !parsed->is_object() || textOf(*parsed, "clientId") != pryl::UserPoolClient::Config().ClientId) {
        error(response, "InvalidParameter");
        return;
    }
    const engine::Json& body = *parsed;
    const std::string user = textOf(body, "username");
    std::unique_ptr<BN_CTX, CtxFree> ctx(BN_CTX_new());
    auto N = prime();
    auto g = word(SrpHelper::Generator);

    if (operation == pryl::UserPoolClient::SignUp) {
        if (accounts.count(user)) return error(response, "UsernameExists");
        auto account = std::make_shared<Account>();
        account->HashedPassword = textOf(body, "password");
        account->Salt = randomBytes(16);
        account->Verifier = verifier(user, account->HashedPassword, account->Salt);
        account->Confirmed = false;
        // With an attributes object that lacks the language, Language becomes an empty string;
        // without the object it stays nullopt.
        if (body.contains("attributes") && body["attributes"].is_object())
            account->Language = textOf(body["attributes"], "custom:language");
        accounts[user] = account;
        return answer(response, 200, engine::Json{{"confirmed", false}});
    }

    if (operation == pryl::UserPoolClient::InitiateAuth) {
        // Mixing a stored value with a temporary makes this expression a copy, and the const
        // reference keeps that copy alive to the end of the block.
        const auto& parameters = body.contains("parameters") ? body["parameters"] : engine::Json::object();
        const std::string flow = textOf(body, "flow");
        if (flow == "refresh-token") {
            // The token is not used up or replaced by a refresh, so it works again until
            // RevokeRefreshTokens clears the map.
            auto it = refreshTokens.find(textOf(parameters, "REFRESH_TOKEN"));
            if (it == refreshTokens.end()) return error(response, "NotAuthorized");
            std::string id, access;
            issue(it->second, false, id, access);
            return answer(response, 200, engine::Json{{"result", {{"idToken", id}, {"accessToken", access}}}});
        }
        const std::string name = textOf(parameters, "USERNAME");
        auto it = accounts.find(name);
        if (it == accounts.end()) return error(response, "UserNotFound");
        if (!it->second->Confirmed) return error(response, "UserNotConfirmed");
        auto A = bn();
        // BN_hex2bn needs the address of a raw pointer and fills the number already there, so
        // ownership leaves the unique_ptr for the call and returns with reset.
        BIGNUM* raw = A.release();
        if (!BN_hex2bn(&raw, textOf(parameters, "SRP_A").c_str())) return error(response, "InvalidParameter");
        A.reset(raw);
        auto challenge = std::make_shared<Challenge>();
        challenge->User = name;
        challenge->A = std::move(A);
        challenge->b = bn();
        BN_rand(challenge->b.get(), 256, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY);
        // B = k v + g^b
        auto k = fromBytes(SrpHelper::Sha256(pad(N.get(), N.get()) + pad(g.get(), N.get())));
        auto kv = bn();
        auto gb = bn();
        challenge->B = bn();
        // Mixes the verifier into B, so a client can remove k v and reach the shared secret only
        // if its password gives the same x.
        BN_mod_mul(kv.get(), k.get(), it->second->Verifier.get(), N.get(), ctx.get());
        BN_mod_exp(gb.get(), g.get(), challenge->b.get(), N.get(), ctx.get());
        BN_mod_add(challenge->B.get(), kv.get(), gb.get(), N.get(), ctx.get());
        challenge->SecretBlock = engine::Base64Encode(randomBytes(32));
        // One challenge is kept for each user, so a second InitiateAuth makes the first one's
        // secret block useless.
        challenges[name] = challenge;
        return answer(response, 200,
                      engine::Json{{"challengeName", "PASSWORD_VERIFIER"},
                                   {"parameters",
                                    {{"USERNAME", name},
                                     {"SALT", toHex(it->second->Salt)},
                                     {"SRP_B", hex(challenge->B.get())},
                                     {"SECRET_BLOCK", challenge->SecretBlock}}}});
    }

    if (operation == pryl::UserPoolClient::RespondToChallenge) {
        const auto& responses = body.contains("responses") ? body["responses"] : engine::Json::object();
        const std::string name = textOf(responses, "USERNAME");
        const std::string timestamp = textOf(responses, "TIMESTAMP");
        // Recorded before any check, so the timestamps of refused answers are listed too.
        timestamps.push_back(timestamp);
        auto found = challenges.find(name);
        auto account = accounts.find(name);
        // A refusal here leaves the challenge stored, so an answer with the right block can still
        // follow.
        if (found == challenges.end() || account == accounts.end() ||
            textOf(responses, "PASSWORD_CLAIM_SECRET_BLOCK") != found->second->SecretBlock)
            return error(response, "NotAuthorized");
        const auto& c = *found->second;
        // S = (A v^u)^b
        auto u = fromBytes(SrpHelper::Sha256(pad(c.A.get(), N.get()) + pad(c.B.get(), N.get())));
        auto vu = bn();
        auto base = bn();
        auto S = bn();
        // The client reaches the same S as g^(b(a + u x)). With N=23, g=2, a=3, x=2, u=2 and b=2:
        // A=8, v=4, v^u=16, the base is 128 mod 23 = 13, and S is 169 mod 23 = 8, which equals
        // 2^14 mod 23.
        BN_mod_exp(vu.get(), account->second->Verifier.get(), u.get(), N.get(), ctx.get());
        BN_mod_mul(base.get(), c.A.get(), vu.get(), N.get(), ctx.get());
        BN_mod_exp(S.get(), base.get(), c.b.get(), N.get(), ctx.get());
        // Turns S into a 16-byte key in two HMAC steps, the second over the key info and a counter
        // byte of 1. Both inputs of the first step are padded to the width of N.
        const std::string prk = SrpHelper::HmacSha256(pad(u.get(), N.get()), pad(S.get(), N.get()));
        const std::string key = SrpHelper::HmacSha256(prk, std::string(SrpHelper::KeyInfo) + '\x01').substr(0, 16);
        // The signed text joins pool name, user name, decoded secret block and timestamp without
        // separators, so the client has to use the same order and the raw block, not its Base64
        // text.
        const std::string message = pryl::UserPoolClient::Config().PoolName + name +
                                    engine::Base64Decode(c.SecretBlock).value_or("") + timestamp;
        const auto claim = engine::Base64Decode(textOf(responses, "PASSWORD_CLAIM_SIGNATURE"));
        // Erased before the signature is compared, so a wrong password also uses up the challenge
        // and the next try needs a new InitiateAuth. The erase ends the life of c, so the message
        // has to be built first.
        challenges.erase(found);
        if (!claim || *claim != SrpHelper::HmacSha256(key, message)) return error(response, "NotAuthorized");
        std::string id, access;
        const std::string refresh = issue(name, true, id, access);
        return answer(response, 200,
                      engine::Json{{"result", {{"idToken", id}, {"accessToken", access}, {"refreshToken", refresh}}}});
    }

    // Only the two password-reset operations get this far, and both need an existing account.
    auto account = accounts.find(user);
    if (account == accounts.end()) return error(response, "UserNotFound");
    if (operation == pryl::UserPoolClient::ForgotPassword) {
        // The account keeps its own copy, so changing the pool's code later does not affect a
        // reset already under way.
        account->second->ResetCode = ResetCode;
        return answer(response, 200, engine::Json::object());
    }
    // confirm forgot password
    if (!account->second->ResetCode || textOf(body, "confirmationCode") != *account->second->ResetCode)
        return error(response, "CodeMismatch");
    // Clearing the code makes it usable once; a second confirmation gets CodeMismatch until
    // ForgotPassword runs again.
    account->second->ResetCode.reset();
    account->second->HashedPassword = textOf(body, "password");
    // The salt stays the same, but the verifier has to be rebuilt after the new password is
    // stored, or sign-in would still accept the old one.
    account->second->Verifier = verifier(user, account->second->HashedPassword, account->second->Salt);
    answer(response, 200, engine::Json::object());
}

}  // namespace testsupport
