// The data manager inside the start-up: loading, the local and cloud saving
// schedule, registration, clearing a player's data and the user switch.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Profile.h"
#include "engine/Settings.h"
#include "framework/DataManager.h"
#include "framework/InfoPopupContext.h"
#include "framework/LocalDataProvider.h"
#include "framework/TembricTime.h"
#include "support/StartupHarness.h"

namespace {

namespace fs = std::filesystem;
using pryl::GameLoadingState;
using testsupport::StartupHarness;
using testsupport::TestSave;

// Computed on each call, so it follows the data path the profile has at that moment.
fs::path SaveFile() { return engine::Profile::DataPath() / "save.dat"; }

// Drives a whole start-up frame by frame and looks at the data manager from outside: through its
// state, the save file, the log and the fake remote. Tests set the fakes first, then call Start or
// StartOnline, because what the start-up reads on its way cannot be supplied afterwards.
class DataSchedule : public ::testing::Test {
protected:
    // Returns void because the gtest ASSERT macros leave the enclosing function with a plain
    // return; the same holds for StartOnline.
    void Start() {
        h.Network.SetReady(true);
        h.StartMain();
        ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
    }
    // With a time source, so that uploads are not skipped.
    void StartOnline() {
        h.UseTimeServer();
        h.Remote.CloudSave = true;
        // Registered before Start, so the device already has an identity when the load ends and a
        // first sync is asked for. That sync is what the wait below lets finish.
        h.Platform.Register("u1", "token1");
        Start();
        ASSERT_TRUE(h.WaitForTrustedClock());
        // The first sync of the registered device (it has no save yet) is over.
        ASSERT_TRUE(h.StepUntil(
            [&] {
                // Answers whatever is pending, also when a test has set HoldUploads; without this
                // a held first upload would never end and the wait would run out of frames.
                while (h.Remote.AnswerUpload()) {
                }
                return !Data().SaveInProgress() && !Data().IsWaitingForSave() && !h.Remote.Uploads.empty();
            },
            300));
        // Baselines taken after the first sync. Tests compare with uploadsBefore + 2 and the like,
        // so they need not know how many uploads the start itself took.
        uploadsBefore = h.Remote.Uploads.size();
        slotsBefore = h.Network.SlotReports.size();
    }
    std::size_t uploadsBefore = 0, slotsBefore = 0;
    pryl::DataManager& Data() { return *h.Main().DataManager(); }
    pryl::SerializedSaveType& Root() { return *Data().CurrentData->Savedata; }
    // Builds the kind of save a server would hand over. The level makes it recognisable once it is
    // the running game, and lastUpdate is given in the same unit as LastUpdateTime of the save.
    std::shared_ptr<pryl::SerializedSaveType> Backup(int level, double lastUpdate) {
        auto wrapper = std::make_shared<pryl::CoreData<TestSave>::GameWrapper>();
        wrapper->Game->Level = level;
        wrapper->SetLastUpdateTime(lastUpdate);
        return wrapper;
    }

    StartupHarness h;
};

// Write times of save.dat seen after each frame of dt, for the frames given.
std::vector<double> WritesOver(StartupHarness& h, int frames, float dt) {
    // Holds realtime values of the engine clock and not file times, so the gaps can be compared
    // with simulated seconds. The file's own time serves only to notice a change.
    std::vector<double> at;
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing, since having
    // no save yet is a normal case here.
    auto last = fs::last_write_time(SaveFile(), ec);
    bool existed = !ec;
    for (int i = 0; i < frames; ++i) {
        h.Step(1, dt);
        auto now = fs::last_write_time(SaveFile(), ec);
        // A write is either the file's first appearance or a changed time stamp. Several writes
        // within one frame count as one.
        if (!ec && (!existed || now != last)) at.push_back(h.Frames.Clock().RealtimeSinceStartup());
        if (!ec) {
            last = now;
            existed = true;
        }
    }
    return at;
}

TEST_F(DataSchedule, SavesLocallyEveryMinuteOnlyWhileSavingIsAllowed) {
    // An outdated client never gets past set-up: saving is never allowed.
    h.RemoteConfig.Fake->SetServerValue("RemoteMinTransactionsVersion", "5");
    h.Network.SetReady(true);
    h.StartMain();
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::SETUP_GAME));
    // 150 frames of one second would hold two saves at the running game's interval of about 61
    // seconds, so an empty list is not just a matter of too little time.
    EXPECT_TRUE(WritesOver(h, 150, 1.0f).empty());
    EXPECT_FALSE(fs::exists(SaveFile()));
}

