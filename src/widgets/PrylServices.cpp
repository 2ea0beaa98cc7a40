/*
 * Forwards the framework's service calls to the platform, network and widget classes that do the
 * work, and holds no state itself. Install makes one instance the current services, through which
 * the other methods are then reached. The two attach methods reuse a component the object already
 * has, so repeating them adds nothing.
 */
#include "widgets/PrylServices.h"

#include <memory>

#include "engine/GameObject.h"
#include "framework/Tracking.h"
#include "network/KazLeagueManager.h"
#include "network/KazManagerImpl.h"
#include "platform/Facebook.h"
#include "platform/Firebase.h"
#include "platform/GoogleOdmManager.h"
#include "platform/PlatformManager.h"
#include "platform/PrivacyHelper.h"
#include "platform/TenjinSetup.h"
#include "platform/VeskHubTracking.h"
#include "widgets/AssetBundleLoader.h"

namespace pryl {

void PrylServices::Install() {
    // Tests the type of the current services: a second call keeps the registered instance, while
    // services of another type are replaced.
    if (dynamic_cast<PrylServices*>(&PlatformServices::Current())) return;
    PlatformServices::Register(std::make_shared<PrylServices>());
}

PlatformServices::PlatformManagerRef PrylServices::AttachPlatformManager(engine::GameObject& object) {
    auto& manager = object.GetOrAddComponent<pryl::PlatformManager>();
    // The same component fills both halves of the reference.
    return {&manager, &manager};
}

kaz::KazManager* PrylServices::AttachNetworkManager(engine::GameObject& object) {
    // Searched by the base type, so a different KazManager put on the object beforehand is used in
    // place of KazManagerImpl.
    if (auto* own = object.GetComponent<kaz::KazManager>()) return own;
    return &object.AddComponent<kaz::KazManagerImpl>();
}

std::shared_ptr<kaz::LeagueManager> PrylServices::MakeLeagueManager() { return std::make_shared<kaz::KazLeagueManager>(); }

void PrylServices::AddTrackingProviders() {
    // Each call makes three new providers; nothing here checks for earlier ones.
    Tracking::AddTrackingProvider(std::make_shared<VeskHubTracking>());
    Tracking::AddTrackingProvider(std::make_shared<Firebase>());
    Tracking::AddTrackingProvider(std::make_shared<Facebook>());
}

// The component is reused on a repeated call, but Init runs each time.
void PrylServices::StartAttribution(engine::GameObject& object) { object.GetOrAddComponent<TenjinSetup>().Init(); }

void PrylServices::CheckDependencies(std::function<void()> ready) {
    GoogleOdmManager::Initialize();
    // The callback is handed over, so when it runs is decided by the Firebase check, not here.
    Firebase::CheckDependencies(std::move(ready));
}

bool PrylServices::DependenciesReady() const { return Firebase::FirebaseReady.load(); }

// Tells whether an option is present at all, not which one.
bool PrylServices::PrivacyOptionChosen() const { return PrivacyHelper::GetPrivacyOption().has_value(); }

bool PrylServices::AnalyticsConsent() const { return PrivacyHelper::AnalyticsConsent.load(); }

// Missing consent data is asked about only once the manager is ready; until then the answer is
// false.
bool PrylServices::ConsentSettled() const { return GoogleOdmManager::IsReady() && !PrivacyHelper::ConsentDataMissing(); }

void PrylServices::SelectPrivacyOption(const std::optional<std::string>& transactionId,
                                       const std::optional<std::string>& nativeDeclinedId) {
    PrivacyHelper::SelectPrivacyOption(transactionId, nativeDeclinedId);
}

void PrylServices::DeleteAllSettings() { GoogleOdmManager::SafeDeleteAllSettings(); }

engine::SpriteHandle PrylServices::LoadBundleSprite(std::string_view path) const {
    return AssetBundleLoader::LoadSprite(path);
}

void PrylServices::OpenStorePage() { PrivacyHelper::OpenStorePage(); }

void PrylServices::SendEmailToSupport(const std::string& subject, const std::string& body,
                                      const std::optional<std::string>& email) {
    PrivacyHelper::SendEmailToSupport(subject, body, email);
}

}  // namespace pryl
