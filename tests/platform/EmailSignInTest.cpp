// The e-mail sign-in against a loopback user-pool service: sign-up, the SRP
// password sign-in, the refresh re-login at start, forgot / confirm password,
// their failures and messages, the stored credentials, and the checks of
// addresses and passwords.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/Constants.h"
#include "platform/CredentialProtection.h"
#include "platform/EmailAuthProvider.h"
#include "framework/Tracking.h"
#include "platform/UserPoolClient.h"
#include "support/FakeUserPool.h"
#include "support/FrameHarness.h"
#include "support/PlatformDoubles.h"
#include "support/SignInDoubles.h"
#include "support/StartupHarness.h"
#include "support/TempProfile.h"

namespace {

using namespace std::chrono_literals;
using pryl::EmailAuthProvider;

// The halves rule makes this address "ann....e.org": 9 characters before the "@" give the first 4,
// "ann.", then come three dots, and 11 after it give the last 5, "e.org".
constexpr const char* Mail = "ann.smith@example.org";
// Ten characters with an upper-case letter, lower-case letters, a symbol and digits, so it passes
// the password check and a failure in a test that uses it must have another cause.
constexpr const char* Password = "Secret#123";

// Members are built in the order they are declared and destroyed in reverse, so the state reset,
// log sink, profile, pool and frame harness exist before the provider is made and outlive it. Keep
// that order when adding a member.
class EmailSignIn : public ::testing::Test {
protected:
    // The body runs after all members are built. The configuration is created here rather than in
    // its declaration so that the asset root is set before it.
    EmailSignIn() {
        engine::Assets::SetRoot(QEL_TEST_ASSETS);
        configuration = std::make_unique<pryl::Constants>();
        pryl::Tracking::AddTrackingProvider(analytics);
        // Each finished sign-in or re-login adds one entry, so the size of reports tells how many
        // have ended and the values how. Sign-up and the password requests answer through their
        // own callbacks instead.
        connection = provider->OnAuthenticationFinished.Connect([this](bool success) { reports.push_back(success); });
    }

    // Steps frames until the condition holds or the limit passes. Answers are taken up while
    // frames run, so a test that merely slept would not see them.
    template <class Pred>
    bool RunUntil(Pred done, std::chrono::milliseconds limit = 3000ms) {
        // The limit is measured in real time on the steady clock. Setting the harness clock, as
        // the password sign-in test does, neither shortens nor lengthens the wait.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            frames.Step();
            std::this_thread::sleep_for(1ms);
        }
        // The condition is asked once more, so a result that arrives in the last step counts even
        // if the limit has just passed.
        return done();
    }
    // The count is the total held in reports, not the number of new ones. Clear reports first, or
    // pass the old size plus one, to wait for a fresh result.
    bool RunUntilReported(std::size_t count = 1) {
        return RunUntil([&] { return reports.size() >= count; });
    }
    // Signs in with the typed values as the e-mail screen hands them over.
    void SignIn(const std::string& mail, const std::string& password) {
        provider->CurrentEmail = mail;
        provider->CurrentPassword = password;
        provider->SignIn();
        // The size is read after SignIn has returned, so this waits for a report that comes later.
        // Use the helper just with values that pass the local checks: a refusal at once would
        // already be counted, and the wait would run into its limit. The assertion leaves this
        // helper, not the calling test.
        ASSERT_TRUE(RunUntilReported(reports.size() + 1));
    }
    // Runs a request with failure / success callbacks; "ok", "failed" or "" (none yet).
    template <class Start>
    std::string Outcome(Start start) {
        // Start receives the failure callback first and the success callback second, the order the
        // provider's requests take. Both have the same type, so the compiler would not notice them
        // swapped.
        std::string outcome;
        start([&] { outcome = "failed"; }, [&] { outcome = "ok"; });
        // The result of the wait is not checked here. After a timeout the text is still empty,
        // which matches neither "ok" nor "failed", so the caller's comparison fails.
        RunUntil([&] { return !outcome.empty(); });
        return outcome;
    }
    // ErrorMessage holds a message key and not the shown text. The flags tell its kind: an error
    // sets ErrorDisplayed and leaves InfoDisplayed off, and the request must no longer count as
    // running.
    void ExpectError(const std::string& key) {
        EXPECT_EQ(provider->ErrorMessage, key);
        EXPECT_TRUE(provider->ErrorDisplayed);
        EXPECT_FALSE(provider->InfoDisplayed);
        EXPECT_FALSE(provider->SyncInProgress());
    }
    // Searches every captured line for parts of text. The token prefixes catch any number, such as
    // "refresh-1" or "refresh-27", and the password's hash is included because it is what sign-up
    // sends in the password's place.
    void ExpectNoSecretsInLog() {
        for (const auto& line : log.Lines())
            for (const std::string& secret :
                 {std::string(Password), EmailAuthProvider::GetHashString(Password), std::string("refresh-"),
                  std::string("access-"), std::string(Mail)})
                EXPECT_EQ(line.Text.find(secret), std::string::npos) << line.Text;
    }

