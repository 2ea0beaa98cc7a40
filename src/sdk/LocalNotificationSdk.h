#pragma once
// The platform's local-notification service: notification channels, reminders
// scheduled for a moment in the future, and the reminder that opened the app.
// The game reaches it through the platform's notification manager, never
// directly. Main thread only.
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// A channel the player can silence on its own.
struct NotificationChannelSpec {
    std::string Id;
    std::string Name;
    std::string Description;
    // 3 default, 4 high.
    int Importance = 3;
    bool operator==(const NotificationChannelSpec&) const = default;
};

// One reminder handed to the service.
struct LocalNotification {
    std::string ChannelId;
    std::string Title;
    std::string Text;
    // Seconds from the moment it was scheduled.
    double DelaySeconds = 0;
    // UTC Unix seconds at which it shows.
    double FireTime = 0;
    std::string SmallIcon;
    std::string LargeIcon;
    // Handed back when the reminder opens the app.
    std::string CustomData;
    bool operator==(const LocalNotification&) const = default;
};

class LocalNotificationSdk {
public:
    virtual ~LocalNotificationSdk() = default;

    // Starts the service; the channels are registered on the first call and
    // kept from then on.
    virtual void Initialize(const std::vector<NotificationChannelSpec>& channels) = 0;
    // Drops every reminder of the app that has not shown yet.
    virtual void CancelAllScheduled() = 0;
    virtual void Schedule(const LocalNotification& notification) = 0;
    // The reminders that have not shown yet, in the order they were scheduled.
    virtual std::vector<LocalNotification> Pending() const = 0;
    // The custom data of the reminder that opened the app; none when the
    // player opened it some other way.
    virtual std::optional<std::string> OpenedFromNotification() const = 0;
};

}  // namespace sdk
