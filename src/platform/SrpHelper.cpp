/*
 * Computes the client side of an SRP-6a password login with OpenSSL big numbers. The constructor
 * draws a key pair, PublicKeyHex gives out its public half, and PasswordClaim combines the private
 * half with the server's values into a key that signs the login message. Both calls must go to the
 * same object, because another instance holds another pair and its claim would not fit the public
 * key already sent.
 */
#include "platform/SrpHelper.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/crypto.h>

#include <stdexcept>
#include <vector>

#include "engine/Codecs.h"

namespace pryl {

namespace {

struct BnFree {
    // Wipes the digits before freeing them, since some of these numbers are secret (a, x, S).
    void operator()(BIGNUM* n) const { BN_clear_free(n); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;
struct CtxFree {
    void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};
using Ctx = std::unique_ptr<BN_CTX, CtxFree>;

Bn newBn() {
    Bn n(BN_new());
    if (!n) throw std::bad_alloc();
    return n;
}

const BIGNUM* groupPrime() {
    // Built once at first use and shared; callers only borrow the pointer. The prime has 3072
    // bits, so groupBytes is 384.
    static const Bn prime(BN_get_rfc3526_prime_3072(nullptr));
    return prime.get();
}

int groupBytes() { return BN_num_bytes(groupPrime()); }

// Big-endian at the full width of the prime: the number 2 becomes 383 zero bytes and then 02. The
// fixed width keeps the border between two joined numbers in place when they are hashed.
std::string pad(const BIGNUM* n) {
    std::string out(static_cast<std::size_t>(groupBytes()), '\0');
    BN_bn2binpad(n, reinterpret_cast<unsigned char*>(out.data()), groupBytes());
    return out;
}

Bn fromBytes(const std::string& bytes) {
    Bn n(BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), nullptr));
    if (!n) throw std::bad_alloc();
    return n;
}

Bn generator() {
    auto g = newBn();
    BN_set_word(g.get(), SrpHelper::Generator);
    return g;
}

// k = H(PAD(N) | PAD(g))
Bn multiplier() {
    auto g = generator();
    return fromBytes(SrpHelper::Sha256(pad(groupPrime()) + pad(g.get())));
}

// HKDF (extract, then one block of expand): enough for 16 bytes.
std::string deriveKey(const std::string& material, const std::string& salt) {
    const std::string prk = SrpHelper::HmacSha256(salt, material);
    return SrpHelper::HmacSha256(prk, std::string(SrpHelper::KeyInfo) + '\x01').substr(0, 16);
}

}  // namespace

struct SrpHelper::Numbers {
    Bn a = newBn();
    Bn A = newBn();
};

SrpHelper::SrpHelper() : numbers(std::make_unique<Numbers>()) {
    Ctx ctx(BN_CTX_new());
    auto g = generator();
    do {
        // Draws a as 256 random bits with none forced, then sets A = g^a mod N. Failure of either
        // step throws, so a constructed object has a complete pair.
        if (!BN_priv_rand(numbers->a.get(), 256, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) ||
            !BN_mod_exp(numbers->A.get(), g.get(), numbers->a.get(), groupPrime(), ctx.get()))
            throw std::runtime_error("SrpHelper: no key pair");
    } while (BN_is_zero(numbers->A.get()));
}

SrpHelper::~SrpHelper() = default;

std::string SrpHelper::PublicKeyHex() const {
    char* hex = BN_bn2hex(numbers->A.get());
    std::string text = hex ? hex : "";
    // The buffer is OpenSSL's and is freed with its own function, after the copy into text.
    OPENSSL_free(hex);
    for (auto& c : text)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Unreadable input or a failed step in computing S gives nullopt, while a failed hash or
// allocation of a number throws.
std::optional<std::string> SrpHelper::PasswordClaim(std::string_view userName, std::string_view password,
                                                    std::string_view poolName, std::string_view saltHex,
                                                    std::string_view serverBHex, std::string_view secretBlockBase64,
                                                    std::string_view timestamp) const {
    const auto salt = HexToBytes(saltHex);
    const auto bBytes = HexToBytes(serverBHex);
    const auto secretBlock = engine::Base64Decode(secretBlockBase64);
    if (!salt || !bBytes || bBytes->empty() || !secretBlock) return std::nullopt;

    Ctx ctx(BN_CTX_new());
    const BIGNUM* N = groupPrime();
    auto B = fromBytes(*bBytes);
    auto check = newBn();
    // SRP has the client stop when B mod N is zero, which catches N and 2N as well as 0.
    BN_mod(check.get(), B.get(), N, ctx.get());
    if (BN_is_zero(check.get())) return std::nullopt;

    auto u = fromBytes(Sha256(pad(numbers->A.get()) + pad(B.get())));
    // With u = 0 the product u x would drop out of the exponent below.
    if (BN_is_zero(u.get())) return std::nullopt;

    // For pool "p1", user "ann" and password "pw" the hashed text is "p1ann:pw". The salt goes in
    // front of that digest as raw bytes, not as hex.
    std::string inner(poolName);
    inner.append(userName).append(":").append(password);
    auto x = fromBytes(Sha256(*salt + Sha256(inner)));
    // This copy holds the password in clear, so it is wiped once x exists.
    OPENSSL_cleanse(inner.data(), inner.size());

    // S = (B - k g^x) ^ (a + u x) mod N
    auto g = generator();
    auto k = multiplier();
    auto gx = newBn();
    auto kgx = newBn();
    auto base = newBn();
    auto ux = newBn();
    auto exponent = newBn();
    auto S = newBn();
    // BN_mod_sub keeps the base non-negative: with N = 23, 5 - 9 gives 19. The exponent a + u x is
    // a plain sum, as reducing it modulo N would change the result.
    if (!BN_mod_exp(gx.get(), g.get(), x.get(), N, ctx.get()) ||
        !BN_mod_mul(kgx.get(), k.get(), gx.get(), N, ctx.get()) ||
        !BN_mod_sub(base.get(), B.get(), kgx.get(), N, ctx.get()) || !BN_mul(ux.get(), u.get(), x.get(), ctx.get()) ||
        !BN_add(exponent.get(), numbers->a.get(), ux.get()) ||
        !BN_mod_exp(S.get(), base.get(), exponent.get(), N, ctx.get()))
        return std::nullopt;

    std::string key = deriveKey(pad(S.get()), pad(u.get()));
    std::string message(poolName);
    // The secret block enters as decoded bytes and the timestamp as the text given, so a different
    // spelling of the same time yields a different claim.
    message.append(userName).append(*secretBlock).append(timestamp);
    const std::string signature = HmacSha256(key, message);
    OPENSSL_cleanse(key.data(), key.size());
    return engine::Base64Encode(signature);
}

std::string SrpHelper::Sha256(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr))
        throw std::runtime_error("SrpHelper: SHA-256 failed");
    // The digest is 32 raw bytes that may include zeros, hence the explicit length.
    return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string SrpHelper::HmacSha256(std::string_view key, std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest, &length))
        throw std::runtime_error("SrpHelper: HMAC failed");
    return std::string(reinterpret_cast<const char*>(digest), length);
}

std::optional<std::string> SrpHelper::HexToBytes(std::string_view hex) {
    const auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string digits;
    digits.reserve(hex.size() + 1);
    // An odd count gets a leading zero, so "abc" is read as 0a bc and digits[i + 1] stays in
    // range. Empty text gives empty bytes, not nullopt.
    if (hex.size() % 2) digits.push_back('0');
    digits.append(hex);
    std::string out;
    out.reserve(digits.size() / 2);
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = value(digits[i]);
        const int low = value(digits[i + 1]);
        // One character that is no hex digit, such as the x of a "0x" prefix, rejects the whole
        // text.
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
    }
    return out;
}

}  // namespace pryl
