#pragma once
// The player's privacy choice, through the consent SDK (sdk::Services), and
// the ways out of the app that the loading and options screens offer (store
// page, support mail).
//
// GetPrivacyOption starts the consent-information update on its first call;
// when the SDK says consent is required, the consent form is shown (on the
// main thread). The option is known once the update has ended and, where a
// form was needed, the form was dismissed. A failed update counts as ended,
// so a start without network is never held up by it. SDK callbacks may come
// on any thread: they only set flags or queue work for the main thread.
#include <atomic>
#include <optional>
#include <string>

namespace pryl {

class PrivacyHelper {
public:
    // The one option this game offers once the consent status is known.
    static constexpr const char* TailoredOption = "tailored";
    // Recipient of the support mail when the configuration has none.
    static constexpr const char* DefaultSupportMail = "support@tembric.com";

    // The player allowed analytics.
    static inline std::atomic<bool> AnalyticsConsent{false};

    // "tailored" once the consent status is known, nullopt before.
    static std::optional<std::string> GetPrivacyOption();
    // With both ids null: shows the consent form again. Otherwise the
    // loading screen's choice of an option is noted.
    static void SelectPrivacyOption(const std::optional<std::string>& transactionId,
                                    const std::optional<std::string>& nativeDeclinedId);
    // Consent data are missing: the rules apply ("IABTCF_gdprApplies" is 1)
    // and no purpose consents are stored.
    static bool ConsentDataMissing();

    static void OpenStorePage();
    // A mail draft to email, else the configured SupportMail, else the
    // built-in address; the body starts with a block of device information.
    static void SendEmailToSupport(const std::string& subjectText, const std::string& bodyText,
                                   const std::optional<std::string>& email);

    // Forgets the update and the choice (a new run in the same process:
    // tests). Answers still on their way from before are ignored.
    static void Reset();
};

}  // namespace pryl
