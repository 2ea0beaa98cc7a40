/*
 * Backs the options screen: saved choices are copied into bindable properties, and each switch
 * writes its new value back to the save data or the device settings and reports it to tracking.
 * The constructor fills the model once and stops early without save data; Update then refreshes
 * what can change from outside, such as sign-in, consent and the hub id. The managers and the
 * parent context may be null and are tested before use. The popup and cloud-save callbacks can
 * outlive the model, so they check a weak copy of lifeToken before touching members.
 */
#include "widgets/OptionsContext.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Numerics.h"
#include "engine/ResetRegistry.h"
#include "engine/Routine.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "framework/AppManagers.h"
#include "framework/Constants.h"
#include "framework/GameContext.h"
#include "framework/GameSave.h"
#include "framework/GenericConfirmPopupContext.h"
#include "framework/GenericPopupContext.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "framework/SaveSchedule.h"
#include "platform/PlatformManager.h"
#include "platform/PrivacyHelper.h"
#include "framework/Tracking.h"
#include "widgets/CloudSaveResultContext.h"

namespace pryl {

namespace {

// Null when there is no Constants instance, so callers must have a fallback for each value they
// read.
Constants* constants() { return Constants::HasInstance() ? &Constants::Instance() : nullptr; }

const char* trueFalse(bool value) { return value ? "True" : "False"; }

// A missing configuration or one that throws counts as off, so the constructor goes on without
// sign-in rows instead of failing.
bool useCloudSave(Constants* config) {
    if (!config) return false;
    try {
        return config->GetBool(Constants::Type::UseCloudSave);
    } catch (const ConfigurationError& e) {
        engine::Log::Warning(std::string("OptionsContext: ") + e.what());
        return false;
    }
}

// The links under key in "SocialLinks", in their order. A missing or malformed
// resource, or a key it does not hold, gives none; a link that is not a link
// record is skipped with a warning.
std::vector<kaz::SocialLink> readSocialLinks(const std::string& key) {
    constexpr const char* resource = OptionsContext::SocialLinksResource;
    std::vector<kaz::SocialLink> links;
    const auto text = engine::Assets::LoadText(resource);
    // A missing resource is passed over in silence, while a malformed one is logged.
    if (!text) return links;
    std::string error;
    const auto json = engine::json::Parse(*text, &error);
    if (!json || !json->is_object()) {
        engine::Log::Warning(std::string("OptionsContext: ") + resource + " is not a JSON object: " + error);
        return links;
    }
    const auto found = json->find(key);
    if (found == json->end()) return links;
    if (!found->is_array()) {
        engine::Log::Warning(std::string("OptionsContext: the ") + resource + " of " + key + " are not a list");
        return links;
    }
    for (const auto& entry : *found) {
        try {
            links.push_back(engine::json::FromJson<kaz::SocialLink>(entry));
        } catch (const engine::JsonError& e) {
            engine::Log::Warning(std::string("OptionsContext: skipped a link of ") + key + ": " + e.what());
        }
    }
    return links;
}

std::vector<std::string> privacyParts() {
    return {OptionsContext::PRIVACY_PARTS.begin(), OptionsContext::PRIVACY_PARTS.end()};
}

// Runs on the platform manager, which outlives the options and the game scene.
// The new game's start wipes the stored settings at a frame boundary; the
// battery-saving choice is the device's, so it goes back after the wipe.
engine::Routine reloadWhenNewUser(PlatformManager* manager, std::optional<std::int32_t> batterySaving) {
    // Writes only when a choice was stored before the reset and the key is now gone. A value that
    // is already there is left alone, and a player who never chose still has no key afterwards.
    auto keepBatterySaving = [batterySaving] {
        auto& settings = engine::Settings::Main();
        if (batterySaving && !settings.HasKey(OptionsContext::BatterySavingModeKey))
            settings.SetInt(OptionsContext::BatterySavingModeKey, *batterySaving);
    };
    // Offline the new guest may never get an id: the reset goes on without
    // one after a while rather than leaving the player in the old scene.
    const double started = engine::Time::realtimeSinceStartup();
    // At least one frame passes before the first test, and the setting is put back before each
    // test, so the pass that leaves the loop has restored it too. Only static members of
    // OptionsContext are used in this routine, because the model that started it may be gone by
    // then.
    for (;;) {
        co_await engine::NextFrame{};
        keepBatterySaving();
        if (!manager->UserId().empty()) {
            engine::Log::Info("HardReset: new user " + manager->UserId() + ", loading the first scene");
            break;
        }
        if (engine::Time::realtimeSinceStartup() - started >= OptionsContext::HardResetUserIdWaitSeconds) {
            engine::Log::Warning("HardReset: no user id after " +
                                 engine::num::FormatInvariant(OptionsContext::HardResetUserIdWaitSeconds) +
                                 " s, loading the first scene as a guest");
            break;
        }
    }
    if (auto* engine = engine::Engine::Instance()) {
        if (auto* game = engine->Find(OptionsContext::GameObjectName)) engine->Destroy(*game);
    }
    if (OptionsContext::LoadScene) OptionsContext::LoadScene(0);
    else engine::Log::Warning("HardReset: no scene loader; the game goes on with the restarted loading");
}

}  // namespace

// The version and the FAQ flag are filled in before the save data is needed, so they are available
// even when the constructor returns early. Everything after that return reads the save data
// without testing it again.
OptionsContext::OptionsContext(GameContext* parentContext, std::shared_ptr<GameSave> saveData,
                               std::string baseWebsiteUrl)
    : parentContext(parentContext), saveData(std::move(saveData)), baseWebsiteUrl(std::move(baseWebsiteUrl)) {
    if (this->parentContext) popupManager = this->parentContext->PopupManager();
    auto* config = constants();
    IsAndroid = true;
    if (config) {
        ShowFAQ = config->GetRemoteBool("ShowFAQ", true, false);
        VersionString = config->GetString(Constants::Type::Version).value_or(std::string());
    }
    // The parameter of the same name has been moved from and is null here, so the body has to say
    // this->saveData; the plain name would make this test succeed on each run.
    if (!this->saveData) {
        Tracking::TrackEvent("OptionsNoSaveData");
        return;
    }

    if (config) {
        const auto prefix = config->GetRemoteString("GamePrefix", false, false);
        if (prefix) {
            // The list is looked up under the prefix in lower case, so "Abc" finds the links
            // stored under "abc". Links without a url get no entry.
            for (const auto& link : readSocialLinks(engine::ToLower(*prefix)))
                if (!link.Url.empty()) Socials.Add(std::make_shared<kaz::SocialLinkContext>(link));
        }
    }

    ShowTailoredAdsOption = !PrivacyHelper::PlayerNeedsToConfirmNativePermission();

    languageLastSeen = this->saveData->Language;
    for (auto& language : engine::Localization::Instance().Languages()) AvailableLanguages.Add(std::move(language));
    CurrentLanguage = this->saveData->Language;
    const auto& languages = AvailableLanguages.Items();
    const auto at = std::find(languages.begin(), languages.end(), CurrentLanguage.Get());
    // The position in the list, so the third language gives 2; a saved language that is not
    // offered gives -1.
    CurrentLanguageInAvailable = at == languages.end() ? -1 : static_cast<int>(at - languages.begin());

    // With cloud save off, or without a platform manager, this adds no rows; with no rows SignedIn
    // is false after each Update and testSignInOut returns at once.
    if (useCloudSave(config)) {
        if (auto* manager = AppPlatformManager()) {
            for (const auto& method : manager->ExistingAuthMethods)
                if (method != "Facebook" && method != "Email")
                    AuthProviders.Add(std::make_shared<kaz::AuthContext>(method));
        }
    }

    MusicEnabled = this->saveData->MusicEnabled;
    SoundEnabled = this->saveData->SoundEnabled;
    ConfirmationEnabled = this->saveData->ConfirmationEnabled;
    Tracking::SetUserProperty("Music", trueFalse(MusicEnabled));
    Tracking::SetUserProperty("Sound", trueFalse(SoundEnabled));
    Tracking::SetUserProperty("Confirmation", trueFalse(ConfirmationEnabled));

    // Kept in the device settings, not in the save data. An absent key reads as 0, which is off,
    // and the frame rate is applied at once so that it matches the stored choice.
    IsBatterySavingMode = engine::Settings::Main().GetInt(BatterySavingModeKey, 0) == 1;
    applyBatterySaving();

    PrivacyPolicyURL = PrivacyUrlFor(this->saveData->Language);
    WebviewUrl = PrivacyPolicyURL.Get();
}

// Builds the policy address with the language as its anchor, ignoring case: "German" ends in
// "#DE". A language outside the table, or an empty one, ends in "#EN".
std::string OptionsContext::PrivacyUrlFor(const std::string& language) const {
    static const std::array<std::pair<const char*, const char*>, 6> anchors = {{
        {"german", "DE"},
        {"spanish", "ES"},
        {"french", "FR"},
        {"italian", "IT"},
        {"portuguese", "PT"},
        {"russian", "RU"},
    }};
    const std::string name = engine::ToLower(language);
    std::string anchor = "EN";
    for (const auto& [known, code] : anchors)
        if (name == known) anchor = code;
    return baseWebsiteUrl + "/privacy.html#" + anchor;
}

void OptionsContext::Update(float elapsed) {
    if (!saveData) return;
    bool anySignedIn = false;
    // The loop does not stop at the first signed-in row, because each row needs its own Update.
    for (const auto& row : AuthProviders) {
        row->Update(elapsed);
        anySignedIn = anySignedIn || row->SignedIn;
    }
    SignedIn = anySignedIn;

    // Compares with the save data, not with CurrentLanguage, so a language changed by other code
    // is noticed as well.
    if (saveData->Language != languageLastSeen) {
        PrivacyPolicy = PrivacyHelper::BuildPrivacyString(privacyParts(), PrivacyIndent);
        languageLastSeen = saveData->Language;
    }

    // All three must hold: a privacy choice has been made, personalisation is consented to, and
    // do-not-sell is not set.
    OptedIn = PrivacyHelper::GetPrivacyOption().has_value() && PrivacyHelper::PersonalizationConsent.load() &&
              !PrivacyHelper::SetDoNotSell.load();

    // Read again on each update, so an id stored later still appears. Without an id the whole text
    // is empty, so the label does not stand alone.
    const std::string hubId = engine::Settings::Main().GetString(VeskHubUserIdKey, "");
    VeskHubID = hubId.empty() ? std::string() : LocaHelper::TranslateOrKey("VeskHubId") + ": " + hubId;
}

// ---- switches ---------------------------------------------------------------------

void OptionsContext::toggleSound() {
    SoundEnabled = !SoundEnabled;
    // Without save data the switch still flips, but the choice lasts only as long as this model.
    if (saveData) saveData->SoundEnabled = SoundEnabled;
    Tracking::SetUserProperty("Sound", trueFalse(SoundEnabled));
}

void OptionsContext::toggleMusic() {
    MusicEnabled = !MusicEnabled;
    if (saveData) saveData->MusicEnabled = MusicEnabled;
    Tracking::SetUserProperty("Music", trueFalse(MusicEnabled));
}

void OptionsContext::toggleConfirmationOption() {
    // Turning confirmations on takes effect at once; turning them off needs an answer first. Until
    // the popup answers, the property keeps its value, and a "no" sets it to true again.
    if (!ConfirmationEnabled) {
        SetConfirmationOption(true);
        return;
    }
    if (!popupManager) {
        engine::Log::Warning("OptionsContext: no popup manager to ask before turning confirmations off");
        return;
    }
    // The popup may answer after this model is gone. The captured this must not be used then, and
    // the expired token tells the callback so.
    std::weak_ptr<int> alive = lifeToken;
    popupManager->OpenPopup(GenericConfirmPopupContext::PopupName,
                            std::make_shared<GenericConfirmPopupContext>(
                                popupManager, "ConfirmationOptionConfirmationTitle",
                                "ConfirmationOptionConfirmationDescription", [this, alive](bool confirmed) {
                                    if (alive.expired()) return;
                                    // Yes turns the confirmations off.
                                    SetConfirmationOption(!confirmed);
                                }));
}

void OptionsContext::SetConfirmationOption(bool enabled) {
    if (saveData) saveData->ConfirmationEnabled = enabled;
    ConfirmationEnabled = enabled;
    Tracking::SetUserProperty("Confirmation", trueFalse(enabled));
}

void OptionsContext::toggleBatterySaving() {
    IsBatterySavingMode = !IsBatterySavingMode;
    // Comes after the flip, as the frame rate is chosen from the property.
    applyBatterySaving();
    engine::Settings::Main().SetInt(BatterySavingModeKey, IsBatterySavingMode ? 1 : 0);
    Tracking::SetUserProperty("BatterySavingMode", trueFalse(IsBatterySavingMode));
}

void OptionsContext::applyBatterySaving() {
    engine::Application::SetTargetFrameRate(IsBatterySavingMode ? BatterySavingFrameRate : NormalFrameRate);
}

// Accepts 0 up to the number of languages minus one; any other index is logged and changes
// nothing. The new language in the save data also makes the next Update rebuild the privacy text.
void OptionsContext::ChangeLanguage(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= AvailableLanguages.size()) {
        engine::Log::Warning("OptionsContext: no language at index " + std::to_string(index));
        return;
    }
    const std::string language = AvailableLanguages[static_cast<std::size_t>(index)];
    CurrentLanguageInAvailable = index;
    CurrentLanguage = language;
    if (saveData) saveData->Language = language;
    if (auto* manager = AppPlatformManager()) {
        manager->SetLanguage(language);
    } else {
        // Without a platform manager the language is set directly, and the culture has to be reset
        // along with it so that numbers and times do not keep the old format.
        engine::Localization::Instance().SetLanguage(language);
        LocaHelper::ResetCulture();
    }
}