    testsupport::StartupStateReset reset;
    engine::CapturingLogSink log;
    testsupport::TempProfile profile;
    std::unique_ptr<pryl::Constants> configuration;
    std::shared_ptr<testsupport::RecordingAnalyticsProvider> analytics =
        std::make_shared<testsupport::RecordingAnalyticsProvider>();
    testsupport::FakeUserPool pool;
    testsupport::FrameHarness frames;
    // Held by a shared pointer that a test can reset to end the provider's life while a request is
    // still open.
    std::shared_ptr<EmailAuthProvider> provider = std::make_shared<EmailAuthProvider>();
    std::vector<bool> reports;
    engine::Connection connection;
};

// ---- checks and forms ----------------------------------------------------------------------------

TEST(EmailChecks, PasswordsNeedEightCharactersOfAllFourKinds) {
    struct Case {
        const char* password;
        bool valid;
    };
    // All cases from the fourth to the tenth have at least eight characters, so each refusal there
    // comes from one missing kind: upper case, lower case, digit, symbol. A space or a letter such
    // as "\xc3\xa4" counts as the symbol, while a line break spoils a password that is otherwise
    // long enough.
    for (const Case& c : {Case{"aB1", false}, Case{"aB1#xy", false}, Case{"aB1#xyz", false},  // 3, 6, 7 long
                          Case{"aB1#xyzw", true}, Case{"abc1#xyz", false}, Case{"ABC1#XYZ", false},
                          Case{"aBcd#xyz", false}, Case{"aBc1dxyz", false}, Case{"aB1 xyzw", true},
                          Case{"aB1\xc3\xa4xyzw", true}, Case{"aB1#xy\nzw", false}, Case{"", false}}) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(EmailAuthProvider::IsValidPassword(c.password), c.valid);
    }
}

TEST(EmailChecks, AddressesFollowTheAddrSpecForm) {
    struct Case {
        std::string email;
        bool valid;
    };
    // Quoted names, address literals in brackets and domains without a dot are accepted. The two
    // built strings test length: 65 characters before the "@" is one above the limit of 64, and
    // "ann@" with 251 letters makes 255 in one unbroken label. Surrounding blanks and line ends
    // are refused, not trimmed.
    for (const Case& c : std::vector<Case>{
             {"ann@example.org", true}, {"ann.smith+games@mail.example.org", true}, {"a@b", true},
             {"\"ann smith\"@example.org", true}, {"ann@[192.168.0.1]", true}, {"o'neil@example.ie", true},
             {"ann", false}, {"@example.org", false}, {"ann@", false}, {"ann..smith@example.org", false},
             {".ann@example.org", false}, {"ann.@example.org", false}, {"ann smith@example.org", false},
             {"ann@exa mple.org", false}, {"ann@example..org", false}, {"ann@@example.org", false},
             {" ann@example.org", false}, {"ann@example.org\n", false}, {"\"ann@example.org", false},
             {std::string(65, 'a') + "@example.org", false}, {"ann@" + std::string(251, 'b'), false},
             {"ann@example.org>", false}}) {
        SCOPED_TRACE(c.email);
        EXPECT_EQ(EmailAuthProvider::IsValidEmail(c.email), c.valid);
    }
}

