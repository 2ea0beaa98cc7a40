// The options screen: switches stored and applied, the language change, the
// sign-in rows, privacy and support, the hub id, the manual cloud save and the
// hard reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/binding/Command.h"
#include "framework/Constants.h"
#include "framework/DataManager.h"
#include "framework/GameContext.h"
#include "framework/GameSave.h"
#include "framework/GenericConfirmPopupContext.h"
#include "framework/GenericPopupContext.h"
#include "framework/PrylMain.h"
#include "platform/PlatformManager.h"
#include "platform/PrivacyHelper.h"
#include "platform/SocialAuthProvider.h"
#include "support/PopupScene.h"
#include "support/RecordingTrackingProvider.h"
#include "support/TempProfile.h"
#include "widgets/CloudSaveResultContext.h"
#include "widgets/OptionsContext.h"

namespace {

using pryl::OptionsContext;

// Page paths are appended directly and begin with a slash, so this must not end in one.
constexpr const char* Base = "https://example.org";

class OptionsSave : public pryl::GameSave {};

// The application object: its managers are the test's; privacy re-confirmations
// and new games are counted, and a new game wipes the stored settings at the
// next frame boundary, as clearing the data does.
class OptionsMain : public pryl::PrylMain<> {
public:
    int ReConfirmations = 0;
    int NewGames = 0;
    // One object serves as both platform manager and platform services. The pointers are not
    // owned: what is passed in has to live as long as the application object uses it.
    void Use(pryl::PlatformManager* platform, pryl::DataManager* data) {
        platformManager = platform;
        platformServices = platform;
        dataManager = data;
    }
    bool IsReadyForInfoPopups() const override { return true; }
    bool UserSwitchInProgress() const override { return false; }
    void OnGameReplacedWithServerBackup(pryl::MetaData, std::shared_ptr<pryl::SerializedSaveType>) override {}
    // The wipe is only noted here and done in Update. Settings written in the same frame as the
    // reset are therefore lost as well, and anything meant to survive must be stored again after
    // the wipe.
    void CreateNewGame() override {
        ++NewGames;
        wipePending = true;
    }
    void SwitchUser() override {}
    void ReConfirmPrivacy() override { ++ReConfirmations; }
    std::shared_ptr<pryl::ResourceDefinition> GetResourceDefinition(const std::string&) override { return nullptr; }
    void PurchaseFeedbackFunction(const pryl::TransactionDefinition&) override {}
    std::shared_ptr<pryl::SerializedSaveType> DeserializeJson(const std::string&) override { return nullptr; }
    pryl::GameLoadingState LoadingState() const override { return pryl::GameLoadingState::RUNNING; }
    // The flag is cleared first, so one new game wipes the settings once and values stored in
    // later frames stay.
    void Update(float) override {
        if (!wipePending) return;
        wipePending = false;
        engine::Settings::Main().DeleteAll();
    }

private:
    bool wipePending = false;
};

class FakeSignIn : public pryl::SocialAuthProvider {
public:
    // The tests change these fields directly to play the part of the remote service. SignedIn can
    // be true while Name is still empty, as when the user name arrives later.
    bool SignedIn = false;
    std::optional<std::string> Name;
    int SignIns = 0, SignOuts = 0, ReAdds = 0;