// ---- cloud save -----------------------------------------------------------------------

void OptionsContext::toggleLoadingscreen() {
    if (parentContext) parentContext->IsLoading = !parentContext->IsLoading;
}

void OptionsContext::setLoadingscreen(bool loading) {
    if (parentContext) parentContext->IsLoading = loading;
}

void OptionsContext::cloudSave() {
    // Set, not flipped: an indicator that was already on would go off for
    // the wait and stay on after it.
    setLoadingscreen(true);
    std::weak_ptr<int> alive = lifeToken;
    // Used for both the real result and the case with no data manager. The log line comes before
    // the token test because it touches no members.
    auto done = [this, alive](bool local, bool cloud) {
        engine::Log::Info(std::string("Local Saved: ") + trueFalse(local) + " - Cloud Saved: " + trueFalse(cloud));
        // The screen model was rebuilt meanwhile: nothing left to show the result on.
        if (alive.expired()) return;
        // The order of the flags changes here: the callback receives local before cloud, while the
        // result popup takes cloud before local. Both are plain bools, so the compiler would not
        // notice a swap.
        if (popupManager)
            popupManager->OpenPopup(CloudSaveResultContext::PopupName,
                                    std::make_shared<CloudSaveResultContext>(cloud, local, popupManager));
        setLoadingscreen(false);
    };
    auto* data = AppSaveSchedule();
    if (!data) {
        engine::Log::Warning("OptionsContext: no data manager to save with");
        // Reports a failure on both sides through the same path, which also takes the loading
        // indicator down again.
        done(false, false);
        return;
    }
    data->SaveToCloud(std::move(done));
}

