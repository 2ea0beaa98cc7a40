/*
 * Connects an owned timewarp to the shop's timewarp logic. The constructor derives the length from
 * the transaction id, Update lets the shop code work with the row's header and time text, and
 * OnUse asks before the item is applied.
 */
#include "game/screens/InventoryTimewarpContext.h"

#include <memory>

#include "framework/PopupManager.h"
#include "game/screens/InventoryCategoryContext.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ShopTimewarpContext.h"
#include "game/screens/UseItemPopupContext.h"

namespace qel::display {

InventoryTimewarpContext::InventoryTimewarpContext(InventoryCategoryContext* category, QelGameContext* root,
                                                   const std::string& title, const std::string& icon,
                                                   std::int32_t amount, const std::string& transactionId)
    : pryl::InventoryItemContext(category, title, icon, amount, transactionId),
      root(root),
      seconds(ShopTimewarpContext::LengthOf(transactionId)) {}

// The callback copies the root pointer and the id instead of capturing the row. The false rules
// out the event world, so the answer's flag is ignored.
void InventoryTimewarpContext::OnUse() {
    auto* popups = root ? root->PopupManager() : nullptr;
    if (!popups) return;
    popups->OpenPopup(UseItemPopupContext::PopupName,
                      std::make_shared<UseItemPopupContext>(
                          popups, Title.Get(), TransactionId, false,
                          [root = root, id = TransactionId](bool) { ShopTimewarpContext::UseTimewarp(root, id); }));
}

// The length is kept from construction, so a tick does not derive it from the id again.
void InventoryTimewarpContext::Update(float elapsed) {
    ShopTimewarpContext::UpdateRow(root, seconds, elapsed, Header, TimeString);
}

}  // namespace qel::display