    std::optional<std::string> Username() const override { return Name; }
    bool IsSignedIn() const override { return SignedIn; }
    // The answer comes within the call. SignedIn is set before the signal goes out, so a listener
    // that asks for the state already sees the new one.
    void SignIn() override {
        ++SignIns;
        SignedIn = true;
        OnAuthenticationFinished.Emit(true);
    }
    void SignOut() override {
        ++SignOuts;
        SignedIn = false;
    }
    // Reports success without touching SignedIn: a provider can finish adding its login again and
    // still count as signed out.
    void ReAddLogin() override {
        ++ReAdds;
        OnAuthenticationFinished.Emit(true);
    }
};

// The hub's accounts page, as far as the options reach it.
class HubStandIn : public engine::binding::Context {
public:
    int AuthOpened = 0;
    // The command is registered under its name, the handle for callers that know the hub just as a
    // binding context.
    engine::binding::Command OpenAuth{this, "OpenAuth", [this] { ++AuthOpened; }};
};

class OptionsTest : public ::testing::Test {
protected:
    // Phrases, constants and social links must be in place before any test calls Make, because the
    // model reads them while it is built. Privacy state and application records are shared by the
    // program and reset here, so that nothing carries over from an earlier test.
    OptionsTest() {
        pryl::PrivacyHelper::Reset();
        UsePhrases(R"({"VeskHubId": "Hub id", "PrivacyPreamble": "Preamble", "SupportMailBody": "Dear support"})",
                   R"({"VeskHubId": "Hub-ID", "PrivacyPreamble": "Präambel", "SupportMailBody": "Liebes Team"})");
        UseConsts(R"({"Version": "2.5", "GamePrefix": "QEL", "UseCloudSave": true, "ShowFAQ": false,
                      "FAQLanguages": "German,French", "SupportMail": "help@example.org"})");
        // The keys are lower case while the prefix in the constants is "QEL", so finding the links
        // depends on lowering the prefix. The entry with the empty address and the second game's
        // list are there to be left out.
        engine::Assets::Override("SocialLinks", R"({
            "qel": [{"Method": "Web", "Icon": "web", "Url": "https://qel.example.org", "Cta": "Visit"},
                    {"Method": "Soon", "Icon": "soon", "Url": "", "Cta": "Later"},
                    {"Method": "Forum", "Icon": "forum", "Url": "https://forum.example.org", "Cta": "Talk"}],
            "other": [{"Method": "Web", "Icon": "web", "Url": "https://other.example.org", "Cta": "Visit"}]
        })");
        main.SetPopupManager(&scene.Popups);
        platform.Enabled = false;  // no start-up: the test sets what it needs
        main.Use(&platform, &data);
        root.SetPopupManager(&scene.Popups);
        // The popups the options open or close need an entry, or the manager has nothing to open
        // under their names. Their models are not ticked, so a test decides itself when Update
        // runs.
        for (const char* popup : {"Options", "HardReset", "CloudSaveResult", "KAZ"})
            scene.AddPopup({.Name = popup, .Path = popup, .TickModel = false});
        save->Language = "English";
        engine::Application::Reset();
    }
    // LoadScene is static, and the hard reset tests store a function there that refers to their
    // local vector. It must be cleared before the next test could call it.
    ~OptionsTest() override {
        OptionsContext::LoadScene = nullptr;
        pryl::PrivacyHelper::Reset();
        constants.reset();
        engine::Application::Reset();
    }

    void UsePhrases(const std::string& english, const std::string& german) {
        // The scene helper supplies the English phrases; the list of languages and the German
        // phrases are added afterwards. The reset comes last so that the localization reads all of
        // them again.
        scene.UsePhrases(english);
        engine::Assets::Override("Localization/Languages", R"(["English", "German"])");
        engine::Assets::Override("Localization/German", german);
        engine::Localization::Instance().Reset();
    }
    void UseConsts(const std::string& json) {
        // Assigning a new object directly would build it while the old one still exists. Releasing
        // the old one first means there are never two Constants of this fixture at the same time.
        constants.reset();
        engine::Assets::Override("OptionsConsts", json);
        constants = std::make_unique<pryl::Constants>("OptionsConsts");
    }
    // The model gets a plain pointer to root, so it must not outlive the fixture. The save is
    // shared, which lets a test see what the model writes and change it behind the model's back.
    std::unique_ptr<OptionsContext> Make(std::shared_ptr<pryl::GameSave> withSave) {
        return std::make_unique<OptionsContext>(&root, std::move(withSave), Base);
    }
    std::unique_ptr<OptionsContext> Make() { return Make(save); }
    // The same object goes to the platform manager and back to the test, so the counters show
    // exactly what the manager called.
    std::shared_ptr<FakeSignIn> Register(const std::string& method) {
        auto provider = std::make_shared<FakeSignIn>();
        platform.RegisterAuthProvider(method, provider);
        return provider;
    }
    std::vector<std::string> Calls(const std::string& prefix) const {
        // The calls keep the order in which they were tracked, which is what makes the last
        // element the newest report. A prefix such as "UserProperty Sound=" includes the equals
        // sign so that a longer property name does not match.
        std::vector<std::string> out;
        for (const auto& call : tracking.Provider->Calls())
            if (call.rfind(prefix, 0) == 0) out.push_back(call);
        return out;
    }
    // The pages and mail drafts the phone was asked to open, oldest first.
    static std::vector<std::string> Opened() {
        std::vector<std::string> urls;
        for (const auto& record : engine::Application::Recorded())
            if (record.Kind == engine::ApplicationRequest::OpenUrl ||
                record.Kind == engine::ApplicationRequest::MailDraft)
                urls.push_back(record.Value);
        return urls;
    }
    // The last call that starts with prefix, or "" when there is none.
    std::string Last(const std::string& prefix) const {
        const auto calls = Calls(prefix);
        return calls.empty() ? std::string() : calls.back();
    }
    template <class T>
    std::shared_ptr<T> Shown(const std::string& popup) {
        // The cast gives null when the popup's model is missing or of another type, so tests check
        // the result before they use it.
        return std::dynamic_pointer_cast<T>(scene.Popups.PopupContext(popup));
    }

    // The order of these members matters. The application object and the platform manager are
    // references to components created in the scene, so the scene must come before them and is
    // destroyed after what uses it.
    testsupport::TempProfile profile;
    testsupport::RecordingTracking tracking;
    testsupport::PopupScene scene;
    OptionsMain& main = scene.App.AddComponent<OptionsMain>();
    pryl::PlatformManager& platform =
        scene.Frames.Engine().CreateGameObject("Platform").AddComponent<pryl::PlatformManager>();
    pryl::DataManager data;
    pryl::GameContext root;
    std::shared_ptr<OptionsSave> save = std::make_shared<OptionsSave>();
    std::unique_ptr<pryl::Constants> constants;
};