void OptionsContext::restorePurchases() {
    if (auto* manager = AppPlatformManager()) manager->RestorePurchases();
    else engine::Log::Warning("OptionsContext: no platform manager to restore purchases with");
}

// ---- privacy and support ------------------------------------------------------------------

void OptionsContext::openAdvertisementSettings() {
    if (auto* main = App()) main->ReConfirmPrivacy();
    // Listeners are told even when there is no app object to ask the player again.
    OnPrivacySettingsChanged.Emit();
}

void OptionsContext::onPrivacyPolicy() {
    // Worked out anew at each opening, since the language may have changed since the constructor
    // ran.
    PrivacyPolicyURL = PrivacyUrlFor(saveData ? saveData->Language : std::string());
    WebviewUrl = PrivacyPolicyURL.Get();
    engine::Log::Info("WebviewUrl: " + WebviewUrl.Get());
    openPopup(PrivacyPolicyPopup);
}

void OptionsContext::onPrivacyWeb() {
    if (!PrivacyPolicyURL->empty()) engine::Application::OpenURL(PrivacyPolicyURL.Get());
}

void OptionsContext::onContactSupport() {
    const std::string body = engine::Localization::Instance().Translate("SupportMailBody").value_or(std::string());
    // With the FAQ switched off, support goes by mail and no popup opens.
    if (!ShowFAQ) {
        PrivacyHelper::SendEmailToSupport("", body, std::nullopt);
        return;
    }
    std::string faqLanguage = "English";
    const std::string language = saveData ? saveData->Language : std::string();
    if (auto* config = constants(); config && !language.empty()) {
        const auto listed = config->GetRemoteString("FAQLanguages", true, false);
        // A case-sensitive search for the name anywhere in the list: with "English,German", a
        // player using "German" gets /faq/german.html, and one using "French" gets
        // /faq/english.html.
        if (listed && listed->find(language) != std::string::npos) faqLanguage = language;
    }
    WebviewUrl = baseWebsiteUrl + "/faq/" + engine::ToLower(faqLanguage) +
                 ".html?fromApp=" + PrivacyHelper::constructDeviceInfo(body);
    // The same popup as the privacy policy, opened without a context of its own, so WebviewUrl has
    // to be set beforehand.
    openPopup(PrivacyPolicyPopup);
}

