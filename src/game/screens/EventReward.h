#pragma once
// One reward tier of an event: the goal that earns it (a factory of the event
// world), its trophy, what it pays and, last, the VIP item of the event.
// CanCollect says the tier is earned; its owner sets it, or the tick follows
// the inventory: once the reward item is held the tier is recorded in the
// save's EventRewards (once), so it is paid when the event is collected.
//
// Ids missing from the tables (a factory, a trophy, a reward definition) are
// logged and leave that part empty; the row stays usable.
#include <memory>
#include <string>

#include "engine/binding/Collection.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/screens/EventRewardItem.h"

namespace qel {
class QelGameSave;
}

namespace qel::display {

class QelGameContext;

class EventReward : public pryl::UpdatedContext {
public:
    // transactionId: the tier's reward transaction; factoryId: its goal.
    EventReward(const std::string& transactionId, const std::string& factoryId, std::shared_ptr<QelGameSave> save,
                QelGameContext* root);

    engine::binding::Property<std::string> RewardCondition{this, "RewardCondition"};
    engine::binding::Property<std::string> TrophyImage{this, "TrophyImage"};
    engine::binding::Collection<std::shared_ptr<EventRewardItem>> Items{this, "Items"};
    engine::binding::Property<bool> CanCollect{this, "CanCollect", false};
    engine::binding::Property<bool> VipReached{this, "VipReached", false};

    const std::string& TransactionId() const { return transactionId; }
    // The VIP transaction of the save's joined event: "VIP" + name + "Reward".
    static std::string VipTransactionOf(const std::string& joinedEvent);
    // The network is ready and ranks the player as VIP above 2.
    static bool VipRewardReached();

    void Update(float elapsed) override;

private:
    std::string transactionId;
    std::shared_ptr<QelGameSave> save;
};

}  // namespace qel::display
