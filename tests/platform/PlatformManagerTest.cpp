// The platform manager's identity: the identity file and its mirror, guest
// registration with its retry, switching the user, and the network account.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/Constants.h"
#include "framework/kaz/KazManager.h"
#include "platform/CredentialProtection.h"
#include "framework/Tracking.h"
#include "support/FrameHarness.h"
#include "support/PlatformDoubles.h"
#include "support/StartupHarness.h"
#include "support/TempProfile.h"

namespace {

namespace fs = std::filesystem;
using pryl::PlatformManager;
using testsupport::FakeAuthProvider;
using testsupport::RecordingAnalyticsProvider;
using testsupport::ScriptedPlatformManager;
using testsupport::PlatformStubMain;

// A network manager whose user the test sets (raising the user change).
class AccountNetwork : public kaz::KazManager {
public:
    // The new user is in place before the signal is raised, so a listener that asks the network
    // manager sees the same user it was handed. The old one is kept for the second argument.
    void SignIn(std::shared_ptr<kaz::KazUser> user) {
        auto old = kazUser;
        kazUser = std::move(user);
        OnKazUserChanged.Emit(kazUser, old);
    }
    std::vector<std::string> Reports;
    // Replaces the real report: the user id is only noted and nothing is sent.
    void UpdateGame(const std::string& gameUserId, const engine::OrderedMap<std::string, std::string>&) override {
        Reports.push_back(gameUserId);
    }
};

// The time of the last login is text here, although the saves are compared by its number.
kaz::KazGame slot(std::string id, std::string token, std::string lastLogin) {
    kaz::KazGame game;
    game.id = std::move(id);
    game.authToken = std::move(token);
    game.lastlogin = std::move(lastLogin);
    return game;
}

// Puts a scripted platform manager on an application object with a stub main and a network
// manager, then drives it frame by frame. The identity comes from the file in the profile or from
// its mirror in the settings, so a test prepares those first, calls Start or StartAndLoad, and
// then plays the registration service and the network account by hand.
class Identity : public ::testing::Test {
protected:
    Identity() {
        engine::Assets::SetRoot(QEL_TEST_ASSETS);
        // Built here and not as a plain member, which would be constructed ahead of the asset root
        // being set above.
        configuration = std::make_unique<pryl::Constants>();
        pryl::Tracking::AddTrackingProvider(analytics);
    }

    fs::path AuthFile() const { return profile.DataPath() / PlatformManager::AUTH_DATA_FILENAME; }
    void WriteAuthFile(const std::string& text) {
        fs::create_directories(profile.DataPath());
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the manager looks for it.
        std::ofstream(AuthFile(), std::ios::binary) << text;
    }
    std::string ReadAuthFile() const {
        std::ifstream in(AuthFile(), std::ios::binary);
        std::ostringstream text;
        // A file that is missing gives an empty string, not an error.
        text << in.rdbuf();
        return text.str();
    }
    // The application object and the manager; the manager starts in the
    // next frame and its identity is loaded one frame later.
    void Start(bool ready = false) {
        main = &app.AddComponent<PlatformStubMain>();
        // The two flags gate registration: without them a guest is loaded but does not ask for an
        // id.
        main->ReadyToRegister = main->ReadyForSave = ready;
        network = &app.AddComponent<AccountNetwork>();
        platform = &app.AddComponent<ScriptedPlatformManager>();
        // This and the providers must be set before the first frame, in which the manager starts.
        // A test therefore fills `inEditor` and `providers` before calling Start.
        platform->InEditor = inEditor;
        for (auto& [key, provider] : providers) platform->RegisterAuthProvider(key, provider);
    }
    void StartAndLoad(bool ready = false) {
        Start(ready);
        // One frame for the start and one for the load. The guest's registration, when allowed,
        // takes a third.
        frames.Step(2);
        ASSERT_TRUE(platform->LoggedIn());
        // The first eligible frame registers a guest.
        if (ready) frames.Step();
    }
    bool Reported(const std::string& prefix) const {
        // Searching backwards from position 0 can match only at the very beginning, which makes
        // this a prefix test.
        for (const auto& call : analytics->Calls())
            if (call.rfind(prefix, 0) == 0) return true;
        return false;
    }

