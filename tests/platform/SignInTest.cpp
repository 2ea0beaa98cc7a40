// The platform manager's sign-in orchestration (providers, report rounds,
// sign-in and sign-out, the retry after an authentication failure) and the
// network's own account provider with its account files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/Constants.h"
#include "framework/SerializationHelper.h"
#include "framework/kaz/KazManager.h"
#include "platform/CredentialProtection.h"
#include "platform/EmailAuthProvider.h"
#include "platform/FacebookAuthProvider.h"
#include "platform/PlayGamesJoogleAuthProvider.h"
#include "platform/KazAuthProvider.h"
#include "framework/Tracking.h"
#include "support/FrameHarness.h"
#include "support/PlatformDoubles.h"
#include "support/SignInDoubles.h"
#include "support/StartupHarness.h"
#include "support/TempProfile.h"

namespace {

namespace fs = std::filesystem;
using pryl::KazAuthProvider;
using testsupport::ScriptedSignInProvider;

// A network that records the logins it is asked for and delivers users on request.
class RecordingNetwork : public kaz::KazManager {
public:
    std::vector<bool> Logins;  // the retry flag of each
    // The base class is not called, so no login is attempted and nothing answers by itself; tests
    // supply the result through Deliver.
    void Login(bool isRetry) override { Logins.push_back(isRetry); }
    void Deliver(std::shared_ptr<kaz::KazUser> user) {
        // The user is stored before the listeners are told, so one that reads it back from the
        // manager finds the new account, not the previous one.
        kazUser = user;
        onKazUserAvailable(user);
    }
};

// A platform manager whose providers of the four keys are the test's.
class ProviderPlatform : public testsupport::SignInPlatformManager {
public:
    // Has to be filled before the first frame, because the manager asks for its providers when it
    // starts.
    engine::OrderedMap<std::string, std::shared_ptr<ScriptedSignInProvider>> Available;

protected:
    std::shared_ptr<pryl::SocialAuthProvider> CreateAuthProvider(const std::string& key) override {
        // The manager shares ownership with the fixture, so tests can go on scripting a provider
        // and reading its counts after registration. A key that was not set yields null.
        if (const auto* provider = Available.Find(key)) return *provider;
        return nullptr;
    }
};

class SignIn : public ::testing::Test {
protected:
    // Prepares assets, analytics and the four scripted providers, but no manager; a test adds that
    // through Start, or by itself when it needs a different one.
    SignIn() {
        engine::Assets::SetRoot(QEL_TEST_ASSETS);
        pryl::Tracking::AddTrackingProvider(analytics);
        for (const char* key : {"KAZ", "Email", "Google Play Games", "Facebook"}) {
            auto provider = std::make_shared<ScriptedSignInProvider>(key);
            // All four write to one shared list, which makes the order of calls across providers
            // visible.
            provider->Journal = journal;
            providers.push_back(provider);
        }
    }

    // The shipped configuration with cloud save on or off.
    void Configure(bool cloudSave) {
        auto consts = engine::Assets::LoadText("Consts");
        ASSERT_TRUE(consts);
        auto json = engine::json::Parse(*consts);
        ASSERT_TRUE(json);
        (*json)["UseCloudSave"] = cloudSave;
        // The shipped text is parsed, one value replaced and the result installed under the same
        // name, so the remaining settings stay as shipped. This has to precede the construction of
        // Constants.
        engine::Assets::Override("Consts", json->dump());
        configuration = std::make_unique<pryl::Constants>();
    }
    // Starts the platform manager (its Start runs in the first frame).
    void Start(bool cloudSave = true) {
        Configure(cloudSave);
        main = &app.AddComponent<testsupport::SignInMain>();
        network = &app.AddComponent<RecordingNetwork>();
        platform = &app.AddComponent<ProviderPlatform>();
        // Main is given the manager and the network before the first frame, since a round that
        // completes at start-up goes straight on to the network's login.
        main->Use(platform, network);
        // The same order as in the constructor: keys[i] is paired with providers[i], so a change
        // in one list has to be made in the other.
        const char* keys[] = {"KAZ", "Email", "Google Play Games", "Facebook"};
        for (std::size_t i = 0; i < providers.size(); ++i) platform->Available.Set(keys[i], providers[i]);
        // The first frame runs the manager's start. With providers in their default setting the
        // whole start-up round completes here, which leaves one entry in the network's login list.
        frames.Step();
    }
    ScriptedSignInProvider& Provider(const std::string& key) {
        for (auto& p : providers)
            if (p->Method == key) return *p;
        // Throwing makes a mistyped key fail the test with its name instead of returning a
        // reference to nothing.
        throw std::runtime_error("no provider " + key);
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& [key, provider] : platform->AuthProviders) keys.push_back(key);
        return keys;
    }

