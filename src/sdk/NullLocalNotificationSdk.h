#pragma once
// The notification service of a headless device: it keeps what it is given
// (the channels, the reminders still to show) so that the host can say what
// the phone would show, and shows nothing. The app is never opened from a
// reminder.
#include <mutex>

#include "sdk/LocalNotificationSdk.h"

namespace sdk {

class NullLocalNotificationSdk : public LocalNotificationSdk {
public:
    void Initialize(const std::vector<NotificationChannelSpec>& channels) override;
    void CancelAllScheduled() override;
    void Schedule(const LocalNotification& notification) override;
    std::vector<LocalNotification> Pending() const override;
    std::optional<std::string> OpenedFromNotification() const override { return std::nullopt; }

    std::vector<NotificationChannelSpec> Channels() const;
    bool Initialized() const;

private:
    mutable std::mutex mutex;
    bool initialized = false;
    std::vector<NotificationChannelSpec> channels;
    std::vector<LocalNotification> pending;
};

}  // namespace sdk