TEST_F(DataSchedule, SavesLocallyEveryMinuteWhileRunning) {
    Start();
    const double started = h.Frames.Clock().RealtimeSinceStartup();
    auto writes = WritesOver(h, 200, 1.0f);
    // With about 61 seconds between saves, writes fall near 61, 122 and 183; the fourth, near 244,
    // lies beyond the 200 seconds stepped. The first gets a wider tolerance because the schedule
    // need not begin exactly when RUNNING is reached.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_NEAR(writes[0] - started, 61, 4);
    EXPECT_NEAR(writes[1] - writes[0], 61, 2);
    EXPECT_NEAR(writes[2] - writes[1], 61, 2);
}

TEST_F(DataSchedule, SavesAtOnceOnPauseAndFocusLossButNotTwiceWithinASecond) {
    Start();
    h.Step(2, 1.0f);
    auto& engine = h.Frames.Engine();
    engine.SendApplicationPause(true);
    engine.SendApplicationFocus(false);  // the same moment: no second write
    EXPECT_EQ(h.Log.Count("Local save started..."), 1u);
    EXPECT_TRUE(fs::exists(SaveFile()));
    engine.SendApplicationFocus(true);
    engine.SendApplicationPause(false);
    h.Step(1, 0.5f);
    engine.SendApplicationPause(true);  // half a second after the last write
    EXPECT_EQ(h.Log.Count("Local save started..."), 1u);
    engine.SendApplicationPause(false);
    // Together with the half second above this makes 1.5 seconds since the last write, so the
    // one-second limit no longer holds the save back.
    h.Step(1, 1.0f);
    engine.SendApplicationFocus(false);
    EXPECT_EQ(h.Log.Count("Local save started..."), 2u);
}

TEST_F(DataSchedule, NoPauseSaveBeforeTheGameRuns) {
    h.StartMain();
    // The network is not set ready here, and the start-up is caught at a state before RUNNING.
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::KAZ_LOGIN, 300, 1.0f));
    h.Frames.Engine().SendApplicationPause(true);
    EXPECT_EQ(h.Log.Count("Local save started..."), 0u);
    EXPECT_FALSE(fs::exists(SaveFile()));
}

TEST_F(DataSchedule, TheLoadWaitsForTheDevicesIdentity) {
    // Keeps the identity from loading by itself, so the test decides with FinishIdentityLoad when
    // the start-up may go on.
    h.Platform.LoadOnStart = false;
    h.StartMain();
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::WAIT_FOR_LOAD));
    h.Step(60);
    EXPECT_EQ(h.Main().LoadingState(), GameLoadingState::WAIT_FOR_LOAD);
    EXPECT_FALSE(Data().DataLoaded());
    EXPECT_EQ(Data().CurrentData, nullptr);
    h.Platform.FinishIdentityLoad();
    EXPECT_TRUE(h.StepUntilState(GameLoadingState::SYNC_IDENTITY, 30));
}

TEST_F(DataSchedule, AFreshInstallTakesTheCloudSaveDecisionOnce) {
    h.RemoteConfig.Fake->SetServerValue("UseCloudSave", "true");
    Start();
    h.Step(10);
    // The log count shows that the ten extra frames after the start do not take the decision
    // again.
    EXPECT_EQ(h.Log.Count("Use CloudSave for new player: True"), 1u);
    EXPECT_TRUE(Data().UseCloudSave());
    // The answer is pinned for this installation.
    EXPECT_TRUE(engine::Settings::Main().HasKey("UseCloudSave"));
}