    testsupport::StartupStateReset reset;
    engine::CapturingLogSink log;
    testsupport::TempProfile profile;
    std::unique_ptr<pryl::Constants> configuration;
    std::shared_ptr<testsupport::RecordingAnalyticsProvider> analytics =
        std::make_shared<testsupport::RecordingAnalyticsProvider>();
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
    std::vector<std::shared_ptr<ScriptedSignInProvider>> providers;
    testsupport::FrameHarness frames;
    // Refers to an object owned by the engine in frames, so it has to be declared after frames;
    // members are initialised in declaration order.
    engine::GameObject& app = frames.Engine().CreateGameObject("PrylMain");
    testsupport::SignInMain* main = nullptr;
    RecordingNetwork* network = nullptr;
    ProviderPlatform* platform = nullptr;
};

TEST_F(SignIn, TheProvidersAreRegisteredInOrderAndCloudSaveAddsTheServiceOnes) {
    struct Case {
        bool cloudSave;
        std::vector<std::string> keys;
        // Shorter than the list of keys: "KAZ" is registered as a provider but is not offered
        // among the existing methods.
        std::vector<std::string> existing;
    };
    for (const Case& c : {Case{true, {"KAZ", "Email", "Google Play Games", "Facebook"},
                               {"Email", "Google Play Games", "Facebook"}},
                          Case{false, {"KAZ", "Email"}, {"Email"}}}) {
        SCOPED_TRACE(c.cloudSave);
        Configure(c.cloudSave);
        // Both settings get a manager on an object of its own, because providers are registered
        // once, at start.
        auto& object = frames.Engine().CreateGameObject(c.cloudSave ? "WithCloudSave" : "WithoutCloudSave");
        auto& platform = object.AddComponent<ProviderPlatform>();
        const char* keys[] = {"KAZ", "Email", "Google Play Games", "Facebook"};
        for (std::size_t i = 0; i < providers.size(); ++i) platform.Available.Set(keys[i], providers[i]);
        frames.Step();
        std::vector<std::string> registered;
        for (const auto& [key, provider] : platform.AuthProviders) registered.push_back(key);
        EXPECT_EQ(registered, c.keys);
        EXPECT_EQ(platform.ExistingAuthMethods, c.existing);
    }
}

TEST_F(SignIn, EveryRegisteredKeyHasItsProviderOnThisBuild) {
    for (const bool cloudSave : {false, true}) {
        SCOPED_TRACE(cloudSave);
        Configure(cloudSave);
        auto& object = frames.Engine().CreateGameObject(cloudSave ? "WithCloudSave" : "WithoutCloudSave");
        // Uses the manager without the scripted override, so these are the providers it creates
        // itself.
        auto& platform = object.AddComponent<testsupport::SignInPlatformManager>();
        frames.Step();
        // Stops the test before the lookups below, whose results are dereferenced directly.
        ASSERT_EQ(platform.AuthProviders.size(), cloudSave ? 4u : 2u);
        EXPECT_TRUE(std::dynamic_pointer_cast<KazAuthProvider>(*platform.AuthProviders.Find("KAZ")));
        EXPECT_TRUE(std::dynamic_pointer_cast<pryl::EmailAuthProvider>(*platform.AuthProviders.Find("Email")));
        if (cloudSave) {
            EXPECT_TRUE(std::dynamic_pointer_cast<pryl::PlayGamesJoogleAuthProvider>(
                *platform.AuthProviders.Find("Google Play Games")));
            EXPECT_TRUE(
                std::dynamic_pointer_cast<pryl::FacebookAuthProvider>(*platform.AuthProviders.Find("Facebook")));
            EXPECT_EQ(platform.SignInIcon("Google Play Games"), "Social/games_controller");
            EXPECT_EQ(platform.AchievementIcon("Facebook"), "");
        }
        // With the offline SDKs their start-up checks complete the round at once.
        EXPECT_TRUE(platform.LoginStarted);
        EXPECT_FALSE(platform.SyncInProgress());
    }
}

