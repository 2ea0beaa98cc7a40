/*
 * Moves configuration values through three maps: the server's values, the fetched copy and the
 * active copy. Each step happens when a scripted reply succeeds, and lookups read the active copy
 * before the defaults. The replies use this object through a plain pointer, so the fixture waits
 * for task threads before it removes the fake.
 */
#include "support/FakeRemoteConfig.h"

#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

#include "sdk/Services.h"
#include "sdk/TaskThreads.h"

namespace testsupport {

void FakeRemoteConfig::SetServerValue(const std::string& key, const std::string& text) {
    std::lock_guard lock(mutex);
    server.Set(key, text);
}

void FakeRemoteConfig::ClearServerValues() {
    std::lock_guard lock(mutex);
    server.Clear();
}

void FakeRemoteConfig::SetDefaults(const engine::OrderedMap<std::string, std::string>& values) {
    std::lock_guard lock(mutex);
    defaults = values;
    defaultsSet.fetch_add(1);
}

void FakeRemoteConfig::FetchAsync(double cacheExpirationSeconds, TaskCallback done) {
    // Stored before the possible throw, so the requested expiration is visible even when the fetch
    // fails to start.
    lastExpiration.store(cacheExpirationSeconds);
    if (ThrowOnFetch.load()) throw std::runtime_error("no network stack");
    Fetch.Reply([this, done = std::move(done)](const sdk::RemoteConfigTaskResult& result) {
        if (result.Succeeded()) {
            std::lock_guard lock(mutex);
            // Copied when the reply runs, so server values set after the request still count. A
            // failed result keeps the earlier copy.
            fetched = server;
        }
        if (done) done(result);
    });
}

void FakeRemoteConfig::ActivateAsync(TaskCallback done) {
    Activate.Reply([this, done = std::move(done)](const sdk::RemoteConfigTaskResult& result) {
        if (result.Succeeded()) {
            std::lock_guard lock(mutex);
            active = fetched;
        }
        // The lock has ended here, so the callback can call GetValue.
        if (done) done(result);
    });
}

std::optional<sdk::RemoteConfigValue> FakeRemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard lock(mutex);
    // With default "1" and server value "2" for a key, a fetch alone still answers "1"; activation
    // makes it "2".
    if (const auto* v = active.Find(key)) return sdk::RemoteConfigValue{*v};
    if (const auto* v = defaults.Find(key)) return sdk::RemoteConfigValue{*v};
    return std::nullopt;
}

FakeRemoteConfigInstalled::FakeRemoteConfigInstalled() { sdk::Services::SetRemoteConfig(Fake); }

FakeRemoteConfigInstalled::~FakeRemoteConfigInstalled() {
    if (!WaitIdle()) ADD_FAILURE() << "a remote-configuration task is still running after 5 s";
    sdk::Services::SetRemoteConfig(nullptr);
}

bool FakeRemoteConfigInstalled::WaitIdle(double seconds) const { return sdk::TaskThreads::WaitIdle(seconds); }

}  // namespace testsupport
