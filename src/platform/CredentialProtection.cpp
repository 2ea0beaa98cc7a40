/*
 * Encrypts text for storage with AES-256-GCM and reads it back, under a random key made for the
 * install and kept in the shared settings. Protect writes the marker and then the Base64 form of
 * nonce, ciphertext and tag, in that order; Unprotect cuts the same layout apart by the fixed
 * sizes. Only Protect may create the key. Both answer with an empty optional on failure.
 */
#include "platform/CredentialProtection.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>

#include "engine/Codecs.h"
#include "engine/Settings.h"

namespace pryl {

namespace {

constexpr std::size_t KeySize = 32;
// The nonce and tag sizes are part of the stored format; with others, values already stored could
// not be read.
constexpr std::size_t NonceSize = 12;
constexpr std::size_t TagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The install's key; made and stored on first use when create is set.
std::optional<std::string> installKey(bool create) {
    auto& shared = engine::Settings::Shared();
    if (shared.HasKey(CredentialProtection::KeySetting)) {
        // A stored key that doesn't decode to 32 bytes counts as none. When create is set a new
        // one replaces it, and values made under the old key can't be opened with the new one.
        auto key = engine::Base64Decode(shared.GetString(CredentialProtection::KeySetting));
        // A copy: gcc 12 reads the move of a long string as an overflow (-Warray-bounds).
        if (key && key->size() == KeySize) return *key;
        if (!create) return std::nullopt;
    }
    // Reading stops here, since a new key could not open an existing value.
    if (!create) return std::nullopt;
    std::string key(KeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(key.size())) != 1)
        return std::nullopt;
    shared.SetString(CredentialProtection::KeySetting, engine::Base64Encode(key));
    shared.Save();
    return key;
}

const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

}  // namespace

// Looks at the prefix only; whether the rest can be decrypted shows in Unprotect.
bool CredentialProtection::IsProtected(std::string_view stored) { return stored.starts_with(Marker); }

std::optional<std::string> CredentialProtection::Protect(std::string_view clear) {
    const auto key = installKey(true);
    if (!key) return std::nullopt;
    // Drawn anew for each call, because GCM loses its protection when a nonce repeats under one
    // key. The same text therefore gives a different stored value each time.
    std::string nonce(NonceSize, '\0');
    if (RAND_bytes(bytes(nonce), static_cast<int>(NonceSize)) != 1) return std::nullopt;

    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    const std::string plain(clear);
    // Has one block to spare and is cut to the count written: 10 bytes of text use a buffer of 26
    // and end as 10.
    std::string cipher(plain.size() + 16, '\0');
    int written = 0, finalWritten = 0;
    // The order matters: the cipher is chosen first, then the nonce length, and only then are key
    // and nonce set.
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(NonceSize), nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(*key), bytes(nonce)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), bytes(cipher), &written, bytes(plain), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), bytes(cipher) + written, &finalWritten) != 1)
        return std::nullopt;
    cipher.resize(static_cast<std::size_t>(written + finalWritten));
    std::string tag(TagSize, '\0');
    // The tag can be read only after the final step above.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TagSize), bytes(tag)) != 1)
        return std::nullopt;
    return std::string(Marker) + engine::Base64Encode(nonce + cipher + tag);
}

std::optional<std::string> CredentialProtection::Unprotect(std::string_view stored) {
    // Unmarked text comes back unchanged, so an empty answer always concerns a marked value.
    if (!IsProtected(stored)) return std::string(stored);
    const auto raw = engine::Base64Decode(stored.substr(std::string_view(Marker).size()));
    // An empty text takes exactly 28 bytes, 12 and 16. Anything shorter would make the subtraction
    // below wrap around.
    if (!raw || raw->size() < NonceSize + TagSize) return std::nullopt;
    const auto key = installKey(false);
    if (!key) return std::nullopt;

    const std::string nonce = raw->substr(0, NonceSize);
    // What lies between the nonce and the tag: of 38 bytes, the middle 10.
    const std::string cipher = raw->substr(NonceSize, raw->size() - NonceSize - TagSize);
    std::string tag = raw->substr(raw->size() - TagSize);
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    std::string plain(cipher.size() + 16, '\0');
    int written = 0, finalWritten = 0;
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(NonceSize), nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(*key), bytes(nonce)) != 1 ||
        EVP_DecryptUpdate(ctx.get(), bytes(plain), &written, bytes(cipher), static_cast<int>(cipher.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TagSize), bytes(tag)) != 1)
        return std::nullopt;
    // The tag check: a damaged value or another key fails here.
    if (EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + written, &finalWritten) != 1) return std::nullopt;
    // Reached only after the tag check, so unverified text is never returned.
    plain.resize(static_cast<std::size_t>(written + finalWritten));
    return plain;
}

}  // namespace pryl
