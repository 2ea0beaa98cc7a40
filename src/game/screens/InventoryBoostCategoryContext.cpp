/*
 * Builds the boosts section and its rows. The factory constructs the category and then fills it
 * through the base's Refresh, which calls back into makeRow for an owned boost that has no row
 * yet.
 */
#include "game/screens/InventoryBoostCategoryContext.h"

#include "game/screens/InventoryBoostContext.h"

namespace qel::display {

std::shared_ptr<InventoryBoostCategoryContext> InventoryBoostCategoryContext::FromTransactionTag(
    QelGameContext* gameContext, const std::string& tag) {
    auto category = std::make_shared<InventoryBoostCategoryContext>(gameContext, tag);
    // Filling waits until construction is over, because Refresh reaches makeRow, which is pure
    // virtual in the base.
    category->Refresh();
    return category;
}

std::shared_ptr<pryl::InventoryItemContext> InventoryBoostCategoryContext::makeRow(
    const std::string& transactionId, const pryl::ResourceDefinition& resource, std::int32_t amount) {
    return std::make_shared<InventoryBoostContext>(this, root, transactionId, resource.Icon, amount, transactionId);
}

}  // namespace qel::display
