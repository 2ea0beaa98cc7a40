#include "sdk/ConsentSdk.h"

#include "engine/Settings.h"

namespace sdk {

void ConsentSdk::StoreChoice(bool gdprApplies, std::string_view purposeConsents) {
    auto& prefs = engine::Settings::Shared();
    prefs.SetInt(GdprAppliesKey, gdprApplies ? 1 : 0);
    prefs.SetString(PurposeConsentsKey, purposeConsents);
    prefs.Flush();
}

}  // namespace sdk
