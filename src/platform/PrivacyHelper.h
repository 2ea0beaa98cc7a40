#pragma once
// The player's privacy choice, through the consent SDK (sdk::Services), and
// the ways out of the app that the loading and options screens offer (store
// page, support mail).
//
// Consent flow, once per run: the first GetPrivacyOption starts the
// consent-information update; when it ends, the consent form is shown if the
// SDK says it is required; every end of a form (and a failed update) goes
// through OnConsentSelected, which turns the stored purpose string
// ("IABTCF_PurposeConsents", purpose n at position n - 1) into the consent
// flags, hands them to the analytics facade and refetches the advertising id.
// From then on GetPrivacyOption answers "tailored" for the rest of the run.
//   - the consent rules do not apply (a stored "IABTCF_gdprApplies" other
//     than 1) and the flow ended without error: everything granted;
//   - no stored "IABTCF_gdprApplies": the stored purposes decide, as when the
//     rules apply (no stored answer is no consent);
//   - an error with nothing stored, or a purpose string shorter than 6
//     characters: nothing granted;
//   - an update that has not answered within ConsentUpdateDeadlineSeconds of
//     real time ends the flow as an error (a late answer is ignored);
//   - a form that timed out is shown again 2 s (real time) later, at most twice.
// The computed purposes are never written back: the stored values stay the
// SDK's own, so the start-up can still tell that consent data are missing.
//
// SDK answers may come on any thread: they are handed to the main thread,
// where the flags are computed (at once when the answer comes on it).
#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pryl {

class PrivacyHelper {
public:
    // The one option this game offers once the consent flow has finished.
    static constexpr const char* TailoredOption = "tailored";
    // Preference keys of the tracking-authorisation answer (no prompt on this platform).
    static constexpr const char* PrivacyOptionKey = "PrivacyOption";
    // Property of the transaction definitions that stand for a privacy option.
    static constexpr const char* PrivacyProperty = "Privacy";
    static constexpr const char* IOS14ConsentStatusKey = "IOS14ConsentStatus";
    // The TC string itself; read only for diagnostics.
    static constexpr const char* TCStringKey = "IABTCF_TCString";
    // Recipient of the support mail when the configuration has none.
    static constexpr const char* DefaultSupportMail = "support@tembric.com";
    // Form retries after a time-out, and the real-time wait before each.
    static constexpr int MAX_WEBVIEW_RETRIES = 2;
    static constexpr double WebViewRetryDelaySeconds = 2.0;
    // Real time the consent-information update may take before the flow
    // ends without it.
    static constexpr double ConsentUpdateDeadlineSeconds = 10.0;

    // TCF purpose 1 (store and access information on a device).
    static inline std::atomic<bool> AnalyticsConsent{false};
    // TCF purposes 3 and 4 (personalised ads profile and selection).
    static inline std::atomic<bool> PersonalizationConsent{false};
    // Handed to the ad SDK; nothing in the game sets it.
    static inline std::atomic<bool> SetDoNotSell{false};

    // "tailored" once the consent flow has finished this run, nullopt before.
    // The first call starts the flow. Main thread.
    static std::optional<std::string> GetPrivacyOption();
    // The SDK says the options screen must offer the privacy options.
    static bool PlayerNeedsToConfirmNativePermission();
    // With both ids null: opens the privacy-options form, whose end
    // recomputes the flags. Otherwise it asks the consent SDK's
    // tracking-authorisation prompt, whose answer goes to
    // OnTrackingAuthorization; this platform has no such prompt, so nothing
    // happens here.
    static void SelectPrivacyOption(const std::optional<std::string>& transactionId,
                                    const std::optional<std::string>& nativeDeclinedId);
    // The prompt's answer: the status goes to "IOS14ConsentStatus"; status 3
    // (authorised) sends "IOSAfterTailoredAuthorized" and selects
    // transactionId, any other "IOSAfterTailoredDenied" and selects
    // nativeDeclinedId. Selecting walks the transaction definitions with the
    // property "Privacy": the selected one is bought once (amount 1) unless
    // held, and "PrivacyOption" becomes its "Privacy" value; every other held
    // one is consumed entirely. Selecting none consumes every held one and
    // deletes "PrivacyOption". Main thread.
    static void OnTrackingAuthorization(int status, const std::optional<std::string>& transactionId,
                                        const std::optional<std::string>& nativeDeclinedId);
    // The end of every form and of a failed update. Main thread.
    static void OnConsentSelected(const std::optional<std::string>& formError);
    // Consent data are missing: the rules apply ("IABTCF_gdprApplies" is 1)
    // and no purpose consents are stored. The start-up waits on it.
    static bool ConsentDataMissing();

    // The rich-text privacy list of the options screen: per part key its
    // translated name and, when it has one, its description indented by
    // `indent` percent with a link to its processor's policy. The editor
    // writes real hyperlinks; a device only the link text.
    static std::string BuildPrivacyString(const std::vector<std::string>& privacyParts, int indent,
                                          bool inEditor = false);
    // The body (with "<br>" as line feeds) followed by a block of diagnostic
    // lines (version, ids, screen, language, device), URL-escaped.
    static std::string constructDeviceInfo(const std::string& bodyText);
    // A mail draft to email, else the configured SupportMail, else the
    // built-in address; the body ends with the diagnostic block.
    static void SendEmailToSupport(const std::string& subjectText, const std::string& bodyText,
                                   const std::optional<std::string>& email);
    static void OpenStorePage();
    // Percent-encoding of everything but the unreserved characters; spaces
    // become "%20".
    static std::string escapeURL(std::string_view text);
    // Logs the consent status and the stored TCF values (lengths only for the
    // long strings); DelayedDump does it after a real-time delay.
    static void DumpConsentStorage(const std::string& tag);
    static void DelayedDump(double seconds);

    static bool ConsentStatusRequested();
    static bool ConsentStatusReady();
    static int WebViewRetryCount();

    // Forgets the flow and the flags (a new run in the same process: tests).
    // Answers still on their way from before are ignored.
    static void Reset();

private:
    static void selectOption(const std::optional<std::string>& transactionId);
};

}  // namespace pryl
