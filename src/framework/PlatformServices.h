#pragma once
// The services of the layers above the framework that the start-up and the
// data need: the platform manager and the network manager on the application
// object, the consent and analytics SDKs, the attribution, the support mail.
// The framework owns this interface; the layers above implement it and
// register it once at start-up (pryl::PrylServices::Install, widgets). Until
// then Current() is a stand-in that attaches nothing and says so in the log.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Sprite.h"

namespace engine {
class GameObject;
}

namespace kaz {
class KazManager;
class LeagueManager;
}

namespace pryl {

class IPlatformManager;
class PlatformManager;

class PlatformServices {
public:
    // The platform manager on an object: the typed component for the layers
    // above, and its framework interface.
    struct PlatformManagerRef {
        pryl::PlatformManager* Manager = nullptr;
        IPlatformManager* Services = nullptr;
    };

    virtual ~PlatformServices() = default;

    // ---- the application object's components ---------------------------------
    // The platform manager on the object, added when none is there.
    virtual PlatformManagerRef AttachPlatformManager(engine::GameObject& object) = 0;
    // The network manager on the object, the online one added when none is there.
    virtual kaz::KazManager* AttachNetworkManager(engine::GameObject& object) = 0;
    // The league manager the data manager starts with.
    virtual std::shared_ptr<kaz::LeagueManager> MakeLeagueManager() = 0;
    // The analytics providers the application object adds when it wakes.
    virtual void AddTrackingProviders() = 0;
    // Starts the attribution SDK once consent is settled.
    virtual void StartAttribution(engine::GameObject& object) = 0;

    // ---- dependencies and consent ----------------------------------------------
    // The consent SDK is set up and the analytics SDK checks its dependencies;
    // ready may be called on another thread.
    virtual void CheckDependencies(std::function<void()> ready) = 0;
    // The analytics SDK's dependencies are ready (remote configuration may be fetched).
    virtual bool DependenciesReady() const = 0;
    // The player has chosen a privacy option.
    virtual bool PrivacyOptionChosen() const = 0;
    virtual bool AnalyticsConsent() const = 0;
    // The consent SDK is ready and holds the data of the choice.
    virtual bool ConsentSettled() const = 0;
    virtual void SelectPrivacyOption(const std::optional<std::string>& transactionId,
                                     const std::optional<std::string>& nativeDeclinedId) = 0;
    // Deletes every stored setting, the consent SDK's included.
    virtual void DeleteAllSettings() = 0;

    // ---- pictures ------------------------------------------------------------------
    // A sprite of the loaded asset bundles and atlases by its path key
    // ("Assets/<name>"); none where the widget kit is not there.
    virtual engine::SpriteHandle LoadBundleSprite(std::string_view) const { return nullptr; }

    // ---- the phone ---------------------------------------------------------------
    virtual void OpenStorePage() = 0;
    virtual void SendEmailToSupport(const std::string& subject, const std::string& body,
                                    const std::optional<std::string>& email) = 0;

    // The registered services, or the stand-in.
    static PlatformServices& Current();
    // Registers the services (null puts the stand-in back).
    static void Register(std::shared_ptr<PlatformServices> services);
};

}  // namespace pryl