void OptionsContext::onCopyVeskHubId() {
    // Taken from the settings because VeskHubID also holds the translated label, which must not
    // reach the clipboard.
    const std::string hubId = engine::Settings::Main().GetString(VeskHubUserIdKey, "");
    if (hubId.empty()) return;
    engine::Application::SetClipboard(hubId);
    if (popupManager)
        popupManager->OpenPopup(GenericPopupContext::PopupName,
                                std::make_shared<GenericPopupContext>(popupManager, "Clipboard", "VeskHubIdClipboard"));
}

// ---- accounts -------------------------------------------------------------------------

void OptionsContext::openKazAccounts() {
    if (parentContext) {
        parentContext->OpenKaz.Invoke();
        // The hub is fetched after OpenKaz has been invoked and may be null, in which case no page
        // is requested. The options popup closes in either case.
        if (auto hub = parentContext->Kaz.Get(); hub && !hub->InvokeCommand("OpenAuth"))
            engine::Log::Warning("OptionsContext: the hub has no accounts page");
    }
    closePopup(PopupName);
}

void OptionsContext::testSignInOut() {
    // This build never runs in the engine's editor: always on a device.
    auto* manager = AppPlatformManager();
    if (!manager || AuthProviders.empty()) return;
    // Only the first row is used: it is signed out when signed in, and signed in otherwise. The
    // popup is then closed and opened again.
    const auto& first = AuthProviders[0];
    if (first->SignedIn) manager->SocialSignOut(first->AuthMethod);
    else manager->SocialSignIn(first->AuthMethod);
    closePopup(PopupName);
    openPopup(PopupName);
}

