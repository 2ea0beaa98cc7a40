#pragma once
// Base of the inventory's sections: the definitions of one transaction tag
// and their rows in the bound ItemList (the framework's Items stays empty).
//
// Refresh, per definition in list order: the owned amount of the item named
// like the transaction; the row of that id takes the new amount, or goes
// when the amount is 0 or less; without a row, a positive amount appends a
// new one. Rows keep their order of appearance. A tagged definition without
// resource (it should have one) is logged and shows no row. A section ends
// its refresh with afterRefresh().
//
// A row that runs a command takes hold of itself first (Hold): a refresh
// during the command may remove it from the list, and it must not be
// destroyed while it still runs.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/binding/Collection.h"
#include "framework/ResourceDefinition.h"
#include "widgets/InventoryItemCategoryContext.h"
#include "widgets/InventoryItemContext.h"

namespace qel::display {

class QelGameContext;

class InventoryCategoryContext : public pryl::InventoryItemCategoryContext {
public:
    engine::binding::Collection<std::shared_ptr<pryl::InventoryItemContext>> ItemList{this, "ItemList"};

    void Refresh() override;
    // The list's own reference to the row, or null when it is not listed.
    std::shared_ptr<pryl::InventoryItemContext> Hold(const pryl::InventoryItemContext* row) const;

protected:
    InventoryCategoryContext(QelGameContext* gameContext, const std::string& tag);

    virtual std::shared_ptr<pryl::InventoryItemContext> makeRow(const std::string& transactionId,
                                                                 const pryl::ResourceDefinition& resource,
                                                                 std::int32_t amount) = 0;
    virtual void afterRefresh() {}
    // The pulse after a refresh that lays a shown inventory out anew.
    void pulseInventoryDisplayed();

    QelGameContext* root;
};

}  // namespace qel::display
