/*
 * Answers both consent requests inside the call, leaving only a status and a count behind.
 */
#include "sdk/NullConsentSdk.h"

#include "engine/Log.h"

namespace sdk {

void NullConsentSdk::RequestConsentInfoUpdate(UpdateCallback done) {
    // Stored before the callback, so a callback that asks Status() already sees NotRequired.
    status.store(ConsentStatus::NotRequired);
    if (done) done(ConsentUpdateResult{ConsentStatus::NotRequired, std::nullopt});
}

void NullConsentSdk::ShowConsentForm(FormCallback dismissed) {
    formsShown.fetch_add(1);
    engine::Log::Info("Consent form shown (offline stand-in: nothing to choose)");
    if (dismissed) dismissed(std::nullopt);
}

}  // namespace sdk
