#pragma once
// What the application asks of the phone outside itself: opening a web page
// or a mail draft, quitting, the target frame rate, the clipboard and the
// notification permission. Headless, each request is recorded in order; tests
// read and clear the record, and the host prints requests as they come
// (Application::Requests()). Thread-safe; the signal is emitted on the
// calling thread, after the request is recorded.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Signal.h"

namespace engine {

enum class ApplicationRequest {
    OpenUrl,
    MailDraft,  // OpenURL with a "mailto:" address
    Quit,
    SetTargetFrameRate,
    SetClipboard,
    RequestNotificationPermission,
};

// "OpenURL", "MailDraft", "Quit", "TargetFrameRate", "Clipboard", "NotificationPermission".
std::string_view RequestName(ApplicationRequest kind);

struct ApplicationRecord {
    ApplicationRequest Kind;
    // The URL, the frame rate as text, the clipboard text; empty for the others.
    std::string Value;
    bool operator==(const ApplicationRecord&) const = default;
};

// A "mailto:" address taken apart (RFC 6068), percent-escapes decoded.
struct MailDraft {
    std::string To;
    std::string Subject;
    std::string Body;
};

class Application {
public:
    static void OpenURL(std::string_view url);
    static void Quit();
    // Quits because the application cannot go on: the program ends with this
    // status (not 0) instead of success.
    static void Quit(int exitStatus);
    static bool QuitRequested();
    // 0, or the status of a failed quit.
    static int ExitStatus();

    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();  // -1: the platform's default

    static void SetClipboard(std::string_view text);
    static std::string Clipboard();

    // Asks the player to allow notifications; the answer is the one set with
    // SetNotificationPermissionAnswer (true by default) and holds from then on.
    static void RequestNotificationPermission();
    static bool HasNotificationPermission();
    static void SetNotificationPermissionAnswer(bool granted);

    static std::vector<ApplicationRecord> Recorded();
    static void ClearRecorded();
    static Signal<const ApplicationRecord&>& Requests();

    // Parses a "mailto:" URL; nullopt for any other URL.
    static std::optional<MailDraft> ParseMailto(std::string_view url);
    // A "mailto:" URL with the subject and, when not empty, the body escaped.
    static std::string MailtoUrl(std::string_view to, std::string_view subject, std::string_view body = {});
    // Percent-escapes everything but the unreserved characters of a URL.
    static std::string PercentEncode(std::string_view text);

    // Clears the record, the quit flag, the clipboard, the frame rate and the
    // permission (for tests). Connections to Requests() stay.
    static void Reset();
};

}  // namespace engine
