#pragma once
// A boost row of the shop tab (transactions tagged "Boost"; "VIP" as well
// for a row reserved to the network's VIP players). Its title is the boost's
// duration. A VIP boost is reached from VIP rank 2; below it the row opens
// the network's VIP page instead of its confirmation.
//
// Using a boost (here or from the inventory, UseBoost): in the event world,
// while an event runs, its event variant (every "Money" of the id replaced by
// "EventMoney") is bought and consumed at once; otherwise the boost itself is
// consumed. The game's rates are recomputed and the inventory's boosts
// refreshed either way. A variant the design lacks, or one the data manager
// refuses (it is paid for with the owned boost), changes nothing.
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "game/screens/ShopUsableItemContext.h"

namespace qel::display {

class ShopBoostContext : public ShopUsableItemContext {
public:
    ShopBoostContext(QelGameContext* gameContext, const std::string& transactionId, bool isVip);

    engine::binding::Property<bool> IsVip{this, "IsVip", false};
    engine::binding::Property<bool> VipReached{this, "VipReached", false};
    engine::binding::Command OpenKazVipCommand{this, "OpenKazVip", [this] { OpenKazVip(); }};

    void OpenKazVip();
    void Update(float elapsed);
    bool IsVipRow() const { return IsVip.Get(); }

    static std::string EventVariantOf(const std::string& boostId);
    static void UseBoost(QelGameContext* root, const std::string& boostId, bool isEvent);

protected:
    bool offersEventWorld() const override;
    void use(bool isEvent) override { UseBoost(root, TransactionId, isEvent); }
    void refreshInventory() override;
    bool mayBuy() const override;
    void whenLocked() override { OpenKazVip(); }
};

}  // namespace qel::display