// ---- hard reset --------------------------------------------------------------------------

void OptionsContext::hardReset() {
    auto* manager = AppPlatformManager();
    if (!manager) {
        engine::Log::Warning("OptionsContext: no platform manager for a hard reset");
        return;
    }
    const auto& settings = engine::Settings::Main();
    std::optional<std::int32_t> batterySaving;
    // Read before ForceNewUser, because the new game's start wipes the settings. An empty optional
    // keeps "never chosen" apart from a stored 0.
    if (settings.HasKey(BatterySavingModeKey)) batterySaving = settings.GetInt(BatterySavingModeKey, 0);
    manager->ForceNewUser("", "");
    if (popupManager) popupManager->CloseAllPopups();
    // Started on the manager and given everything by value, so the routine does not depend on this
    // model while it waits for the new user.
    manager->StartRoutine(reloadWhenNewUser(manager, batterySaving));
}

// ---- popups ------------------------------------------------------------------------------

void OptionsContext::openPopup(const char* popup) {
    if (popupManager) popupManager->OpenPopup(popup, nullptr);
}

void OptionsContext::closePopup(const char* popup) {
    if (popupManager) popupManager->ClosePopup(popup);
}

}  // namespace pryl

namespace {
// The scene loader is the program's to set; a fresh run has none (tests, between cases).
const bool registeredOptionsContextReset =
    engine::ResetRegistry::Add("OptionsContext.LoadScene", [] { pryl::OptionsContext::LoadScene = nullptr; });
}  // namespace
