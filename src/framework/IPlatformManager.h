#pragma once
// What the framework asks of the platform manager (platform/PlatformManager.h),
// which implements it: the device's identity, the sign-in sync and the
// rewarded-video ads. The framework reaches it through
// PrylMain<>::Platform() and DataManager; the platform layer attaches the
// manager at start-up (PlatformServices).
#include <functional>
#include <optional>
#include <string>

namespace pryl {

// A request ends in exactly one call with the outcome.
using AdShownCallback = std::function<void(bool success)>;

class IPlatformManager {
public:
    // The user ids known on this device; a data reset keeps it, the manager never writes it.
    static constexpr const char* KNOWN_USER_IDS = "KNOWN_USER_IDS";

    virtual ~IPlatformManager() = default;

    virtual bool LoggedIn() const = 0;
    virtual bool IsGuest() const = 0;
    virtual const std::string& UserId() const = 0;
    virtual const std::string& GameAuthToken() const = 0;
    virtual std::optional<std::string> DeviceId() const = 0;
    virtual const std::optional<std::string>& AdvertisingId() const = 0;
    virtual void RefetchAdvertisingId() = 0;
    // A sign-in sync (or a user switch) is running.
    virtual bool SyncInProgress() const = 0;
    // The player's display name.
    virtual std::string GetPlayerName() const = 0;
    // The ad provider has an ad to show now.
    virtual bool IsAdAvailableForPlacement(const std::optional<std::string>& placement) const = 0;
    // Shows a rewarded video; the callback gets the outcome exactly once, on the main thread.
    virtual void ShowAd(const std::optional<std::string>& placement, AdShownCallback callback) = 0;
};

}  // namespace pryl
