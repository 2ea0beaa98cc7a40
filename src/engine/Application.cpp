/*
 * Keeps what the game asks of the phone in one process-wide state behind one mutex. A request that
 * carries a value stores it under the lock, lets go of the lock, and then calls Record, which
 * appends the request to the list and emits it to the listeners of Requests(). Listeners therefore
 * find the new value already in place. The mailto and percent-escape functions are plain text work
 * and touch none of this state.
 */
#include "engine/Application.h"

#include "engine/ResetRegistry.h"
#include "engine/Text.h"

#include <cctype>
#include <mutex>

namespace engine {

namespace {

struct ApplicationState {
    std::vector<ApplicationRecord> Records;
    bool QuitRequested = false;
    int ExitStatus = 0;
    int TargetFrameRate = -1;
    std::string Clipboard;
    // PermissionAnswer is what the next request will be told, HasPermission what the last one was
    // told. Changing the answer leaves HasPermission as it is until the next request.
    bool PermissionAnswer = true;
    bool HasPermission = false;
};

std::mutex& AppMutex() {
    static std::mutex m;
    return m;
}
ApplicationState& applicationState() {
    static ApplicationState s;
    return s;
}

void Record(ApplicationRequest kind, std::string value) {
    ApplicationRecord record{kind, std::move(value)};
    {
        // The lock ends before Emit: std::mutex is not recursive, so a listener that calls back
        // into Application, for example Recorded(), would otherwise lock it twice on one thread.
        std::lock_guard lock(AppMutex());
        applicationState().Records.push_back(record);
    }
    Application::Requests().Emit(record);
}

// Only s is lowered, so the prefix must be given in lower case: "MAILTO:x" matches "mailto:", but
// nothing would match a prefix of "MAILTO:".
bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding; a "%" without two hex digits stays as it is.
std::string PercentDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Both digits must lie inside the text, so a "%4" at the end is copied unchanged. "%41"
        // gives 4 * 16 + 1 = 65, an "A"; i moves on by 2 here and by 1 in the loop header. A "+"
        // is copied, not turned into a space.
        if (s[i] == '%' && i + 2 < s.size()) {
            int hi = HexValue(s[i + 1]);
            int lo = HexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

}  // namespace

std::string_view RequestName(ApplicationRequest kind) {
    switch (kind) {
        case ApplicationRequest::OpenUrl: return "OpenURL";
        case ApplicationRequest::MailDraft: return "MailDraft";
        case ApplicationRequest::Quit: return "Quit";
        case ApplicationRequest::SetTargetFrameRate: return "TargetFrameRate";
        case ApplicationRequest::SetClipboard: return "Clipboard";
        case ApplicationRequest::RequestNotificationPermission: return "NotificationPermission";
    }
    return "Unknown";
}

void Application::OpenURL(std::string_view url) {
    Record(StartsWithIgnoreCase(url, "mailto:") ? ApplicationRequest::MailDraft : ApplicationRequest::OpenUrl,
           std::string(url));
}

void Application::Quit() { Quit(0); }

void Application::Quit(int exitStatus) {
    {
        std::lock_guard lock(AppMutex());
        applicationState().QuitRequested = true;
        // A later Quit(0) does not wipe an earlier failure: Quit(3) followed by Quit() leaves
        // ExitStatus at 3.
        if (exitStatus != 0) applicationState().ExitStatus = exitStatus;
    }
    Record(ApplicationRequest::Quit, {});
}

int Application::ExitStatus() {
    std::lock_guard lock(AppMutex());
    return applicationState().ExitStatus;
}

bool Application::QuitRequested() {
    std::lock_guard lock(AppMutex());
    return applicationState().QuitRequested;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    {
        std::lock_guard lock(AppMutex());
        applicationState().TargetFrameRate = framesPerSecond;
    }
    Record(ApplicationRequest::SetTargetFrameRate, std::to_string(framesPerSecond));
}

int Application::TargetFrameRate() {
    std::lock_guard lock(AppMutex());
    return applicationState().TargetFrameRate;
}

void Application::SetClipboard(std::string_view text) {
    {
        std::lock_guard lock(AppMutex());
        applicationState().Clipboard = std::string(text);
    }
    Record(ApplicationRequest::SetClipboard, std::string(text));
}

std::string Application::Clipboard() {
    std::lock_guard lock(AppMutex());
    return applicationState().Clipboard;
}

void Application::RequestNotificationPermission() {
    {
        std::lock_guard lock(AppMutex());
        applicationState().HasPermission = applicationState().PermissionAnswer;
    }
    Record(ApplicationRequest::RequestNotificationPermission, {});
}

bool Application::HasNotificationPermission() {
    std::lock_guard lock(AppMutex());
    return applicationState().HasPermission;
}

void Application::SetNotificationPermissionAnswer(bool granted) {
    std::lock_guard lock(AppMutex());
    applicationState().PermissionAnswer = granted;
}

std::vector<ApplicationRecord> Application::Recorded() {
    std::lock_guard lock(AppMutex());
    // The copy is made under the lock, so the caller can walk it while other threads go on
    // recording.
    return applicationState().Records;
}

void Application::ClearRecorded() {
    std::lock_guard lock(AppMutex());
    applicationState().Records.clear();
}

// The signal lives outside ApplicationState, which is why Reset can replace the whole state and
// leave the connections alone.
Signal<const ApplicationRecord&>& Application::Requests() {
    static Signal<const ApplicationRecord&> signal;
    return signal;
}

std::optional<MailDraft> Application::ParseMailto(std::string_view url) {
    if (!StartsWithIgnoreCase(url, "mailto:")) return std::nullopt;
    url.remove_prefix(7);
    MailDraft draft;
    size_t q = url.find('?');
    // The URL is split first and each piece decoded after, so an escaped "%3F" or "%26" is never
    // taken for a separator. With no "?" q is npos, and substr takes the whole rest as the
    // address.
    draft.To = PercentDecode(url.substr(0, q));
    if (q == std::string_view::npos) return draft;
    std::string_view query = url.substr(q + 1);
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        size_t eq = pair.find('=');
        const std::string name = ToLower(PercentDecode(pair.substr(0, eq)));
        std::string value = eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1));
        // Of a repeated subject or body the last one counts, while "to" fields add up:
        // "mailto:a?to=b" gives "a,b". Fields with other names are dropped.
        if (name == "subject") draft.Subject = value;
        else if (name == "body") draft.Body = value;
        else if (name == "to") draft.To += (draft.To.empty() ? "" : ",") + value;
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return draft;
}

std::string Application::PercentEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The bytes must be unsigned: where char is signed, those from 0x80 up would be negative,
    // which isalnum does not accept and hex cannot be indexed with. A space, 0x20, takes hex[2]
    // and hex[0] and becomes "%20".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The address goes in unchanged, so it must already be in URL form. The subject field is written
// even when it is empty.
std::string Application::MailtoUrl(std::string_view to, std::string_view subject, std::string_view body) {
    std::string url = "mailto:" + std::string(to) + "?subject=" + PercentEncode(subject);
    if (!body.empty()) url += "&body=" + PercentEncode(body);
    return url;
}

void Application::Reset() {
    std::lock_guard lock(AppMutex());
    applicationState() = ApplicationState{};
}

}  // namespace engine

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredApplicationReset = engine::ResetRegistry::Add("Application", [] { engine::Application::Reset(); });
}  // namespace
