/*
 * Keeps a section's rows matched to the amounts held, reusing existing row objects where it can.
 * Refresh walks the definitions once, with row marking the next place to fill.
 */
#include "widgets/InventoryItemCategoryContext.h"

#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/PrylMain.h"
#include "framework/TransactionDefinition.h"

namespace pryl {

InventoryItemCategoryContext::InventoryItemCategoryContext(std::vector<std::shared_ptr<TransactionDefinition>> definitions)
    : Definitions(std::move(definitions)) {}

std::shared_ptr<InventoryItemCategoryContext> InventoryItemCategoryContext::FromTransactionTag(const std::string& tag) {
    std::vector<std::shared_ptr<TransactionDefinition>> definitions;
    if (auto* data = AppTransactions(); data && data->CurrentData)
        definitions = data->GetTransactionDefinitionsWithTag(tag);
    auto category = std::make_shared<InventoryItemCategoryContext>(std::move(definitions));
    // Done after construction because the new rows store a pointer to this section.
    category->Refresh();
    return category;
}

void InventoryItemCategoryContext::Refresh() {
    auto* data = AppTransactions();
    // Without data the present rows stay as they are.
    if (!data || !data->CurrentData) return;
    std::size_t row = 0;
    for (const auto& definition : Definitions) {
        if (!definition) continue;
        const std::string& id = definition->Id();
        const std::int32_t amount = data->GetItemAmount(id);
        // Rows before this one that are no longer defined here, or no longer held, go.
        auto found = Items.size();
        // Rows before row are already settled, so the search starts there; found equal to the size
        // means no row exists.
        for (std::size_t i = row; i < Items.size(); ++i)
            if (Items[i]->TransactionId == id) found = i;
        if (amount <= 0) {
            if (found < Items.size()) Items.RemoveAt(found);
            continue;
        }
        if (found == Items.size()) {
            Items.Insert(row, std::make_shared<InventoryItemContext>(this, id, "", amount, id));
        } else {
            // Rows standing in front of the match are removed until it reaches its place. With
            // rows A, B, C and B no longer defined, C moves from 2 to 1 and keeps its object.
            while (found > row) {
                Items.RemoveAt(row);
                --found;
            }
            Items[row]->Amount = amount;
        }
        ++row;
    }
    while (Items.size() > row) Items.RemoveAt(Items.size() - 1);
}

}  // namespace pryl
