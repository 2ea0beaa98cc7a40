#pragma once
// Where the device keeps its identity at the cloud-save back end (user id
// and game auth token): the file "authdata.dat" of the data folder
// ("<user id>;<protected token>"), written whole through a temporary file
// and a rename, and its mirror in the stored settings ("USER_ID",
// "AUTH_TOKEN"). The token is kept protected in both and never logged.
// Failures are answered as values (the reason) or logged; nothing throws.
#include <optional>
#include <string>

namespace pryl {

class IdentityStore {
public:
    static constexpr const char* USER_ID = "USER_ID";
    static constexpr const char* AUTH_TOKEN = "AUTH_TOKEN";
    static constexpr const char* AUTH_DATA_FILENAME = "authdata.dat";

    struct Identity {
        std::string UserId;
        std::string Token;
    };
    // What the file holds: nothing (no file), an identity, or why it is damaged.
    struct FileContent {
        std::optional<Identity> Found;
        std::optional<std::string> Damage;
    };

    static FileContent ReadFile();
    static bool FileExists();
    // The mirror's identity; a mirror that cannot be read is logged and answers none.
    static std::optional<Identity> ReadMirror();
    // Writes the mirror where it differs (a clear legacy token, or another
    // one, is replaced by the protected form).
    static void Mirror(const std::string& userId, const std::string& token);
    // The mirror, then the file; a failure is logged.
    static void Save(const std::string& userId, const std::string& token);
    // Removes the file and the mirror.
    static void Delete();
};

}  // namespace pryl
