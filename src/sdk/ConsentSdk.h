#pragma once
// The consent SDK: it finds out whether the player must be asked for consent
// (the consent-information update), shows its form, and keeps the answer in
// the platform's shared preferences (engine::Settings::Shared()) under the
// standard keys, where the ad and analytics code read it:
//   "IABTCF_gdprApplies"      int: 1 when the consent rules apply to this player, else 0
//   "IABTCF_PurposeConsents"  string of '0'/'1', one per purpose, once the player chose
// Callbacks may come at once inside the call or later; on the phone they come
// on the main thread, but code must not rely on it beyond setting flags.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/JsonFwd.h"

namespace sdk {

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };

// Whether the app must offer the player a way back into the privacy options
// (an entry in the options screen).
enum class PrivacyOptionsRequirement { Unknown, NotRequired, Required };

struct ConsentUpdateResult {
    ConsentStatus Status = ConsentStatus::Unknown;
    // Set when the update failed (no network, bad configuration); Status stays Unknown.
    std::optional<std::string> Error;

    bool Ok() const { return !Error; }
    bool operator==(const ConsentUpdateResult&) const = default;
};

class ConsentSdk {
public:
    static constexpr const char* GdprAppliesKey = "IABTCF_gdprApplies";
    static constexpr const char* PurposeConsentsKey = "IABTCF_PurposeConsents";

    using UpdateCallback = std::function<void(const ConsentUpdateResult&)>;
    // Called when the form is dismissed: no error, or why it could not be shown.
    using FormCallback = std::function<void(const std::optional<std::string>& error)>;

    virtual ~ConsentSdk() = default;

    // Asks whether consent is needed; `done` is called exactly once.
    virtual void RequestConsentInfoUpdate(UpdateCallback done) = 0;
    // The status of the last finished update (Unknown before one).
    virtual ConsentStatus Status() const = 0;
    // Shows the consent form; the choice goes to the shared preferences
    // before `dismissed` is called (exactly once).
    virtual void ShowConsentForm(FormCallback dismissed) = 0;
    // Loads and shows the consent form only when the last update said it is
    // required; otherwise `dismissed` is called at once without error.
    virtual void LoadAndShowConsentFormIfRequired(FormCallback dismissed);
    // The privacy-options form (the player revisits the choice). By default
    // the consent form itself, which writes the choice the same way.
    virtual void ShowPrivacyOptionsForm(FormCallback dismissed) { ShowConsentForm(std::move(dismissed)); }
    virtual PrivacyOptionsRequirement PrivacyOptionsRequirementStatus() const {
        return PrivacyOptionsRequirement::Unknown;
    }
    // The platform's app-tracking authorisation prompt. `answered` gets the
    // player's status (TrackingAuthorized when allowed), once. A platform
    // without such a prompt (this one) never shows it and never answers.
    using TrackingAuthorizationCallback = std::function<void(int status)>;
    static constexpr int TrackingAuthorized = 3;
    virtual void RequestTrackingAuthorization(TrackingAuthorizationCallback answered) { (void)answered; }
    // Ads may be requested: the consent is obtained or not needed.
    virtual bool CanRequestAds() const {
        return Status() == ConsentStatus::Obtained || Status() == ConsentStatus::NotRequired;
    }

    // Writes a choice the way the SDK keeps it, and saves the preferences.
    static void StoreChoice(bool gdprApplies, std::string_view purposeConsents);
};

}  // namespace sdk

JSON_ENUM_NAMES(sdk::ConsentStatus, Unknown, Required, NotRequired, Obtained)
JSON_ENUM_NAMES(sdk::PrivacyOptionsRequirement, Unknown, NotRequired, Required)