TEST(EmailChecks, ShortFormsKeepHalvesOfBothPartsUpToSix) {
    struct Case {
        const char* email;
        const char* shortForm;
    };
    // Each half is rounded down and capped at six: 17 characters before the "@" would give 8 but
    // show 6, and one character gives 0, so "a@b" leaves just the dots. Characters are counted,
    // not bytes: "j\xc3\xb6rg" is 4 long and keeps 2, where halving its 5 bytes would cut the
    // second letter apart.
    for (const Case& c : {Case{"anna@example.org", "an...e.org"},  // 4 and 11: first 2, last 5
                          Case{"abcdefghij", "...fghij"},          // no "@": "..." and the last 5
                          Case{"averyverylongname@averyverylongdomain.org", "averyv...in.org"},
                          Case{"a@b", "..."}, Case{"j\xc3\xb6rg@mail.de", "j\xc3\xb6....de"}}) {
        SCOPED_TRACE(c.email);
        EXPECT_EQ(EmailAuthProvider::ShortEmail(c.email), c.shortForm);
    }
}

TEST(EmailChecks, HashAndTimestampHaveTheServiceForms) {
    // The hash is MD5 written as upper-case hex. The case matters, since the text itself is sent
    // as the password and a lower-case form would be a different one.
    EXPECT_EQ(EmailAuthProvider::GetHashString("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // Names are English, the day has no leading zero ("5", not "05"), hours, minutes and seconds
    // have two digits, and the time is UTC on any machine.
    EXPECT_EQ(EmailAuthProvider::ChallengeTimestamp(1709629623), "Tue Mar 5 09:07:03 UTC 2024");
    EXPECT_EQ(EmailAuthProvider::ChallengeTimestamp(1734567890), "Thu Dec 19 00:24:50 UTC 2024");
}

// ---- sign-up ------------------------------------------------------------------------------------------

TEST_F(EmailSignIn, SignUpSendsOnlyTheHashAndTellsThatTheCodeWasSent) {
    std::string outcome;
    // Written out instead of using Outcome, because the next check has to see the request while it
    // is still running, before any frame is stepped.
    provider->TrySignupRequest(Mail, Password, [&] { outcome = "failed"; }, [&] { outcome = "ok"; });
    EXPECT_TRUE(provider->SyncInProgress());
    ASSERT_TRUE(RunUntil([&] { return !outcome.empty(); }));
    EXPECT_EQ(outcome, "ok");
    EXPECT_FALSE(provider->SyncInProgress());
    // ErrorMessage also carries good news. InfoDisplayed being set and ErrorDisplayed not being
    // set is what marks this key as information.
    EXPECT_EQ(provider->ErrorMessage, "EmailAuthTokenSent");
    EXPECT_TRUE(provider->InfoDisplayed);
    EXPECT_FALSE(provider->ErrorDisplayed);
    ASSERT_TRUE(pool.HasAccount(Mail));
    EXPECT_EQ(pool.Language(Mail), "English");
    const auto requests = pool.Server.Requests("POST", "/pool/signup");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Body.find(Password), std::string::npos);
    EXPECT_NE(requests[0].Body.find(EmailAuthProvider::GetHashString(Password)), std::string::npos);
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    ExpectNoSecretsInLog();
}

TEST_F(EmailSignIn, SignUpFailuresNameTheirMessage) {
    struct Case {
        std::string kind;
        int status;
        std::string key;
    };
    pool.AddAccount("taken@example.org", Password);
    // Status 0 means that no failure is prepared and the pool itself refuses the registered
    // address. The last two rows show that an unlisted kind and an answer without a kind both end
    // in the general message.
    for (const Case& c : std::vector<Case>{{"", 0, "EmailErrorEmailUsed"},  // the address is registered
                                           {"InvalidPassword", 400, "EmailErrorBadPassword"},
                                           {"CodeDeliveryFailure", 400, "EmailErrorEmailInvalid"},
                                           {"TooManyRequests", 400, "EmailErrorUnhandled"},
                                           {"", 500, "EmailErrorUnhandled"}}) {
        SCOPED_TRACE(c.key + " " + c.kind);
        if (c.status) pool.FailNext("signup", c.kind, c.status);
        const std::string mail = c.status ? "new@example.org" : "taken@example.org";
        EXPECT_EQ(Outcome([&](auto fail, auto ok) { provider->TrySignupRequest(mail, Password, fail, ok); }),
                  "failed");
        ExpectError(c.key);
    }
}

TEST_F(EmailSignIn, RequestsThatFailTheirChecksAreNotSent) {
    struct Case {
        const char* name;
        // The provider is passed in, and the callbacks come in the order failure, success, so the
        // table's entries need to capture nothing.
        std::function<void(EmailAuthProvider&, std::function<void()>, std::function<void()>)> start;
        const char* key;
    };
    const std::vector<Case> cases{
        {"sign-up, bad address",
         [](auto& p, auto f, auto s) { p.TrySignupRequest("ann@", Password, f, s); }, "EmailErrorEmailInvalid"},
        {"sign-up, weak password",
         [](auto& p, auto f, auto s) { p.TrySignupRequest(Mail, "secret", f, s); }, "EmailErrorBadPassword"},
        {"forgot, bad address", [](auto& p, auto f, auto s) { p.ForgotPassword("", f, s); },
         "EmailErrorEmailInvalid"},
        {"confirm, no code",
         [](auto& p, auto f, auto s) { p.ConfirmForgotPassword(Mail, "", Password, f, s); },
         "EmailErrorWrongPassword"},
        {"confirm, weak password",
         [](auto& p, auto f, auto s) { p.ConfirmForgotPassword(Mail, "1", "short", f, s); },
         "EmailErrorBadPassword"},
    };
    // No frame is stepped here, so the callback must run before the call returns. Outcome would
    // hide a late answer because it waits for one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string outcome;
        c.start(*provider, [&] { outcome = "failed"; }, [&] { outcome = "ok"; });
        EXPECT_EQ(outcome, "failed");  // at once
        ExpectError(c.key);
    }
    // A sign-in without a password or with a malformed address reports false at once.
    provider->CurrentEmail = Mail;
    // Called on the provider directly, since the fixture's SignIn waits for a later report.
    // CurrentPassword has not been set at this point, so the password is what is missing; the
    // second call has a password but a bad address.
    provider->SignIn();
    provider->CurrentEmail = "not an address";
    provider->CurrentPassword = Password;
    provider->SignIn();
    EXPECT_EQ(reports, (std::vector<bool>{false, false}));
    EXPECT_EQ(provider->ErrorMessage, "EmailErrorEmailInvalid");
    // Covers the table's requests and both sign-ins: none of them may reach the service.
    EXPECT_EQ(pool.Server.RequestCount(), 0u);
}

