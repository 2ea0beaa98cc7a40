#include "platform/PlatformManager.h"

#include <utility>

#include "engine/Device.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "framework/DataManager.h"
#include "framework/LocaHelper.h"
#include "framework/PrylMain.h"
#include "platform/Tracking.h"

namespace pryl {

void PlatformManager::Start() { LoadIdentity(); }

void PlatformManager::Update(float deltaTime) {
    if (!loggedIn || !isGuest || registrationRunning) return;
    if (registerRetryTimer > 0) {
        registerRetryTimer -= deltaTime;
        return;
    }
    auto* main = PrylMain<>::Instance();
    if (!main || !main->DataManager() || !main->IsReadyToRegister()) return;
    registrationRunning = true;
    std::weak_ptr<int> alive = lifeToken;
    main->DataManager()->Register(
        engine::Device::DeviceUniqueIdentifier(), "SocialId", false,
        [this, alive](const std::optional<std::string>& id, const std::optional<std::string>& token) {
            if (alive.expired()) return;
            registrationRunning = false;
            if (id && !id->empty() && token && !token->empty()) {
                SetIdentity(*id, *token);
                SetGuest(false);
                engine::Log::Info("Device registered as " + *id);
            } else {
                registerRetryTimer = REGISTER_RETRY_DELAY;
            }
        });
}

void PlatformManager::LoadIdentity() {
    // No identity is stored on this build: the device is a guest.
    SetLoggedIn(true);
}

void PlatformManager::SetIdentity(std::string id, std::string token) {
    userId = std::move(id);
    gameAuthToken = std::move(token);
}

void PlatformManager::ForceNewUser(const std::string& newUserId, const std::string&) {
    if (!newUserId.empty()) {
        engine::Log::Warning("ForceNewUser with a user id is not supported on this build");
        return;
    }
    SetLoggedIn(false);
    SetGuest(true);
    engine::Log::Warning("ForceNewUser!");
    SetIdentity({}, {});
    // A registration still on its way belonged to the old user.
    lifeToken = std::make_shared<int>(0);
    registrationRunning = false;
    registerRetryTimer = 0;
    if (auto* main = PrylMain<>::Instance()) main->CreateNewGame();
    StartRoutine(loadIdentityNextFrame());
}

engine::Routine PlatformManager::loadIdentityNextFrame() {
    co_await engine::NextFrame{};
    LoadIdentity();
}

bool PlatformManager::IsAdAvailableForPlacement(const std::optional<std::string>&) const { return false; }

void PlatformManager::ShowAd(const std::optional<std::string>& placement, AdShownCallback callback) {
    TrackingParameters parameters;
    parameters.Set("placement", placement.value_or("None"));
    Tracking::TrackEvent("VideoStarted", parameters);
    StartRoutine(reportVideoEnd(placement, std::move(callback)));
}

engine::Routine PlatformManager::reportVideoEnd(std::optional<std::string> placement, AdShownCallback callback) {
    // No ad provider: the video ends at once without reward.
    co_await engine::NextFrame{};
    TrackingParameters parameters;
    parameters.Set("placement", placement.value_or("None"));
    Tracking::TrackEvent("VideoFailed", parameters);
    if (callback) callback(false);
}

void PlatformManager::SetLanguage(const std::string& newLanguage) {
    engine::Localization::Instance().SetLanguage(newLanguage);
    LocaHelper::ResetCulture();
}

}  // namespace pryl