// ---- switches --------------------------------------------------------------------------

TEST_F(OptionsTest, EachSwitchFlipsItsPropertyTheSaveAndItsUserProperty) {
    // The member pointers let one loop run over different switches: property names the value the
    // screen shows, field the one in the save. A further switch that flips without a question
    // needs just another row.
    struct Case {
        const char* command;
        const char* userProperty;
        engine::binding::Property<bool> OptionsContext::*property;
        bool pryl::GameSave::*field;
    };
    const std::vector<Case> cases = {
        {"ToggleSound", "Sound", &OptionsContext::SoundEnabled, &pryl::GameSave::SoundEnabled},
        {"ToggleMusic", "Music", &OptionsContext::MusicEnabled, &pryl::GameSave::MusicEnabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        (*save).*c.field = true;
        // Building the model copies the save's value and also reports it as a user property, which
        // is why a report exists before anything was pressed.
        auto options = Make();
        EXPECT_TRUE(((*options).*c.property).Get()) << "copied from the save";
        EXPECT_EQ(Last(std::string("UserProperty ") + c.userProperty + "="),
                  std::string("UserProperty ") + c.userProperty + "=True");

        // Invoked by name, as a bound button would do it, so the registered command name is tested
        // too. Property, save and report must all have flipped together; the second press shows
        // that it is a toggle and not a plain switch-off.
        options->InvokeCommand(c.command);
        EXPECT_FALSE(((*options).*c.property).Get());
        EXPECT_FALSE((*save).*c.field);
        EXPECT_EQ(Last(std::string("UserProperty ") + c.userProperty + "="),
                  std::string("UserProperty ") + c.userProperty + "=False");

        options->InvokeCommand(c.command);
        EXPECT_TRUE((*save).*c.field);
    }
}

TEST_F(OptionsTest, TurningConfirmationsOffAsksFirstAndTurningThemOnDoesNot) {
    struct Case {
        const char* what;
        bool answer;
        bool enabledAfter;
    };
    for (const auto& c : std::vector<Case>{{"yes turns them off", true, false}, {"no keeps them", false, true}}) {
        SCOPED_TRACE(c.what);
        save->ConfirmationEnabled = true;
        auto options = Make();
        options->ToggleConfirmationOption.Invoke();
        // The question is open at this point and the save untouched: the value may change only in
        // the answer's handler.
        EXPECT_TRUE(save->ConfirmationEnabled) << "nothing changes before the answer";
        auto question = Shown<pryl::GenericConfirmPopupContext>("GenericConfirm");
        ASSERT_TRUE(question);
        (c.answer ? question->OnConfirm : question->OnAbort).Invoke();
        EXPECT_EQ(save->ConfirmationEnabled, c.enabledAfter);
        EXPECT_EQ(options->ConfirmationEnabled.Get(), c.enabledAfter);
        // With "no" the last report must still say True. The question itself must not have
        // reported a False in advance.
        EXPECT_EQ(Last("UserProperty Confirmation="),
                  std::string("UserProperty Confirmation=") + (c.enabledAfter ? "True" : "False"));
        // The question belongs to the model of this round, which ends with the loop body. Closing
        // it lets the next round find its own question under the same name.
        scene.Popups.CloseAllPopups();
    }

    // Starting from off, the same command takes the short way: the save changes at once and no
    // question appears.
    save->ConfirmationEnabled = false;
    auto options = Make();
    options->ToggleConfirmationOption.Invoke();
    EXPECT_TRUE(save->ConfirmationEnabled);
    EXPECT_FALSE(scene.Popups.IsAnyPopup("GenericConfirm")) << "turning them on asks nothing";
}

TEST_F(OptionsTest, AnAnswerAfterTheScreenModelIsGoneChangesNothing) {
    save->ConfirmationEnabled = true;
    auto options = Make();
    options->ToggleConfirmationOption.Invoke();
    // The question stays open after its screen model is gone, and its handler can still be
    // invoked. The handler must notice that and do nothing, even though the save itself is still
    // alive and could be written.
    options.reset();
    Shown<pryl::GenericConfirmPopupContext>("GenericConfirm")->OnConfirm.Invoke();
    EXPECT_TRUE(save->ConfirmationEnabled);
}

// Without a stored value the mode is off and the target is 60 frames per second; a stored 1 gives
// 30 as soon as the model is built. The value is kept in the device's settings and not in the
// save.
TEST_F(OptionsTest, BatterySavingIsADeviceSettingThatSetsTheFrameRate) {
    {
        auto options = Make();
        EXPECT_FALSE(options->IsBatterySavingMode.Get());
        EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    }
    engine::Settings::Main().SetInt(OptionsContext::BatterySavingModeKey, 1);
    auto options = Make();
    EXPECT_TRUE(options->IsBatterySavingMode.Get());
    EXPECT_EQ(engine::Application::TargetFrameRate(), 30);

    options->ToggleBatterySaving.Invoke();
    EXPECT_FALSE(options->IsBatterySavingMode.Get());
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    // The default of -1 tells a stored 0 apart from a key that was not written at all.
    EXPECT_EQ(engine::Settings::Main().GetInt(OptionsContext::BatterySavingModeKey, -1), 0);
    EXPECT_EQ(Last("UserProperty BatterySavingMode="), "UserProperty BatterySavingMode=False");

    options->ToggleBatterySaving.Invoke();
    EXPECT_EQ(engine::Settings::Main().GetInt(OptionsContext::BatterySavingModeKey, -1), 1);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
}

// ---- language -------------------------------------------------------------------------

TEST_F(OptionsTest, TheLanguageListComesFromTheLocalisationWithTheSavesLanguageSelected) {
    save->Language = "German";
    auto options = Make();
    EXPECT_EQ(options->AvailableLanguages.Items(), (std::vector<std::string>{"English", "German"}));
    EXPECT_EQ(options->CurrentLanguage.Get(), "German");
    EXPECT_EQ(options->CurrentLanguageInAvailable.Get(), 1);

    // A language missing from the list gives -1 and not the first entry, so the screen does not
    // show English as selected for a save that says something else.
    save->Language = "Klingon";
    EXPECT_EQ(Make()->CurrentLanguageInAvailable.Get(), -1);
}

// The change takes two stages. ChangeLanguage updates the save, the properties and the
// localization at once, while the translated notice and the hub id's label are rebuilt in the next
// Update. The number behind the label comes from the settings and stays the same.
TEST_F(OptionsTest, ChangingTheLanguageReTranslatesTheNoticeAndTheHubIdOnce) {
    engine::Settings::Main().SetString(OptionsContext::VeskHubUserIdKey, "hub-7");
    auto options = Make();
    options->Update(0.1f);
    EXPECT_EQ(options->PrivacyPolicy.Get(), "") << "built only after a language change";
    EXPECT_EQ(options->VeskHubID.Get(), "Hub id: hub-7");

    options->ChangeLanguage(1);
    EXPECT_EQ(save->Language, "German");
    EXPECT_EQ(options->CurrentLanguage.Get(), "German");
    EXPECT_EQ(options->CurrentLanguageInAvailable.Get(), 1);
    EXPECT_EQ(engine::Localization::Instance().CurrentLanguage(), "German");
    options->Update(0.1f);
    EXPECT_NE(options->PrivacyPolicy->find("Präambel"), std::string::npos) << options->PrivacyPolicy.Get();
    EXPECT_EQ(options->VeskHubID.Get(), "Hub-ID: hub-7");

    // A marker text written over the notice shows whether Update builds it again: with the
    // language unchanged it must survive. Changing back to index 0 then has to replace it.
    options->PrivacyPolicy = "as built";
    options->Update(0.1f);
    EXPECT_EQ(options->PrivacyPolicy.Get(), "as built") << "not rebuilt while the language stays";

    options->ChangeLanguage(0);
    options->Update(0.1f);
    EXPECT_NE(options->PrivacyPolicy->find("Preamble"), std::string::npos);
}

TEST_F(OptionsTest, ALanguageIndexOutsideTheListIsRefused) {
    auto options = Make();
    // Two languages allow the indices 0 and 1, so -1 and 2 are the nearest values outside on
    // either side. A refused index leaves save and selection alone and is logged as a warning.
    for (int index : {-1, 2}) {
        options->ChangeLanguage(index);
        EXPECT_EQ(save->Language, "English");
        EXPECT_EQ(options->CurrentLanguageInAvailable.Get(), 0);
    }
    EXPECT_TRUE(scene.Log.Contains(engine::LogLevel::Warning, "no language at index 2"));
}

// ---- privacy and support ------------------------------------------------------------------

TEST_F(OptionsTest, ThePrivacyPageFollowsTheSavesLanguage) {
    // The lower-case "spanish" shows that case does not matter when the language is matched.
    // Japanese has no page of its own here and falls back to EN.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"German", "DE"}, {"spanish", "ES"}, {"French", "FR"},   {"Italian", "IT"},
        {"Portuguese", "PT"}, {"Russian", "RU"}, {"Japanese", "EN"}, {"English", "EN"},
    };
    for (const auto& [language, anchor] : cases) {
        SCOPED_TRACE(language);
        save->Language = language;
        auto options = Make();
        const std::string expected = std::string(Base) + "/privacy.html#" + anchor;
        EXPECT_EQ(options->PrivacyPolicyURL.Get(), expected);
        EXPECT_EQ(options->WebviewUrl.Get(), expected);
    }

    save->Language = "English";
    auto options = Make();
    // The save changes after the model was built with the English address. Opening the notice has
    // to work out the address again from the save, or it would still end in EN.
    save->Language = "Portuguese";
    options->OnPrivacyPolicy.Invoke();
    EXPECT_EQ(options->WebviewUrl.Get(), std::string(Base) + "/privacy.html#PT");
    EXPECT_TRUE(scene.Popups.IsTopPopup(std::string("PrivacyPolicy")));
    // The same address now goes to the phone's browser. Opening the popup alone must not have
    // recorded a request, as exactly one is expected.
    options->OnPrivacyWeb.Invoke();
    EXPECT_EQ(Opened(), std::vector<std::string>{std::string(Base) + "/privacy.html#PT"});
    options->OnClosePrivacyPolicy.Invoke();
    EXPECT_FALSE(scene.Popups.IsAnyPopup("PrivacyPolicy"));
}