// ---- password sign-in ------------------------------------------------------------------------------------

TEST_F(EmailSignIn, PasswordSignInProvesThePasswordAndKeepsTheTokensProtected) {
    pool.AddAccount(Mail, Password);
    // Fixes the time before the sign-in starts, so that the timestamp sent with the challenge
    // answer can be compared exactly further down.
    frames.Clock().SetUtc(1709629623);
    SignIn(Mail, Password);
    ASSERT_EQ(reports, (std::vector<bool>{true}));
    EXPECT_TRUE(provider->IsSignedIn());
    EXPECT_EQ(provider->Username(), "ann....e.org");
    EXPECT_FALSE(provider->ErrorDisplayed);

    auto& settings = engine::Settings::Main();
    EXPECT_EQ(settings.GetString(EmailAuthProvider::EMAIL_SHORT), "ann....e.org");
    // The id and the refresh token must be stored protected, while the short address above is
    // compared as plain text.
    for (const char* key : {EmailAuthProvider::EMAIL_ID, EmailAuthProvider::EMAIL_REFRESH_TOKEN}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(pryl::CredentialProtection::IsProtected(settings.GetString(key)));
    }
    EXPECT_EQ(pryl::CredentialProtection::Unprotect(settings.GetString(EmailAuthProvider::EMAIL_REFRESH_TOKEN)),
              "refresh-1");
    const auto login = provider->getAuthenticationLogin();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->authMethod, "email");
    // The pool is new for this test and this is its first sign-in, hence the number 1 in the id,
    // access and refresh tokens.
    EXPECT_EQ(login->authPlayerId, "id-1");
    EXPECT_EQ(login->authToken, "access-1");

    EXPECT_EQ(pool.Timestamps(), (std::vector<std::string>{"Tue Mar 5 09:07:03 UTC 2024"}));
    const auto calls = analytics->Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Event SignInMail"), calls.end());
    for (const auto& request : pool.Server.Requests()) EXPECT_EQ(request.Body.find(Password), std::string::npos);
    ExpectNoSecretsInLog();
}

