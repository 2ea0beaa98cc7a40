// The hub's accounts tab: the e-mail screens (checks, popups, the provider's
// messages) against a loopback user-pool service through the real e-mail
// provider, and the sign-in rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HubScene.h"
#include "engine/Settings.h"
#include "engine/binding/Inspector.h"
#include "framework/GenericPopupContext.h"
#include "network/AuthContext.h"
#include "network/KazEmailContext.h"
#include "platform/EmailAuthProvider.h"
#include "support/FakeUserPool.h"

namespace {

using namespace std::chrono_literals;
using hubtest::HubScene;
using hubtest::User;
using kaz::KazEmailContext;

// The shortened name expected after sign-in is built from the two ends of this address, so change
// both together.
constexpr const char* Mail = "ann.smith@example.org";
// Ten characters long, which the inspector test's row of asterisks depends on.
constexpr const char* Password = "Secret#123";

// Joins the hub's e-mail context to the platform's own provider, so a test can type and press as
// the player does and also read or set the provider's pending messages.
class HubEmail : public ::testing::Test {
protected:
    HubEmail() {
        scene.Start();
        scene.Network->Hold(User("kaz-1"));
        hub = scene.MakeHub(User("kaz-1"));
        scene.Frames.Step();  // the hub gets its popup manager
        email = hub->EmailAuth.Get();
        // The same instance the platform uses, not a second provider, so flags set on it reach the
        // screens.
        provider = std::dynamic_pointer_cast<pryl::EmailAuthProvider>(*scene.Platform->AuthProviders.Find("Email"));
    }
    // One frame with the e-mail screens ticked, as their popup's view does.
    void Step() {
        // The scene registers the e-mail popups with TickModel off, so without the Update below no
        // checks would run and no message would appear.
        scene.Frames.Step();
        email->Update(0);
    }
    template <class Pred>
    bool RunUntil(Pred done, std::chrono::milliseconds limit = 3000ms) {
        // Wall-clock time, since the answers come over real sockets; the short sleep keeps the
        // loop from spinning through frames.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            Step();
            std::this_thread::sleep_for(1ms);
        }
        // Asked once more, so a condition met by the very last step still counts.
        return done();
    }
    // The open message, or null.
    std::shared_ptr<pryl::GenericPopupContext> Message() const {
        // Only an open popup counts as a message.
        if (!scene.HubPopups->IsAnyPopup("Generic")) return nullptr;
        return scene.HubPopup<pryl::GenericPopupContext>("Generic");
    }

    // The scene first: its start-up resets the process-wide state, the
    // user pool's address among it.
    HubScene scene;
    // Outlived by the scene but outliving the shared pointers below, as members are destroyed in
    // reverse order.
    testsupport::FakeUserPool pool;
    std::shared_ptr<kaz::KazContext> hub;
    std::shared_ptr<KazEmailContext> email;
    std::shared_ptr<pryl::EmailAuthProvider> provider;
};