    // The order of the members matters. They are built from top to bottom and destroyed in
    // reverse, so the frames with their objects go while the profile, the log sink and the
    // constants still exist.
    testsupport::StartupStateReset reset;
    engine::CapturingLogSink log;
    testsupport::TempProfile profile;
    std::unique_ptr<pryl::Constants> configuration;
    std::shared_ptr<RecordingAnalyticsProvider> analytics = std::make_shared<RecordingAnalyticsProvider>();
    std::vector<std::pair<std::string, std::shared_ptr<FakeAuthProvider>>> providers;
    bool inEditor = false;
    testsupport::FrameHarness frames;
    engine::GameObject& app = frames.Engine().CreateGameObject("PrylMain");
    // Not owned: the components belong to the application object, and the pointers are null until
    // Start has run.
    PlatformStubMain* main = nullptr;
    AccountNetwork* network = nullptr;
    ScriptedPlatformManager* platform = nullptr;
};

TEST_F(Identity, AFirstStartIsAGuestLoggedInOneFrameAfterTheLoadAndRegistersOnceEligible) {
    Start();
    frames.Step();  // Start: the load's first step
    EXPECT_FALSE(platform->LoggedIn());
    // Being a guest is the state before the load as well, so only LoggedIn tells whether the load
    // is over.
    EXPECT_TRUE(platform->IsGuest());
    frames.Step();
    EXPECT_TRUE(platform->LoggedIn());
    EXPECT_TRUE(platform->IsGuest());
    frames.Step(5);
    EXPECT_EQ(platform->RegistrationRequests, 0);  // not ready to register yet
    main->ReadyToRegister = main->ReadyForSave = true;
    frames.Step();
    EXPECT_EQ(platform->RegistrationRequests, 1);
    frames.Step(10);
    // The first request was never answered, and an open request holds back the next.
    EXPECT_EQ(platform->RegistrationRequests, 1);  // one at a time
}

TEST_F(Identity, TheIdentityFileIsReadOrReportedAsDamaged) {
    struct Case {
        const char* text;
        bool known;
        const char* userId;
        const char* token;
    };
    // Only the first two fields count, and anything after a second separator is ignored. A missing
    // separator, an empty file and an empty user id are all damage. So is a token that carries the
    // prefix of protected tokens but cannot be unprotected; it must not pass as clear text the way
    // "tok" does.
    const Case cases[] = {
        {"u1;tok", true, "u1", "tok"},
        {"u1;tok;ignored", true, "u1", "tok"},
        {"no-separator", false, "", ""},
        {"", false, "", ""},
        {";tok", false, "", ""},
        {"u1;pcs1:bm90IGEgdG9rZW4gYXQgYWxs", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new profile for each case means an empty mirror, so a damaged file has nothing to fall
        // back on and leaves a guest.
        testsupport::TempProfile caseProfile;
        testsupport::FrameHarness caseFrames;
        auto& object = caseFrames.Engine().CreateGameObject("App");
        fs::create_directories(caseProfile.DataPath());
        std::ofstream(caseProfile.DataPath() / PlatformManager::AUTH_DATA_FILENAME, std::ios::binary) << c.text;
        // The analytics provider is shared by all cases; reports of the previous one would satisfy
        // the checks below.
        analytics->Clear();
        auto& manager = object.AddComponent<ScriptedPlatformManager>();
        caseFrames.Step(2);
        EXPECT_TRUE(manager.LoggedIn());
        EXPECT_EQ(!manager.IsGuest(), c.known);
        EXPECT_EQ(manager.UserId(), c.userId);
        EXPECT_EQ(manager.GameAuthToken(), c.token);
        // An empty file is reported as damage too. Only a file that does not exist is an ordinary
        // first start.
        EXPECT_EQ(Reported("Exception LoadAuthData: "), !c.known);
        EXPECT_EQ(Reported("SetUserId u1"), c.known);
    }
}

TEST_F(Identity, AKnownIdentityIsMirroredWithTheTokenProtected) {
    WriteAuthFile("u1;legacy-token");
    StartAndLoad();
    auto& settings = engine::Settings::Main();
    EXPECT_EQ(settings.GetString(PlatformManager::USER_ID), "u1");
    const std::string stored = settings.GetString(PlatformManager::AUTH_TOKEN);
    // The file held the token in clear text, which is still accepted, but the mirror must never
    // take it over in that form.
    EXPECT_TRUE(pryl::CredentialProtection::IsProtected(stored));
    EXPECT_EQ(pryl::CredentialProtection::Unprotect(stored), "legacy-token");
}

TEST_F(Identity, WithoutAFileTheMirrorRestoresTheIdentityAndTheFileOutsideTheEditor) {
    engine::Settings::Main().SetString(PlatformManager::USER_ID, "u2");
    engine::Settings::Main().SetString(PlatformManager::AUTH_TOKEN, "clear-token");  // an earlier install
    StartAndLoad();
    EXPECT_FALSE(platform->IsGuest());
    EXPECT_EQ(platform->UserId(), "u2");
    EXPECT_EQ(platform->GameAuthToken(), "clear-token");
    // The identity goes from the mirror back into a new file, and the token is protected on the
    // way although the mirror held it in clear text.
    const std::string file = ReadAuthFile();
    EXPECT_EQ(file.rfind("u2;pcs1:", 0), 0u) << file;
    EXPECT_EQ(file.find("clear-token"), std::string::npos);
}

TEST_F(Identity, InTheEditorTheMirrorAloneLeavesAGuest) {
    engine::Settings::Main().SetString(PlatformManager::USER_ID, "u2");
    engine::Settings::Main().SetString(PlatformManager::AUTH_TOKEN, "t2");
    // Has to precede StartAndLoad, which copies the flag into the manager before its first frame.
    inEditor = true;
    StartAndLoad();
    EXPECT_TRUE(platform->IsGuest());
    // The mirror is not turned into a file either, or the next start would find an identity after
    // all.
    EXPECT_FALSE(fs::exists(AuthFile()));
}

TEST_F(Identity, ADamagedFileFallsBackToTheMirrorInsteadOfLosingTheIdentity) {
    engine::Settings::Main().SetString(PlatformManager::USER_ID, "u3");
    engine::Settings::Main().SetString(PlatformManager::AUTH_TOKEN, "t3");
    WriteAuthFile("garbage without separator");
    StartAndLoad();
    // Falling back does not hide the damage: it is still reported and logged.
    EXPECT_TRUE(Reported("Exception LoadAuthData: "));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "damaged authdata.dat"));
    EXPECT_FALSE(platform->IsGuest());
    EXPECT_EQ(platform->UserId(), "u3");
    // The damaged file has been replaced from the mirror, so the next start reads it normally.
    EXPECT_EQ(ReadAuthFile().rfind("u3;pcs1:", 0), 0u);
}