TEST_F(EmailSignIn, SignInFailuresNameTheirMessage) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string password;
        std::string key;
    };
    // The sign-in has two requests, and the failures are placed in both: "initiateauth" opens it
    // and "respondtochallenge" answers the challenge. "Wrong#123" has all four kinds of
    // characters, so its refusal comes from the service and not from the form check.
    const std::vector<Case> cases{
        {"wrong password (not authorised)", [] {}, "Wrong#123", "EmailErrorBadPassword"},
        {"unknown user", [this] { pool.FailNext("initiateauth", "UserNotFound"); }, Password,
         "EmailErrorUserNotFound"},
        {"not confirmed", [this] { pool.AddAccount("new@example.org", Password, false); }, Password,
         "EmailErrorUserNotConfirmed"},
        {"reset required", [this] { pool.FailNext("initiateauth", "PasswordResetRequired"); }, Password,
         "EmailErrorPasswordResetRequired"},
        {"code mismatch", [this] { pool.FailNext("respondtochallenge", "CodeMismatch"); }, Password,
         "EmailErrorWrongPassword"},
        {"service down", [this] { pool.FailNext("initiateauth", "", 503); }, Password, "EmailErrorUnhandled"},
        {"challenge without salt",
         [this] {
             // A well-formed answer with a challenge that names a user but lacks the salt must end
             // as a failed sign-in with the general message. It stands last, so a prepared answer
             // that stays in place cannot disturb another case.
             pool.Server.Answer("POST", "/pool/initiateauth",
                                {.Body = R"({"challengeName":"PASSWORD_VERIFIER","parameters":{"USERNAME":"x"}})",
                                 .ContentType = "application/json"});
         },
         Password, "EmailErrorUnhandled"},
    };
    pool.AddAccount(Mail, Password);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // The address is chosen by the case's name, so renaming "not confirmed" in the table means
        // changing this line too.
        const std::string mail = std::string(c.name) == "not confirmed" ? "new@example.org" : Mail;
        // The provider and pool are shared by all cases. Clearing here lets the check below demand
        // exactly one report per case.
        reports.clear();
        SignIn(mail, c.password);
        EXPECT_EQ(reports, (std::vector<bool>{false}));
        ExpectError(c.key);
        EXPECT_FALSE(provider->IsSignedIn());
        EXPECT_FALSE(provider->getAuthenticationLogin());
    }
}

// ---- refresh re-login -------------------------------------------------------------------------------------------

TEST_F(EmailSignIn, ARestartSignsInAgainWithTheStoredRefreshToken) {
    for (const bool clearLegacyValue : {false, true}) {
        SCOPED_TRACE(clearLegacyValue ? "clear value of an earlier install" : "protected value");
        auto& settings = engine::Settings::Main();
        const std::string token = pool.IssueRefreshToken(Mail);
        // Both forms of the stored token must work: the protected one and a clear one, which the
        // provider has to accept as it is.
        settings.SetString(EmailAuthProvider::EMAIL_REFRESH_TOKEN,
                           clearLegacyValue ? token : *pryl::CredentialProtection::Protect(token));
        settings.SetString(EmailAuthProvider::EMAIL_SHORT, "ann....e.org");
        settings.SetString(EmailAuthProvider::EMAIL_ID, *pryl::CredentialProtection::Protect("id-old"));
        // A new provider over the same settings stands for the restarted program. It has its own
        // list of reports, because the fixture's connection listens to the other provider.
        auto restarted = std::make_shared<EmailAuthProvider>();
        std::vector<bool> restartReports;
        auto c = restarted->OnAuthenticationFinished.Connect([&](bool ok) { restartReports.push_back(ok); });
        EXPECT_FALSE(restarted->getAuthenticationLogin());  // no access token before the re-login
        restarted->StartUpCheck();
        // Checked before any frame is stepped: the name comes from the stored short form at once,
        // and the re-login runs without showing as a sync in progress.
        EXPECT_EQ(restarted->Username(), "ann....e.org");
        EXPECT_FALSE(restarted->SyncInProgress());
        ASSERT_TRUE(RunUntil([&] { return !restartReports.empty(); }));
        EXPECT_EQ(restartReports, (std::vector<bool>{true}));
        const auto login = restarted->getAuthenticationLogin();
        ASSERT_TRUE(login);
        EXPECT_NE(login->authPlayerId, "id-old");
        // A search from position 0 that returns 0 means "starts with". The numbers are left open
        // because the loop signs in twice on one pool.
        EXPECT_EQ(login->authPlayerId->rfind("id-", 0), 0u);
        EXPECT_EQ(login->authToken->rfind("access-", 0), 0u);
        EXPECT_TRUE(pryl::CredentialProtection::IsProtected(settings.GetString(EmailAuthProvider::EMAIL_ID)));
    }
}