TEST_F(OptionsTest, SupportWithoutTheFaqIsAMailToTheConfiguredAddress) {
    auto options = Make();
    options->OnContactSupport.Invoke();
    const auto opened = Opened();
    ASSERT_EQ(opened.size(), 1u);
    // The address is parsed back into its parts, so the checks see the text after the escaping is
    // undone and do not depend on how it was escaped.
    const auto mail = engine::Application::ParseMailto(opened[0]);
    ASSERT_TRUE(mail) << opened[0];
    EXPECT_EQ(mail->To, "help@example.org");
    EXPECT_EQ(mail->Subject, "");
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // translated text comes first. The version in the block is the game prefix joined to the
    // version, "QEL" and "2.5".
    EXPECT_EQ(mail->Body.rfind("Dear support", 0), 0u) << mail->Body;
    EXPECT_NE(mail->Body.find("AppVer: QEL2.5"), std::string::npos) << "the diagnostic block follows";
}

TEST_F(OptionsTest, SupportThroughTheFaqPicksAListedLanguageElseEnglish) {
    UseConsts(R"({"Version": "2.5", "GamePrefix": "QEL", "UseCloudSave": true, "ShowFAQ": true,
                  "FAQLanguages": "German,French"})");
    struct Case {
        const char* language;
        const char* page;
    };
    // German is in the configured list and gets its own page, with the name in lower case. Polish
    // is not, so it gets the English page.
    for (const auto& c : std::vector<Case>{{"German", "/faq/german.html?fromApp="},
                                           {"Polish", "/faq/english.html?fromApp="}}) {
        SCOPED_TRACE(c.language);
        save->Language = c.language;
        auto options = Make();
        ASSERT_TRUE(options->ShowFAQ.Get());
        options->OnContactSupport.Invoke();
        const std::string prefix = std::string(Base) + c.page;
        EXPECT_EQ(options->WebviewUrl->rfind(prefix, 0), 0u) << options->WebviewUrl.Get();
        // What follows fromApp= is the diagnostic text as one query value. A raw space or line
        // break would not belong in an address, and a raw & would end the value and begin another
        // parameter.
        const std::string query = options->WebviewUrl->substr(prefix.size());
        EXPECT_EQ(query.find_first_of(" \n&"), std::string::npos) << "escaped for an address: " << query;
        EXPECT_TRUE(scene.Popups.IsTopPopup(std::string("PrivacyPolicy")));
        EXPECT_TRUE(Opened().empty()) << "no mail";
    }
}