TEST_F(SignIn, TheLoginStartsWithTheLastReportOfARound) {
    // With no report at start, the round stays open and the test decides when a provider reports.
    for (auto& p : providers) p->ReportAtStart = false;
    Start();
    EXPECT_EQ(*journal, (std::vector<std::string>{"KAZ start", "Email start", "Google Play Games start",
                                                  "Facebook start"}));
    Provider("KAZ").Report();
    Provider("Email").Report(false);  // a failure counts as a report
    Provider("Facebook").Report();
    // Three of four reports are in, one of them a failure, and nothing has started. The order of
    // reports does not matter: the fourth one starts the login, whichever provider sends it.
    EXPECT_TRUE(network->Logins.empty());
    EXPECT_FALSE(platform->LoginStarted);
    Provider("Google Play Games").Report();
    EXPECT_EQ(network->Logins, (std::vector<bool>{false}));
    EXPECT_TRUE(platform->LoginStarted);

    // The count starts again: one more report starts nothing.
    Provider("KAZ").Report();
    // The login list still holds one entry. Without a new round, a further report must not be
    // taken for the last one of the old round.
    EXPECT_EQ(network->Logins.size(), 1u);
}

TEST_F(SignIn, SigningInWithOneProviderReAddsTheOthersThenLogsIn) {
    struct Case {
        const char* method;
        std::vector<std::string> calls;
    };
    // The chosen provider signs in first, then the others are added again in registration order,
    // without the chosen one. A method nobody handles leads to four re-adds and still ends in a
    // login.
    const std::vector<Case> cases = {
        {"Facebook", {"Facebook signin", "KAZ readd", "Email readd", "Google Play Games readd"}},
        {"Unknown", {"KAZ readd", "Email readd", "Google Play Games readd", "Facebook readd"}},
    };
    Start();
    ASSERT_EQ(network->Logins.size(), 1u);  // the start-up round
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        journal->clear();
        network->Logins.clear();
        // A report left over from before the sign-in does not count.
        Provider("Email").Report();
        platform->SocialSignIn(c.method);
        EXPECT_EQ(*journal, c.calls);
        EXPECT_EQ(network->Logins, (std::vector<bool>{false}));
    }
}

TEST_F(SignIn, SigningOutLeavesTheLastProviderStillSignedInActive) {
    Start();
    Provider("Email").SignedIn = true;
    Provider("Facebook").SignedIn = true;
    platform->SocialSignOut("Facebook");
    EXPECT_EQ(Provider("Facebook").SignOuts, 1);
    // "Facebook" has just signed out and "Email" is the one left, so it takes over. After the next
    // sign-out nobody is left and the active method is empty.
    EXPECT_EQ(platform->ActiveAuthMethod, "Email");
    platform->SocialSignOut("Email");
    EXPECT_EQ(platform->ActiveAuthMethod, std::nullopt);
    const auto calls = analytics->Calls();
    // The calls cover the whole test including start-up, as nothing is cleared in between. "None"
    // is expected twice even though "Email" is still active after the first sign-out.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "UserProperty AuthMethod=None"), 2);
    EXPECT_TRUE(network->Logins.size() == 1u);  // no login follows a sign-out
}

TEST_F(SignIn, TheLoginAfterAnAuthenticationFailureIsARetryAndTheNextIsNot) {
    Start();
    // One provider holds back its report, so the round stays open and the moment of the login can
    // be observed.
    Provider("Google Play Games").ReportOnReAdd = false;  // still busy
    platform->RetryLoginAfterAuthFail();
    // The false entry is that of the start-up round; the retry has been asked for but waits for
    // the last provider.
    EXPECT_EQ(network->Logins, (std::vector<bool>{false}));
    Provider("Google Play Games").Report();
    EXPECT_EQ(network->Logins, (std::vector<bool>{false, true}));
    platform->SocialSignIn("Email");
    Provider("Google Play Games").Report();
    // The retry flag applies to one login: the round after it logs in with false again.
    EXPECT_EQ(network->Logins, (std::vector<bool>{false, true, false}));
}

