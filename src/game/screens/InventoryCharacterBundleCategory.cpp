/*
 * Builds the character pack section: the factory creates the category and fills it at once, and
 * makeRow turns a pack's resource into a row.
 */
#include "game/screens/InventoryCharacterBundleCategory.h"

#include "game/screens/InventoryCharacterBundleContext.h"

namespace qel::display {

std::shared_ptr<InventoryCharacterBundleCategory> InventoryCharacterBundleCategory::FromTransactionTag(
    QelGameContext* gameContext, const std::string& tag) {
    auto category = std::make_shared<InventoryCharacterBundleCategory>(gameContext, tag);
    category->Refresh();
    return category;
}

std::shared_ptr<pryl::InventoryItemContext> InventoryCharacterBundleCategory::makeRow(
    const std::string& transactionId, const pryl::ResourceDefinition& resource, std::int32_t amount) {
    // The title comes from the resource, so two packs may read alike; the transaction id passed
    // last still tells their rows apart in Refresh.
    return std::make_shared<InventoryCharacterBundleContext>(root, this, resource.Title, resource.Icon, amount,
                                                             transactionId);
}

}  // namespace qel::display
