#pragma once
// Posts a text message to a chat webhook (a form with one field "content").
// Nothing in the game calls it; tools and debug builds may.
//
// A webhook address carries its own secret: it is never logged.
#include <functional>
#include <string>

#include "engine/Routine.h"

namespace pryl {

class DiscordHelper {
public:
    // A routine: start it on an engine (or a component). Ends with
    // action(true) when the webhook accepted the message, action(false) on a
    // connection failure or an HTTP error status.
    static engine::Routine SendWebhook(std::string link, std::string message, std::function<void(bool)> action);
    // application/x-www-form-urlencoded form of a text.
    static std::string FormEncode(const std::string& text);
};

}  // namespace pryl
