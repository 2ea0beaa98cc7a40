/*
 * Turns a tap on an owned boost into a question popup, and the popup's answer into a boost use.
 * The row changes neither its amount nor its section here.
 */
#include "game/screens/InventoryBoostContext.h"

#include <memory>

#include "framework/PopupManager.h"
#include "game/screens/InventoryCategoryContext.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ShopBoostContext.h"
#include "game/screens/UseItemPopupContext.h"

namespace qel::display {

InventoryBoostContext::InventoryBoostContext(InventoryCategoryContext* category, QelGameContext* root,
                                             const std::string& title, const std::string& icon, std::int32_t amount,
                                             const std::string& transactionId)
    : pryl::InventoryItemContext(category, title, icon, amount, transactionId), root(root) {}

void InventoryBoostContext::OnUse() {
    // Without a root or a popup manager the tap ends here, so no boost is used unasked. The event
    // choice follows the size of Worlds: 1 passes false to the popup, 2 passes true.
    auto* popups = root ? root->PopupManager() : nullptr;
    if (!popups) return;
    // The answer comes later: it names the boost, not this row, which a
    // refresh may have removed by then.
    popups->OpenPopup(UseItemPopupContext::PopupName,
                      std::make_shared<UseItemPopupContext>(
                          popups, Title.Get(), TransactionId, root->Worlds.size() > 1,
                          [root = root, id = TransactionId](bool isEvent) { ShopBoostContext::UseBoost(root, id, isEvent); }));
}

}  // namespace qel::display