TEST_F(SignIn, ARoundCountsOnlyItsOwnAnswersAndEndsAfterItsTimeOut) {
    struct Case {
        const char* name;
        // Runs after a round in which "Google Play Games" has not answered yet.
        std::function<void()> act;
        // An empty list means the action must not complete the round.
        std::vector<bool> logins;  // after the start-up round's
    };
    auto& games = [&]() -> ScriptedSignInProvider& { return Provider("Google Play Games"); }();
    // The table is built before Start, while platform and network are still null. The lambdas
    // capture the fixture, not the pointers' values, so they see the real objects when act runs.
    const std::vector<Case> cases = {
        {"its own answer", [&] { games.Report(); }, {false}},
        {"a late answer of the round before",
         [&] {
             platform->SocialSignIn("Email");  // a new round: asked again
             games.Report();                   // the first round's answer
         },
         {}},
        {"late then current answer",
         [&] {
             // The provider now has two calls open, one per round. The first report settles the
             // older call and the second one the current call, so exactly one login follows.
             platform->SocialSignIn("Email");
             games.Report();
             games.Report();
         },
         {false}},
        {"no answer within the time-out", [&] { frames.Seconds(pryl::PlatformManager::SIGN_IN_ROUND_TIMEOUT + 1); },
         {false}},
        {"an answer after the time-out",
         [&] {
             // The time-out has already ended the round with a login; the report that follows must
             // not add a second one.
             frames.Seconds(pryl::PlatformManager::SIGN_IN_ROUND_TIMEOUT + 1);
             games.Report();
         },
         {false}},
        {"an answer nobody asked for", [&] {
             games.Report();
             games.Report();
         },
         {false}},
    };
    Start();
    ASSERT_EQ(network->Logins.size(), 1u);
    games.ReportOnReAdd = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Settle the calls still open from the case before.
        frames.Seconds(pryl::PlatformManager::SIGN_IN_ROUND_TIMEOUT + 1);
        // A case opens at most two calls, the sign-in below and one more in its action, so three
        // reports are enough. Surplus ones do no harm, as the last case shows.
        for (int i = 0; i < 3; ++i) games.Report();
        platform->SocialSignIn("Email");
        // Cleared after the sign-in, so logins caused by the settling above do not count. At this
        // point the new round is waiting for one provider.
        network->Logins.clear();
        c.act();
        EXPECT_EQ(network->Logins, c.logins);
    }
}

TEST_F(SignIn, TheLoginRecordsAreGatheredInRegistrationOrderWithoutTheEmptyOnes) {
    Start();
    // "Email" and "Google Play Games" get no player id and drop out. The two records left keep
    // their registration order, which puts "Facebook" at index 1.
    Provider("KAZ").PlayerId = "kaz-1";
    Provider("Facebook").PlayerId = "fb-1";
    Provider("Facebook").Token = "fb-token";
    const auto logins = platform->GetAuthenticationLoginMethods();
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[0].authMethod, "KAZ");
    EXPECT_EQ(logins[1].authPlayerId, "fb-1");
    EXPECT_EQ(logins[1].authToken, "fb-token");
    EXPECT_EQ(logins[1].gameId, "qel");
    EXPECT_EQ(logins[1].version, "2");
}

// ---- the network's own account -----------------------------------------------------------------

class NetworkAccount : public ::testing::Test {
protected:
    NetworkAccount() {
        engine::Assets::SetRoot(QEL_TEST_ASSETS);
        configuration = std::make_unique<pryl::Constants>();
        // An output file stream does not create directories, so without this the account files
        // could not be written.
        fs::create_directories(profile.DataPath());
    }
    void Write(const char* name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete when
        // Write returns. Binary mode keeps the bytes exactly as given.
        std::ofstream(profile.DataPath() / name, std::ios::binary) << text;
    }
    bool Exists(const char* name) const { return fs::exists(profile.DataPath() / name); }
    static std::string Hashed(const std::string& id) {
        // A hand-over file has two fields: the id, and a hash of it made with the integrity salt.
        // "hub-id;0123" has the right shape but the wrong hash and is refused.
        return id + ";" + pryl::SerializationHelper::Hash(id, pryl::SerializationHelper::IntegritySalt());
    }
    std::pair<std::optional<std::string>, std::optional<std::string>> Account() {
        auto login = provider.getAuthenticationLogin();
        EXPECT_TRUE(login);
        // The login record carries the lower-case name, unlike the key "KAZ" under which the
        // manager registers its provider.
        EXPECT_EQ(login->authMethod, "kaz");
        return {login->authPlayerId, login->authToken};
    }
    void StorePreferences(const std::string& id, const std::string& token) {
        // Writes the token unprotected, the older form, which the provider has to be able to read
        // as well.
        engine::Settings::Main().SetString(KazAuthProvider::VESKHUB_USER_ID, id);
        engine::Settings::Main().SetString(KazAuthProvider::VESKHUB_AUTH_TOKEN, token);
    }