TEST_F(Identity, ARegisteredIdentityIsSavedAndComesBackAfterARestartWithoutTheTokenInTheLog) {
    StartAndLoad(true);
    ASSERT_EQ(platform->RegistrationRequests, 1);
    platform->AnswerRegistration("u7", "secret-token-7");
    EXPECT_FALSE(platform->IsGuest());
    EXPECT_TRUE(Reported("SetUserId u7"));
    EXPECT_EQ(ReadAuthFile().rfind("u7;pcs1:", 0), 0u);
    // The temporary file next to the identity file must not be left behind by a save.
    EXPECT_FALSE(fs::exists(AuthFile().string() + ".tmp"));
    // Without this the reopened settings would lack what has changed since they were last written.
    engine::Settings::Main().Save();

    // A restarted program: settings read back, a new manager loads the file.
    profile.Reopen();
    // A second engine with its own frames plays the restarted program; the manager of the first is
    // not used again.
    testsupport::FrameHarness restarted;
    auto& again = restarted.Engine().CreateGameObject("App").AddComponent<ScriptedPlatformManager>();
    restarted.Step(2);
    EXPECT_FALSE(again.IsGuest());
    EXPECT_EQ(again.UserId(), "u7");
    EXPECT_EQ(again.GameAuthToken(), "secret-token-7");
    // Checked last so that registering, saving and loading are all covered.
    EXPECT_FALSE(log.Contains("secret-token-7"));
}

