#pragma once
// The screen model of the options popup "Options". The game's root makes one
// in its set-up (with itself, the game save or none, and the web site's base
// address) and ticks it once per frame.
//
// Settings live in three places: the save's option fields (sound, music,
// purchase confirmations, language), the device setting "BatterySavingMode"
// (1: 30 frames per second, else 60; not part of the save, so it survives a
// hard reset), and the analytics user properties "Sound", "Music",
// "Confirmation" and "BatterySavingMode" ("True"/"False"), which mirror the
// switches. Each toggle writes its save field at once; the data manager's
// regular saving writes the save.
//
// Without a save it reports "OptionsNoSaveData" and shows only the platform,
// the FAQ switch and the version; everything else stays at rest.
//
// The privacy notice (PrivacyPolicy) is built when the save's language changes
// while the screen model lives; the "PrivacyPolicy" popup shows the page at
// WebviewUrl (the privacy page, or the FAQ page when support goes through it).
//
// Hard reset: the platform manager starts a fresh guest, every popup closes,
// and a routine on the platform manager (it outlives this screen) waits for
// the new user id (at most HardResetUserIdWaitSeconds of real time: offline
// it never comes), then destroys the scene object "Game" and loads the first
// scene through LoadScene. The new game's start wipes the stored settings;
// the routine puts "BatterySavingMode" back after the wipe.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Signal.h"
#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "network/AuthContext.h"
#include "network/SocialLinkContext.h"

namespace pryl {

class GameContext;
class GameSave;
class PopupManager;

class OptionsContext : public UpdatedContext {
public:
    static constexpr const char* PopupName = "Options";
    static constexpr const char* PrivacyPolicyPopup = "PrivacyPolicy";
    static constexpr const char* HardResetPopup = "HardReset";
    // The text resource of the social links, by lower-case game prefix.
    static constexpr const char* SocialLinksResource = "SocialLinks";
    // Device settings.
    static constexpr const char* BatterySavingModeKey = "BatterySavingMode";
    static constexpr const char* VeskHubUserIdKey = "VESKHUB_USER_ID";
    static constexpr int BatterySavingFrameRate = 30;
    static constexpr int NormalFrameRate = 60;
    // Indent of the privacy notice's descriptions, in percent.
    static constexpr int PrivacyIndent = 35;
    // The scene object a hard reset destroys before the first scene loads again.
    static constexpr const char* GameObjectName = "Game";
    // Real time a hard reset waits for the new user's id before it goes on without one.
    static constexpr double HardResetUserIdWaitSeconds = 10.0;

    // The localisation keys of the privacy notice, in their order.
    static constexpr std::array<const char*, 42> PRIVACY_PARTS = {
        "PrivacyPreamble",      "PrivacyGeneral",          "PrivacySensitivity",   "PrivacySecurity",
        "PrivacyRisk",          "PrivacyChanges",          "PrivacyDataTypes",     "PrivacyGameDatabase",
        "PrivacyIAP",           "PrivacyGameServerLogs",   "PrivacyAdId",          "PrivacyTailoredAds",
        "PrivacyAuthTokens",    "PrivacyEmailAuth",        "PrivacyIP",            "PrivacyAndroidId",
        "PrivacyInstanceId",    "PrivacyUsageData",        "PrivacySupport",       "PrivacyServices",
        "AmazonAWS",            "Firebase",                "GoogleAnalytics",      "FacebookAnalytics",
        "FacebookSignIn",       "EngineAnalytics",         "Tenjin",               "AppsFlyer",
        "IronSource",           "GoogleAdMob",             "GoogleAdMobProviders", "FacebookAudienceNetwork",
        "AppLovin",             "AdColony",                "Zendesk",              "PrivacyRights",
        "PrivacyAccessRight",   "PrivacyErasureRight",     "PrivacyComplaintRight", "PrivacyControllerHeader",
        "PrivacyControllerText", "PrivacyLastUpdate",
    };

    // Loads a scene by its index anew; the host sets it. Unset, a hard reset
    // ends with the restart of the loading that the new user asked for.
    static inline std::function<void(int sceneIndex)> LoadScene;

    OptionsContext(GameContext* parentContext, std::shared_ptr<GameSave> saveData, std::string baseWebsiteUrl);

