/*
 * Stores channels and reminders in memory under one mutex and hands out copies, so a caller's list
 * does not change with later calls.
 */
#include "sdk/NullLocalNotificationSdk.h"

namespace sdk {

void NullLocalNotificationSdk::Initialize(const std::vector<NotificationChannelSpec>& list) {
    std::lock_guard lock(mutex);
    // A second call changes nothing, even with a different channel list.
    if (initialized) return;
    initialized = true;
    channels = list;
}

void NullLocalNotificationSdk::CancelAllScheduled() {
    std::lock_guard lock(mutex);
    // Only the reminders go; the channels and the initialized flag stay.
    pending.clear();
}

void NullLocalNotificationSdk::Schedule(const LocalNotification& notification) {
    std::lock_guard lock(mutex);
    pending.push_back(notification);
}

std::vector<LocalNotification> NullLocalNotificationSdk::Pending() const {
    std::lock_guard lock(mutex);
    return pending;
}

std::vector<NotificationChannelSpec> NullLocalNotificationSdk::Channels() const {
    std::lock_guard lock(mutex);
    return channels;
}

bool NullLocalNotificationSdk::Initialized() const {
    std::lock_guard lock(mutex);
    return initialized;
}

}  // namespace sdk
