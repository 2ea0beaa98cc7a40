#pragma once
// A transaction engine over the shipped transaction definitions and a save root of
// its own, for the bonus handlers that read items: the money boosts, the
// premium multiplier and the achievement rewards. Time is the root's last
// update time (At).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/Json.h"
#include "framework/CampaignTransactionDefinitionManager.h"
#include "framework/CoreData.h"
#include "framework/DataModel.h"
#include "framework/TransactionEngine.h"
#include "game/QelGameSave.h"

namespace bonustest {

class BonusItems {
public:
    BonusItems() {
        std::ifstream file(std::string(QEL_TEST_ASSETS) + "/Transactions/Transactions_1.json");
        std::stringstream text;
        text << file.rdbuf();
        Define(text.str());
        Model->Savedata = Root;
        Manager.CurrentData = Model;
    }

    // Replaces the definitions (JSON text, as the loader reads them).
    void Define(const std::string& json) {
        pryl::TransactionDefinitions raw;
        std::string error;
        if (!engine::json::TryParse(json, raw, &error)) ADD_FAILURE() << "bad definitions: " << error;
        pryl::TransactionDefinitionBuckets buckets;
        buckets.Set("Default", pryl::CampaignTransactionDefinitionManager::CreateTransactionDefinitions(raw, "Default"));
        Model->SetTransactionDefinitions(std::move(buckets));
    }
    // Adds `amount` of the item now.
    void Give(const std::string& item, int amount) { EXPECT_TRUE(Manager.changeItemAmount(item, amount, 0)) << item; }
    int Amount(const std::string& item) const { return Manager.GetItemAmount(item); }
    // Moves the save's time to t.
    void At(double t) { Root->SetLastUpdateTime(t); }

    std::shared_ptr<pryl::CoreData<qel::QelGameSave>> Root = std::make_shared<pryl::CoreData<qel::QelGameSave>>();
    std::shared_ptr<pryl::DataModel> Model = std::make_shared<pryl::DataModel>();
    pryl::TransactionEngine Manager;
};

}  // namespace bonustest