TEST_F(OptionsTest, AdvertisingSettingsAskTheApplicationToConfirmPrivacyAgain) {
    auto options = Make();
    int raised = 0;
    // The connection is kept in a variable so that it lasts until the command has run.
    auto connection = options->OnPrivacySettingsChanged.Connect([&] { ++raised; });
    options->OpenAdvertisementSettings.Invoke();
    EXPECT_EQ(main.ReConfirmations, 1);
    EXPECT_EQ(raised, 1);
}

// OptedIn is worked out anew in each Update from three conditions. Consent given turns it on, and
// a do-not-sell choice turns it off although the consent remains. That choice is then taken back
// before the consent is withdrawn, so the last check rests on the missing consent alone.
TEST_F(OptionsTest, OptedInNeedsTheFinishedConsentAPersonalisationConsentAndNoDoNotSell) {
    auto options = Make();
    // The consent flow is not finished until an Update has run; the other conditions mean nothing
    // before that, so the next line has to be fatal.
    options->Update(0.1f);
    ASSERT_TRUE(pryl::PrivacyHelper::GetPrivacyOption()) << "the offline consent flow ends at once";
    pryl::PrivacyHelper::PersonalizationConsent = true;
    options->Update(0.1f);
    EXPECT_TRUE(options->OptedIn.Get());
    pryl::PrivacyHelper::SetDoNotSell = true;
    options->Update(0.1f);
    EXPECT_FALSE(options->OptedIn.Get());
    pryl::PrivacyHelper::SetDoNotSell = false;
    pryl::PrivacyHelper::PersonalizationConsent = false;
    options->Update(0.1f);
    EXPECT_FALSE(options->OptedIn.Get());
}