TEST_F(DataSchedule, WithoutCloudSaveNoSyncIsEverDue) {
    Start();
    // Ten frames of 100000 seconds are a million seconds, over eleven days and far past both
    // limits. The countdowns still stand at their full delays, so they do not run while cloud
    // saving is off.
    h.Step(10, 100000.0f);
    EXPECT_EQ(Data().SecondsToAutoSync(), pryl::DataManager::AUTO_SYNC_DELAY);
    EXPECT_EQ(Data().SecondsToForcedSync(), pryl::DataManager::MAX_SYNC_DELAY);
    EXPECT_FALSE(Data().SyncRequired());
}

// A cloud save starts by itself a day after the last successful sync, not
// only once the two-day limit comes near.
TEST_F(DataSchedule, TheAutomaticCloudSaveStartsADayAfterTheLastSync) {
    // The expected countdown is 86400 minus SinceSync: 3600 leaves 82800, 86410 gives -10. A save
    // starts once it is below zero. The last case, 180000, is also past two days (172800).
    struct Case {
        double SinceSync;
        double SecondsToAutoSync;
        bool Starts;
    };
    const Case cases[] = {
        {3600, 82800, false}, {86390, 10, false}, {86410, -10, true}, {90000, -3600, true}, {180000, -93600, true},
    };
    // Holding the uploads keeps a started save visible as in progress; otherwise it might be
    // answered before the test looks.
    h.Remote.HoldUploads = true;
    StartOnline();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.SinceSync);
        const std::size_t uploads = h.Remote.Uploads.size();
        // Moves the last sync into the past instead of stepping a day of frames. The trusted clock
        // is the reference, as the countdown check right after it shows.
        Data().SetLastSyncTime(h.TrustedNow() - c.SinceSync);
        EXPECT_NEAR(Data().SecondsToAutoSync(), c.SecondsToAutoSync, 1.0);
        EXPECT_FALSE(Data().SaveInProgress());
        h.Step(3);
        EXPECT_EQ(Data().SaveInProgress(), c.Starts);
        if (c.Starts) {
            ASSERT_TRUE(h.StepUntil([&] { return h.Remote.PendingUploads() == 1; }, 60));
            // Must be answered before the next case, which begins by expecting that no save is in
            // progress. The answer also resets the countdown to the full delay.
            ASSERT_TRUE(h.Remote.AnswerUpload());
            EXPECT_NEAR(Data().SecondsToAutoSync(), pryl::DataManager::AUTO_SYNC_DELAY, 1.0) << "synced now";
        } else {
            EXPECT_EQ(h.Remote.Uploads.size(), uploads);
        }
    }
}

