/*
 * Builds and fills the timewarps section, creates its rows, and passes the frame tick on to them.
 */
#include "game/screens/InventoryTimewarpCategoryContext.h"

#include "game/screens/InventoryTimewarpContext.h"

namespace qel::display {

std::shared_ptr<InventoryTimewarpCategoryContext> InventoryTimewarpCategoryContext::FromTransactionTag(
    QelGameContext* gameContext, const std::string& tag) {
    auto category = std::make_shared<InventoryTimewarpCategoryContext>(gameContext, tag);
    category->Refresh();
    return category;
}

void InventoryTimewarpCategoryContext::Update(float elapsed) {
    // The list is typed for the base row, hence the cast, which skips a row of another type. The
    // size is read again on each pass, so no iterator has to survive a change to the list.
    for (std::size_t i = 0; i < ItemList.size(); ++i)
        if (auto row = std::dynamic_pointer_cast<InventoryTimewarpContext>(ItemList[i])) row->Update(elapsed);
}

std::shared_ptr<pryl::InventoryItemContext> InventoryTimewarpCategoryContext::makeRow(
    const std::string& transactionId, const pryl::ResourceDefinition& resource, std::int32_t amount) {
    return std::make_shared<InventoryTimewarpContext>(this, root, transactionId, resource.Icon, amount, transactionId);
}

}  // namespace qel::display
