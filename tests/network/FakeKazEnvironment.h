/*
 * Replaces the process-wide environment for the length of a scope: construction installs the
 * object and keeps the pointer it gets back, and destruction installs that pointer again. Tests
 * write the public fields and the overrides read them at each call, so a change counts from the
 * next query on. The defaults describe a consenting player on a present platform, and a test
 * changes just the values it is about.
 */
#pragma once
// A scripted source of the state network records are built from; installed
// while it lives.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/OrderedMap.h"
#include "engine/Settings.h"
#include "framework/kaz/KazEnvironment.h"
#include "framework/kaz/KazUser.h"

namespace testsupport {

class FakeKazEnvironment : public kaz::KazEnvironment {
public:
    FakeKazEnvironment() : previous(kaz::KazEnvironment::Install(this)) {}
    // Nested fakes have to end in reverse order of creation, or the pointer put back here may
    // belong to one already gone.
    ~FakeKazEnvironment() override { kaz::KazEnvironment::Install(previous); }
    // A copy would hold the same previous pointer and install it a second time when it ended.
    FakeKazEnvironment(const FakeKazEnvironment&) = delete;
    FakeKazEnvironment& operator=(const FakeKazEnvironment&) = delete;

    std::shared_ptr<kaz::KazUser> User;
    std::optional<std::string> Prefix = "QEL";
    std::optional<std::string> TransactionsVersionText = "1";
    // False makes the user id, device id, advertising id and player name read as nullopt, whatever
    // their own fields hold.
    bool Platform = true;
    std::optional<std::string> GameUserId = "47651";
    std::optional<std::string> Device = "device-1";
    std::optional<std::string> Advertising = "ad-1";
    std::optional<std::string> Name = "Player";
    bool Consent = true;
    double GameTime = 120.5;
    std::string Language = "English";
    std::int64_t UtcOffsetSeconds = 0;
    engine::OrderedMap<std::string, std::string> RemoteStrings;
    engine::OrderedMap<std::string, bool> RemoteBools;
    std::string Version = "1.0.0";
    std::string OperatingSystem = "Android OS 14 / API-34 (UP1A.231005.007)";
    double Realtime = 10;
    // Mutable because Preferences() is const yet hands out a writable reference.
    mutable engine::Settings Prefs;

    std::shared_ptr<kaz::KazUser> HeldUser() const override { return User; }
    std::optional<std::string> GamePrefix() const override { return Prefix; }
    std::optional<std::string> TransactionsVersion() const override { return TransactionsVersionText; }
    bool HasPlatformManager() const override { return Platform; }
    std::optional<std::string> PlatformUserId() const override {
        return Platform ? GameUserId : std::nullopt;
    }
    std::optional<std::string> DeviceId() const override { return Platform ? Device : std::nullopt; }
    std::optional<std::string> AdvertisingId() const override { return Platform ? Advertising : std::nullopt; }
    std::optional<std::string> PlayerName() const override { return Platform ? Name : std::nullopt; }
    bool PlayerProvidedConsent() const override { return Consent; }
    double TimeSinceFirstStart() const override { return GameTime; }
    std::string LocalizationLanguage() const override { return Language; }
    std::int64_t LocalUtcOffsetSeconds() const override { return UtcOffsetSeconds; }
    std::optional<std::string> RemoteString(std::string_view key) const override {
        const auto* v = RemoteStrings.Find(std::string(key));
        // A stored empty string still comes back as a value; only a missing key gives nullopt.
        return v ? std::optional<std::string>(*v) : std::nullopt;
    }
    bool RemoteBool(std::string_view key) const override {
        const auto* v = RemoteBools.Find(std::string(key));
        // A missing key and a stored false both read as false.
        return v && *v;
    }
    std::string FullVersion() const override { return Version; }
    std::string OperatingSystemDescription() const override { return OperatingSystem; }
    double RealtimeSinceStartup() const override { return Realtime; }
    engine::Settings& Preferences() const override { return Prefs; }

private:
    // Declared last, so the fields above already have their defaults when its initializer passes
    // this to Install.
    kaz::KazEnvironment* previous;
};

}  // namespace testsupport