TEST_F(Identity, ARegistrationWithoutIdOrTokenIsRetriedFiveSecondsOfEligibleTimeLater) {
    StartAndLoad(true);
    ASSERT_EQ(platform->RegistrationRequests, 1);
    // A token without an id is no identity, so the answer counts as failed and starts the
    // countdown of five seconds.
    platform->AnswerRegistration("", "token-without-id");
    EXPECT_TRUE(platform->IsGuest());
    // Four of the five seconds pass here, with one to go.
    frames.Step(4, 1.0f);
    EXPECT_EQ(platform->RegistrationRequests, 1);
    // The countdown stands still while the game may not save.
    main->ReadyForSave = false;
    frames.Step(10, 1.0f);
    main->ReadyForSave = true;
    // The ten blocked seconds did not count, so this is only the fifth. The countdown is used up,
    // but the request leaves one frame later.
    frames.Step(1, 1.0f);
    EXPECT_EQ(platform->RegistrationRequests, 1);
    frames.Step(1, 1.0f);
    EXPECT_EQ(platform->RegistrationRequests, 2);
    // An id without a token is refused in the same way, and the countdown begins anew: five frames
    // to use it up and a sixth to ask.
    platform->AnswerRegistration("u8", std::nullopt);
    frames.Step(6, 1.0f);
    EXPECT_EQ(platform->RegistrationRequests, 3);
    platform->AnswerRegistration("u8", "t8");
    // A complete answer ends the retries, however much time passes.
    frames.Step(20, 1.0f);
    EXPECT_EQ(platform->RegistrationRequests, 3);
    EXPECT_EQ(platform->UserId(), "u8");
}

