/*
 * Implements the fake SDKs and the fixture that installs them. Calls that need an answer pass
 * through a scripted reply, which decides when and on which thread the callback runs; the fake
 * updates its own state inside that callback, just before it informs the caller. The notification
 * fake has no replies and simply records under a lock.
 */
#include "support/SdkFakes.h"

#include <utility>

#include <gtest/gtest.h>

#include "sdk/Services.h"
#include "sdk/TaskThreads.h"

namespace testsupport {

void FakeAnalyticsSdk::CheckAndFixDependencies(DependencyCallback done) { Dependencies.Reply(std::move(done)); }

void FakeConsentSdk::RequestConsentInfoUpdate(UpdateCallback done) {
    Update.Reply([this, done = std::move(done)](const sdk::ConsentUpdateResult& result) {
        // The status is stored before the caller is told, so a callback that reads Status() sees
        // the new value. With a delayed reply it stays unchanged until delivery.
        if (result.Ok()) status.store(result.Status);
        if (done) done(result);
    });
}

void FakeConsentSdk::ShowConsentForm(FormCallback dismissed) {
    formsShown.fetch_add(1);
    Form.Reply([this, dismissed = std::move(dismissed)](const std::optional<std::string>& error) {
        if (!error) {
            std::optional<ConsentChoice> choice;
            {
                std::lock_guard lock(mutex);
                // The choice is read at dismissal, not when the form opens, so a test can still
                // set it while the reply is waiting. Copying it lets the storing and the callback
                // run without the lock.
                choice = choiceInForm;
            }
            if (choice) {
                sdk::ConsentSdk::StoreChoice(choice->GdprApplies, choice->PurposeConsents);
                status.store(sdk::ConsentStatus::Obtained);
            }
        }
        if (dismissed) dismissed(error);
    });
}

void FakeConsentSdk::SetChoiceInForm(std::optional<ConsentChoice> choice) {
    std::lock_guard lock(mutex);
    choiceInForm = std::move(choice);
}

void FakeLocalNotificationSdk::Initialize(const std::vector<sdk::NotificationChannelSpec>& list) {
    std::lock_guard lock(mutex);
    calls.push_back("Initialize");
    // The first non-empty list stays; later calls are recorded but do not replace it.
    if (channels.empty()) channels = list;
}

void FakeLocalNotificationSdk::CancelAllScheduled() {
    std::lock_guard lock(mutex);
    calls.push_back("Cancel");
    // Only the pending reminders go; the history of scheduled ones remains.
    pending.clear();
}

void FakeLocalNotificationSdk::Schedule(const sdk::LocalNotification& notification) {
    std::lock_guard lock(mutex);
    calls.push_back("Schedule");
    pending.push_back(notification);
    scheduled.push_back(notification);
}

std::vector<sdk::LocalNotification> FakeLocalNotificationSdk::Pending() const {
    std::lock_guard lock(mutex);
    return pending;
}

std::optional<std::string> FakeLocalNotificationSdk::OpenedFromNotification() const {
    std::lock_guard lock(mutex);
    return opened;
}

void FakeLocalNotificationSdk::SetOpened(std::optional<std::string> customData) {
    std::lock_guard lock(mutex);
    opened = std::move(customData);
}

std::vector<std::string> FakeLocalNotificationSdk::Calls() const {
    std::lock_guard lock(mutex);
    return calls;
}

std::vector<sdk::NotificationChannelSpec> FakeLocalNotificationSdk::Channels() const {
    std::lock_guard lock(mutex);
    return channels;
}

std::vector<sdk::LocalNotification> FakeLocalNotificationSdk::Scheduled() const {
    std::lock_guard lock(mutex);
    return scheduled;
}

// Empties the call log and the history but keeps pending reminders, channels and the opened value,
// so a test can check just what follows.
void FakeLocalNotificationSdk::ClearRecord() {
    std::lock_guard lock(mutex);
    calls.clear();
    scheduled.clear();
}

FakeSdks::FakeSdks() {
    sdk::Services::SetAnalytics(Analytics);
    sdk::Services::SetMeasurement(Measurement);
    sdk::Services::SetConsent(Consent);
    sdk::Services::SetLocalNotifications(Notifications);
}

FakeSdks::~FakeSdks() {
    // Reply callbacks hold a plain pointer to their fake, so running tasks must finish before the
    // fakes are released. A timeout is reported as a test failure.
    if (!sdk::TaskThreads::WaitIdle(5.0)) ADD_FAILURE() << "an SDK task is still running after 5 s";
    sdk::Services::Reset();
}

}  // namespace testsupport