    testsupport::StartupStateReset reset;
    engine::CapturingLogSink log;
    testsupport::TempProfile profile;
    std::unique_ptr<pryl::Constants> configuration;
    KazAuthProvider provider;
};

TEST_F(NetworkAccount, TheAccountComesFromTheFirstSourceThatHoldsOne) {
    using AccountPair = std::pair<std::optional<std::string>, std::optional<std::string>>;
    struct Case {
        const char* name;
        std::optional<std::string> handOver;  // veskhub.dat
        std::optional<std::string> authFile;  // veskhubAuth.dat
        bool preferences;                     // "pref-id" with a clear legacy token
        AccountPair expected;
    };
    // The order of precedence is hand-over file, account file, preferences. A refused file lets
    // the next source speak: a tampered hand-over gives "auth-id", and without an account file the
    // result is "pref-id". A valid hand-over carries no token, so a new provider returns the id
    // alone.
    const std::vector<Case> cases = {
        {"hand-over file", Hashed("hub-id"), "auth-id;auth-token", true, {"hub-id", std::nullopt}},
        {"tampered hand-over file", "hub-id;0123", "auth-id;auth-token", true, {"auth-id", "auth-token"}},
        {"hand-over file with three fields", Hashed("hub-id") + ";x", std::nullopt, true, {"pref-id", "pref-token"}},
        {"account file", std::nullopt, "auth-id;auth-token", true, {"auth-id", "auth-token"}},
        {"account file with three fields", std::nullopt, "a;b;c", true, {"pref-id", "pref-token"}},
        {"preferences", std::nullopt, std::nullopt, true, {"pref-id", "pref-token"}},
        {"no account anywhere", std::nullopt, std::nullopt, false, {std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A provider keeps the token it last loaded, so a shared one would carry the token of one
        // case into the next.
        KazAuthProvider fresh;
        engine::Settings::Main().DeleteAll();
        fs::remove(profile.DataPath() / KazAuthProvider::ACCOUNT_AUTH_FILENAME);
        if (c.handOver) Write(KazAuthProvider::ACCOUNT_FILENAME, *c.handOver);
        if (c.authFile) Write(KazAuthProvider::ACCOUNT_AUTH_FILENAME, *c.authFile);
        if (c.preferences) StorePreferences("pref-id", "pref-token");
        auto login = fresh.getAuthenticationLogin();
        ASSERT_TRUE(login);
        EXPECT_EQ(login->authMethod, "kaz");
        EXPECT_EQ(AccountPair(login->authPlayerId, login->authToken), c.expected);
        // A damaged hand-over file goes at once; a valid one waits for a login to take it.
        EXPECT_EQ(Exists(KazAuthProvider::ACCOUNT_FILENAME), c.expected.first == "hub-id");
        // A valid hand-over file is still there after the read and would take precedence in the
        // next case.
        fs::remove(profile.DataPath() / KazAuthProvider::ACCOUNT_FILENAME);
        // Reading leaves the account file in place, even one with three fields that could not be
        // used.
        EXPECT_EQ(Exists(KazAuthProvider::ACCOUNT_AUTH_FILENAME), c.authFile.has_value());
    }
}

TEST_F(NetworkAccount, AHandOverFileServesEveryLoginUntilOneTakesTheAccount) {
    testsupport::FrameHarness frames;
    auto& app = frames.Engine().CreateGameObject("PrylMain");
    auto& main = app.AddComponent<testsupport::SignInMain>();
    auto& network = app.AddComponent<RecordingNetwork>();
    main.Use(nullptr, &network);
    // Runs once the network is in place and before a user is delivered, so that the provider is
    // ready to take over the account.
    provider.StartUpCheck();
    using AccountPair = std::pair<std::optional<std::string>, std::optional<std::string>>;
    StorePreferences("pref-id", "pref-token");
    // This read also loads "pref-token" into the provider, which is what the next reads return
    // beside the handed-over id.
    EXPECT_EQ(Account(), AccountPair("pref-id", "pref-token"));
    Write(KazAuthProvider::ACCOUNT_FILENAME, Hashed("hub-id"));
    // The token last loaded stays beside the handed-over id; a login that
    // failed (nothing delivered) asks with the same account again.
    EXPECT_EQ(Account(), AccountPair("hub-id", "pref-token"));
    EXPECT_EQ(Account(), AccountPair("hub-id", "pref-token"));
    EXPECT_TRUE(Exists(KazAuthProvider::ACCOUNT_FILENAME));

    auto user = std::make_shared<kaz::KazUser>();
    user->id = "hub-id";
    user->authToken = "hub-token";
    // The delivered account ends the hand-over: the file goes, and the next read finds the new id
    // together with its own token.
    network.Deliver(user);
    EXPECT_FALSE(Exists(KazAuthProvider::ACCOUNT_FILENAME));
    EXPECT_EQ(Account(), AccountPair("hub-id", "hub-token"));
}

TEST_F(NetworkAccount, ForgettingTheAccountLeavesNothingOfIt) {
    StorePreferences("pref-id", "pref-token");
    Write(KazAuthProvider::ACCOUNT_FILENAME, Hashed("hub-id"));
    Write(KazAuthProvider::ACCOUNT_AUTH_FILENAME, "auth-id;auth-token");
    // All three sources are filled first, because one left behind would bring the account back at
    // the next read. The call is static and works on the stored data, without the provider
    // instance.
    KazAuthProvider::ForgetAccount();
    EXPECT_FALSE(provider.IsSignedIn());
    EXPECT_FALSE(Exists(KazAuthProvider::ACCOUNT_FILENAME));
    EXPECT_FALSE(Exists(KazAuthProvider::ACCOUNT_AUTH_FILENAME));
    EXPECT_EQ(Account(), std::make_pair(std::optional<std::string>(), std::optional<std::string>()));
}

TEST_F(NetworkAccount, EveryNetworkLoginKeepsTheAccountWithItsTokenProtected) {
    testsupport::FrameHarness frames;
    auto& app = frames.Engine().CreateGameObject("PrylMain");
    auto& main = app.AddComponent<testsupport::SignInMain>();
    auto& network = app.AddComponent<RecordingNetwork>();
    main.Use(nullptr, &network);
    int reports = 0;
    // Counts the reports and checks that they signal success; the manager relies on this signal to
    // complete its rounds.
    auto counting = provider.OnAuthenticationFinished.Connect([&](bool success) {
        EXPECT_TRUE(success);
        ++reports;
    });
    EXPECT_EQ(provider.Username(), "Guest");
    EXPECT_FALSE(provider.IsSignedIn());
    provider.StartUpCheck();
    // The report comes from within the check itself, before a user has been delivered: it says
    // that the provider is done, not that somebody is signed in.
    EXPECT_EQ(reports, 1);

    auto user = std::make_shared<kaz::KazUser>();
    user->id = "kaz-7";
    user->authToken = "net-secret";
    network.Deliver(user);
    auto& settings = engine::Settings::Main();
    EXPECT_EQ(settings.GetString(KazAuthProvider::VESKHUB_USER_ID), "kaz-7");
    const std::string stored = settings.GetString(KazAuthProvider::VESKHUB_AUTH_TOKEN);
    // Two separate checks: the stored text is recognised as protected, and the token does not
    // appear in it. Reading the account below must still give the original token back.
    EXPECT_TRUE(pryl::CredentialProtection::IsProtected(stored));
    EXPECT_EQ(stored.find("net-secret"), std::string::npos);
    EXPECT_EQ(Account(), std::make_pair(std::optional<std::string>("kaz-7"), std::optional<std::string>("net-secret")));
    EXPECT_EQ(provider.Username(), "kaz-7");
    EXPECT_TRUE(provider.IsSignedIn());
    // The preferences survive a user switch as stored.
    const auto prefs = provider.getPlayerPrefValues();
    EXPECT_EQ(prefs.size(), 2u);
    // The values are passed on in their stored form, so the token stays protected when the
    // preferences are carried over.
    EXPECT_EQ(*prefs.Find(KazAuthProvider::VESKHUB_AUTH_TOKEN), stored);

    // An account delivered without a token leaves no token of the old one.
    auto other = std::make_shared<kaz::KazUser>();
    other->id = "kaz-8";
    // The new id must not be paired with the previous account's token, so the stored token has to
    // be cleared when the delivery brings none.
    network.Deliver(other);
    EXPECT_EQ(Account(), std::make_pair(std::optional<std::string>("kaz-8"), std::optional<std::string>()));

    // Placed last so that it covers the whole test: start-up, both deliveries and the reads in
    // between must not have logged the token.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.Text.find("net-secret"), std::string::npos) << line.Text;
}

}  // namespace