TEST_F(DataSchedule, ARefusedCloudSaveAnswersAtOnceAndLeavesTheTransactionsWaiting) {
    h.Remote.CloudSave = true;
    h.StartMain();
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::SETUP_GAME));
    int calls = 0;
    // Both start as true, so the false values checked below can only come from the callback. It
    // has run by the time SaveToCloud returns, as no frame is stepped in between.
    bool local = true, remote = true;
    Data().SaveToCloud([&](bool l, bool r) {
        ++calls;
        local = l;
        remote = r;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(local);
    EXPECT_FALSE(remote);
    EXPECT_TRUE(Data().IsWaitingForSave());
    EXPECT_FALSE(Data().SaveInProgress());
}

// Transactions carry the number of the save they will go up with. If the count is 4, the upload
// becomes save 5 and confirms the first transaction; the one made during that upload carries 6 and
// stays logged until the next cloud save.
TEST_F(DataSchedule, ASuccessfulUploadConfirmsTheTransactionsOfItsSaveCountOnly) {
    h.Remote.HoldUploads = true;
    StartOnline();
    const std::int64_t count = Root().SaveCount();
    ASSERT_TRUE(Data().ExecuteTransaction("Coin", true, false, 1));
    h.Step();  // the schedule starts the cloud save
    ASSERT_TRUE(h.StepUntil([&] { return h.Remote.PendingUploads() == 1; }, 60));
    EXPECT_TRUE(Data().SaveInProgress());
    EXPECT_EQ(Root().SaveCount(), count + 1);
    ASSERT_TRUE(Data().ExecuteTransaction("Coin", true, false, 1));  // during the upload
    ASSERT_EQ(Data().CurrentData->LoggedTransactions.size(), 2u);

    // Taken before the answer, because the sync time is expected to be that of the successful
    // answer.
    const double now = h.TrustedNow();
    ASSERT_TRUE(h.Remote.AnswerUpload());
    ASSERT_EQ(Data().CurrentData->LoggedTransactions.size(), 1u);
    EXPECT_EQ(Data().CurrentData->LoggedTransactions[0]->SaveCount, count + 2);
    EXPECT_TRUE(h.Log.Contains("Cloud save done. Validated 1 transactions..."));
    EXPECT_NEAR(Data().LastSyncTime(), now, 0.5);
    EXPECT_TRUE(engine::Settings::Main().HasKey("LastSync"));
    EXPECT_FALSE(Data().SaveInProgress());
    EXPECT_TRUE(Data().IsWaitingForSave());
    // The one left goes with the next cloud save.
    ASSERT_TRUE(h.StepUntil([&] { return h.Remote.PendingUploads() == 1; }, 60));
    EXPECT_EQ(h.Remote.Uploads.size(), uploadsBefore + 2);
    // Slot reports grow in step with the uploads: two cloud saves, two more reports.
    ASSERT_EQ(h.Network.SlotReports.size(), slotsBefore + 2);
    EXPECT_EQ(h.Network.SlotReports.back().GameUserId, "u1");
}

// Runs the same checks for each error text, since a server error and a lost connection are to be
// handled alike.
class FailedUpload : public DataSchedule, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailedUpload, KeepsTheTransactionsAndWritesLocallyAtOnce) {
    // Set before StartOnline, so the start's own sync meets the error too. The counts used for
    // comparison are therefore taken only after it.
    h.Remote.UploadError = GetParam();
    StartOnline();
    const auto writes = h.Log.Count("Local save started...");
    ASSERT_TRUE(Data().ExecuteTransaction("Coin", true, false, 1));
    ASSERT_TRUE(h.StepUntil([&] { return h.Remote.Uploads.size() > uploadsBefore; }, 60));
    EXPECT_EQ(Data().LastCloudSaveError(), GetParam());
    EXPECT_EQ(Data().CurrentData->LoggedTransactions.size(), 1u);
    // Stronger than finding the transaction in memory: a new local save was started, so the
    // pending transaction does not wait for the next minute's save.
    EXPECT_GT(h.Log.Count("Local save started..."), writes);
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Warning, "Remote save failed. 1 transactions will be stored locally"));
    // The game went on during the save: nothing to tell the player.
    EXPECT_FALSE(h.Popups.IsAnyPopup("Info"));
}

// gtest accepts only letters, digits and underscores in these names, so the index picks a readable
// one instead of the error text. A further value needs its own name here, or it would share
// NoConnection and clash.
INSTANTIATE_TEST_SUITE_P(Errors, FailedUpload,
                         ::testing::Values("Code 500: Unhandled server error!",
                                           "Code 0: Local error! Please check your internet connection!"),
                         [](const auto& info) { return std::string(info.index == 0 ? "ServerError" : "NoConnection"); });

