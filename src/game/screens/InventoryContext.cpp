/*
 * Assembles the boost, timewarp and character pack sections and keeps them current. The
 * constructor fills them and then subscribes to item additions, which lead to RefreshInventory,
 * while Update passes the frame time to the timewarps. IsItemInvisible decides from a definition's
 * tags which items count as shown.
 */
#include "game/screens/InventoryContext.h"

#include "framework/TransactionEngine.h"
#include "framework/InventoryItem.h"
#include "framework/TransactionDefinition.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ScreenData.h"
#include "game/screens/ShopInventoryHolderContext.h"

namespace qel::display {

namespace {

std::shared_ptr<pryl::GameSave> saveOf(QelGameContext* root) {
    auto* game = root ? root->Model() : nullptr;
    return game ? game->SaveData() : nullptr;
}

}  // namespace

// The sections are set before the listener is connected, because RefreshInventory uses them
// without a null check.
InventoryContext::InventoryContext(QelGameContext* gameContext) : pryl::InventoryContext(saveOf(gameContext)) {
    Boosts = InventoryBoostCategoryContext::FromTransactionTag(gameContext, "Boost");
    Timewarps = InventoryTimewarpCategoryContext::FromTransactionTag(gameContext, "Timewarp");
    CharacterBundles = InventoryCharacterBundleCategory::FromTransactionTag(gameContext, "InventoryCharacterPack");
    // After the badge's listener (made by the base).
    if (auto* data = LoadedTransactions())
        itemAdded = data->OnInventoryItemAdded.Connect([this](const pryl::InventoryItem&) { RefreshInventory(); });
}

std::shared_ptr<InventoryContext> InventoryContext::OfCurrentHolder(const QelGameContext* root) {
    const auto& holder = root ? root->ShopHolder.Get() : nullptr;
    return holder ? holder->Inventory.Get() : nullptr;
}

// The sections are refreshed whichever item was added. Boosts and timewarps each end in a pulse,
// so one call can pulse a displayed inventory twice.
void InventoryContext::RefreshInventory() {
    Boosts.Get()->Refresh();
    Timewarps.Get()->Refresh();
    CharacterBundles.Get()->Refresh();
}

// Ends the automatic refreshes only; RefreshInventory can still be called directly afterwards.
void InventoryContext::StopListening() {
    pryl::InventoryContext::StopListening();
    itemAdded.Disconnect();
}

void InventoryContext::Update(float elapsed) { Timewarps.Get()->Update(elapsed); }

bool InventoryContext::IsItemInvisible(const std::string& itemType) const {
    if (pryl::InventoryContext::IsItemInvisible(itemType)) return true;
    auto* data = LoadedTransactions();
    // Testing for the id first matters, since the definition is dereferenced below without a null
    // check. Without loaded transactions, an item counts as invisible.
    if (!data || !data->ContainsTransactionDefinition(itemType)) return true;
    const auto definition = data->GetTransactionDefinition(itemType);
    if (!definition->Tags || definition->Tags->empty()) return true;
    // One matching tag is enough: a definition tagged "Boost" is visible whatever else it carries,
    // and one with none of the three tags is invisible.
    if (definition->HasTag("Timewarp") || definition->HasTag("Boost")) return false;
    return !definition->HasTag("InventoryCharacterPack");
}

}  // namespace qel::display
