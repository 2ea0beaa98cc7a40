#pragma once
// The promotion manager and the live events in a small scene: an application
// object that links a data manager (over a loaded model of a test save) and a
// scriptable network (campaigns, VIP standing, engagement events), the
// configuration from given "Consts" values, a manual clock for the campaign
// windows and the log and analytics captured. No frames are stepped: time
// moves with Advance (the wall clock and the save's time together).
//
//   testsupport::PromotionScene s;                     // network promotions
//   s.Define(R"({"Sale": {"Properties": {"IsPromoEffect": ""}}})");
//   s.Network.AddPromo("c1", "Sale", -10, 600);
//   s.Promotions().GetCurrentPromo(s.Save(), "IsPromoEffect");   // "Sale"
//   s.Advance(700);
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/CoreData.h"
#include "framework/DataModel.h"
#include "framework/PromotionManager.h"
#include "framework/PrylMain.h"
#include "framework/kaz/KazManager.h"
#include "support/FrameHarness.h"
#include "support/RecordingTrackingProvider.h"
#include "support/TempProfile.h"
#include "support/TestGame.h"

namespace testsupport {

// A promo campaign for the promotion promoName whose window runs from now +
// startIn to now + endIn (seconds of the campaign clock).
std::shared_ptr<kaz::KazCampaign> PromoCampaign(const std::string& campaignId, const std::string& promoName,
                                                std::int64_t startIn, std::int64_t endIn, bool onlyOnce = false);

// A network whose campaigns, readiness and user the test sets; it records
// the engagement events it is asked to send.
class ScriptedNetwork : public kaz::KazManager {
public:
    struct Engagement {
        kaz::EngagementTrackingType Type;
        std::vector<std::string> CampaignIds;
    };
    std::vector<Engagement> Engagements;

    void SetReady(bool ready) { kazIsReady = ready; }
    // A signed-in user with that VIP rank (no VIP record for a negative rank).
    void SetUser(int vipRank);
    // A promo campaign whose window runs from now + startIn to now + endIn.
    std::shared_ptr<kaz::KazCampaign> AddPromo(const std::string& campaignId, const std::string& promoName,
                                               std::int64_t startIn, std::int64_t endIn, bool onlyOnce = false);
    void ClearCampaigns() { campaigns.reset(); }
    void TrackEngagementEvent(kaz::EngagementTrackingType type, const std::vector<std::string>& ids) override {
        Engagements.push_back({type, ids});
    }
};

// The application object as far as promotions need it.
class PromotionMain : public pryl::PrylMain<> {
public:
    void Link(pryl::DataManager* data, kaz::KazManager* network) {
        dataManager = data;
        kazManager = network;
    }
    bool IsReadyForInfoPopups() const override { return false; }
    bool UserSwitchInProgress() const override { return false; }
    void OnGameReplacedWithServerBackup(pryl::MetaData, std::shared_ptr<pryl::SerializedSaveType>) override {}
    void CreateNewGame() override {}
    void SwitchUser() override {}
    void ReConfirmPrivacy() override {}
    std::shared_ptr<pryl::ResourceDefinition> GetResourceDefinition(const std::string&) override { return nullptr; }
    void PurchaseFeedbackFunction(const pryl::TransactionDefinition&) override {}
    std::shared_ptr<pryl::SerializedSaveType> DeserializeJson(const std::string&) override { return nullptr; }
    pryl::GameLoadingState LoadingState() const override { return pryl::GameLoadingState::RUNNING; }
};

class PromotionScene {
public:
    using Root = pryl::CoreData<TestSave>;
    enum class Source { Network, RemoteConfig };

    // consts: "Consts" keys and their texts (remote reads fall back to them).
    explicit PromotionScene(Source source = Source::Network,
                            std::vector<std::pair<std::string, std::string>> consts = {});
    ~PromotionScene();
    PromotionScene(const PromotionScene&) = delete;
    PromotionScene& operator=(const PromotionScene&) = delete;

    // Replaces the "Default" definitions with these (JSON text).
    void Define(const std::string& json);
    // Puts a stack in place as a loaded save would hold it.
    void Hold(const std::string& id, std::int32_t amount);
    std::int32_t Amount(const std::string& id);
    // Moves the wall clock and the save's time on together.
    void Advance(double seconds);
    void SetSaveTime(double t) { Root_->SetLastUpdateTime(t); }
    std::int64_t Now() const;

    pryl::PromotionManager& Promotions();
    // Whether the data manager may save (promotions start only then).
    void SetReadyForSave(bool ready);
    pryl::SerializedSaveType& Save() { return *Root_; }
    TestSave& Game() { return Root_->Game(); }
    // The save root read back from its own save text, as a restart reads it;
    // it becomes the model's save root.
    std::shared_ptr<Root> Reload();
    std::vector<std::string> TrackedEvents() const;

    TempProfile Profile;
    engine::CapturingLogSink Log;
    RecordingTracking Tracking;
    std::unique_ptr<pryl::Constants> Configuration;
    std::shared_ptr<Root> Root_ = std::make_shared<Root>();
    // Roots replaced by Reload, kept so that managers over them do not dangle.
    std::vector<std::shared_ptr<Root>> PreviousRoots;
    std::shared_ptr<pryl::DataModel> Model = std::make_shared<pryl::DataModel>();

    // Declared last: the engine and its components go first.
    FrameHarness Frames;
    engine::GameObject& App;
    PromotionMain& Main;
    ScriptedNetwork& Network;
    pryl::DataManager* Data = nullptr;
};

}  // namespace testsupport
