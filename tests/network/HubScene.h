#pragma once
// A scene for the hub's tests: the application object with its popup manager
// ("KAZ" and the framework's popups), a platform manager with the real
// sign-in providers ("KAZ", "Email"; more when the test registers them
// before Start), a network the test drives, and the hub popup's own object
// with the hub's popup manager (the framework's popups, the deletion
// confirmation and the four e-mail popups) and its PopupManagerSetter.
//
//   HubScene scene;
//   scene.Configure(R"({"UseCloudSave": true})");   // before Start
//   scene.Start();
//   auto hub = scene.MakeHub(user);                  // shown in "KAZ", ticked by the scene
//   scene.Frames.Step();                             // the setter hands over the hub's popups
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/ContextHolder.h"
#include "framework/GameContext.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "framework/TextFormat.h"
#include "framework/kaz/KazCampaign.h"
#include "framework/kaz/KazCampaignPayloads.h"
#include "network/KazContext.h"
#include "framework/kaz/KazManager.h"
#include "network/PopupManagerSetter.h"
#include "framework/Tracking.h"
#include "support/FrameHarness.h"
#include "support/PlatformDoubles.h"
#include "support/SignInDoubles.h"
#include "support/StartupHarness.h"
#include "support/TempProfile.h"
#include "widgets/PopupViewHost.h"

namespace hubtest {

// A network the test drives: readiness, user, campaigns and the answers of
// account deletions.
class HubNetwork : public kaz::KazManager {
public:
    std::vector<BoolCallback> Deletions;
    std::vector<std::pair<kaz::EngagementTrackingType, std::vector<std::string>>> Engagements;

    void Hold(std::shared_ptr<kaz::KazUser> user, bool ready = true) {
        kazUser = std::move(user);
        kazIsReady = ready;
    }
    void Change(std::shared_ptr<kaz::KazUser> user) {
        auto old = std::exchange(kazUser, std::move(user));
        onKazUserChanged(kazUser, old);
    }
    void Deliver(std::shared_ptr<kaz::KazUser> user) {
        kazUser = user;
        kazIsReady = true;
        onKazUserAvailable(user);
    }
    void SetCampaigns(CampaignList list) { campaigns = std::make_shared<CampaignList>(std::move(list)); }
    void DeleteKazAccount(BoolCallback callback) override { Deletions.push_back(std::move(callback)); }
    void TrackEngagementEvent(kaz::EngagementTrackingType type, const std::vector<std::string>& ids) override {
        Engagements.emplace_back(type, ids);
    }
};

inline std::shared_ptr<kaz::KazUser> User(const std::string& id) {
    auto user = std::make_shared<kaz::KazUser>();
    user->id = id;
    return user;
}

// A news campaign (with its payload) or, with news false, a promotion.
inline std::shared_ptr<kaz::KazCampaign> Campaign(const std::string& id, bool news, std::int64_t start,
                                                  std::int64_t end) {
    auto campaign = std::make_shared<kaz::KazCampaign>();
    campaign->campaignid = id;
    campaign->campaignType = news ? "News" : "Promo";
    if (news) {
        campaign->newsData = std::make_shared<kaz::KazNews>();
        campaign->newsData->title = "Title of " + id;
    } else {
        campaign->promoData = std::make_shared<kaz::KazPromo>();
    }
    campaign->startTime = start;
    campaign->endTime = end;
    return campaign;
}

class HubScene {
public:
    static constexpr std::int64_t Now = 1'700'000'000;

    HubScene() {
        engine::Assets::SetRoot(QEL_TEST_ASSETS);
        engine::Application::Reset();
        UsePhrases(R"({"KazAccountDeleteConfirmation": "DELETE"})");
        Configure("{}");
        kaz::KazCampaign::NowSource = [] { return Now; };
        pryl::Tracking::AddTrackingProvider(Analytics);
    }
    ~HubScene() {
        kaz::KazCampaign::NowSource = nullptr;
        pryl::GameContext::Network() = {};
        engine::Assets::ClearOverrides();
        engine::Localization::Instance().Reset();
        pryl::LocaHelper::ResetCulture();
        pryl::TextFormat::ForgetWarnings();
        engine::Application::Reset();
    }
    HubScene(const HubScene&) = delete;
    HubScene& operator=(const HubScene&) = delete;

