#pragma once
// Local notifications and the notification permission, over the platform's
// notification service (sdk::Services::LocalNotifications) and the operating
// system's permission (engine::Application).
//
// Reminders: InitOnSuspend at every departure and return clears what is still
// pending (the first call also registers the channels), so each departure
// schedules a fresh set and a return clears it. A delay below 3 minutes is
// raised to 3 minutes.
//
// Permission: asked at most once per run, and ever more rarely. The first use
// in a run rolls whether this run may ask: with n the runs that asked before
// (the stored count "NotificationRequestCount"), the chance is about
// 1 / (n + 1). PermissionRequired is then true only while this run has not
// asked, on a system that asks for the permission (API level above 32) and
// without the permission granted. RequestPermission counts the ask once per
// run; with true it also shows the system's own request.
//
// Main thread only.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/NotificationChannel.h"

namespace pryl {

class RandomSource;

class KazNotificationManager {
public:
    static constexpr const char* REQUEST_COUNT_KEY = "NotificationRequestCount";
    static constexpr double MinimumDelaySeconds = 180;
    // Systems from this API level ask the player for the permission to post.
    static constexpr int PermissionApiLevel = 33;

    static void InitOnSuspend();
    static bool PermissionRequired();
    static void RequestPermission(bool nativeRequestToo);
    static void ScheduleNotification(NotificationChannel channel, const std::string& title, const std::string& text,
                                     std::chrono::duration<double> timeFromNow, const std::string& customData,
                                     const std::string& smallIcon, const std::string& largeIcon);
    static void ScheduleNotification(NotificationChannel channel, const std::string& title, const std::string& text,
                                     float secondsFromNow, const std::string& customData, const std::string& smallIcon,
                                     const std::string& largeIcon);
    // The custom data of the reminder that opened the app, if one did.
    static std::optional<std::string> AppWasOpenFromNotification();
    // Push tokens may be fetched: no permission to ask for, or it is granted.
    static bool ReadyForPushToken();

    // This run's roll chose to ask.
    static bool RequestRequiredThisSession();
    // This run has asked.
    static bool RequestMadeAlready();

    // The source of the per-run roll; null puts the shared one back.
    static void SetRandomSource(std::shared_ptr<RandomSource> source);
    // Forgets this run's roll and ask, as a new run of the app (tests; the
    // stored count stays).
    static void ResetRun();
};

}  // namespace pryl