TEST_F(OptionsTest, TheHubIdIsCopiedOnlyWhenThereIsOne) {
    auto options = Make();
    options->Update(0.1f);
    EXPECT_EQ(options->VeskHubID.Get(), "");
    options->OnCopyVeskHubID.Invoke();
    EXPECT_EQ(engine::Application::Clipboard(), "");
    EXPECT_TRUE(scene.Popups.IsStackEmpty());

    // The id is stored after the last Update, so the command must read the setting itself and not
    // the shown text. What it copies is the bare "hub-7", without the translated label.
    engine::Settings::Main().SetString(OptionsContext::VeskHubUserIdKey, "hub-7");
    options->OnCopyVeskHubID.Invoke();
    EXPECT_EQ(engine::Application::Clipboard(), "hub-7");
    auto message = Shown<pryl::GenericPopupContext>("Generic");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Title.Get(), "Clipboard");
}

// ---- accounts -------------------------------------------------------------------------

TEST_F(OptionsTest, OneRowPerPlatformAccountKindButTheSocialNetworkAndEmail) {
    Register("KAZ");
    Register("Google Play Games");
    // The rows follow the order of this list, with Facebook and Email skipped. Reordering it
    // changes which account comes first on the screen.
    platform.ExistingAuthMethods = {"KAZ", "Facebook", "Email", "Google Play Games"};
    auto options = Make();
    std::vector<std::string> rows;
    for (const auto& row : options->AuthProviders) rows.push_back(row->AuthMethod);
    EXPECT_EQ(rows, (std::vector<std::string>{"KAZ", "Google Play Games"}));

    // Cloud save is looked up while the model is built, so the constants are exchanged before a
    // new model is made.
    UseConsts(R"({"Version": "2.5", "GamePrefix": "QEL", "UseCloudSave": false})");
    EXPECT_TRUE(Make()->AuthProviders.empty()) << "without cloud save";
}

// A row does not talk to its provider alone. Signing in through the platform manager also makes
// every other registered provider add its login again, which the second fake counts.
TEST_F(OptionsTest, RowsSignInAndOutThroughThePlatformManager) {
    auto kaz = Register("KAZ");
    auto games = Register("Google Play Games");
    platform.ExistingAuthMethods = {"KAZ", "Google Play Games"};
    auto options = Make();
    ASSERT_EQ(options->AuthProviders.size(), 2u);
    auto row = options->AuthProviders[1];
    EXPECT_EQ(row->Format.Get(), "SignInFormat");

    options->Update(0.1f);
    EXPECT_FALSE(options->SignedIn.Get());
    row->ToggleSignInOut.Invoke();
    EXPECT_EQ(games->SignIns, 1);
    EXPECT_EQ(kaz->ReAdds, 1) << "the other providers add their login again";
    // The name is set after the sign-in has finished, so the row has to fetch it in Update. The
    // screen's own SignedIn is refreshed in the same pass and is true when one of the rows is
    // signed in.
    games->Name = "Player One";
    options->Update(0.1f);
    EXPECT_TRUE(row->SignedIn.Get());
    EXPECT_EQ(row->Username.Get(), std::optional<std::string>("Player One"));
    EXPECT_TRUE(options->SignedIn.Get());

    // The same command signs out now that the row is signed in. The other provider was not signed
    // in at any time, so the screen's SignedIn returns to false.
    row->ToggleSignInOut.Invoke();
    EXPECT_EQ(games->SignOuts, 1);
    options->Update(0.1f);
    EXPECT_FALSE(options->SignedIn.Get());
}

