#pragma once
// Scriptable stand-ins for the vendor SDKs (see ScriptedReply.h for the ways
// they answer), and a fixture that installs them in sdk::Services.
//
//   testsupport::FakeSdks sdks;                    // installed now, removed at the end
//   sdks.Analytics->Dependencies.Script(ReplyMode::FromThread,
//                                       {sdk::DependencyStatus::UnavailableUpdateRequired});
//   sdks.Consent->SetChoiceInForm({{true, "1111111111"}});
//
// Answers from another thread run on sdk::TaskThreads; ~FakeSdks waits for
// them before it removes the fakes, so a fake never goes away under its own
// callback.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/AnalyticsSdk.h"
#include "sdk/ConsentSdk.h"
#include "sdk/LocalNotificationSdk.h"
#include "sdk/MeasurementSdk.h"
#include "support/ScriptedReply.h"

namespace testsupport {

class FakeAnalyticsSdk : public sdk::AnalyticsSdk {
public:
    // Answers "Available" at once unless scripted otherwise.
    ScriptedReply<sdk::DependencyCheckResult> Dependencies{{sdk::DependencyStatus::Available, std::nullopt}};

    void CheckAndFixDependencies(DependencyCallback done) override;
};

class FakeMeasurementSdk : public sdk::MeasurementSdk {
public:
    std::atomic<bool> Ready{true};
    std::atomic<int> Initializations{0};

    void Initialize() override { Initializations.fetch_add(1); }
    bool IsReady() const override { return Ready.load(); }
};

// What the player picks in the consent form.
struct ConsentChoice {
    bool GdprApplies = true;
    std::string PurposeConsents;
};

class FakeConsentSdk : public sdk::ConsentSdk {
public:
    // Answers "Obtained" at once unless scripted otherwise; a failed update
    // (Error set) leaves Status() as it was.
    ScriptedReply<sdk::ConsentUpdateResult> Update{{sdk::ConsentStatus::Obtained, std::nullopt}};
    // The form's dismissal: no error at once unless scripted otherwise.
    ScriptedReply<std::optional<std::string>> Form{std::nullopt};

    void RequestConsentInfoUpdate(UpdateCallback done) override;
    sdk::ConsentStatus Status() const override { return status.load(); }
    void ShowConsentForm(FormCallback dismissed) override;

    // The choice the form stores when it is dismissed without error; none:
    // the player closes it without choosing and nothing is written.
    void SetChoiceInForm(std::optional<ConsentChoice> choice);
    int FormsShown() const { return formsShown.load(); }

    // The tracking-authorisation prompt: waits for the player (the test
    // delivers a status) unless scripted otherwise.
    ScriptedReply<int> TrackingPrompt{0, ReplyMode::Later};
    void RequestTrackingAuthorization(TrackingAuthorizationCallback answered) override {
        TrackingPrompt.Reply([answered = std::move(answered)](const int& status) {
            if (answered) answered(status);
        });
    }

    // What the SDK says about offering the privacy options.
    std::atomic<sdk::PrivacyOptionsRequirement> OptionsRequirement{sdk::PrivacyOptionsRequirement::NotRequired};
    sdk::PrivacyOptionsRequirement PrivacyOptionsRequirementStatus() const override {
        return OptionsRequirement.load();
    }

private:
    std::atomic<sdk::ConsentStatus> status{sdk::ConsentStatus::Unknown};
    std::atomic<int> formsShown{0};
    mutable std::mutex mutex;
    std::optional<ConsentChoice> choiceInForm;
};

// Keeps every call in order ("Initialize", "Cancel", "Schedule"), the
// channels of the first Initialize, the reminders still pending, and every
// reminder ever scheduled. Opened says which reminder opened the app.
class FakeLocalNotificationSdk : public sdk::LocalNotificationSdk {
public:
    void Initialize(const std::vector<sdk::NotificationChannelSpec>& channels) override;
    void CancelAllScheduled() override;
    void Schedule(const sdk::LocalNotification& notification) override;
    std::vector<sdk::LocalNotification> Pending() const override;
    std::optional<std::string> OpenedFromNotification() const override;

    void SetOpened(std::optional<std::string> customData);
    std::vector<std::string> Calls() const;
    std::vector<sdk::NotificationChannelSpec> Channels() const;
    std::vector<sdk::LocalNotification> Scheduled() const;
    void ClearRecord();

private:
    mutable std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<sdk::NotificationChannelSpec> channels;
    std::vector<sdk::LocalNotification> pending;
    std::vector<sdk::LocalNotification> scheduled;
    std::optional<std::string> opened;
};

// Installs a fresh fake in every SDK slot for the fixture's life.
class FakeSdks {
public:
    FakeSdks();
    ~FakeSdks();
    FakeSdks(const FakeSdks&) = delete;
    FakeSdks& operator=(const FakeSdks&) = delete;

    std::shared_ptr<FakeAnalyticsSdk> Analytics = std::make_shared<FakeAnalyticsSdk>();
    std::shared_ptr<FakeMeasurementSdk> Measurement = std::make_shared<FakeMeasurementSdk>();
    std::shared_ptr<FakeConsentSdk> Consent = std::make_shared<FakeConsentSdk>();
    std::shared_ptr<FakeLocalNotificationSdk> Notifications = std::make_shared<FakeLocalNotificationSdk>();
};

}  // namespace testsupport
