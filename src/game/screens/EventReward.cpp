/*
 * Builds one reward row from three lookups: the goal's factory, the joined event's trophy and the
 * reward transaction's results. After that only CanCollect changes, set by the owner or by Update,
 * which also writes the earned tier into the shared save.
 */
#include "game/screens/EventReward.h"

#include <algorithm>

#include "engine/Log.h"
#include "framework/TransactionEngine.h"
#include "framework/PrylMain.h"
#include "framework/TransactionDefinition.h"
#include "game/Definitions.h"
#include "game/QelGameSave.h"
#include "game/screens/ScreenData.h"
#include "framework/kaz/KazManager.h"
#include "framework/kaz/KazUser.h"

namespace qel::display {

std::string EventReward::VipTransactionOf(const std::string& joinedEvent) { return "VIP" + joinedEvent + "Reward"; }

// A missing app, network, user or VIP record all mean not reached. Rank 2 is not enough, rank 3
// is.
bool EventReward::VipRewardReached() {
    auto* app = pryl::PrylMain<>::Instance();
    auto* network = app ? app->KazManager() : nullptr;
    if (!network || !network->KazIsReady()) return false;
    const auto& user = network->KazUser();
    return user && user->vip && user->vip->rank > 2;
}

EventReward::EventReward(const std::string& transactionId, const std::string& factoryId,
                         std::shared_ptr<QelGameSave> save, QelGameContext* root)
    : transactionId(transactionId), save(std::move(save)) {
    if (const auto* factory = Definitions::FACTORIES.Find(factoryId)) RewardCondition = factory->LocaKey;
    else engine::Log::Warning("Event reward goal is no factory: " + factoryId);

    // Reads the member, because the save parameter has been moved from.
    const std::string joined = this->save ? this->save->EventJoined : std::string();
    if (const auto* event = Definitions::EVENT_VALUES.Find(joined)) {
        if (const auto* image = event->TrophyImages.Find(factoryId)) TrophyImage = *image;
    } else if (!joined.empty()) {
        engine::Log::Warning("Joined event is not in the design: " + joined);
    }

    auto* data = LoadedTransactions();
    if (data && data->ContainsTransactionDefinition(transactionId)) {
        for (const auto& result : data->GetTransactionDefinition(transactionId)->FixedResults())
            if (result->Type) Items.Add(std::make_shared<EventRewardItem>(root, *result->Type, result->Amount, false, false));
    } else {
        engine::Log::Warning("Event reward without definition: " + transactionId);
    }
    // Added even when the reward definition is missing. The VIP rank is read once here, so a later
    // change of rank does not show in this row.
    Items.Add(std::make_shared<EventRewardItem>(root, VipTransactionOf(joined), 1, true, VipRewardReached()));
}

void EventReward::Update(float) {
    // The transaction id doubles as the inventory id of the reward item. CanCollect falls back to
    // false if the item goes, but the entry in EventRewards stays.
    CanCollect = ItemAmount(transactionId) > 0;
    if (!CanCollect.Get() || !save) return;
    auto& earned = save->EventRewards;
    // The search keeps the id from being added again on every tick.
    if (std::find(earned.begin(), earned.end(), transactionId) == earned.end()) earned.push_back(transactionId);
}

}  // namespace qel::display
