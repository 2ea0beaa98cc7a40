#pragma once
// A transaction engine over a loaded model: a save root of a small test save, the
// definitions given as JSON text (normalised as the loader does), the
// configuration's transactions version 12, a scripted random source, the log
// and the analytics calls captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Assets.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "framework/CampaignTransactionDefinitionManager.h"
#include "framework/Constants.h"
#include "framework/CoreData.h"
#include "framework/DataModel.h"
#include "framework/GameSave.h"
#include "framework/TransactionEngine.h"
#include "framework/kaz/KazCampaign.h"
#include "support/RecordingTrackingProvider.h"
#include "support/ScriptedRandomSource.h"

namespace economytest {

class TestGameSave : public pryl::GameSave {
public:
    std::int32_t Level = 1;
};
JSON_FIELDS_DERIVED(TestGameSave, pryl::GameSave, Level)

using TestRoot = pryl::CoreData<TestGameSave>;

inline pryl::TransactionDefinitions ParseDefinitions(const std::string& json, const std::string& bucket) {
    pryl::TransactionDefinitions raw;
    std::string error;
    if (!engine::json::TryParse(json, raw, &error)) ADD_FAILURE() << "bad definitions: " << error;
    return pryl::CampaignTransactionDefinitionManager::CreateTransactionDefinitions(raw, bucket);
}

class EconomyTest : public ::testing::Test {
protected:
    EconomyTest() {
        engine::Assets::Override("EconomyTestConsts", R"({"TransactionsVersion": 12})");
        constants = std::make_unique<pryl::Constants>("EconomyTestConsts");
        Manager.SetRandomSource(Random);
        Model->Savedata = Root;
        Manager.CurrentData = Model;
    }
    ~EconomyTest() override {
        pryl::CampaignTransactionDefinitionManager::CampaignListSource = nullptr;
        kaz::KazCampaign::NowSource = nullptr;
        constants.reset();
        engine::Assets::ClearOverrides();
    }

    // Sets one bucket of definitions (others stay).
    void Define(const std::string& json, const std::string& bucket = "Default") {
        auto buckets = Model->TransactionDefinitionsByBucket();
        buckets.Set(bucket, ParseDefinitions(json, bucket));
        Model->SetTransactionDefinitions(std::move(buckets));
    }
    void SetTime(double t) { Root->SetLastUpdateTime(t); }
    std::int32_t Amount(const std::string& id) { return Manager.GetItemAmount(id, 0, 0); }
    // Puts a stack in place as a loaded save would hold it.
    void Hold(const std::string& id, std::int32_t amount, double lastUpdate = 0) {
        auto item = std::make_shared<pryl::InventoryItem>();
        item->Type = id;
        item->Amount = amount;
        item->LastUpdate = lastUpdate;
        Model->Items().Set(id, item);
    }
    const pryl::InventoryItem* Stack(const std::string& id) {
        auto* slot = Model->Items().Find(id);
        return slot ? slot->get() : nullptr;
    }

    engine::CapturingLogSink Log;
    testsupport::RecordingTracking Tracking;
    std::shared_ptr<testsupport::ScriptedRandomSource> Random = std::make_shared<testsupport::ScriptedRandomSource>();
    std::shared_ptr<TestRoot> Root = std::make_shared<TestRoot>();
    std::shared_ptr<pryl::DataModel> Model = std::make_shared<pryl::DataModel>();
    pryl::TransactionEngine Manager;

private:
    std::unique_ptr<pryl::Constants> constants;
};

}  // namespace economytest