    engine::binding::Property<bool> SoundEnabled{this, "SoundEnabled", false};
    engine::binding::Property<bool> MusicEnabled{this, "MusicEnabled", false};
    engine::binding::Property<bool> ConfirmationEnabled{this, "ConfirmationEnabled", false};
    engine::binding::Property<bool> IsBatterySavingMode{this, "IsBatterySavingMode", false};
    engine::binding::Collection<std::string> AvailableLanguages{this, "AvailableLanguages"};
    engine::binding::Property<std::string> CurrentLanguage{this, "CurrentLanguage"};
    engine::binding::Property<int> CurrentLanguageInAvailable{this, "CurrentLanguageInAvailable", -1};
    engine::binding::Collection<std::shared_ptr<kaz::AuthContext>> AuthProviders{this, "AuthProviders"};
    engine::binding::Property<bool> SignedIn{this, "SignedIn", false};
    engine::binding::Property<bool> OptedIn{this, "OptedIn", false};
    engine::binding::Property<bool> ShowTailoredAdsOption{this, "ShowTailoredAdsOption", false};
    engine::binding::Property<bool> ShowFAQ{this, "ShowFAQ", false};
    engine::binding::Collection<std::shared_ptr<kaz::SocialLinkContext>> Socials{this, "Socials"};
    engine::binding::Property<std::string> VersionString{this, "VersionString"};
    engine::binding::Property<std::string> PrivacyPolicy{this, "PrivacyPolicy"};
    engine::binding::Property<std::string> PrivacyPolicyURL{this, "PrivacyPolicyURL"};
    engine::binding::Property<bool> ShowPrivacyPolicy{this, "ShowPrivacyPolicy", false};
    engine::binding::Property<std::string> WebviewUrl{this, "WebviewUrl"};
    engine::binding::Property<std::string> VeskHubID{this, "VeskHubID"};
    engine::binding::Property<bool> IsAndroid{this, "IsAndroid", false};
    engine::binding::Property<bool> IsIOS{this, "IsIOS", false};

    engine::binding::Command ToggleSound{this, "ToggleSound", [this] { toggleSound(); }};
    engine::binding::Command ToggleMusic{this, "ToggleMusic", [this] { toggleMusic(); }};
    engine::binding::Command ToggleConfirmationOption{this, "ToggleConfirmationOption",
                                                      [this] { toggleConfirmationOption(); }};
    engine::binding::Command ToggleBatterySaving{this, "ToggleBatterySaving", [this] { toggleBatterySaving(); }};
    engine::binding::Command CloudSave{this, "CloudSave", [this] { cloudSave(); }};
    engine::binding::Command RestorePurchases{this, "RestorePurchases", [this] { restorePurchases(); }};
    engine::binding::Command OpenAdvertisementSettings{this, "OpenAdvertisementSettings",
                                                       [this] { openAdvertisementSettings(); }};
    engine::binding::Command OnPrivacyPolicy{this, "OnPrivacyPolicy", [this] { onPrivacyPolicy(); }};
    engine::binding::Command OnClosePrivacyPolicy{this, "OnClosePrivacyPolicy",
                                                  [this] { closePopup(PrivacyPolicyPopup); }};
    engine::binding::Command OnPrivacyWeb{this, "OnPrivacyWeb", [this] { onPrivacyWeb(); }};
    engine::binding::Command OnContactSupport{this, "OnContactSupport", [this] { onContactSupport(); }};
    engine::binding::Command OnCopyVeskHubID{this, "OnCopyVeskHubID", [this] { onCopyVeskHubId(); }};
    engine::binding::Command OpenHardResetPopup{this, "OpenHardResetPopup", [this] { openPopup(HardResetPopup); }};
    engine::binding::Command CloseHardResetPopup{this, "CloseHardResetPopup", [this] { closePopup(HardResetPopup); }};
    engine::binding::Command HardReset{this, "HardReset", [this] { hardReset(); }};
    engine::binding::Command TestSignInOut{this, "TestSignInOut", [this] { testSignInOut(); }};
    engine::binding::Command OnCloseOptions{this, "OnCloseOptions", [this] { closePopup(PopupName); }};
    engine::binding::Command OnOpenKazAccounts{this, "OnOpenKazAccounts", [this] { openKazAccounts(); }};
    engine::binding::Command ToggleLoadingscreen{this, "ToggleLoadingscreen", [this] { toggleLoadingscreen(); }};

    // Raised after the player asked to confirm privacy again.
    engine::Signal<> OnPrivacySettingsChanged;

    // Writes the save's ConfirmationEnabled, the property and the user property.
    void SetConfirmationOption(bool enabled);
    // What the language dropdown does with its selected index: the index and
    // the language here, the save's language and the platform's language. An
    // index outside AvailableLanguages is refused with a warning.
    void ChangeLanguage(int index);
    // The privacy page for a language: base + "/privacy.html#" + its anchor
    // ("DE", "ES", "FR", "IT", "PT", "RU", else "EN").
    std::string PrivacyUrlFor(const std::string& language) const;

    const std::string& BaseWebsiteUrl() const { return baseWebsiteUrl; }

    // The sign-in rows, whether any is signed in, the privacy notice after a
    // language change, the consent to tailored ads and the hub id.
    void Update(float elapsed) override;

private:
    void toggleSound();
    void toggleMusic();
    void toggleConfirmationOption();
    void toggleBatterySaving();
    void applyBatterySaving();
    void cloudSave();
    void restorePurchases();
    void openAdvertisementSettings();
    void onPrivacyPolicy();
    void onPrivacyWeb();
    void onContactSupport();
    void onCopyVeskHubId();
    void hardReset();
    void setLoadingscreen(bool loading);
    void testSignInOut();
    void openKazAccounts();
    void toggleLoadingscreen();
    void openPopup(const char* popup);
    void closePopup(const char* popup);

    GameContext* parentContext;
    std::shared_ptr<GameSave> saveData;
    std::string baseWebsiteUrl;
    pryl::PopupManager* popupManager = nullptr;
    std::string languageLastSeen;
    // Answers that arrive after this screen model is gone see it expired.
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);
};

}  // namespace pryl