TEST_F(EmailSignIn, OnlyTheServiceRefusingTheRefreshTokenSignsOut) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool signedOut;
    };
    // The address lives in shared configuration, which the offline case changes. It is kept here
    // and put back at the top of each round, before the sign-in that needs the pool.
    const std::string poolAddress = pryl::UserPoolClient::Config().BaseAddress;
    // The last two rows separate refusal from trouble: neither a 500 nor a 403 without a kind may
    // cost the user the stored sign-in.
    const std::vector<Case> cases = {
        {"revoked token", [&] { pool.RevokeRefreshTokens(); }, true},
        {"offline start", [] { pryl::UserPoolClient::Config().BaseAddress = "http://127.0.0.1:1"; }, false},
        {"server fault", [&] { pool.FailNext("initiateauth", "InternalError", 500); }, false},
        {"refusal without a kind", [&] { pool.FailNext("initiateauth", "", 403); }, false},
    };
    pool.AddAccount(Mail, Password);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pryl::UserPoolClient::Config().BaseAddress = poolAddress;
        // Every round signs in anew, since the revoked case leaves nothing stored for the next
        // one.
        SignIn(Mail, Password);
        auto& settings = engine::Settings::Main();
        const std::string storedId = settings.GetString(EmailAuthProvider::EMAIL_ID);
        const std::string storedRefresh = settings.GetString(EmailAuthProvider::EMAIL_REFRESH_TOKEN);
        c.prepare();
        reports.clear();
        // Cleared by hand so that the check after the re-login shows whether the re-login itself
        // raised an error. It must fail silently.
        provider->ErrorDisplayed = false;
        provider->ReAddLogin();
        ASSERT_TRUE(RunUntilReported());
        // All cases report false, even those that stay signed in, so a listener cannot take false
        // to mean signed out; IsSignedIn tells that.
        EXPECT_EQ(reports, (std::vector<bool>{false}));
        EXPECT_FALSE(provider->ErrorDisplayed);
        EXPECT_FALSE(provider->InfoDisplayed);
        EXPECT_EQ(provider->IsSignedIn(), !c.signedOut);
        if (c.signedOut) {
            // Signing out writes "NONE" over the id but removes the refresh token's key
            // altogether.
            EXPECT_EQ(settings.GetString(EmailAuthProvider::EMAIL_ID), "NONE");
            EXPECT_FALSE(settings.HasKey(EmailAuthProvider::EMAIL_REFRESH_TOKEN));
            EXPECT_FALSE(provider->getAuthenticationLogin());
        } else {
            // The next re-login, with the network back, can still use it.
            EXPECT_EQ(settings.GetString(EmailAuthProvider::EMAIL_ID), storedId);
            EXPECT_EQ(settings.GetString(EmailAuthProvider::EMAIL_REFRESH_TOKEN), storedRefresh);
        }
    }
}

// The fixture starts with a fresh profile, so no token is stored. The report has to come within
// the call, without a frame, so that a start never waits for it.
TEST_F(EmailSignIn, NoRefreshTokenReportsFalseAtOnce) {
    provider->StartUpCheck();
    EXPECT_EQ(reports, (std::vector<bool>{false}));
    EXPECT_EQ(pool.Server.RequestCount(), 0u);
}

TEST_F(EmailSignIn, SignOutForgetsTheSignInButHandsOverWhatIsStored) {
    pool.AddAccount(Mail, Password);
    SignIn(Mail, Password);
    const auto prefs = provider->getPlayerPrefValues();
    EXPECT_TRUE(prefs.Contains(EmailAuthProvider::EMAIL_ID));
    EXPECT_TRUE(prefs.Contains(EmailAuthProvider::EMAIL_SHORT));
    EXPECT_TRUE(prefs.Contains(EmailAuthProvider::EMAIL_REFRESH_TOKEN));
    provider->SignOut();
    EXPECT_FALSE(provider->getAuthenticationLogin());
    EXPECT_FALSE(provider->IsSignedIn());
    EXPECT_FALSE(provider->Username());
    const auto after = provider->getPlayerPrefValues();
    // The id stays behind as the marker "NONE", and the short address and refresh token are gone,
    // so exactly one value is handed over.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(*after.Find(EmailAuthProvider::EMAIL_ID), "NONE");
}

