/*
 * Keeps a section's rows in step with the owned amounts. The constructor collects the definitions
 * of one tag, and a Refresh walks them, matches rows by TransactionId, and leaves creation to
 * makeRow and the closing step to afterRefresh.
 */
#include "game/screens/InventoryCategoryContext.h"

#include "engine/Log.h"
#include "framework/TransactionEngine.h"
#include "framework/TransactionDefinition.h"
#include "game/Definitions.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ScreenData.h"

namespace qel::display {

InventoryCategoryContext::InventoryCategoryContext(QelGameContext* gameContext, const std::string& tag)
    : root(gameContext) {
    // Refresh does not fetch the definitions again; it works on what was loaded at construction.
    if (auto* data = LoadedTransactions()) Definitions = data->GetTransactionDefinitionsWithTag(tag);
}

std::shared_ptr<pryl::InventoryItemContext> InventoryCategoryContext::Hold(const pryl::InventoryItemContext* row) const {
    for (const auto& listed : ItemList)
        if (listed.get() == row) return listed;
    return nullptr;
}

void InventoryCategoryContext::Refresh() {
    for (const auto& definition : Definitions) {
        if (!definition) continue;
        const std::string& id = definition->Id();
        const auto* resource = qel::Definitions::RESOURCES.Find(id);
        if (!resource) {
            engine::Log::Warning("Inventory item without resource: " + id);
            continue;
        }
        const std::int32_t amount = ItemAmount(id);
        // An at equal to the list's size means that no row has this id. Amounts of 3, 5 and 0 over
        // three refreshes add a row, update it and remove it; 0 without a row changes nothing.
        std::size_t at = 0;
        while (at < ItemList.size() && ItemList[at]->TransactionId != id) ++at;
        if (at < ItemList.size()) {
            if (amount <= 0) ItemList.RemoveAt(at);
            else ItemList[at]->Amount = amount;
        } else if (amount > 0) {
            ItemList.Add(makeRow(id, *resource, amount));
        }
    }
    afterRefresh();
}

void InventoryCategoryContext::pulseInventoryDisplayed() {
    if (!root || !root->InventoryDisplayed.Get()) return;
    // The flag is true on entry and true again on exit, so the passing false is what marks the
    // refresh.
    root->InventoryDisplayed = false;
    root->InventoryDisplayed = true;
}

}  // namespace qel::display
