/*
 * Obtains the player's privacy consent through the consent SDK and turns the stored answer into
 * the analytics and personalization flags that tracking uses. GetPrivacyOption is meant to be
 * polled: its first call starts the request, and it returns a value once the flow has ended. SDK
 * answers pass through onMain, which moves them to the main thread and drops those from before a
 * Reset, and then reach OnConsentSelected or OnTrackingAuthorization. The flow's progress lives in
 * the atomics below, shared by the whole process. The remaining functions build the privacy text,
 * the support mail and diagnostic log lines.
 */
#include "platform/PrivacyHelper.h"

#include <cstdint>
#include <functional>
#include <thread>

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Numerics.h"
#include "engine/ResetRegistry.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "framework/Constants.h"
#include "framework/DataManager.h"
#include "framework/LocaHelper.h"
#include "framework/MainThreadDispatcher.h"
#include "framework/PrylMain.h"
#include "framework/kaz/KazManager.h"
#include "framework/kaz/KazUser.h"
#include "framework/IPlatformManager.h"
#include "framework/Tracking.h"
#include "sdk/ConsentSdk.h"
#include "sdk/Services.h"

namespace pryl {

namespace {

// Which run of the helper an answer belongs to; Reset starts a new one.
std::atomic<std::uint64_t> generation{1};
// Raised by the first GetPrivacyOption of a run, so the update is requested once however often the
// caller polls.
std::atomic<bool> consentStatusRequested{false};
// Ends the polling. It is raised when a consent answer has been processed, when the update fails,
// or when the deadline passes.
std::atomic<bool> consentStatusReady{false};
// Real time (engine clock) at which the consent-information update was asked.
std::atomic<double> consentRequestedAt{0.0};
// Counts the timed-out forms shown again in this run; Reset sets it back to zero.
std::atomic<int> webViewRetryCount{0};
// The thread the game calls the helper on; answers arriving on another one
// are handed to the main thread.
std::atomic<std::thread::id> mainThread{};

// One digit per purpose, with purpose 1 at index 0; '1' means granted.
constexpr const char* NoPurposes = "0000000000";
constexpr const char* AllPurposes = "1111111111";

// The thread of the latest GetPrivacyOption or SelectPrivacyOption call counts as the main one.
// Before the first such call the stored id matches no running thread, so onMain goes through the
// dispatcher.
void noteMainThread() { mainThread.store(std::this_thread::get_id()); }

// Runs the action on the main thread, at once when already there; dropped
// when the helper was reset in between.
void onMain(std::uint64_t run, std::function<void()> action) {
    // The run is compared when the action executes, not when it is queued, so a Reset during the
    // wait in the dispatcher still cancels it.
    auto guarded = [run, action = std::move(action)] {
        if (run == generation.load()) action();
    };
    if (std::this_thread::get_id() == mainThread.load()) guarded();
    else MainThreadDispatcher::ExecuteOnMainThread(std::move(guarded));
}

// The run is bound when the form is requested, so an answer to a form from before a Reset is
// ignored. The error is copied because the action may execute after the SDK's callback has
// returned.
sdk::ConsentSdk::FormCallback formDone(std::uint64_t run) {
    return [run](const std::optional<std::string>& error) {
        onMain(run, [error] { PrivacyHelper::OnConsentSelected(error); });
    };
}

engine::Routine retryFormLater(std::uint64_t run) {
    co_await engine::WaitRealtime{PrivacyHelper::WebViewRetryDelaySeconds};
    // A Reset may have happened during the delay; without this test an old run would open a form
    // in the new one.
    if (run != generation.load()) co_return;
    sdk::Services::Consent().LoadAndShowConsentFormIfRequired(formDone(run));
}

// The tag is taken by value so that the coroutine owns it throughout the wait; a reference could
// outlive the caller's string.
engine::Routine dumpLater(double seconds, std::string tag) {
    co_await engine::WaitRealtime{seconds};
    PrivacyHelper::DumpConsentStorage(tag);
}

// The position counts from zero, and a string too short to reach it means not granted.
bool purposeGranted(const std::string& purposes, std::size_t position) {
    return purposes.size() > position && purposes[position] == '1';
}

// A missing translation becomes an empty string, which BuildPrivacyString reads as "leave this
// part out".
std::string translated(const std::string& key) {
    return engine::Localization::Instance().Translate(key).value_or("");
}

// "p" when the player paid real money at some point, else "f".
std::string payerMark() {
    auto* main = PrylMain<>::Instance();
    auto* data = main ? main->DataManager() : nullptr;
    if (!data || !data->CurrentData) return "f";
    try {
        // The definition is checked before the amount is asked for. With no data loaded, no such
        // definition or an exception, the mark is "f".
        if (data->ContainsTransactionDefinition("RLM") && data->GetItemAmount("RLM") != 0) return "p";
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("PrivacyHelper::constructDeviceInfo ") + e.what());
    }
    return "f";
}

}  // namespace

