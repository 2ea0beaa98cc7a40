#pragma once
// The platform manager: the device's identity at the cloud-save back end
// (user id and game auth token, loaded at start, or obtained by registering
// the device), sign-in, rewarded videos and the language. A component of the
// application object; the start-up takes the one there or adds one.
//
// While the device is a guest, it is registered with the cloud-save back end
// through the data manager once the application object is ready to register;
// a registration that delivers no identity is tried again 5 s later.
//
// This build has no sign-in providers, no ad SDK and no stored identity yet:
// the identity "loads" on the first frame as that of a guest, no sign-in sync
// ever runs, no video is ever available. Subclasses (and test fakes) change
// these answers through the protected setters.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"

namespace pryl {

class PlatformManager : public engine::Component {
public:
    static constexpr const char* KNOWN_USER_IDS = "KNOWN_USER_IDS";
    // Seconds before a registration that delivered no identity is tried again.
    static constexpr float REGISTER_RETRY_DELAY = 5.0f;

    using AdShownCallback = std::function<void(bool success)>;

    // The device's stored identity has been loaded.
    bool LoggedIn() const { return loggedIn; }
    // No registration with the cloud-save back end yet.
    bool IsGuest() const { return isGuest; }
    // Empty before a registration.
    const std::string& UserId() const { return userId; }
    const std::string& GameAuthToken() const { return gameAuthToken; }
    // A sign-in synchronisation is running (the identity state waits for it).
    virtual bool SyncInProgress() const { return syncInProgress; }

    // With an empty userId (the only form the game uses): forget the
    // identity, become a not-logged-in guest, ask the application object for
    // a new game, and load the identity again.
    void ForceNewUser(const std::string& userId, const std::string& password);

    virtual bool IsAdAvailableForPlacement(const std::optional<std::string>& placement) const;
    // Reports "VideoStarted" and shows a rewarded video; the callback gets the
    // outcome exactly once, on the main thread, after this returns.
    virtual void ShowAd(const std::optional<std::string>& placement, AdShownCallback callback);

    // Makes the language the localisation's current one.
    void SetLanguage(const std::string& newLanguage);

    void Start() override;
    void Update(float deltaTime) override;

protected:
    // Loads the device's stored identity; ends with SetLoggedIn(true).
    virtual void LoadIdentity();
    void SetLoggedIn(bool value) { loggedIn = value; }
    void SetGuest(bool value) { isGuest = value; }
    void SetIdentity(std::string id, std::string token);
    void SetSyncInProgress(bool value) { syncInProgress = value; }

private:
    engine::Routine reportVideoEnd(std::optional<std::string> placement, AdShownCallback callback);
    engine::Routine loadIdentityNextFrame();

    bool loggedIn = false;
    bool isGuest = true;
    std::string userId;
    std::string gameAuthToken;
    bool syncInProgress = false;
    bool registrationRunning = false;
    float registerRetryTimer = 0;
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);
};

}  // namespace pryl
