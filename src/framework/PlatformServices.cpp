#include "framework/PlatformServices.h"

#include "engine/Log.h"
#include "engine/Settings.h"

namespace pryl {

namespace {

// Before the layers above register theirs: nothing to attach, no consent SDK,
// the dependencies are ready at once.
class StandInServices : public PlatformServices {
public:
    PlatformManagerRef AttachPlatformManager(engine::GameObject&) override {
        engine::Log::Error("No platform services registered: the application object gets no platform manager");
        return {};
    }
    kaz::KazManager* AttachNetworkManager(engine::GameObject&) override {
        engine::Log::Error("No platform services registered: the application object gets no network manager");
        return nullptr;
    }
    // No network, no leagues: the data manager scores no execution in a season.
    std::shared_ptr<kaz::LeagueManager> MakeLeagueManager() override { return nullptr; }
    void AddTrackingProviders() override {}
    void StartAttribution(engine::GameObject&) override {}
    // Calls ready before returning, on the caller's own thread.
    void CheckDependencies(std::function<void()> ready) override {
        if (ready) ready();
    }
    bool DependenciesReady() const override { return true; }
    // Chosen and settled are true while consent is false: code waiting for a choice goes on, with
    // analytics refused.
    bool PrivacyOptionChosen() const override { return true; }
    bool AnalyticsConsent() const override { return false; }
    bool ConsentSettled() const override { return true; }
    void SelectPrivacyOption(const std::optional<std::string>&, const std::optional<std::string>&) override {}
    void DeleteAllSettings() override { engine::Settings::Main().DeleteAll(); }
    void OpenStorePage() override {}
    void SendEmailToSupport(const std::string&, const std::string&, const std::optional<std::string>&) override {}
};

std::shared_ptr<PlatformServices>& slot() {
    static std::shared_ptr<PlatformServices> current = std::make_shared<StandInServices>();
    return current;
}

}  // namespace

// The reference lasts until Register replaces the object, unless someone else shares its
// ownership; fetch it anew instead of storing it.
PlatformServices& PlatformServices::Current() { return *slot(); }

void PlatformServices::Register(std::shared_ptr<PlatformServices> services) {
    slot() = services ? std::move(services) : std::make_shared<StandInServices>();
}

}  // namespace pryl
