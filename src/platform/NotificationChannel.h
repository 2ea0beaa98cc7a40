#pragma once
// The channels of the game's local notifications; the player can silence each
// on its own. A channel's id is its name.
#include <string_view>

namespace pryl {

enum class NotificationChannel : int {
    CoreGameplay = 0,
    CompletionReminder = 1,
    NewEvents = 2,
    EventReminder = 3,
    Social = 4,
    AccountIssues = 5,
};

constexpr std::string_view NotificationChannelName(NotificationChannel channel) {
    switch (channel) {
        case NotificationChannel::CoreGameplay: return "CoreGameplay";
        case NotificationChannel::CompletionReminder: return "CompletionReminder";
        case NotificationChannel::NewEvents: return "NewEvents";
        case NotificationChannel::EventReminder: return "EventReminder";
        case NotificationChannel::Social: return "Social";
        case NotificationChannel::AccountIssues: return "AccountIssues";
    }
    return "CoreGameplay";
}

}  // namespace pryl