TEST_F(OptionsTest, TheTestButtonTogglesTheFirstRowAndReopensTheOptions) {
    auto kaz = Register("KAZ");
    platform.ExistingAuthMethods = {"KAZ"};
    auto options = Make();
    // Two popups are stacked with the options underneath, so finding the options on top afterwards
    // proves that the button closed what covered them or opened them anew.
    scene.Popups.OpenPopup("Options", nullptr);
    scene.Popups.OpenPopup("HardReset", nullptr);
    options->TestSignInOut.Invoke();
    EXPECT_EQ(kaz->SignIns, 1);
    EXPECT_TRUE(scene.Popups.IsTopPopup(std::string("Options")));
    // The row takes over the provider's state in Update; the second press then finds it signed in
    // and signs out.
    options->Update(0.1f);
    options->TestSignInOut.Invoke();
    EXPECT_EQ(kaz->SignOuts, 1);
}

TEST_F(OptionsTest, TheHubsAccountsPageOpensInPlaceOfTheOptions) {
    auto hub = std::make_shared<HubStandIn>();
    root.Kaz = hub;
    scene.Popups.OpenPopup("Options", nullptr);
    auto options = Make();
    // The hub's command must have run and its popup must be the one left open: the list holds KAZ
    // alone, so the options were closed and not just covered.
    options->OnOpenKazAccounts.Invoke();
    EXPECT_EQ(hub->AuthOpened, 1);
    EXPECT_EQ(scene.Popups.OpenPopups(), std::vector<std::string>{"KAZ"});
}

// ---- social links, no save ---------------------------------------------------------------

TEST_F(OptionsTest, SocialLinksOfTheGamesPrefixWithAnAddress) {
    auto options = Make();
    // Of the three links listed for the game, the one with the empty address is dropped, so index
    // 1 is the forum and not the entry that stands second in the asset.
    std::vector<std::string> methods;
    for (const auto& link : options->Socials) methods.push_back(link->Method);
    EXPECT_EQ(methods, (std::vector<std::string>{"Web", "Forum"}));
    options->Socials[1]->OnClick.Invoke();
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://forum.example.org"});

    engine::Assets::Override("SocialLinks", "{ not json");
    EXPECT_TRUE(Make()->Socials.empty());
    EXPECT_TRUE(scene.Log.Contains(engine::LogLevel::Warning, "SocialLinks is not a JSON object"));
    // A number where the method's text belongs makes the first link malformed. The second has
    // neither icon nor caption and still counts, so those two may be missing.
    engine::Assets::Override("SocialLinks",
                             R"({"qel": [{"Method": 3}, {"Method": "Web", "Url": "https://a.example"}]})");
    EXPECT_EQ(Make()->Socials.size(), 1u) << "a malformed link is skipped, the others stay";
}

// A missing save is reported as one event, and the parts that depend on it stay empty. The privacy
// address is empty only until the notice is opened; then it is built with EN, the same fallback as
// for a language without its own page.
TEST_F(OptionsTest, WithoutASaveOnlyThePlatformTheFaqSwitchAndTheVersionAreSet) {
    auto options = Make(nullptr);
    EXPECT_EQ(Calls("Event OptionsNoSaveData").size(), 1u);
    EXPECT_EQ(options->VersionString.Get(), "2.5");
    EXPECT_TRUE(options->IsAndroid.Get());
    EXPECT_TRUE(options->Socials.empty());
    EXPECT_TRUE(options->AvailableLanguages.empty());
    EXPECT_EQ(options->PrivacyPolicyURL.Get(), "");
    // Its commands and update stay harmless.
    options->Update(0.1f);
    // The switches write to the save in other tests, so here each must cope with a null one.
    // Popups are closed afterwards in case the confirmation switch opened its question.
    options->ToggleSound.Invoke();
    options->ToggleConfirmationOption.Invoke();
    scene.Popups.CloseAllPopups();
    options->OnPrivacyPolicy.Invoke();
    EXPECT_EQ(options->PrivacyPolicyURL.Get(), std::string(Base) + "/privacy.html#EN");
}

// ---- cloud save, hard reset ---------------------------------------------------------------

TEST_F(OptionsTest, AManualCloudSaveShowsItsResultAndEndsTheLoadingIndicator) {
    auto options = Make();
    std::vector<bool> loading;
    // Changed reports every member of root, so the address is compared to pick out the loading
    // indicator. With no data loaded the save is refused within the call, and the indicator goes
    // on and off before Invoke returns.
    auto connection = root.Changed.Connect([&](const engine::binding::Member& member) {
        if (&member == &root.IsLoading) loading.push_back(root.IsLoading);
    });
    options->CloudSave.Invoke();  // no data loaded: refused at once
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));
    auto result = Shown<pryl::CloudSaveResultContext>("CloudSaveResult");
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->CloudSaveDone.Get());
    EXPECT_FALSE(result->LocalSaveDone.Get());
    EXPECT_TRUE(scene.Log.Contains("Local Saved: False - Cloud Saved: False"));
    result->CloseWindow.Invoke();
    EXPECT_TRUE(scene.Popups.IsStackEmpty());
}

