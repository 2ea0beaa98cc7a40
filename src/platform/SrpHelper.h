#pragma once
// The client side of the user-pool service's SRP-6a password-verifier sign-in
// (SHA-256, the 3072-bit group of RFC 5054 with generator 5). One helper is
// one sign-in attempt: it makes a fresh secret a and public A = g^a mod N,
// and from the service's challenge (salt, B, secret block) it derives the
// session key and the password claim. The password itself never leaves it;
// the secret is wiped when the helper goes.
//
// The derivation:
//   k = H(PAD(N) | PAD(g)),  u = H(PAD(A) | PAD(B))
//   x = H(salt | H(pool name | user name | ":" | password))
//   S = (B - k * g^x) ^ (a + u * x) mod N
//   K = HKDF-SHA256(key material PAD(S), salt PAD(u), info "user-pool srp key"), 16 bytes
//   claim = Base64(HMAC-SHA256(K, pool name | user name | secret block bytes | timestamp))
// PAD writes a number big-endian in the length of N. The salt and B come as
// hexadecimal text, the secret block as Base64.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pryl {

class SrpHelper {
public:
    static constexpr const char* KeyInfo = "user-pool srp key";
    static constexpr int Generator = 5;

    // A fresh key pair.
    SrpHelper();
    ~SrpHelper();
    SrpHelper(const SrpHelper&) = delete;
    SrpHelper& operator=(const SrpHelper&) = delete;

    // A as lower-case hexadecimal text.
    std::string PublicKeyHex() const;

    // The Base64 claim; nullopt when the challenge is unusable (B or u is 0
    // mod N, salt or B not hexadecimal, secret block not Base64).
    std::optional<std::string> PasswordClaim(std::string_view userName, std::string_view password,
                                             std::string_view poolName, std::string_view saltHex,
                                             std::string_view serverBHex, std::string_view secretBlockBase64,
                                             std::string_view timestamp) const;

    // SHA-256 and HMAC-SHA256 of bytes (raw digests), shared with the key derivation.
    static std::string Sha256(std::string_view bytes);
    static std::string HmacSha256(std::string_view key, std::string_view bytes);
    // Bytes of a hexadecimal text (an odd length gets a leading 0); nullopt
    // for any other character.
    static std::optional<std::string> HexToBytes(std::string_view hex);

private:
    struct Numbers;
    std::unique_ptr<Numbers> numbers;
};

}  // namespace pryl
