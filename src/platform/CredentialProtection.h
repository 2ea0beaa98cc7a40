#pragma once
// The protected form of tokens the platform keeps in files and preferences.
// A protected value is "pcs1:" followed by the Base64 of a 12-byte nonce, the
// AES-256-GCM cipher text and its 16-byte tag. The key is this install's own:
// 32 random bytes kept in the platform's shared preferences (the stand-in for
// the phone's credential storage), which a reset of the game's settings does
// not touch. Values are never logged.
//
// A stored value without the marker is a clear value written by an earlier
// install: Unprotect answers it as it is, so the next write can protect it.
#include <optional>
#include <string>
#include <string_view>

namespace pryl {

class CredentialProtection {
public:
    static constexpr const char* Marker = "pcs1:";
    // Shared-preferences key of the install's key (Base64).
    static constexpr const char* KeySetting = "PlatformCredentialKey";

    // The protected form; the key is made on first use. nullopt only when
    // the cipher itself fails (then nothing must be stored).
    static std::optional<std::string> Protect(std::string_view clear);
    // The clear value of a stored one: a clear legacy value as it is, a
    // protected one decrypted; nullopt when a protected value cannot be read
    // (damaged, or written with another key).
    static std::optional<std::string> Unprotect(std::string_view stored);
    static bool IsProtected(std::string_view stored);
};

}  // namespace pryl
