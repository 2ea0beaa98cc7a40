#pragma once
// A scriptable remote-configuration service: the server's values are set by
// the test; a fetch copies them, an activation makes the copy the answered
// values. Both answer as scripted (by default from another thread, as the
// real service does), and a fetch can be made to throw when it starts.
//
//   testsupport::FakeRemoteConfigInstalled installed;   // in sdk::Services
//   installed.Fake->SetServerValue("UseGoldQuest", "true");
//   constants.RefreshRemoteConfig();
//   installed.WaitIdle();                                // the threads are done
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/OrderedMap.h"
#include "sdk/RemoteConfigSdk.h"
#include "support/ScriptedReply.h"

namespace testsupport {

class FakeRemoteConfig : public sdk::RemoteConfigSdk {
public:
    ScriptedReply<sdk::RemoteConfigTaskResult> Fetch{{true, std::nullopt}, ReplyMode::FromThread};
    ScriptedReply<sdk::RemoteConfigTaskResult> Activate{{true, std::nullopt}, ReplyMode::FromThread};
    std::atomic<bool> Possible{true};
    std::atomic<bool> ThrowOnFetch{false};

    void SetServerValue(const std::string& key, const std::string& text);
    void ClearServerValues();
    int DefaultsSet() const { return defaultsSet.load(); }
    double LastCacheExpiration() const { return lastExpiration.load(); }

    bool FetchPossible() const override { return Possible.load(); }
    void SetDefaults(const engine::OrderedMap<std::string, std::string>& defaults) override;
    void FetchAsync(double cacheExpirationSeconds, TaskCallback done) override;
    void ActivateAsync(TaskCallback done) override;
    std::optional<sdk::RemoteConfigValue> GetValue(std::string_view key) const override;

private:
    mutable std::mutex mutex;
    engine::OrderedMap<std::string, std::string> server;
    engine::OrderedMap<std::string, std::string> fetched;
    engine::OrderedMap<std::string, std::string> active;
    engine::OrderedMap<std::string, std::string> defaults;
    std::atomic<int> defaultsSet{0};
    std::atomic<double> lastExpiration{0};
};

// Installs a fresh fake for the fixture's life; the end waits for its threads.
class FakeRemoteConfigInstalled {
public:
    FakeRemoteConfigInstalled();
    ~FakeRemoteConfigInstalled();
    FakeRemoteConfigInstalled(const FakeRemoteConfigInstalled&) = delete;
    FakeRemoteConfigInstalled& operator=(const FakeRemoteConfigInstalled&) = delete;

    // Waits until no answer is still running on a task thread.
    bool WaitIdle(double seconds = 5.0) const;

    std::shared_ptr<FakeRemoteConfig> Fake = std::make_shared<FakeRemoteConfig>();
};

}  // namespace testsupport
