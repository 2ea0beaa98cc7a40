/*
 * Form-encodes a message and posts it from a coroutine that reports the outcome through an
 * optional callback.
 */
#include "framework/DiscordHelper.h"

#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Log.h"

namespace pryl {

// Works byte by byte, so a UTF-8 "é" (C3 A9) becomes "%C3%A9". The unsigned loop variable keeps
// bytes from 0x80 up non-negative, which the index into the hex digits relies on.
std::string DiscordHelper::FormEncode(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// The arguments are taken by value because the routine can outlive the caller's strings while it
// waits for the answer.
engine::Routine DiscordHelper::SendWebhook(std::string link, std::string message, std::function<void(bool)> action) {
    auto* engine = engine::Engine::Instance();
    if (!engine) {
        engine::Log::Warning("DiscordHelper: no engine to send the webhook message");
        if (action) action(false);
        co_return;
    }
    engine::HttpRequest request;
    request.Method = "POST";
    request.Url = std::move(link);
    request.Headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    request.Body = "content=" + FormEncode(message);
    auto op = engine->Http().Send(std::move(request));
    co_await op;
    const auto& response = op->Response();
    // Status 0 counts as a failure even without an error text; any other status below 400 counts
    // as sent.
    if (response.Error || response.Status >= 400 || response.Status == 0) {
        engine::Log::Warning("DiscordHelper: webhook message not sent: " +
                             (response.Error ? *response.Error : "HTTP " + std::to_string(response.Status)));
        if (action) action(false);
        co_return;
    }
    if (action) action(true);
}

}  // namespace pryl
