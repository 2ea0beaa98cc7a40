#pragma once
// A shop row of an item that is bought with premium and used later (a boost
// or a timewarp). Its confirmation popup "BuyItem" offers to buy it, or to
// buy it and use it at once.
//
// A confirmed buy with too little premium opens the premium box with the
// price as the needed amount and buys nothing; otherwise a fly-in towards
// the inventory button, the item bought, and the inventory's section of its
// kind refreshed. Buy-and-use then opens "UseItem" (only when the purchase
// went through). A row the player may not buy (a VIP boost below the VIP
// rank) opens the network's VIP page instead of the confirmation, and a
// confirmation that still arrives buys nothing.
#include <memory>
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "game/screens/ItemFeedbackContext.h"
#include "widgets/TransactionItemContext.h"

namespace qel::display {

class QelGameContext;

class ShopUsableItemContext : public pryl::TransactionItemContext {
public:
    engine::binding::Property<std::shared_ptr<ItemFeedbackContext>> Feedback{this, "Feedback"};
    engine::binding::Command OpenConfirmCommand{this, "OpenConfirm", [this] { OpenConfirm(); }};

    void OpenConfirm();
    // Buys one (no consume) and refreshes the inventory's section.
    void OnBuy() override;
    using pryl::TransactionItemContext::OnBuyAndUse;
    // The purchase went through.
    bool OnConfirmedBuy(bool confirmed);
    void OnBuyAndUse(bool confirmed);
    void onUseConfirmed(bool isEvent);

protected:
    ShopUsableItemContext(QelGameContext* gameContext, const std::string& transactionId);

    // The use popup offers the event world.
    virtual bool offersEventWorld() const = 0;
    virtual void use(bool isEvent) = 0;
    virtual void refreshInventory() = 0;
    // The player may buy the row now; otherwise whenLocked() acts instead.
    virtual bool mayBuy() const { return true; }
    virtual void whenLocked() {}

    QelGameContext* root;

private:
    // The popups' answers reach the row only while it lives.
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);
};

}  // namespace qel::display