std::optional<std::string> PrivacyHelper::GetPrivacyOption() {
    noteMainThread();
    // exchange returns the previous value, so just one caller enters this block per run, even if
    // two threads arrive together.
    if (!consentStatusRequested.exchange(true)) {
        const std::uint64_t run = generation.load();
        consentRequestedAt.store(engine::Time::realtimeSinceStartup());
        sdk::Services::Consent().RequestConsentInfoUpdate([run](const sdk::ConsentUpdateResult& result) {
            onMain(run, [run, result] {
                // The flow already ended without this answer (its deadline passed).
                if (consentStatusReady.load()) {
                    engine::Log::Info("Consent information update answered after its deadline; ignored");
                    return;
                }
                if (!result.Ok()) {
                    engine::Log::Warning("Consent information update failed: " + *result.Error);
                    // Raised before OnConsentSelected, because that call returns early when it
                    // schedules a retry for an error containing "timed out". The caller's start
                    // then does not wait for the retry.
                    consentStatusReady.store(true);
                    OnConsentSelected(result.Error);
                    return;
                }
                sdk::Services::Consent().LoadAndShowConsentFormIfRequired(formDone(run));
            });
        });
    }
    // The deadline is tested during a poll, with no timer behind it, so it takes effect at the
    // first GetPrivacyOption call after it has passed.
    if (!consentStatusReady.load() &&
        engine::Time::realtimeSinceStartup() - consentRequestedAt.load() > ConsentUpdateDeadlineSeconds) {
        // An SDK that never answers must not hold the start for ever; with
        // no answer nothing new is granted (what is stored, else nothing).
        engine::Log::Warning("Consent information update: no answer within " +
                             engine::num::FormatInvariant(ConsentUpdateDeadlineSeconds) + " s");
        consentStatusReady.store(true);
        // This text does not contain "timed out", so OnConsentSelected settles the consent now and
        // does not schedule another form.
        OnConsentSelected(std::string("Consent information update without answer"));
    }
    // An empty result means "ask again later"; once the flow has ended, each call returns the same
    // option.
    if (!consentStatusReady.load()) return std::nullopt;
    return std::string(TailoredOption);
}

bool PrivacyHelper::PlayerNeedsToConfirmNativePermission() {
    return sdk::Services::Consent().PrivacyOptionsRequirementStatus() == sdk::PrivacyOptionsRequirement::Required;
}

// With neither id, the SDK's privacy options form is shown and its answer goes to
// OnConsentSelected. With at least one, the tracking authorization is requested and its status
// picks which id gets selected.
void PrivacyHelper::SelectPrivacyOption(const std::optional<std::string>& transactionId,
                                        const std::optional<std::string>& nativeDeclinedId) {
    noteMainThread();
    const std::uint64_t run = generation.load();
    if (!transactionId && !nativeDeclinedId) {
        sdk::Services::Consent().ShowPrivacyOptionsForm(formDone(run));
        return;
    }
    // The ids are captured by value, since the answer may come after the caller's arguments are
    // gone.
    sdk::Services::Consent().RequestTrackingAuthorization([run, transactionId, nativeDeclinedId](int status) {
        onMain(run, [status, transactionId, nativeDeclinedId] {
            OnTrackingAuthorization(status, transactionId, nativeDeclinedId);
        });
    });
}

void PrivacyHelper::OnTrackingAuthorization(int status, const std::optional<std::string>& transactionId,
                                            const std::optional<std::string>& nativeDeclinedId) {
    auto& prefs = engine::Settings::Main();
    prefs.SetInt(IOS14ConsentStatusKey, status);
    const bool authorized = status == sdk::ConsentSdk::TrackingAuthorized;
    Tracking::TrackEvent(authorized ? "IOSAfterTailoredAuthorized" : "IOSAfterTailoredDenied");
    // If the id belonging to the outcome is empty, selectOption clears the stored option and
    // chooses no new one.
    selectOption(authorized ? transactionId : nativeDeclinedId);
    // Saved after selectOption, so the status and the option it led to are written out together.
    prefs.Save();
}

