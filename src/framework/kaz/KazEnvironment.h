#pragma once
// Where the network's request records take the system's state from when they
// are built: the held network user, the platform manager's identity, the
// configuration, the localisation and the clocks. One seam, so the records
// stay plain data and tests can build them without a running game.
//
// Current() is the installed environment, else the default one that reads
// the live application object (PrylMain), Constants, the localisation, the
// device and the engine's clock and settings.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Settings;
}

namespace kaz {

struct KazUser;

class KazEnvironment {
public:
    virtual ~KazEnvironment() = default;

    // The network user the manager holds, or null.
    virtual std::shared_ptr<KazUser> HeldUser() const;
    // The configuration's game prefix as written there (not lower-cased).
    virtual std::optional<std::string> GamePrefix() const;
    // The configuration's TransactionsVersion text.
    virtual std::optional<std::string> TransactionsVersion() const;

    // The application object has a platform manager.
    virtual bool HasPlatformManager() const;
    // The platform manager's game user id (null without one).
    virtual std::optional<std::string> PlatformUserId() const;
    // The device id, used as the push token.
    virtual std::optional<std::string> DeviceId() const;
    virtual std::optional<std::string> AdvertisingId() const;
    // The player's display name.
    virtual std::optional<std::string> PlayerName() const;
    // PrylMain.PlayerProvidedConsent.
    virtual bool PlayerProvidedConsent() const;
    // PrylMain.TimeSinceFirstStart: -1 while no save is loaded.
    virtual double TimeSinceFirstStart() const;

    // The localisation's current language name ("English").
    virtual std::string LocalizationLanguage() const;
    // Local time minus UTC now, in seconds.
    virtual std::int64_t LocalUtcOffsetSeconds() const;
    // Remote configuration as the current user, not recorded.
    virtual std::optional<std::string> RemoteString(std::string_view key) const;
    virtual bool RemoteBool(std::string_view key) const;
    // Constants.GetFullVersion.
    virtual std::string FullVersion() const;
    // The platform's operating-system description text.
    virtual std::string OperatingSystemDescription() const;
    // Real seconds since the app started.
    virtual double RealtimeSinceStartup() const;
    // Where "SessionCount" is kept.
    virtual engine::Settings& Preferences() const;

    // The environment records are built in.
    static KazEnvironment& Current();
    // Installs an environment (null puts the default back); answers the previous one.
    static KazEnvironment* Install(KazEnvironment* environment);
};

}  // namespace kaz
