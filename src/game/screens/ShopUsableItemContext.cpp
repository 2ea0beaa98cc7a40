/*
 * Takes a shop row from the tap through the confirmation to the purchase and, if wanted, on to the
 * use. OpenConfirm gives the popup two answers, OnConfirmedBuy and OnBuyAndUse; the second runs
 * the first and goes on only when it returned true. Derived classes decide through virtual hooks
 * whether the row may be bought, what a use does and which part of the inventory is refreshed.
 */
#include "game/screens/ShopUsableItemContext.h"

#include "engine/Log.h"
#include "framework/PopupManager.h"
#include "game/Definitions.h"
#include "game/screens/BuyItemPopupContext.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ScreenData.h"
#include "game/screens/UseItemPopupContext.h"

namespace qel::display {

ShopUsableItemContext::ShopUsableItemContext(QelGameContext* gameContext, const std::string& transactionId)
    : pryl::TransactionItemContext(transactionId), root(gameContext) {
    if (const auto* resource = Definitions::RESOURCES.Find(TransactionId)) Icon = resource->Icon;
    else engine::Log::Warning("Shop item without resource: " + TransactionId);
}

void ShopUsableItemContext::OpenConfirm() {
    if (!mayBuy()) {
        whenLocked();
        return;
    }
    auto* popups = root ? root->PopupManager() : nullptr;
    if (!popups) return;
    popups->OpenPopup(BuyItemPopupContext::PopupName,
                      std::make_shared<BuyItemPopupContext>(
                          popups, TransactionId, 1, "ProductConfirmation", TransactionId,
                          [this, alive = std::weak_ptr<int>(lifeToken)](bool confirmed) {
                              // The row holds the only owning pointer to the token, so an expired
                              // weak copy means that `this` is no longer valid; it must be tested
                              // before the row is touched.
                              if (!alive.expired()) OnConfirmedBuy(confirmed);
                          },
                          [this, alive = std::weak_ptr<int>(lifeToken)](bool confirmed) {
                              if (!alive.expired()) OnBuyAndUse(confirmed);
                          }));
}

void ShopUsableItemContext::OnBuy() {
    pryl::TransactionItemContext::OnBuy();
    // Comes after the base class has bought, so the section is rebuilt from the new amount.
    refreshInventory();
}

bool ShopUsableItemContext::OnConfirmedBuy(bool confirmed) {
    if (!confirmed) return false;
    // OpenConfirm made the same test, but the answer can change while the popup is open, so it is
    // made again right before the purchase.
    if (!mayBuy()) {
        engine::Log::Warning("Shop item is not for this player: " + TransactionId);
        return false;
    }
    // The price is read now, not when the popup opened. Returning false here also keeps
    // OnBuyAndUse from opening the use popup.
    if (ItemAmount("Premium") < Price.Get()) {
        if (root) root->ToggleIapShop("Premium", static_cast<int>(Price.Get()));
        return false;
    }
    // The feedback is a pulse: it is set and cleared at once, so the property is back at null
    // before the next purchase sets it again.
    Feedback = std::make_shared<ItemFeedbackContext>(Icon.Get(), pryl::FeedbackTarget::InventoryInShop, "");
    Feedback = nullptr;
    const bool bought = execute(true, false);
    // Runs whether or not the purchase succeeded; the result only decides what the caller does
    // next.
    refreshInventory();
    return bought;
}

void ShopUsableItemContext::OnBuyAndUse(bool confirmed) {
    if (!OnConfirmedBuy(confirmed)) return;
    auto* popups = root ? root->PopupManager() : nullptr;
    if (!popups) return;
    popups->OpenPopup(UseItemPopupContext::PopupName,
                      std::make_shared<UseItemPopupContext>(popups, Title.Get(), TransactionId, offersEventWorld(),
                                                            [this, alive = std::weak_ptr<int>(lifeToken)](bool isEvent) {
                                                                if (!alive.expired()) onUseConfirmed(isEvent);
                                                            }));
}

void ShopUsableItemContext::onUseConfirmed(bool isEvent) { use(isEvent); }

}  // namespace qel::display