TEST_F(Identity, ForceNewUserWithoutIdStartsAFreshGuestAndKeepsTheProvidersSignIn) {
    // The text is the settings key under which this provider keeps its sign-in, and which the wipe
    // has to spare.
    auto provider = std::make_shared<FakeAuthProvider>("EMAIL_ID");
    providers.emplace_back("Email", provider);
    WriteAuthFile("u1;t1");
    StartAndLoad(true);
    engine::Settings::Main().SetString("EMAIL_ID", "player@example.com");
    // An entry that no provider claims; it shows that the wipe really happens.
    engine::Settings::Main().SetString("StartedVideo", "Boost");

    // Logging out, removing the file and starting a new game happen within this call, while the
    // settings are wiped in the next frame. Until then the manager reports a sync in progress.
    platform->ForceNewUser("", "");
    EXPECT_FALSE(platform->LoggedIn());
    EXPECT_TRUE(platform->IsGuest());
    EXPECT_TRUE(platform->SyncInProgress());
    EXPECT_EQ(main->NewGames, 1);
    EXPECT_FALSE(fs::exists(AuthFile()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ForceNewUser!"));

    frames.Step();  // the restart wipes the settings; the providers' entries come back
    EXPECT_EQ(main->Wipes, 1);
    EXPECT_FALSE(platform->SyncInProgress());
    auto& settings = engine::Settings::Main();
    EXPECT_EQ(settings.GetString("EMAIL_ID"), "player@example.com");
    EXPECT_FALSE(settings.HasKey("StartedVideo"));
    // With the file gone, a mirror left here would bring the old user back on the load that
    // follows.
    EXPECT_FALSE(settings.HasKey(PlatformManager::USER_ID));
    frames.Step();
    EXPECT_TRUE(platform->LoggedIn());
    EXPECT_TRUE(platform->IsGuest());
    EXPECT_EQ(platform->UserId(), "");
    frames.Step();
    // "u1" was known and never had to register, so this first request belongs to the new guest.
    EXPECT_EQ(platform->RegistrationRequests, 1);  // the fresh guest registers
}

TEST_F(Identity, ForceNewUserWithAnIdSwitchesToItAndItsMirrorSurvivesTheWipe) {
    StartAndLoad();
    platform->ForceNewUser("u9", "t9");
    // With an id given this counts as a switch of user and not as a new game.
    EXPECT_EQ(main->UserSwitches, 1);
    frames.Step(2);
    EXPECT_TRUE(platform->LoggedIn());
    EXPECT_FALSE(platform->IsGuest());
    EXPECT_EQ(platform->UserId(), "u9");
    EXPECT_EQ(platform->GameAuthToken(), "t9");
    // The wipe of the restart takes everything else, but the new identity has to be in the mirror
    // afterwards.
    EXPECT_EQ(engine::Settings::Main().GetString(PlatformManager::USER_ID), "u9");
}

TEST_F(Identity, ARegistrationAnswerForTheUserLeftBehindIsDropped) {
    StartAndLoad(true);
    ASSERT_EQ(platform->RegistrationRequests, 1);
    // The guest's request is still open at this point and its answer arrives only after the
    // switch.
    platform->ForceNewUser("u9", "t9");
    frames.Step(2);
    // Accepted, this answer would overwrite "u9" with an id that was requested for the guest
    // before.
    platform->AnswerRegistration("stale", "stale-token");
    EXPECT_EQ(platform->UserId(), "u9");
}

TEST_F(Identity, ANetworkAccountIsJoinedOrItsNewestSaveAdopted) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: a guest
        std::vector<kaz::KazGame> slots;
        std::vector<std::pair<std::string, std::string>> added;
        int switches;
        const char* userAfter;
    };
    // The newest save is found by number: as text "99" would come after "100" and the wrong slot
    // would win. A file with user id "0" is treated like a guest, so that player adopts the
    // account's save instead of being added to it.
    const std::vector<Case> cases = {
        {"guest adopts the newer of two saves", nullptr, {slot("old", "to", "99"), slot("new", "tn", "100")}, {}, 1,
         "new"},
        {"a known identity not listed is added", "u1;t1", {slot("other", "to", "5")}, {{"u1", "t1"}}, 0, "u1"},
        {"a listed known identity is left alone", "u1;t1", {slot("u1", "t1", "5"), slot("x", "tx", "9")}, {}, 0,
         "u1"},
        {"user id 0 counts as none", "0;t0", {slot("acc", "ta", "5")}, {}, 1, "acc"},
        {"a slot without id is never adopted", nullptr, {kaz::KazGame{}}, {}, 0, ""},
        {"an account without saves of this game", nullptr, {}, {}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own profile and engine, so no identity or mirror carries over from the
        // one before.
        testsupport::TempProfile caseProfile;
        testsupport::FrameHarness caseFrames;
        auto& object = caseFrames.Engine().CreateGameObject("App");
        if (c.file) {
            fs::create_directories(caseProfile.DataPath());
            std::ofstream(caseProfile.DataPath() / PlatformManager::AUTH_DATA_FILENAME) << c.file;
        }
        auto& caseMain = object.AddComponent<PlatformStubMain>();
        auto& caseNetwork = object.AddComponent<AccountNetwork>();
        auto& manager = object.AddComponent<ScriptedPlatformManager>();
        // The identity must be loaded before the sign-in, since whether the player is known
        // decides between joining and adopting.
        caseFrames.Step(2);
        auto user = std::make_shared<kaz::KazUser>();
        user->id = "kaz1";
        // An account without saves gets no entry for this game at all, which differs from an entry
        // with an empty list.
        if (!c.slots.empty()) user->gameUsers.Set("qel", c.slots);
        caseNetwork.SignIn(user);
        caseFrames.Step(3);
        EXPECT_EQ(manager.AddedGames, c.added);
        EXPECT_EQ(caseMain.UserSwitches, c.switches);
        EXPECT_EQ(manager.Saves, c.switches);  // each switch saved the running game first
        EXPECT_EQ(manager.UserId(), c.userAfter);
        // Without a switch the player may be either a guest or known, so only the adopted identity
        // is checked.
        if (c.switches) {
            EXPECT_FALSE(manager.IsGuest());
        }
    }
}

TEST_F(Identity, AGuestAdoptsTheAccountsSaveOnlyAfterTheRunningGameWasSaved) {
    struct Case {
        bool local;
        bool remote;
    };
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.local) + "/" + std::to_string(c.remote));
        testsupport::TempProfile caseProfile;
        testsupport::FrameHarness caseFrames;
        auto& object = caseFrames.Engine().CreateGameObject("App");
        auto& caseMain = object.AddComponent<PlatformStubMain>();
        auto& caseNetwork = object.AddComponent<AccountNetwork>();
        auto& manager = object.AddComponent<ScriptedPlatformManager>();
        // Saves stay open until the test calls them back, which makes the time between sign-in and
        // switch visible.
        manager.HoldSaves = true;
        caseFrames.Step(2);
        auto user = std::make_shared<kaz::KazUser>();
        user->id = "kaz1";
        user->gameUsers.Set("qel", {slot("acc", "ta", "5")});
        caseNetwork.SignIn(user);
        caseFrames.Step(3);
        // An ASSERT, since the first element is used below and must exist.
        ASSERT_EQ(manager.PendingSaves.size(), 1u);
        EXPECT_EQ(caseMain.UserSwitches, 0);  // the running game is still there
        // The two flags tell whether the local and the remote save succeeded. The switch waits for
        // the save to end but not for its success: even with both false the account's save is
        // adopted.
        manager.PendingSaves[0](c.local, c.remote);
        EXPECT_EQ(caseMain.UserSwitches, 1);
        EXPECT_EQ(manager.UserId(), "acc");
    }
}