TEST_F(HubEmail, EachPopupRunsItsChecksInOrderAndStopsAtTheFirstFailure) {
    struct Case {
        // Pointer to the context's member command, so one loop can open any of the popups.
        engine::binding::Command KazEmailContext::*open;
        std::string mail, password, confirm, token;
        std::string error;
    };
    // Where several inputs are bad, the expected key shows which check came first: login with
    // everything blank reports the password, not the mail, and the code reset with only a mail
    // reports the code although the password is blank too. An empty key means that all checks
    // pass.
    const std::vector<Case> cases{
        // login: password, then mail
        {&KazEmailContext::OnOpenLogin, "", "", "", "", "EmailPasswordNotValid"},
        {&KazEmailContext::OnOpenLogin, "", Password, "", "", "EmailEmpty"},
        {&KazEmailContext::OnOpenLogin, "ann@", Password, "", "", "EmailNotValid"},
        {&KazEmailContext::OnOpenLogin, Mail, "secret", "", "", "EmailPasswordNotValid"},
        {&KazEmailContext::OnOpenLogin, Mail, Password, "", "", ""},
        // password reset: mail only
        {&KazEmailContext::OnOpenPasswordReset, Mail, "", "", "", ""},
        {&KazEmailContext::OnOpenPasswordReset, "", Password, "", "", "EmailEmpty"},
        // reset with code: mail, code, password, match
        {&KazEmailContext::OnOpenPasswordTokenReset, Mail, "", "", "", "EmailTokenNotValid"},
        {&KazEmailContext::OnOpenPasswordTokenReset, Mail, "", "", "123", "EmailPasswordNotValid"},
        {&KazEmailContext::OnOpenPasswordTokenReset, Mail, Password, "Other#123", "123", "EmailPasswordNoMatch"},
        {&KazEmailContext::OnOpenPasswordTokenReset, Mail, Password, Password, "123", ""},
        // registration: password, mail, match
        {&KazEmailContext::OnOpenRegistration, "", "", "", "", "EmailPasswordNotValid"},
        {&KazEmailContext::OnOpenRegistration, Mail, Password, "", "", "EmailPasswordEmpty"},
        {&KazEmailContext::OnOpenRegistration, Mail, Password, "Secret#124", "", "EmailPasswordNoMatch"},
        {&KazEmailContext::OnOpenRegistration, Mail, Password, Password, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((*email.*c.open).Name() + " '" + c.mail + "' '" + c.password + "' '" + c.confirm + "' '" +
                     c.token + "'");
        (*email.*c.open).Invoke();
        // All four inputs are written in every case, because opening a popup keeps what was typed
        // and the previous case would otherwise show through.
        email->Mail = c.mail;
        email->Password = c.password;
        email->PasswordConfirm = c.confirm;
        email->Token = c.token;
        Step();
        EXPECT_EQ(email->Error.Get(), c.error);
        EXPECT_EQ(email->ErrorSet.Get(), !c.error.empty());
    }
    email->ClosePopups.Invoke();
    // A blank address would fail the mail check, so the missing error proves that no check ran.
    email->Mail = "";
    Step();
    EXPECT_FALSE(email->ErrorSet);  // no popup, no checks
    email->CheckMail.Invoke();      // a single check still answers
    EXPECT_EQ(email->Error.Get(), "EmailEmpty");
}

TEST_F(HubEmail, OpeningAPopupReplacesTheOtherAndKeepsWhatWasTyped) {
    email->Mail = Mail;
    email->Password = Password;
    email->Token = "42";
    email->OnOpenLogin.Invoke();
    EXPECT_EQ(email->Title.Get(), "EmailLoginTitle");
    // A list of exactly one name also shows that no other popup stayed open.
    EXPECT_EQ(scene.HubOpen(), (std::vector<std::string>{"EmailLogin"}));
    email->OnOpenRegistration.Invoke();
    EXPECT_EQ(email->Title.Get(), "EmailRegistrationTitle");
    EXPECT_EQ(scene.HubOpen(), (std::vector<std::string>{"EmailRegistration"}));
    EXPECT_EQ(email->CurrentMode(), KazEmailContext::Mode::Registration);
    EXPECT_EQ(email->Mail.Get(), Mail);
    // The password is held in a wrapper; Value() gives the plain text.
    EXPECT_EQ(email->Password.Get().Value(), Password);
    EXPECT_EQ(email->Token.Get(), "42");
    email->ClosePopups.Invoke();
    EXPECT_TRUE(scene.HubOpen().empty());
    EXPECT_EQ(email->CurrentMode(), KazEmailContext::Mode::None);
}

TEST_F(HubEmail, ThePasswordsShowAsAsterisksInTheInspector) {
    email->Password = Password;
    email->PasswordConfirm = "Other#1";
    const auto tree = engine::binding::InspectContext(hub.get(), 3).dump();
    // The whole dump is searched, so the text may not turn up under any other member either.
    EXPECT_EQ(tree.find(Password), std::string::npos);
    EXPECT_EQ(tree.find("Other#1"), std::string::npos);
    // As many asterisks as Secret#123 has characters; the quotes on both sides keep a longer run
    // from matching.
    EXPECT_NE(tree.find("\"**********\""), std::string::npos) << tree;
}

// One account through its whole life: registered, refused while unconfirmed, confirmed, signed in
// and signed out. Each part builds on the state the one before it left.
TEST_F(HubEmail, RegisterConfirmAndSignInThroughTheScreens) {
    email->OnOpenRegistration.Invoke();
    email->Mail = Mail;
    email->Password = Password;
    email->PasswordConfirm = Password;
    Step();
    ASSERT_FALSE(email->ErrorSet);
    email->OnRegister.Invoke();
    // The popup closes with the press, before the service has answered.
    EXPECT_TRUE(scene.HubOpen().empty());
    Step();
    EXPECT_TRUE(email->SyncInProgress);
    // Step ticks the e-mail context after the frame, so the hub can notice the running request
    // only in the frame that follows.
    scene.Frames.Step();
    EXPECT_TRUE(hub->IsLoading);
    ASSERT_TRUE(RunUntil([&] { return Message() != nullptr; }));
    EXPECT_EQ(Message()->Title.Get(), "EmailRegistrationTitle");
    EXPECT_EQ(Message()->Text.Get(), "EmailAuthTokenSent");
    EXPECT_FALSE(provider->InfoDisplayed);  // shown once
    EXPECT_TRUE(scene.Log.Contains(engine::LogLevel::Error, "Success Register"));
    // While this message stays open, the next wait for one would end at once on the old text.
    Message()->ClosePopup.Invoke();

    // Signing in before the address is confirmed names the reason.
    email->OnOpenLogin.Invoke();
    // Mail and password are still those typed for the registration, as opening the login keeps
    // them.
    email->OnLogin.Invoke();
    ASSERT_TRUE(RunUntil([&] { return Message() != nullptr; }));
    EXPECT_EQ(Message()->Title.Get(), "KazError");
    EXPECT_EQ(Message()->Text.Get(), "EmailErrorUserNotConfirmed");
    Message()->ClosePopup.Invoke();

    // Takes the place of the player confirming the address; the same login then succeeds.
    pool.Confirm(Mail);
    email->OnOpenLogin.Invoke();
    email->OnLogin.Invoke();
    ASSERT_TRUE(RunUntil([&] { return email->SignedIn.Get(); }));
    EXPECT_EQ(email->Mail.Get(), "ann....e.org");  // the signed-in name replaces the address
    EXPECT_TRUE(scene.Platform->IsSignedInWithAuthMethod("Email"));
    EXPECT_FALSE(Message());
    const auto logins = scene.Platform->GetAuthenticationLoginMethods();
    // The login method is named in lower case, while the provider is registered as "Email".
    EXPECT_TRUE(std::any_of(logins.begin(), logins.end(), [](const auto& l) { return l.authMethod == "email"; }));

    // Opening the login while signed in signs out and opens nothing.
    email->OnOpenLogin.Invoke();
    EXPECT_TRUE(scene.HubOpen().empty());
    EXPECT_TRUE(scene.Log.Contains(engine::LogLevel::Error, "Email Logout"));
    // The flag on the screen is read after another Update, which takes over the provider's state.
    Step();
    EXPECT_FALSE(email->SignedIn);
    // Signing out leaves the word NONE in the setting, so code that reads it must not test for an
    // empty string alone.
    EXPECT_EQ(engine::Settings::Main().GetString(pryl::EmailAuthProvider::EMAIL_ID), "NONE");
    // Covers every line captured since the scene began, the refused login included.
    for (const auto& line : scene.Log.Lines()) EXPECT_EQ(line.Text.find(Password), std::string::npos) << line.Text;
}

TEST_F(HubEmail, AResetGoesStraightOnToTheCodeAndAWrongCodeIsShown) {
    // The account has to exist in the pool, or the reset would have nothing to act on.
    pool.AddAccount(Mail, Password);
    email->OnOpenPasswordReset.Invoke();
    email->Mail = Mail;
    email->OnResetPassword.Invoke();
    // Checked without a step in between: the code popup opens on the press and does not wait for
    // the answer.
    EXPECT_EQ(scene.HubOpen(), (std::vector<std::string>{"EmailTokenReset"}));
    EXPECT_EQ(email->CurrentMode(), KazEmailContext::Mode::PasswordTokenReset);
    ASSERT_TRUE(RunUntil([&] { return scene.Log.Contains("Success Reset"); }));
    // A successful reset request is only logged; the player gets no popup for it.
    EXPECT_FALSE(Message());

    email->Token = "000";
    // Valid and matching, so that the code is the only thing left to refuse.
    email->Password = "New#Pass1";
    email->PasswordConfirm = "New#Pass1";
    email->OnConfirmResetPassword.Invoke();
    EXPECT_TRUE(scene.HubOpen().empty());
    ASSERT_TRUE(RunUntil([&] { return Message() != nullptr; }));
    EXPECT_EQ(Message()->Title.Get(), "KazError");
    // A wrong code is reported under the same text key as a wrong password.
    EXPECT_EQ(Message()->Text.Get(), "EmailErrorWrongPassword");
    EXPECT_TRUE(scene.Log.Contains("Failed CReset"));
}

TEST_F(HubEmail, AnErrorAndANoticeInOneFrameGiveOnePopupTitledAsAnError) {
    // Both the error and the notice are pending before the single step, so one Update has to deal
    // with the two together.
    provider->handleError("EmailErrorUnhandled", false);
    provider->InfoDisplayed = true;
    Step();
    ASSERT_TRUE(Message());
    EXPECT_EQ(Message()->Title.Get(), "KazError");
    EXPECT_EQ(Message()->Text.Get(), "EmailErrorUnhandled");
    EXPECT_EQ(scene.HubOpen().size(), 1u);
    // Both flags and the text are used up by the one popup, which leaves nothing to open a second
    // in a later frame.
    EXPECT_FALSE(provider->ErrorDisplayed);
    EXPECT_FALSE(provider->InfoDisplayed);
    EXPECT_TRUE(provider->ErrorMessage.empty());
}

TEST_F(HubEmail, AMessageWaitsWhileTheHubHasNoPopupManager) {
    auto orphan = std::make_shared<kaz::KazContext>(nullptr);  // never shown: no popup manager
    provider->handleError("EmailErrorUnhandled", false);
    // Both contexts reach the same provider. This one has nowhere to show the message and must
    // leave it pending, or it would be lost.
    orphan->EmailAuth.Get()->Update(0);
    EXPECT_TRUE(provider->ErrorDisplayed);
    // The fixture's hub does have a popup manager, so the same message is shown here and its flag
    // cleared.
    email->Update(0);
    ASSERT_TRUE(Message());
    EXPECT_FALSE(provider->ErrorDisplayed);
}

// Builds its own scene instead of using the fixture, whose constructor has already called Start,
// while extra providers must be listed before that.
TEST(HubSignInRows, RowsFollowThePlatformAndToggleThroughIt) {
    HubScene local;
    auto social = std::make_shared<testsupport::ScriptedSignInProvider>("facebook");
    local.Extra.emplace_back("Facebook", social);
    local.Start();
    // This key gets its own format and no icon; the Facebook row below shows the ordinary case.
    auto legacy = std::make_shared<kaz::AuthContext>("Google+");
    EXPECT_EQ(legacy->Format.Get(), "GoogleLegacy");
    EXPECT_FALSE(legacy->DisplayIcon);
    auto row = std::make_shared<kaz::AuthContext>("Facebook");
    EXPECT_EQ(row->Format.Get(), "SignInFormat");
    EXPECT_TRUE(row->DisplayIcon);
    row->Update(0);
    EXPECT_FALSE(row->SignedIn);
    row->ToggleSignInOut.Invoke();
    EXPECT_EQ(social->SignIns, 1);
    // The row learns its state from Update, so it is refreshed after each toggle: the first press
    // counts one sign-in, the second one sign-out.
    row->Update(0);
    EXPECT_TRUE(row->SignedIn);
    row->ToggleSignInOut.Invoke();
    EXPECT_EQ(social->SignOuts, 1);
    row->Update(0);
    EXPECT_FALSE(row->SignedIn);
}

}  // namespace