// The indicator is set for the wait and cleared by the answer, whatever it
// showed before (a flip would leave one that was on stuck on).
TEST_F(OptionsTest, AManualCloudSaveSetsTheLoadingIndicatorRatherThanFlippingIt) {
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before);
        // Set before the listener is connected, so this assignment is not recorded. Setting a
        // property to the value it already has raises no change: from false the record is true,
        // false, and from true it is just the closing false.
        root.IsLoading = before;
        scene.Popups.CloseAllPopups();
        auto options = Make();
        std::vector<bool> loading;
        auto connection = root.Changed.Connect([&](const engine::binding::Member& member) {
            if (&member == &root.IsLoading) loading.push_back(root.IsLoading);
        });
        options->CloudSave.Invoke();  // no data loaded: refused at once
        const std::vector<bool> expected = before ? std::vector<bool>{false} : std::vector<bool>{true, false};
        EXPECT_EQ(loading, expected);
        EXPECT_FALSE(root.IsLoading.Get()) << "the answer ends the wait";
    }
}

// Offline the fresh guest gets no id: the reset still ends, after its wait.
TEST_F(OptionsTest, HardResetWithoutANewIdReloadsAfterItsWait) {
    scene.Frames.Engine().CreateGameObject("Game");
    std::vector<int> loaded;
    OptionsContext::LoadScene = [&](int index) { loaded.push_back(index); };
    // The model is a temporary and gone at the end of this statement, so the waiting has to run
    // somewhere that does not need it. The Game object created above stands for the running game,
    // which must be destroyed together with the reload.
    Make()->HardReset.Invoke();
    // One second before the limit nothing may have happened yet; two more seconds pass it by one.
    // The 20 seconds at the end would show a wait that was not stopped after its first reload.
    scene.Frames.Seconds(OptionsContext::HardResetUserIdWaitSeconds - 1);
    EXPECT_TRUE(loaded.empty()) << "the id may still come";
    EXPECT_NE(scene.Frames.Engine().Find("Game"), nullptr);
    scene.Frames.Seconds(2);
    EXPECT_EQ(loaded, std::vector<int>{0});
    EXPECT_EQ(scene.Frames.Engine().Find("Game"), nullptr);
    EXPECT_TRUE(scene.Log.Contains(engine::LogLevel::Warning, "HardReset: no user id after"));
    scene.Frames.Seconds(20);
    EXPECT_EQ(loaded, std::vector<int>{0}) << "loaded once";
}

TEST_F(OptionsTest, HardResetStartsAFreshGuestAndReloadsOnceItHasAnId) {
    // An existing id makes the first check meaningful: the reset has to clear it, so that the wait
    // does not take the old user for the new one.
    platform.SetUserId("old-user");
    engine::Settings::Main().SetInt(OptionsContext::BatterySavingModeKey, 1);
    scene.Frames.Engine().CreateGameObject("Game");
    std::vector<int> loaded;
    OptionsContext::LoadScene = [&](int index) { loaded.push_back(index); };
    scene.Popups.OpenPopup("Options", nullptr);
    scene.Popups.OpenPopup("HardReset", nullptr);

    auto options = Make();
    options->HardReset.Invoke();
    options.reset();  // the restart drops the screen
    // These three effects belong to the command itself and are visible before any frame: the id is
    // cleared, one new game is requested and both popups are closed.
    EXPECT_EQ(platform.UserId(), "");
    EXPECT_EQ(main.NewGames, 1);
    EXPECT_TRUE(scene.Popups.IsStackEmpty());

    // In these frames the application wipes the settings, so the battery value of 1 is there only
    // if the reset stored it again afterwards. With no id yet, the scene must not be loaded and
    // the old game must still exist.
    scene.Frames.Step(3);
    EXPECT_TRUE(loaded.empty()) << "waits for the new user";
    EXPECT_NE(scene.Frames.Engine().Find("Game"), nullptr);
    EXPECT_EQ(engine::Settings::Main().GetInt(OptionsContext::BatterySavingModeKey, 0), 1)
        << "the device's battery choice survives the wipe";

    // The id's arrival ends the wait early, well before the time limit. Two frames are enough to
    // destroy the old game and load scene 0 once.
    platform.SetUserId("new-user");
    scene.Frames.Step(2);
    EXPECT_EQ(loaded, std::vector<int>{0});
    EXPECT_EQ(scene.Frames.Engine().Find("Game"), nullptr);
}

}  // namespace
