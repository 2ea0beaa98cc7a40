/*
 * Supplies the boost-specific ends of the refresh that the base class runs: the row type to
 * create, and the step that follows once the list is settled.
 */
#pragma once
// The inventory's boosts ("Boost" transactions), titled with the transaction
// id. A refresh pulses the root's InventoryDisplayed.
#include <memory>
#include <string>

#include "game/screens/InventoryCategoryContext.h"

namespace qel::display {

class InventoryBoostCategoryContext : public InventoryCategoryContext {
public:
    explicit InventoryBoostCategoryContext(QelGameContext* gameContext, const std::string& tag = "Boost")
        : InventoryCategoryContext(gameContext, tag) {}

    static std::shared_ptr<InventoryBoostCategoryContext> FromTransactionTag(QelGameContext* gameContext,
                                                                             const std::string& tag);

protected:
    std::shared_ptr<pryl::InventoryItemContext> makeRow(const std::string& transactionId,
                                                         const pryl::ResourceDefinition& resource,
                                                         std::int32_t amount) override;
    // Runs at the end of a Refresh even when no row changed. The pulse itself does nothing while
    // the root is null or its InventoryDisplayed is false.
    void afterRefresh() override { pulseInventoryDisplayed(); }
};

}  // namespace qel::display