TEST_F(DataSchedule, ABackupThatReplacesTheGameIsReportedAsAFailedSync) {
    StartOnline();
    h.Step(30, 1.0f);  // the back end's copy is older than the game on the device
    // Runs before the upload's answer is delivered, so the replacement has already been asked for
    // when the SyncError arrives. This order is what turns a failed upload into a notice for the
    // player.
    h.Remote.BeforeAnswer = [&] { h.Main().OnGameReplacedWithServerBackup(pryl::MetaData{}, Backup(42, 1)); };
    h.Remote.UploadError = "SyncError";
    ASSERT_TRUE(Data().ExecuteTransaction("Coin", true, false, 1));
    ASSERT_TRUE(h.StepUntil([&] { return h.Remote.Uploads.size() > uploadsBefore; }, 60));
    ASSERT_TRUE(h.Popups.IsAnyPopup("Info"));
    auto info = std::dynamic_pointer_cast<pryl::InfoPopupContext>(h.Popups.PopupContext("Info"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->InfoType(), pryl::InfoTypes::CLOUD_SYNC_FAILED);
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Warning, "Info CLOUD_SYNC_FAILED: SyncError, "));
    // The save holds the backup at once; the game is set up from it at the next frame.
    EXPECT_EQ(Root().LastUpdateTime(), 1);
    // The size before the step is the index of the next state entered. Checking that entry, and
    // not the current state, still works when one frame passes through several states.
    const std::size_t entered = h.Entered.size();
    h.Step();
    ASSERT_GT(h.Entered.size(), entered);
    EXPECT_EQ(h.Entered[entered], GameLoadingState::SETUP_GAME);
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
    EXPECT_EQ(h.Main().LastGame()->Save->Level, 42);
    // The sync counts as done with the backup (the stored value is not written).
    EXPECT_NEAR(Data().LastSyncTime(), h.TrustedNow(), 2.0);
}

TEST_F(DataSchedule, AQueuedCloudSaveTriesOnceMoreAfterAFailedUpload) {
    h.Remote.UploadError = "Code 500: Unhandled server error!";
    StartOnline();
    int calls = 0;
    // The callback reports the final result only: two uploads fail, yet it is called once, with
    // the local save done and the remote one not.
    Data().SaveToCloudWhenReadyHook([&](bool local, bool remote) {
        ++calls;
        EXPECT_TRUE(local);
        EXPECT_FALSE(remote);
    });
    ASSERT_TRUE(h.StepUntil([&] { return calls > 0; }, 120));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(h.Remote.Uploads.size(), uploadsBefore + 2);
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Warning, "Received error, try again"));
}

TEST_F(DataSchedule, ARegisteredDeviceWithoutLocalSaveSyncsAsSoonAsSavingIsAllowed) {
    h.UseTimeServer();
    h.Remote.CloudSave = true;
    // Leaves the first upload pending, so the test can see it waiting and check the local file
    // before an answer comes.
    h.Remote.HoldUploads = true;
    h.Platform.Register("u1", "token1");
    Start();
    // Asked for at the end of the load, where saving is not allowed yet: it
    // waits as pending transactions do ...
    EXPECT_TRUE(h.Log.Contains("sync after missing local save False, False"));
    EXPECT_TRUE(h.Remote.Uploads.empty());
    // ... and goes up in the first running frame with trusted network time.
    ASSERT_TRUE(h.WaitForTrustedClock());
    ASSERT_TRUE(h.StepUntil([&] { return h.Remote.PendingUploads() == 1; }, 60));
    EXPECT_TRUE(fs::exists(SaveFile()));
}

TEST_F(DataSchedule, TheDeviceRegistersOnceTheGameRunsAndTriesAgainAfterFiveSeconds) {
    h.Remote.CloudSave = true;
    Start();
    h.Step(1, 1.0f);
    EXPECT_EQ(h.Remote.Registrations, 1);  // no identity came back
    // Five seconds have now been stepped since the game began to run, and the retry is counted
    // from the first attempt, so it is not due yet. The three seconds below carry it past the
    // limit.
    h.Step(4, 1.0f);
    EXPECT_EQ(h.Remote.Registrations, 1);
    h.Remote.RegisteredUserId = "u7";
    h.Remote.RegisteredToken = "t7";
    h.Step(3, 1.0f);
    EXPECT_EQ(h.Remote.Registrations, 2);
    EXPECT_FALSE(h.Platform.IsGuest());
    EXPECT_EQ(h.Platform.UserId(), "u7");
    // Ten more seconds would hold two retries if a registered device still tried.
    h.Step(10, 1.0f);
    EXPECT_EQ(h.Remote.Registrations, 2);
}