    // The shipped "Consts" with these members replaced.
    void Configure(const std::string& members) {
        auto consts = engine::json::Parse(engine::Assets::LoadText("Consts").value_or("{}"));
        auto changes = engine::json::Parse(members);
        for (auto it = changes->begin(); it != changes->end(); ++it) (*consts)[it.key()] = it.value();
        engine::Assets::Override("Consts", consts->dump());
        Configuration.reset();
        Configuration = std::make_unique<pryl::Constants>();
    }
    void UsePhrases(const std::string& englishTable) {
        engine::Assets::Override("Localization/Languages", R"(["English"])");
        engine::Assets::Override("Localization/English", englishTable);
        engine::Localization::Instance().Reset();
    }
    // Starts the application object's managers (their Start runs in this frame).
    void Start() {
        Main = &App.AddComponent<testsupport::SignInMain>();
        AppPopups = &App.AddComponent<pryl::PopupManager>();
        Network = &App.AddComponent<HubNetwork>();
        Platform = &App.AddComponent<testsupport::SignInPlatformManager>();
        Main->Use(Platform, Network);
        Main->SetPopupManager(AppPopups);
        for (auto& [key, provider] : Extra) Platform->RegisterAuthProvider(key, provider);
        pryl::PopupViewHost::AddDefaultBlocker(*AppPopups);
        pryl::PopupViewHost::AddFrameworkPopups(*AppPopups);
        auto& kazView = pryl::PopupViewHost::AddPopup(*AppPopups, {.Name = "KAZ", .Path = "Kaz"});
        HubPopups = &HubObject.AddComponent<pryl::PopupManager>();
        pryl::PopupViewHost::AddDefaultBlocker(*HubPopups);
        pryl::PopupViewHost::AddFrameworkPopups(*HubPopups);
        pryl::PopupViewHost::AddPopup(*HubPopups, {.Name = "KazAccountDeletion", .Path = "Deletion"});
        for (const char* name : {"EmailLogin", "EmailRegistration", "EmailReset", "EmailTokenReset"})
            pryl::PopupViewHost::AddPopup(*HubPopups, {.Name = name, .Path = "Kaz.EmailAuth", .TickModel = false});
        Setter = &HubObject.AddComponent<kaz::PopupManagerSetter>();
        Setter->Holder = kazView.GetComponent<pryl::ContextHolder>();
        Setter->Target = &HubObject;
        Frames.Step();
    }
    // A hub for the user, shown in "KAZ" so the setter hands it the hub's popups.
    std::shared_ptr<kaz::KazContext> MakeHub(std::shared_ptr<kaz::KazUser> user) {
        auto hub = std::make_shared<kaz::KazContext>(std::move(user));
        AppPopups->OpenPopup("KAZ", hub);
        return hub;
    }
    std::vector<std::string> HubOpen() const { return HubPopups->OpenPopups(); }
    // The model of the hub's popup as its type (null when another or none).
    template <class T>
    std::shared_ptr<T> HubPopup(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(HubPopups->PopupContext(name));
    }

    testsupport::StartupStateReset Reset;
    engine::CapturingLogSink Log;
    testsupport::TempProfile Profile;
    std::unique_ptr<pryl::Constants> Configuration;
    std::shared_ptr<testsupport::RecordingAnalyticsProvider> Analytics =
        std::make_shared<testsupport::RecordingAnalyticsProvider>();
    // Providers registered before Start (key, provider).
    std::vector<std::pair<std::string, std::shared_ptr<pryl::SocialAuthProvider>>> Extra;
    testsupport::FrameHarness Frames;
    engine::GameObject& App = Frames.Engine().CreateGameObject("PrylMain");
    engine::GameObject& HubObject = Frames.Engine().CreateGameObject("HubPopups");
    testsupport::SignInMain* Main = nullptr;
    pryl::PopupManager* AppPopups = nullptr;
    pryl::PopupManager* HubPopups = nullptr;
    HubNetwork* Network = nullptr;
    testsupport::SignInPlatformManager* Platform = nullptr;
    kaz::PopupManagerSetter* Setter = nullptr;
};

}  // namespace hubtest