TEST_F(EmailSignIn, ARefreshAnsweredAfterASignOutIsDropped) {
    const std::string token = pool.IssueRefreshToken(Mail);
    engine::Settings::Main().SetString(EmailAuthProvider::EMAIL_REFRESH_TOKEN, token);
    provider->ReAddLogin();
    // Follows without a frame in between, so the sign-out comes while the re-login is still open.
    // The token is valid, and without the drop its answer would sign the user in again. The
    // waiting listener still gets its report, as false.
    provider->SignOut();
    ASSERT_TRUE(RunUntilReported());
    EXPECT_EQ(reports, (std::vector<bool>{false}));
    EXPECT_FALSE(provider->IsSignedIn());
    EXPECT_FALSE(provider->getAuthenticationLogin());
}

// ---- forgot and confirm password ------------------------------------------------------------------------------------

TEST_F(EmailSignIn, AResetCodeSetsANewPassword) {
    pool.AddAccount(Mail, Password);
    EXPECT_EQ(Outcome([&](auto f, auto s) { provider->ForgotPassword("nobody@example.org", f, s); }), "failed");
    ExpectError("EmailErrorUserNotFound");

    EXPECT_EQ(Outcome([&](auto f, auto s) { provider->ForgotPassword(Mail, f, s); }), "ok");
    // "New#Pass1" meets the password rules and the code is not empty, so the request is sent and
    // the pool refuses the code.
    EXPECT_EQ(Outcome([&](auto f, auto s) { provider->ConfirmForgotPassword(Mail, "999", "New#Pass1", f, s); }),
              "failed");
    ExpectError("EmailErrorWrongPassword");

    EXPECT_EQ(Outcome([&](auto f, auto s) {
                  provider->ConfirmForgotPassword(Mail, testsupport::FakeUserPool::ResetCode, "New#Pass1", f, s);
              }),
              "ok");
    // The old password must stop working once the reset succeeds. Each sign-in appends its report,
    // so the last entry belongs to the one just made.
    SignIn(Mail, Password);
    EXPECT_EQ(reports.back(), false);
    SignIn(Mail, "New#Pass1");
    EXPECT_EQ(reports.back(), true);
}

TEST_F(EmailSignIn, ConfirmFailuresNameTheirMessage) {
    pool.AddAccount(Mail, Password);
    for (const auto& [kind, key] : std::vector<std::pair<std::string, std::string>>{
             {"UserNotConfirmed", "EmailErrorUserNotConfirmed"},
             {"InvalidPassword", "EmailErrorBadPassword"},
             {"NotAuthorized", "EmailErrorBadPassword"},
             {"ExpiredCode", "EmailErrorUnhandled"}}) {
        SCOPED_TRACE(kind);
        // The code "1" and the valid password pass the local checks, so the request goes out and
        // the prepared kind decides the message. An expired code has no message of its own and
        // gets the general one.
        pool.FailNext("confirmforgotpassword", kind);
        EXPECT_EQ(Outcome([&](auto f, auto s) { provider->ConfirmForgotPassword(Mail, "1", Password, f, s); }),
                  "failed");
        ExpectError(key);
    }
}

TEST_F(EmailSignIn, ADestroyedProviderCallsNothingBack) {
    // The delay keeps the answer back until after the provider is gone. The loop below runs for
    // 300 ms, three times as long, so the late answer falls well inside it.
    pool.Server.Answer("POST", "/pool/signup", {.Body = "{}", .ContentType = "application/json", .Delay = 100ms});
    bool called = false;
    provider->TrySignupRequest(Mail, Password, [&] { called = true; }, [&] { called = true; });
    connection.Disconnect();
    // Releases the fixture's pointer while the sign-up is open. The callbacks refer to a local of
    // this test and must stay silent, for failure as well as success.
    provider.reset();
    const auto end = std::chrono::steady_clock::now() + 300ms;
    // Runs for the full time, as there is no event to wait for when the expected result is that
    // nothing happens.
    while (std::chrono::steady_clock::now() < end) {
        frames.Step();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_FALSE(called);
}

}  // namespace
