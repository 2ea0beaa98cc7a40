/*
 * Uses an item through the transaction engine and lets the section bring its rows up to date.
 */
#include "widgets/InventoryItemContext.h"

#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/PrylMain.h"
#include "widgets/InventoryItemCategoryContext.h"

namespace pryl {

InventoryItemContext::InventoryItemContext(InventoryItemCategoryContext* category, const std::string& title,
                                           const std::string& icon, std::int32_t amount, std::string transactionId)
    : TransactionId(std::move(transactionId)), Category(category) {
    Title = title;
    Icon = icon;
    Amount = amount;
}

void InventoryItemContext::OnUse() {
    // A row without a transaction id has nothing to consume.
    if (TransactionId.empty()) return;
    auto* data = AppTransactions();
    if (!data) return;
    // Must run before the refresh, which reads the amounts held to decide which rows stay.
    data->ExecuteTransaction(TransactionId, false, true, 1);
    // The section may drop this row: nothing of it is used after this.
    if (Category) Category->Refresh();
}

}  // namespace pryl