TEST_F(DataSchedule, ClearingKeepsOnlyTheKnownUserIds) {
    Start();
    auto& settings = engine::Settings::Main();
    settings.SetString("KNOWN_USER_IDS", "u1,u2");
    settings.SetString("StartedVideo", "Boost");
    settings.SetInt("Other", 3);
    Data().SetLastSyncTime(50);
    // Writes the file first, so that its absence after ClearData proves a deletion. The settings
    // above likewise mix a key to keep with others of both text and number type.
    Data().SyncLocalSave();
    ASSERT_TRUE(fs::exists(SaveFile()));
    Data().ClearData();
    EXPECT_EQ(settings.Keys(), (std::vector<std::string>{"KNOWN_USER_IDS"}));
    EXPECT_EQ(settings.GetString("KNOWN_USER_IDS"), "u1,u2");
    EXPECT_FALSE(fs::exists(SaveFile()));
    EXPECT_FALSE(fs::exists(engine::Profile::DataPath() / "save.dat.bak"));
    EXPECT_EQ(Data().CurrentData, nullptr);
    EXPECT_FALSE(Data().DataLoaded());
    EXPECT_FALSE(Data().ReadyForSave());
    // The 50 set above is gone from memory as well as from the settings, so the old player's sync
    // time cannot carry over.
    EXPECT_EQ(Data().LastSyncTime(), 0);
}

TEST_F(DataSchedule, AUserSwitchClearsTheDataAndReloadsAtTheNextFrame) {
    Start();
    // Level 9 is saved to disk before the switch; finding level 1 at the end shows that neither
    // memory nor file leaked into the new game.
    h.Main().LastGame()->Save->Level = 9;
    Data().SyncLocalSave();
    engine::Settings::Main().SetString("KNOWN_USER_IDS", "u1");
    h.Main().SwitchUser();
    EXPECT_EQ(h.Main().LoadingState(), GameLoadingState::RUNNING);  // nothing before the frame boundary
    EXPECT_TRUE(h.Main().UserSwitchInProgress());
    h.Step();
    EXPECT_EQ(h.Main().LoadingState(), GameLoadingState::WAIT_FOR_LOAD);
    EXPECT_EQ(h.Main().GameContext(), nullptr);
    EXPECT_FALSE(fs::exists(SaveFile()));
    // One model from the first start and one made for the switch. The root context follows later,
    // which is why its count is checked only once the game runs again.
    EXPECT_EQ(h.Main().GameModelsMade, 2);

    // No cloud save for the new user: no backup can come, the start goes on.
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
    EXPECT_FALSE(h.Main().UserSwitchInProgress());
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Warning, "User switch ends without a cloud backup: no cloud save"));
    EXPECT_EQ(h.Main().LastGame()->Save->Level, 1);  // a fresh game
    EXPECT_EQ(h.Main().RootContextsMade, 2);
}

TEST_F(DataSchedule, AUserSwitchWhoseCloudSyncBringsNoBackupEndsWithThatSync) {
    h.Remote.CloudSave = true;
    // Registered and with uploads answered without being held, so the sync can finish by itself;
    // the switch then ends on its result and does not wait for a backup.
    h.Platform.Register("u1", "token1");
    Start();
    h.Main().SwitchUser();
    h.Step();
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
    EXPECT_TRUE(h.Log.Contains("sync after missing local save True, False"));
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Warning, "the new user's cloud sync brought no backup"));
}

TEST_F(DataSchedule, AUserSwitchWaitsForTheNewUsersBackupWhileItsSyncRuns) {
    h.Remote.HoldUploads = true;
    StartOnline();
    h.Main().SwitchUser();
    h.Step();
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::SYNC_IDENTITY));
    ASSERT_TRUE(h.StepUntil([&] { return h.Remote.PendingUploads() == 1; }, 60));
    // Two minutes of frames show that the wait depends on the sync's answer and not on a short
    // time limit.
    h.Step(120, 1.0f);  // the sync of the new user is still under way
    EXPECT_EQ(h.Main().LoadingState(), GameLoadingState::SYNC_IDENTITY);

    // The back end holds a copy for the new user: it replaces the game.
    h.Remote.BeforeAnswer = [&] { h.Main().OnGameReplacedWithServerBackup(pryl::MetaData{}, Backup(42, 500)); };
    // The backup is handed over while this call runs, yet the game is rebuilt only in the
    // following step. The switch counts as finished from then on.
    ASSERT_TRUE(h.Remote.AnswerUpload("SyncError"));
    const std::size_t entered = h.Entered.size();
    h.Step();
    ASSERT_GT(h.Entered.size(), entered);
    EXPECT_EQ(h.Entered[entered], GameLoadingState::SETUP_GAME);  // at the frame boundary
    EXPECT_FALSE(h.Main().UserSwitchInProgress());
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
    EXPECT_EQ(h.Main().LastGame()->Save->Level, 42);
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Warning, "Game replaced with server backup, reloading! "));
}

