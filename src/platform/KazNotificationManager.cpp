/*
 * Schedules local reminders and decides whether this run may ask for the notification permission.
 * The per-run state sits in one RunState: used() hands it out and makes the random roll on first
 * access, while state() hands it out without rolling. PermissionRequired combines the roll with
 * what the system reports, and RequestPermission records the ask and raises the stored count that
 * lowers the chance in later runs. InitOnSuspend prepares the channels on which
 * ScheduleNotification then places its reminders.
 */
#include "platform/KazNotificationManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/ResetRegistry.h"
#include "engine/Settings.h"
#include "framework/RandomSource.h"
#include "sdk/Services.h"

namespace pryl {

namespace {

struct RunState {
    bool Rolled = false;
    bool RequestRequiredThisSession = false;
    bool RequestMadeAlready = false;
    std::shared_ptr<RandomSource> Random;
};

RunState& state() {
    static RunState s;
    return s;
}

// The roll is made when the class is first used in a run.
RunState& used() {
    auto& s = state();
    if (!s.Rolled) {
        s.Rolled = true;
        const std::int32_t count = engine::Settings::Main().GetInt(KazNotificationManager::REQUEST_COUNT_KEY, 0);
        // With a stored count of 0 the limit is 1 - 1/1 = 0, so nearly any value passes; with 1 it
        // is 0.5, and with 3 it is 0.75, leaving one chance in four. max keeps a count of -1 from
        // giving a zero divisor.
        const float notRequiredChance = 1.0f - 1.0f / (static_cast<float>(std::max(count, 0)) + 1.0f);
        const auto source = s.Random ? s.Random : RandomSource::Shared();
        s.RequestRequiredThisSession = source->Value() > notRequiredChance;
    }
    return s;
}

bool systemAsksPermission() { return engine::Device::ApiLevel() >= KazNotificationManager::PermissionApiLevel; }

std::string translatedOr(const std::string& key, const std::string& fallback) {
    return engine::Localization::Instance().Translate(key).value_or(fallback);
}

std::vector<sdk::NotificationChannelSpec> channels() {
    using C = NotificationChannel;
    std::vector<sdk::NotificationChannelSpec> list;
    for (const auto& [channel, importance] :
         {std::pair{C::CoreGameplay, 3}, std::pair{C::CompletionReminder, 4}, std::pair{C::NewEvents, 4},
          std::pair{C::EventReminder, 3}, std::pair{C::Social, 3}, std::pair{C::AccountIssues, 4}}) {
        // The name doubles as the channel id that ScheduleNotification sets, so both must come
        // from NotificationChannelName. It also completes the translation keys and stands in when
        // a translation is missing.
        const std::string name(NotificationChannelName(channel));
        list.push_back({name, translatedOr("NotificationChannelName" + name, name),
                        translatedOr("NotificationChannelDescription" + name, name), importance});
    }
    return list;
}

double utcNow() {
    auto* e = engine::Engine::Instance();
    // Without an engine the time is 0, and FireTime then holds the bare delay.
    return e ? e->GetClock().UtcNowSeconds() : 0.0;
}

}  // namespace

void KazNotificationManager::InitOnSuspend() {
    used();
    auto& service = sdk::Services::LocalNotifications();
    service.Initialize(channels());
    service.CancelAllScheduled();
}

bool KazNotificationManager::PermissionRequired() {
    const auto& s = used();
    if (s.RequestMadeAlready || !s.RequestRequiredThisSession) return false;
    return systemAsksPermission() && !engine::Application::HasNotificationPermission();
}

void KazNotificationManager::RequestPermission(bool nativeRequestToo) {
    // used() runs before the count is raised, so this run's roll rests on earlier runs only: with
    // 2 stored the chance is one in three, and 3 is then stored. A second call leaves the count
    // alone but can still show the system's request.
    auto& s = used();
    if (!s.RequestMadeAlready) {
        auto& settings = engine::Settings::Main();
        settings.SetInt(REQUEST_COUNT_KEY, settings.GetInt(REQUEST_COUNT_KEY, 0) + 1);
    }
    s.RequestMadeAlready = true;
    if (nativeRequestToo) engine::Application::RequestNotificationPermission();
}

void KazNotificationManager::ScheduleNotification(NotificationChannel channel, const std::string& title,
                                                  const std::string& text, std::chrono::duration<double> timeFromNow,
                                                  const std::string& customData, const std::string& smallIcon,
                                                  const std::string& largeIcon) {
    used();
    double delay = timeFromNow.count();
    // A delay that is not a number would never show; it counts as too short.
    if (!(delay >= MinimumDelaySeconds)) delay = MinimumDelaySeconds;
    sdk::LocalNotification notification;
    notification.ChannelId = std::string(NotificationChannelName(channel));
    notification.Title = title;
    notification.Text = text;
    notification.DelaySeconds = delay;
    notification.FireTime = utcNow() + delay;
    notification.SmallIcon = smallIcon;
    notification.LargeIcon = largeIcon;
    notification.CustomData = customData;
    sdk::Services::LocalNotifications().Schedule(notification);
}

void KazNotificationManager::ScheduleNotification(NotificationChannel channel, const std::string& title,
                                                  const std::string& text, float secondsFromNow,
                                                  const std::string& customData, const std::string& smallIcon,
                                                  const std::string& largeIcon) {
    // Passing a duration selects the other overload, so the minimum delay applies here too.
    ScheduleNotification(channel, title, text, std::chrono::duration<double>(secondsFromNow), customData, smallIcon,
                         largeIcon);
}

std::optional<std::string> KazNotificationManager::AppWasOpenFromNotification() {
    used();
    return sdk::Services::LocalNotifications().OpenedFromNotification();
}

bool KazNotificationManager::ReadyForPushToken() {
    // Asks the system only, so it neither triggers the roll nor depends on whether this run may
    // ask.
    return !systemAsksPermission() || engine::Application::HasNotificationPermission();
}

bool KazNotificationManager::RequestRequiredThisSession() { return used().RequestRequiredThisSession; }

bool KazNotificationManager::RequestMadeAlready() { return used().RequestMadeAlready; }

void KazNotificationManager::SetRandomSource(std::shared_ptr<RandomSource> source) {
    // Goes through state() so that setting a source does not itself roll with the old one. The
    // source takes effect only if the run has not rolled yet, or after ResetRun.
    state().Random = std::move(source);
}

void KazNotificationManager::ResetRun() {
    auto& s = state();
    s.Rolled = false;
    s.RequestRequiredThisSession = false;
    s.RequestMadeAlready = false;
}

}  // namespace pryl

namespace {
// A fresh run rolls again, with the shared random source (tests, between cases).
const bool registeredKazNotificationManagerReset = engine::ResetRegistry::Add("KazNotificationManager.Run", [] {
    // ResetRun keeps the random source, so it takes the second call to return to the shared one.
    pryl::KazNotificationManager::ResetRun();
    pryl::KazNotificationManager::SetRandomSource(nullptr);
});
}  // namespace
