#pragma once
// The start-up with the real cloud-save client talking to a loopback back end
// (127.0.0.1, ephemeral port): the harness's fake client and fake network
// manager are swapped for the real client and a network manager whose user
// the test sets.
//
//   class MyTest : public CloudSaveFixture {};
//   Server.Answer("PUT", "/qel/save", {.Body = Zipped(...)});
//   StartRegistered();                      // device "u1" with token "token1"
//   Client->saveToCloud(text, callback);
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/Json.h"
#include "engine/Settings.h"
#include "framework/CoreData.h"
#include "framework/DataManager.h"
#include "framework/RemoteDataProvider.h"
#include "framework/SerializationHelper.h"
#include "support/LoopbackServer.h"
#include "support/StartupHarness.h"

namespace cloudtest {

class NetworkWithUser : public testsupport::FakeKazManager {
public:
    void SetUser(std::shared_ptr<kaz::KazUser> user) { kazUser = std::move(user); }
};

// The Base64 gzip text of a JSON value, as the back end answers.
inline std::string Zipped(const engine::Json& j) { return *pryl::SerializationHelper::SyncZip(engine::json::Dump(j)); }
inline std::string ZippedText(const std::string& text) { return *pryl::SerializationHelper::SyncZip(text); }
inline std::string Hash(const std::string& text) {
    return pryl::SerializationHelper::Hash(text, pryl::SerializationHelper::IntegritySalt());
}

// The back end's copy of a save: a transfer object whose wrapper is the
// game wrapper of the test game.
inline engine::Json BackupTransfer(int level, double lastUpdate, double realTimediff = 0,
                                   std::optional<std::string> error = std::nullopt) {
    pryl::CoreData<testsupport::TestSave>::GameWrapper wrapper;
    wrapper.Game->Level = level;
    wrapper.SetLastUpdateTime(lastUpdate);
    const std::string text = Zipped(wrapper.WriteJson());
    engine::Json meta = engine::Json::object();
    meta["Hash"] = Hash(text);
    meta["Error"] = error ? engine::Json(*error) : engine::Json(nullptr);
    meta["RealTimediff"] = realTimediff;
    engine::Json transfer = engine::Json::object();
    transfer["Meta"] = meta;
    transfer["Wrapper"] = text;
    return transfer;
}

class CloudSaveFixture : public ::testing::Test {
protected:
    CloudSaveFixture() {
        pryl::RemoteDataProvider::ResetSettings();
        // Any path of the gateway is replaced by the game's prefix.
        pryl::RemoteDataProvider::SaveGatewayAddress = Server.Url("/prod/gateway");
        pryl::RemoteDataProvider::AuthGatewayAddress = Server.Url("/auth");
        pryl::RemoteDataProvider::DataWaitSeconds = 0.05;
        pryl::RemoteDataProvider::RequestTimeoutSeconds = 3;
        h.App.DestroyComponent(h.Network);
        Network = &h.App.AddComponent<NetworkWithUser>();
        h.App.DestroyComponent(h.Remote);
        Client = &h.App.AddComponent<pryl::RemoteDataProvider>();
    }
    ~CloudSaveFixture() override { pryl::RemoteDataProvider::ResetSettings(); }

    // The value pinned for this installation turns cloud save on.
    static void PinCloudSave() { engine::Settings::Main().SetString("UseCloudSave", "True"); }

    // A device registered as "u1" with the token "token1", cloud save on,
    // the game running (without a time source, so the data manager itself
    // never uploads).
    void StartRegistered() {
        PinCloudSave();
        h.Platform.Register("u1", "token1");
        Network->SetReady(true);
        h.StartMain();
        ASSERT_TRUE(h.StepUntilState(pryl::GameLoadingState::RUNNING));
    }

    pryl::DataManager& Data() { return *h.Main().DataManager(); }

    // Uploads the text and steps until the callback came; the error it got.
    std::optional<std::string> Upload(const std::string& stored = "U1RPUkVE") {
        bool done = false;
        std::optional<std::string> error;
        Client->saveToCloud(stored, [&](const std::optional<std::string>& e) {
            done = true;
            error = e;
        });
        EXPECT_TRUE(h.StepUntilAnswered([&] { return done; }));
        return error;
    }

    std::size_t Events(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& call : h.Tracking.Provider->Calls())
            if (call == "Event " + name) ++n;
        return n;
    }

    // Outlives the engine, so the engine's connections close before it stops.
    testsupport::LoopbackServer Server;
    testsupport::StartupHarness h;
    NetworkWithUser* Network = nullptr;
    pryl::RemoteDataProvider* Client = nullptr;
};

}  // namespace cloudtest
