/*
 * Builds a promotion test scene from real framework parts and a scripted network. The constructor
 * merges the constants, creates the application object with its components, and links the data
 * manager to a model whose save root it shares. Tests then script campaigns, definitions and
 * items, and move time on, while the managers read the same model and clock. The static hooks and
 * asset settings are process-wide, so the destructor resets them.
 */
#include "support/PromotionScene.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Assets.h"
#include "engine/Json.h"
#include "framework/CampaignTransactionDefinitionManager.h"
#include "framework/DataManager.h"
#include "framework/PromotionManagerRemoteConfig.h"
#include "framework/SaveText.h"
#include "framework/kaz/KazCampaign.h"
#include "framework/kaz/KazUser.h"

namespace testsupport {

namespace {

constexpr const char* ConstsAsset = "PromotionSceneConsts";

// Merges the given keys over the "Consts" asset and registers the result under its own asset name,
// which the caller passes to the constants. The base asset is not overridden, so a later scene
// merges from the original text again. A missing asset counts as an empty object, and each value
// is stored as a JSON string, even when its text looks like a number.
std::string sceneConsts(const std::vector<std::pair<std::string, std::string>>& consts) {
    engine::Assets::SetRoot(QEL_TEST_ASSETS);
    auto json = engine::json::Parse(engine::Assets::LoadText("Consts").value_or("{}"));
    EXPECT_TRUE(json.has_value());
    for (const auto& [key, text] : consts) (*json)[key] = text;
    engine::Assets::Override(ConstsAsset, engine::json::Dump(*json));
    return ConstsAsset;
}

}  // namespace

void ScriptedNetwork::SetUser(int vipRank) {
    auto user = std::make_shared<kaz::KazUser>();
    user->id = "network-user";
    // Rank 0 still creates a VIP record; only a negative rank leaves it null.
    if (vipRank >= 0) {
        user->vip = std::make_shared<kaz::KazVIP>();
        user->vip->rank = vipRank;
    }
    kazUser = std::move(user);
}

std::shared_ptr<kaz::KazCampaign> PromoCampaign(const std::string& campaignId, const std::string& promoName,
                                                std::int64_t startIn, std::int64_t endIn, bool onlyOnce) {
    auto campaign = std::make_shared<kaz::KazCampaign>();
    campaign->campaignid = campaignId;
    campaign->campaignType = "Promo";
    // The clock is read once, so both ends share one origin: -10 and 600 give a window 610 seconds
    // long that opened 10 seconds ago.
    const std::int64_t now = kaz::KazCampaign::Now();
    campaign->startTime = now + startIn;
    campaign->endTime = now + endIn;
    campaign->promoData = std::make_shared<kaz::KazPromo>();
    campaign->promoData->promoName = promoName;
    campaign->promoData->onlyOnce = onlyOnce;
    return campaign;
}

std::shared_ptr<kaz::KazCampaign> ScriptedNetwork::AddPromo(const std::string& campaignId,
                                                            const std::string& promoName, std::int64_t startIn,
                                                            std::int64_t endIn, bool onlyOnce) {
    // The list is created on first use and ClearCampaigns drops it again, so a network without
    // promos has a null list, not an empty one. The returned campaign is shared with the list, so
    // changes made to it afterwards show there.
    if (!campaigns) campaigns = std::make_shared<CampaignList>();
    campaigns->push_back(PromoCampaign(campaignId, promoName, startIn, endIn, onlyOnce));
    return campaigns->back();
}

PromotionScene::PromotionScene(Source source, std::vector<std::pair<std::string, std::string>> consts)
    : Configuration(std::make_unique<pryl::Constants>(sceneConsts(consts))),
      Frames(),
      App(Frames.Engine().CreateGameObject("PrylMain")),
      Main(App.AddComponent<PromotionMain>()),
      Network(App.AddComponent<ScriptedNetwork>()) {
    if (source == Source::RemoteConfig) App.AddComponent<pryl::PromotionManagerRemoteConfig>();
    Data = &App.AddComponent<pryl::DataManager>();
    Main.Link(Data, &Network);
    // The model receives its save root and an empty "Default" bucket before the data manager gets
    // the model, and saving is enabled last.
    Model->Savedata = Root_;
    Define("{}");
    Data->CurrentData = Model;
    Data->SetReadyForSave(true);
}

// Runs before the members are destroyed, so the engine and its components end after these hooks
// are cleared. Left set, they would carry over into the next test.
PromotionScene::~PromotionScene() {
    pryl::CampaignTransactionDefinitionManager::CampaignListSource = nullptr;
    kaz::KazCampaign::NowSource = nullptr;
    engine::Assets::ClearOverrides();
    engine::Assets::SetRoot({});
}

void PromotionScene::Define(const std::string& json) {
    pryl::TransactionDefinitions raw;
    std::string error;
    if (!engine::json::TryParse(json, raw, &error)) ADD_FAILURE() << "bad definitions: " << error;
    // Works on a copy of the buckets and replaces only "Default"; definitions in other buckets
    // stay. A parse error above is recorded as a test failure but does not end the test.
    auto buckets = Model->TransactionDefinitionsByBucket();
    buckets.Set("Default", pryl::CampaignTransactionDefinitionManager::CreateTransactionDefinitions(raw, "Default"));
    Model->SetTransactionDefinitions(std::move(buckets));
}

// Writes the stack straight into the model instead of going through a transaction. The amount is
// set, not added, so a second call for the same id replaces the first stack.
void PromotionScene::Hold(const std::string& id, std::int32_t amount) {
    auto item = std::make_shared<pryl::InventoryItem>();
    item->Type = id;
    item->Amount = amount;
    item->LastUpdate = Root_->LastUpdateTime();
    Model->Items().Set(id, item);
}

// Both clocks take the same step, which keeps campaign windows and save timestamps in line: after
// 700 seconds, a window that had 600 left has been over for 100.
void PromotionScene::Advance(double seconds) {
    Frames.Clock().Advance(seconds);
    Root_->SetLastUpdateTime(Root_->LastUpdateTime() + seconds);
}

std::int64_t PromotionScene::Now() const { return kaz::KazCampaign::Now(); }

std::shared_ptr<PromotionScene::Root> PromotionScene::Reload() {
    const std::string text = pryl::SaveText::SavedataJson(Root_.get());
    auto json = engine::json::Parse(text);
    EXPECT_TRUE(json.has_value()) << text;
    auto root = std::make_shared<Root>();
    if (json) root->ReadJson(*json);
    // The old root stays alive for anything still pointing at it, but references taken earlier
    // from Save() or Game() keep showing that old root and must be fetched again.
    PreviousRoots.push_back(Root_);
    Root_ = root;
    Model->Savedata = root;
    return root;
}

std::vector<std::string> PromotionScene::TrackedEvents() const {
    std::vector<std::string> events;
    for (const auto& call : Tracking.Provider->Calls())
        if (call.rfind("Event ", 0) == 0) events.push_back(call.substr(6));
    return events;
}

std::int32_t PromotionScene::Amount(const std::string& id) { return Data->GetItemAmount(id); }

pryl::PromotionManager& PromotionScene::Promotions() { return *Data->PromotionManager(); }

void PromotionScene::SetReadyForSave(bool ready) { Data->SetReadyForSave(ready); }

}  // namespace testsupport
