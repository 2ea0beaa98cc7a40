// The data manager's cloud path with the real cloud-save client: when a back
// end is configured the schedule uploads the save file's own text and the
// answer confirms the transactions or replaces the game; without one the game
// stays offline whatever the remote configuration says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Profile.h"
#include "framework/TembricTime.h"
#include "CloudSaveFixture.h"
#include "support/TempProfile.h"

namespace {

namespace fs = std::filesystem;
using cloudtest::BackupTransfer;
using cloudtest::CloudSaveFixture;
using cloudtest::Zipped;
using pryl::GameLoadingState;
using pryl::RemoteDataProvider;

class CloudSaveSchedule : public CloudSaveFixture {
protected:
    // Registered, cloud save on, a time source: the schedule uploads. Waits
    // until the first sync of the device (it has no save yet) is over.
    void StartOnline() {
        h.UseTimeServer();
        StartRegistered();
        ASSERT_TRUE(h.WaitForTrustedClock());
        ASSERT_TRUE(h.StepUntilAnswered([&] {
            return !Server.Requests("PUT", "/qel/save").empty() && !Data().SaveInProgress() &&
                   !Data().IsWaitingForSave();
        }));
        uploadsBefore = Server.Requests("PUT", "/qel/save").size();
    }
    std::size_t Uploads() const { return Server.Requests("PUT", "/qel/save").size(); }
    std::size_t uploadsBefore = 0;
};

TEST_F(CloudSaveSchedule, ATransactionGoesUpWithTheSaveFilesTextAndIsConfirmed) {
    Server.Answer("PUT", "/qel/save", {.Body = Zipped(engine::Json::object())});
    StartOnline();
    ASSERT_TRUE(Data().UseCloudSave());
    ASSERT_TRUE(Data().ExecuteTransaction("Coin", true, false, 1));
    ASSERT_EQ(Data().CurrentData->LoggedTransactions.size(), 1u);
    const double now = h.TrustedNow();

    ASSERT_TRUE(h.StepUntilAnswered([&] { return Uploads() > uploadsBefore && !Data().SaveInProgress(); }));
    EXPECT_TRUE(Data().CurrentData->LoggedTransactions.empty());
    EXPECT_TRUE(h.Log.Contains("Cloud save done. Validated 1 transactions..."));
    EXPECT_FALSE(Data().LastCloudSaveError() && !Data().LastCloudSaveError()->empty());
    EXPECT_NEAR(Data().LastSyncTime(), now, 2.0);

    // Local and cloud hold one text: the upload carries save.dat as written,
    // with the hash of save.dat.hash.
    auto body = engine::json::Parse(Server.Requests("PUT", "/qel/save").back().Body);
    ASSERT_TRUE(body);
    const auto data = engine::Profile::DataPath();
    EXPECT_EQ((*body)["SaveJson"]["Wrapper"], testsupport::ReadWholeFile(data / "save.dat"));
    EXPECT_EQ((*body)["SaveJson"]["Meta"]["Hash"], testsupport::ReadWholeFile(data / "save.dat.hash"));
    EXPECT_EQ(Server.Requests("PUT", "/qel/save").back().Header("userid"), "u1");
}

TEST_F(CloudSaveSchedule, AFailedUploadKeepsTheTransactionsForTheNextSave) {
    Server.Answer("PUT", "/qel/save", {.Body = Zipped(engine::Json::object())});
    StartOnline();
    Server.Answer("PUT", "/qel/save", {.Status = 409, .Body = "conflict"});
    ASSERT_TRUE(Data().ExecuteTransaction("Coin", true, false, 1));
    ASSERT_TRUE(h.StepUntilAnswered([&] { return Uploads() > uploadsBefore && !Data().SaveInProgress(); }));
    EXPECT_EQ(Data().CurrentData->LoggedTransactions.size(), 1u);
    ASSERT_TRUE(Data().LastCloudSaveError());
    EXPECT_EQ(Data().LastCloudSaveError()->rfind("Code 409: Savegame integrity violation!", 0), 0u);
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Warning, "Remote save failed. 1 transactions"));
}

TEST_F(CloudSaveSchedule, TheBackEndsCopyReplacesTheRunningGame) {
    Server.Answer("PUT", "/qel/save", {.Body = Zipped(engine::Json::object())});
    StartOnline();
    h.Step(30, 1.0f);  // the back end's copy is older than the game on the device
    Server.Answer("PUT", "/qel/save", {.Body = Zipped({{"Savedata", BackupTransfer(42, 1)}})});
    const std::size_t entered = h.Entered.size();
    ASSERT_TRUE(Data().ExecuteTransaction("Coin", true, false, 1));
    ASSERT_TRUE(h.StepUntilAnswered([&] { return Uploads() > uploadsBefore && !Data().SaveInProgress(); }));
    EXPECT_EQ(Data().LastCloudSaveError(), "SyncError");
    ASSERT_TRUE(h.StepUntil([&] { return h.Entered.size() > entered; }, 5));
    EXPECT_EQ(h.Entered[entered], GameLoadingState::SETUP_GAME);
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
    EXPECT_EQ(h.Main().LastGame()->Save->Level, 42);
}

TEST_F(CloudSaveSchedule, WithoutABackEndTheGameStaysOfflineWhateverTheRemoteConfigurationSays) {
    RemoteDataProvider::SaveGatewayAddress = "";
    RemoteDataProvider::AuthGatewayAddress = "";
    Client->RefreshAddresses();
    h.RemoteConfig.Fake->SetServerValue("UseCloudSave", "true");
    h.UseTimeServer();
    Network->SetReady(true);
    h.StartMain();
    ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
    ASSERT_TRUE(h.WaitForTrustedClock());
    ASSERT_TRUE(Data().ExecuteTransaction("Coin", true, false, 1));
    h.Step(10, 1.0f);  // the device tries to register meanwhile

    EXPECT_FALSE(Data().UseCloudSave());
    EXPECT_FALSE(Client->UseCloudSave());
    EXPECT_FALSE(h.Log.Contains("Use CloudSave for new player"));
    EXPECT_TRUE(h.Platform.IsGuest());
    EXPECT_FALSE(Data().SyncRequired());
    EXPECT_EQ(Server.RequestCount(), 0u);

    std::optional<std::string> error;
    Client->saveToCloud("U1RPUkVE", [&](const std::optional<std::string>& e) { error = e; });
    h.Step();
    EXPECT_EQ(error, RemoteDataProvider::NotAvailableError);
    EXPECT_EQ(Server.RequestCount(), 0u);
}

}  // namespace
