#pragma once
// The framework's services from the layers above it (framework/PlatformServices.h):
// the platform manager, the online network manager, the consent and analytics
// SDKs, the attribution and the support mail. A program registers them once
// at start-up, before the first application object wakes:
//
//   pryl::PrylServices::Install();
#include "framework/PlatformServices.h"

namespace pryl {

class PrylServices : public PlatformServices {
public:
    // Registers these services with the framework (again: no change).
    static void Install();

    PlatformManagerRef AttachPlatformManager(engine::GameObject& object) override;
    kaz::KazManager* AttachNetworkManager(engine::GameObject& object) override;
    std::shared_ptr<kaz::LeagueManager> MakeLeagueManager() override;
    void AddTrackingProviders() override;
    void StartAttribution(engine::GameObject& object) override;
    void CheckDependencies(std::function<void()> ready) override;
    bool DependenciesReady() const override;
    bool PrivacyOptionChosen() const override;
    bool AnalyticsConsent() const override;
    bool ConsentSettled() const override;
    void SelectPrivacyOption(const std::optional<std::string>& transactionId,
                             const std::optional<std::string>& nativeDeclinedId) override;
    void DeleteAllSettings() override;
    engine::SpriteHandle LoadBundleSprite(std::string_view path) const override;
    void OpenStorePage() override;
    void SendEmailToSupport(const std::string& subject, const std::string& body,
                            const std::optional<std::string>& email) override;
};

}  // namespace pryl