TEST_F(Identity, TheSameNetworkUserAgainChangesNothing) {
    StartAndLoad();
    auto user = std::make_shared<kaz::KazUser>();
    user->id = "kaz1";
    user->gameUsers.Set("qel", {slot("acc", "ta", "5")});
    // Called directly with the same user as new and old. The account holds a save that a guest
    // would otherwise adopt, so the absence of a switch shows that the repeated user was
    // recognised.
    platform->OnKazUserChanged(user, user);
    frames.Step(3);
    EXPECT_EQ(main->UserSwitches, 0);
}

TEST_F(Identity, ANewIdentityJoinsTheSignedInAccountAndTheSlotIsReportedOnceDataExist) {
    StartAndLoad(true);
    auto user = std::make_shared<kaz::KazUser>();
    user->id = "kaz1";
    // The account has no saves and the player no id yet, so at this point there is neither
    // something to adopt nor something to add.
    network->SignIn(user);
    frames.Step();
    // The identity arrives after the sign-in. The manager has to remember the account and add the
    // new id and token to it by itself.
    platform->AnswerRegistration("u5", "t5");
    // An ASSERT, because reading the last element of an empty list is undefined.
    ASSERT_FALSE(platform->AddedGames.empty());
    EXPECT_EQ(platform->AddedGames.back(), (std::pair<std::string, std::string>{"u5", "t5"}));
}

TEST_F(Identity, PlayerNamesAndTheProviderRegistry) {
    auto games = std::make_shared<FakeAuthProvider>("GPG");
    auto kaz = std::make_shared<FakeAuthProvider>("VESKHUB_USER_ID");
    providers.emplace_back("KAZ", kaz);
    providers.emplace_back(PlatformManager::PLATFORM_SPECIFIC_AUTH_METHOD, games);
    StartAndLoad();
    // "Email" is this build's own e-mail provider.
    EXPECT_EQ(platform->ExistingAuthMethods, (std::vector<std::string>{"Email", "Google Play Games"}));
    // The name uses the id up to its first dash: "a1b2-c3" gives "a1b2", and an id without a dash
    // is used whole. With "-x" that part is empty and the dash of the prefix remains, whereas an
    // empty id yields the bare "Player".
    const std::pair<const char*, const char*> names[] = {
        {"a1b2-c3", "Player-a1b2"}, {"abc", "Player-abc"}, {"", "Player"}, {"-x", "Player-"}};
    for (const auto& [id, name] : names) {
        platform->SetUserId(id);
        EXPECT_EQ(platform->GetPlayerName(), name) << id;
    }
    games->SignedIn = true;
    games->Name = "Captain";
    // A signed-in provider's own name takes precedence over the one made from the id.
    EXPECT_EQ(platform->GetPlayerName(), "Captain");
    EXPECT_TRUE(platform->IsSignedInWithAuthMethod("Google Play Games"));
    EXPECT_FALSE(platform->IsSignedInWithAuthMethod("Unknown"));
    EXPECT_EQ(platform->AchievementIcon("Unknown"), std::nullopt);
    platform->OnAchievements("Google Play Games");
    // An unknown method is ignored, so the count below stays at one.
    platform->OnAchievements("Unknown");
    EXPECT_EQ(games->AchievementViews, 1);
    EXPECT_FALSE(platform->SyncInProgress());
    // A single syncing provider is enough, even one that is not among the offered methods.
    kaz->Syncing = true;
    EXPECT_TRUE(platform->SyncInProgress());
}

}  // namespace
