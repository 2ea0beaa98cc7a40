/*
 * Stores the consent choice under the shared preference keys and decides from the last known
 * status whether the form is shown.
 */
#include "sdk/ConsentSdk.h"

#include <utility>

#include "engine/Settings.h"

namespace sdk {

void ConsentSdk::StoreChoice(bool gdprApplies, std::string_view purposeConsents) {
    auto& prefs = engine::Settings::Shared();
    prefs.SetInt(GdprAppliesKey, gdprApplies ? 1 : 0);
    prefs.SetString(PurposeConsentsKey, purposeConsents);
    prefs.Flush();
}

void ConsentSdk::LoadAndShowConsentFormIfRequired(FormCallback dismissed) {
    if (Status() == ConsentStatus::Required) {
        ShowConsentForm(std::move(dismissed));
        return;
    }
    // Unknown lands here too, so an update has to finish first for a required form to appear.
    if (dismissed) dismissed(std::nullopt);
}

}  // namespace sdk
