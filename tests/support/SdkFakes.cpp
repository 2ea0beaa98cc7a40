#include "support/SdkFakes.h"

#include <utility>

#include <gtest/gtest.h>

#include "sdk/Services.h"
#include "sdk/TaskThreads.h"

namespace testsupport {

void FakeAnalyticsSdk::CheckAndFixDependencies(DependencyCallback done) { Dependencies.Reply(std::move(done)); }

void FakeConsentSdk::RequestConsentInfoUpdate(UpdateCallback done) {
    Update.Reply([this, done = std::move(done)](const sdk::ConsentUpdateResult& result) {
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

FakeSdks::FakeSdks() {
    sdk::Services::SetAnalytics(Analytics);
    sdk::Services::SetMeasurement(Measurement);
    sdk::Services::SetConsent(Consent);
}

FakeSdks::~FakeSdks() {
    if (!sdk::TaskThreads::WaitIdle(5.0)) ADD_FAILURE() << "an SDK task is still running after 5 s";
    sdk::Services::Reset();
}

}  // namespace testsupport