TEST_F(DataSchedule, ABackupDuringTheLoadWaitsUntilTheDataAreThere) {
    h.Platform.LoadOnStart = false;
    h.Network.SetReady(true);
    auto& main = h.StartMain();
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::WAIT_FOR_LOAD));
    // Arrives while there are no data to replace, so it has to be remembered. The 20 frames after
    // it show that it does not push the start-up past its wait for the identity.
    main.OnGameReplacedWithServerBackup(pryl::MetaData{}, Backup(42, 500));
    h.Step(20);
    EXPECT_EQ(main.LoadingState(), GameLoadingState::WAIT_FOR_LOAD);
    const std::size_t entered = h.Entered.size();
    h.Platform.FinishIdentityLoad();
    ASSERT_TRUE(h.StepUntil([&] { return h.Entered.size() > entered; }, 30));
    // Straight from the load into set-up, with a game model for the backup.
    EXPECT_EQ(h.Entered[entered], GameLoadingState::SETUP_GAME);
    EXPECT_EQ(main.GameModelsMade, 2);
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
    EXPECT_EQ(main.LastGame()->Save->Level, 42);
    // A lower bound, because the running game may have moved the time on from the backup's 500.
    EXPECT_EQ(Root().LastUpdateTime() >= 500, true);
}

TEST_F(DataSchedule, ANewGameAskedForAfterABackupWins) {
    Start();
    h.Main().OnGameReplacedWithServerBackup(pryl::MetaData{}, Backup(42, 500));
    // Both requests fall before the same frame boundary, where the later one decides: level 1 of a
    // fresh game and not the backup's 42.
    h.Main().CreateNewGame();
    h.Step();
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
    EXPECT_EQ(h.Main().LastGame()->Save->Level, 1);
}

TEST_F(DataSchedule, ABackupOfAnotherKindLeavesTheGameAsItIs) {
    Start();
    h.Main().LastGame()->Save->Level = 5;
    // A CoreData and not the GameWrapper that Backup makes, so it is a valid save object of the
    // wrong kind. It is refused with an error in the log, and level 5 survives.
    h.Main().OnGameReplacedWithServerBackup(pryl::MetaData{}, std::make_shared<pryl::CoreData<TestSave>>());
    h.Step(3);
    EXPECT_EQ(h.Main().LoadingState(), GameLoadingState::RUNNING);
    EXPECT_EQ(h.Main().LastGame()->Save->Level, 5);
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Error, "Server backup is not a save of this game"));
}

TEST_F(DataSchedule, TheServersSaveTextReadsAsTheWrapperOfThisGame) {
    Start();
    auto parsed = h.Main().DeserializeJson(R"({"Game":{"Level":12},"SaveCount":4,"LastUpdateTime":99.5})");
    auto wrapper = std::dynamic_pointer_cast<pryl::CoreData<TestSave>::GameWrapper>(parsed);
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->Game->Level, 12);
    EXPECT_EQ(wrapper->SaveCount(), 4);
    EXPECT_EQ(wrapper->LastUpdateTime(), 99.5);
    // Broken syntax and a field of the wrong type both end in a null result and not in an
    // exception, so callers have to check the pointer.
    EXPECT_EQ(h.Main().DeserializeJson("{not json"), nullptr);
    EXPECT_EQ(h.Main().DeserializeJson(R"({"Game":{"Level":"high"}})"), nullptr);
}

}  // namespace