// Keeps the privacy options exclusive among the definitions carrying PrivacyProperty. If A is held
// twice and B is chosen, B's transaction runs once, and A's runs with the count 2 and the two
// flags the other way round.
void PrivacyHelper::selectOption(const std::optional<std::string>& transactionId) {
    auto& prefs = engine::Settings::Main();
    // Done before the data check, so the stored option is cleared even when no data is loaded.
    if (!transactionId) prefs.DeleteKey(PrivacyOptionKey);
    auto* main = PrylMain<>::Instance();
    auto* data = main ? main->DataManager() : nullptr;
    if (!data || !data->CurrentData) {
        engine::Log::Warning("PrivacyHelper: no data loaded, the privacy option's items stay as they are");
        return;
    }
    try {
        for (const auto& definition : data->GetTransactionDefinitionsWithProperty(PrivacyProperty)) {
            if (!definition) continue;
            const std::string& id = definition->Id();
            const std::int32_t held = data->GetItemAmount(id);
            if (transactionId && id == *transactionId) {
                // An option already held skips the transaction, so choosing it again does not buy
                // it twice; its name is still written to the settings below.
                if (held <= 0 && !data->ExecuteTransaction(id, true, false, 1))
                    engine::Log::Warning("PrivacyHelper: the privacy option " + id + " could not be bought");
                if (const std::string* option = definition->Property(PrivacyProperty))
                    prefs.SetString(PrivacyOptionKey, *option);
            } else if (held > 0) {
                data->ExecuteTransaction(id, false, true, held);
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("PrivacyHelper: selecting the privacy option failed: ") + e.what());
    }
}

// Turns the stored consent into flags and ends the flow; an empty formError means the form
// finished without an error. Everything is read from the shared settings, so the same path serves
// a fresh choice, an earlier one and a failed request.
void PrivacyHelper::OnConsentSelected(const std::optional<std::string>& formError) {
    const std::uint64_t run = generation.load();
    // The count is tested before it is raised, so a run shows the form again at most
    // MAX_WEBVIEW_RETRIES times. After that a timeout is handled like any other form error.
    if (formError && formError->find("timed out") != std::string::npos &&
        webViewRetryCount.load() < MAX_WEBVIEW_RETRIES) {
        webViewRetryCount.fetch_add(1);
        engine::Log::Warning("Consent form timed out, showing it again: " + *formError);
        // The delay needs a running engine to drive the routine; without one the form is requested
        // again at once.
        if (auto* e = engine::Engine::Instance()) e->StartRoutine(retryFormLater(run));
        else sdk::Services::Consent().LoadAndShowConsentFormIfRequired(formDone(run));
        return;
    }
    if (formError) engine::Log::Warning("Consent form error: " + *formError);

    const auto& prefs = engine::Settings::Shared();
    std::string purposes = prefs.GetString(sdk::ConsentSdk::PurposeConsentsKey, "");
    // An error with purposes already stored takes the other branch, so an earlier choice survives
    // a failed form.
    if (formError && purposes.empty()) {
        purposes = NoPurposes;
    } else {
        // Only a stored "does not apply" grants everything: no stored answer
        // is no consent.
        if (prefs.HasKey(sdk::ConsentSdk::GdprAppliesKey) && prefs.GetInt(sdk::ConsentSdk::GdprAppliesKey, 0) != 1)
            purposes = AllPurposes;
        // Fewer than six digits count as no answer: "11111" becomes all zeros. "101100" is kept,
        // and its purpose 7 reads as not granted because index 6 lies past the end.
        if (purposes.size() < 6) purposes = NoPurposes;
    }
    // Worked through for "1011000000": purposes 1, 3 and 4 are granted and 7 is not. Analytics and
    // personalization both become true, and Tracking receives true, true, false, true. With
    // "1010000000" purpose 4 is missing, so personalization is false.
    const bool p1 = purposeGranted(purposes, 0);
    const bool p3 = purposeGranted(purposes, 2);
    const bool p4 = purposeGranted(purposes, 3);
    const bool p7 = purposeGranted(purposes, 6);

    AnalyticsConsent.store(p1);
    PersonalizationConsent.store(p3 && p4);
    Tracking::SetConsent(p1, p1, p1 && p7, p3 && p4);

    // Comes after the flags are stored, so the platform works with the new choice if it consults
    // them.
    if (auto* main = PrylMain<>::Instance(); main && main->Platform()) main->Platform()->RefetchAdvertisingId();

    auto& consent = sdk::Services::Consent();
    if (!formError && consent.Status() == sdk::ConsentStatus::Obtained) {
        // The answer is merely logged. The callback changes none of the helper's state, so it
        // needs neither the run check nor the main thread hand-over.
        consent.RequestConsentInfoUpdate([](const sdk::ConsentUpdateResult& result) {
            if (result.Ok()) engine::Log::Info("Consent status after the choice: " + engine::EnumName(result.Status));
            else engine::Log::Info("Consent status after the choice: unknown (" + *result.Error + ")");
        });
    }
    // Raised last, so when a form's answer ends the wait, the poll that sees it finds both consent
    // flags already updated.
    consentStatusReady.store(true);
}

// True when the stored value says the rules apply but no purposes are stored. A missing "applies"
// key reads as 0 and gives false.
bool PrivacyHelper::ConsentDataMissing() {
    const auto& prefs = engine::Settings::Shared();
    return prefs.GetInt(sdk::ConsentSdk::GdprAppliesKey, 0) == 1 &&
           prefs.GetString(sdk::ConsentSdk::PurposeConsentsKey, "").empty();
}

// Each part is a translation key, with further texts under the key plus "Description" and the key
// plus "Link". A part "Ads" looks up "Ads", "AdsDescription" and "AdsLink"; without a description
// just the name is written and the link is not looked up.
std::string PrivacyHelper::BuildPrivacyString(const std::vector<std::string>& privacyParts, int indent,
                                              bool inEditor) {
    const std::string linkText =
        translated(inEditor ? "PrivacyOpenProcessorPolicy" : "PrivacyRedirectToWebVersion");
    std::string text;
    for (const auto& part : privacyParts) {
        const std::string name = LocaHelper::TranslateOrKey(part);
        const std::string description = translated(part + "Description");
        if (description.empty()) {
            text += name + "<br>";
        } else {
            text += name + ": <indent=" + std::to_string(indent) + "%>" + description;
            const std::string link = translated(part + "Link");
            if (!link.empty()) {
                // The editor text gets a real anchor; elsewhere the plain hint is added, and the
                // closing header line after the loop goes with it.
                if (inEditor) text += " <a href=\"http://" + link + "\" target=\"_blank\">" + linkText + "</a>";
                else text += linkText;
            }
            text += "</indent><br>";
        }
        text += "<br>";
    }
    if (!inEditor) text += translated("PrivacyWebLinkHeader") + "<br>";
    return text;
}

// Returns the mail body with the device details appended, already percent-encoded as a whole. Main
// object, platform, constants and network may each be absent; their values are then left empty.
std::string PrivacyHelper::constructDeviceInfo(const std::string& bodyText) {
    std::string text(bodyText);
    engine::ReplaceAll(text, "<br>", "\n");

    auto* main = PrylMain<>::Instance();
    auto* platform = main ? main->Platform() : nullptr;
    const auto* constants = Constants::HasInstance() ? &Constants::Instance() : nullptr;

    text += "\n" + std::string(48, '-') + "\n";
    // Prefix, version and payer mark are joined without separators: prefix "X", version "1.2" and
    // a paying player give "AppVer: X1.2p".
    text += "AppVer: " + (constants ? constants->Get(Constants::Type::GamePrefix).value_or("") : std::string()) +
            (constants ? constants->GetFullVersion() : std::string()) + payerMark() + "\n";
    text += "UserId: " + (platform ? platform->UserId() : std::string()) + "\n";
    // This line is left out when there is no advertising id, while the user and identity lines are
    // written even when empty.
    if (platform && platform->AdvertisingId() && !platform->AdvertisingId()->empty())
        text += "AdvertisingId: " + *platform->AdvertisingId() + "\n";
    std::string identities;
    if (auto* network = main ? main->KazManager() : nullptr; network && network->KazUser()) {
        // The separator goes in front of each identity but the first, so two of them read "a, b"
        // with nothing trailing.
        for (const auto& identity : network->KazUser()->identities)
            identities += (identities.empty() ? "" : ", ") + identity;
    }
    text += "IdentIds: " + identities + "\n";
    const auto& settings = engine::Settings::Main();
    text += "VeskHubId: " + settings.GetString("VESKHUB_USER_ID", "") + "\n";
    text += "AdditionalIDs: " + settings.GetString(IPlatformManager::KNOWN_USER_IDS, "") + "\n";
    const auto safe = engine::Device::SafeArea();
    // No canvas scaler on this build: the interface is drawn at scale 1.
    text += "Screen: " + std::to_string(engine::Device::ScreenWidth()) + "x" +
            std::to_string(engine::Device::ScreenHeight()) + ", dpi " +
            engine::num::FormatInvariant(engine::Device::Dpi()) + ", scaling 1, safeArea (x:" +
            engine::num::FormatFixed(safe.X, 2) + ", y:" + engine::num::FormatFixed(safe.Y, 2) +
            ", width:" + engine::num::FormatFixed(safe.Width, 2) +
            ", height:" + engine::num::FormatFixed(safe.Height, 2) + ")\n";
    text += "Lang: " + LocaHelper::Get2LetterISOCodeFromSystemLanguage() + "\n";
    text += "System: " + engine::Device::OperatingSystem() + "\n";
    text += "Device: " + engine::Device::Model() + "\n";
    return escapeURL(text);
}

void PrivacyHelper::SendEmailToSupport(const std::string& subjectText, const std::string& bodyText,
                                       const std::optional<std::string>& email) {
    std::string address;
    if (email) {
        address = *email;
    } else {
        // Used when the caller names no address: the configured one if present and not empty,
        // otherwise the default. An address passed in is taken as it is, even an empty one.
        auto configured = Constants::HasInstance() ? Constants::Instance().Get(Constants::Type::SupportMail)
                                                   : std::optional<std::string>();
        address = configured && !configured->empty() ? *configured : DefaultSupportMail;
    }
    // The body arrives encoded from constructDeviceInfo, so only the subject is escaped here.
    // Encoding the body twice would turn a line break's %0A into %250A and show it as text in the
    // mail.
    engine::Application::OpenURL("mailto:" + address + "?body=" + constructDeviceInfo(bodyText) +
                                 "&subject=" + escapeURL(subjectText));
}

void PrivacyHelper::OpenStorePage() {
    const std::string url = "market://details?id=" + engine::Device::AppIdentifier();
    engine::Log::Info("Open URL " + url);
    engine::Application::OpenURL(url);
}

std::string PrivacyHelper::escapeURL(std::string_view text) { return engine::Application::PercentEncode(text); }

// Logs the stored consent values on one line. For the numbers -1 marks a missing key, which keeps
// it apart from a stored 0; the TC string and the additional consent appear by length only.
void PrivacyHelper::DumpConsentStorage(const std::string& tag) {
    const auto& consent = sdk::Services::Consent();
    const auto& prefs = engine::Settings::Shared();
    std::string line = "[" + tag + "] consent status " + engine::EnumName(consent.Status()) + ", can request ads " +
                       (consent.CanRequestAds() ? "true" : "false");
    line += ", CmpSdkID " + std::to_string(prefs.GetInt("IABTCF_CmpSdkID", -1));
    line += ", CmpSdkVersion " + std::to_string(prefs.GetInt("IABTCF_CmpSdkVersion", -1));
    line += ", PolicyVersion " + std::to_string(prefs.GetInt("IABTCF_PolicyVersion", -1));
    line += ", gdprApplies " + std::to_string(prefs.GetInt(sdk::ConsentSdk::GdprAppliesKey, -1));
    line += ", PurposeConsents " + prefs.GetString(sdk::ConsentSdk::PurposeConsentsKey, "");
    line += ", TCString length " + std::to_string(prefs.GetString(TCStringKey, "").size());
    line += ", AddtlConsent length " + std::to_string(prefs.GetString("IABTCF_AddtlConsent", "").size());
    line += ", GPP " + prefs.GetString("IABGPP_HDR_GppString", "");
    engine::Log::Info(line);
}

// Without an engine there is nothing to run the wait, so the dump is written immediately.
void PrivacyHelper::DelayedDump(double seconds) {
    if (auto* e = engine::Engine::Instance()) e->StartRoutine(dumpLater(seconds, "Delayed"));
    else DumpConsentStorage("Delayed");
}

bool PrivacyHelper::ConsentStatusRequested() { return consentStatusRequested.load(); }
bool PrivacyHelper::ConsentStatusReady() { return consentStatusReady.load(); }
int PrivacyHelper::WebViewRetryCount() { return webViewRetryCount.load(); }

void PrivacyHelper::Reset() {
    // Starting a new run comes first: answers still queued from the old one then fail onMain's
    // check and cannot write into the state cleared below.
    generation.fetch_add(1);
    consentStatusRequested.store(false);
    consentStatusReady.store(false);
    consentRequestedAt.store(0.0);
    webViewRetryCount.store(0);
    AnalyticsConsent.store(false);
    PersonalizationConsent.store(false);
    SetDoNotSell.store(false);
}

}  // namespace pryl

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredPrivacyHelperReset = engine::ResetRegistry::Add("PrivacyHelper", [] { pryl::PrivacyHelper::Reset(); });
}  // namespace
