#pragma once
// One inventory section over a list of transaction definitions (usually all
// definitions that carry a tag). Refresh brings the rows in line with what
// the player holds; the game's sections refine the rule.
#include <memory>
#include <string>
#include <vector>

#include "engine/binding/Collection.h"
#include "engine/binding/Context.h"
#include "widgets/InventoryItemContext.h"

namespace pryl {

struct TransactionDefinition;

class InventoryItemCategoryContext : public engine::binding::Context {
public:
    InventoryItemCategoryContext() = default;
    explicit InventoryItemCategoryContext(std::vector<std::shared_ptr<TransactionDefinition>> definitions);

    // A section over every definition with the tag, refreshed once.
    static std::shared_ptr<InventoryItemCategoryContext> FromTransactionTag(const std::string& tag);

    engine::binding::Collection<std::shared_ptr<InventoryItemContext>> Items{this, "Items"};
    std::vector<std::shared_ptr<TransactionDefinition>> Definitions;

    // Base rule: one row per held item (amount above 0), in definition
    // order, titled with the transaction id; rows of items no longer held go.
    virtual void Refresh();
};

}  // namespace pryl
