#include "platform/PrivacyHelper.h"

#include <cstdint>

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/Constants.h"
#include "framework/MainThreadDispatcher.h"
#include "sdk/ConsentSdk.h"
#include "sdk/Services.h"

namespace pryl {

namespace {

// Which run of the helper an answer belongs to; Reset starts a new one.
std::atomic<std::uint64_t> generation{1};
std::atomic<bool> updateStarted{false};
std::atomic<bool> optionKnown{false};

void RefreshConsent() { PrivacyHelper::AnalyticsConsent.store(!PrivacyHelper::ConsentDataMissing()); }

void OptionKnown(std::uint64_t run) {
    if (run != generation.load()) return;
    optionKnown.store(true);
    RefreshConsent();
}

void ShowFormOnMainThread(std::uint64_t run) {
    MainThreadDispatcher::ExecuteOnMainThread([run] {
        if (run != generation.load()) return;
        sdk::Services::Consent().ShowConsentForm([run](const std::optional<std::string>& error) {
            if (error) engine::Log::Warning("Consent form error: " + *error);
            OptionKnown(run);
        });
    });
}

}  // namespace

std::optional<std::string> PrivacyHelper::GetPrivacyOption() {
    if (!updateStarted.exchange(true)) {
        const std::uint64_t run = generation.load();
        sdk::Services::Consent().RequestConsentInfoUpdate([run](const sdk::ConsentUpdateResult& result) {
            if (!result.Ok()) {
                engine::Log::Warning("Consent information update failed: " + *result.Error);
                OptionKnown(run);
            } else if (result.Status == sdk::ConsentStatus::Required) {
                ShowFormOnMainThread(run);
            } else {
                OptionKnown(run);
            }
        });
    }
    if (!optionKnown.load()) return std::nullopt;
    return std::string(TailoredOption);
}

void PrivacyHelper::SelectPrivacyOption(const std::optional<std::string>& transactionId,
                                        const std::optional<std::string>& nativeDeclinedId) {
    if (!transactionId && !nativeDeclinedId) {
        const std::uint64_t run = generation.load();
        sdk::Services::Consent().ShowConsentForm([run](const std::optional<std::string>& error) {
            if (error) engine::Log::Warning("Consent form error: " + *error);
            if (run == generation.load()) RefreshConsent();
        });
        return;
    }
    engine::Log::Info("Privacy option selected: " + transactionId.value_or("") + ", " + nativeDeclinedId.value_or(""));
    OptionKnown(generation.load());
}

bool PrivacyHelper::ConsentDataMissing() {
    auto& prefs = engine::Settings::Shared();
    return prefs.GetInt(sdk::ConsentSdk::GdprAppliesKey, 0) == 1 &&
           prefs.GetString(sdk::ConsentSdk::PurposeConsentsKey, "").empty();
}

void PrivacyHelper::OpenStorePage() {
    const std::string url = "market://details?id=" + engine::Device::AppIdentifier();
    engine::Log::Info("Open URL " + url);
    engine::Application::OpenURL(url);
}

void PrivacyHelper::SendEmailToSupport(const std::string& subjectText, const std::string& bodyText,
                                       const std::optional<std::string>& email) {
    std::string recipient;
    if (email) {
        recipient = *email;
    } else {
        auto configured = Constants::Instance().Get(Constants::Type::SupportMail);
        recipient = configured && !configured->empty() ? *configured : DefaultSupportMail;
    }
    const std::string device = "Device: " + engine::Device::Model() + "\nOS: " + engine::Device::OperatingSystem() +
                               "\nApp: " + engine::Device::AppIdentifier() + " " + engine::Device::AppVersion() +
                               "\nLanguage: " + engine::Device::SystemLanguage() + "\n\n";
    engine::Application::OpenURL(engine::Application::MailtoUrl(recipient, subjectText, device + bodyText));
}

void PrivacyHelper::Reset() {
    generation.fetch_add(1);
    updateStarted.store(false);
    optionKnown.store(false);
    AnalyticsConsent.store(false);
}

}  // namespace pryl
