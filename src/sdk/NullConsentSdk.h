#pragma once
// The consent SDK of a headless, offline run. The update finishes at once with
// "not required"; the form is recorded as shown and dismissed at once. It
// writes nothing to the shared preferences: without "IABTCF_gdprApplies" no
// consent data count as missing, and a choice stored by an earlier run (or a
// test) stays as it was.
#include <atomic>

#include "sdk/ConsentSdk.h"

namespace sdk {

class NullConsentSdk : public ConsentSdk {
public:
    void RequestConsentInfoUpdate(UpdateCallback done) override;
    ConsentStatus Status() const override { return status.load(); }
    void ShowConsentForm(FormCallback dismissed) override;
    // Nothing to revisit offline.
    PrivacyOptionsRequirement PrivacyOptionsRequirementStatus() const override {
        return PrivacyOptionsRequirement::NotRequired;
    }

    int FormsShown() const { return formsShown.load(); }

private:
    std::atomic<ConsentStatus> status{ConsentStatus::Unknown};
    std::atomic<int> formsShown{0};
};

}  // namespace sdk
