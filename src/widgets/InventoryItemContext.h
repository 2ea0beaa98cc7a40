#pragma once
// One inventory row: what the player holds of an item, and using one unit
// of it (its transaction consumed, then the row's section refreshed).
#include <cstdint>
#include <string>

#include "engine/binding/Command.h"
#include "widgets/ItemContext.h"

namespace pryl {

class InventoryItemCategoryContext;

class InventoryItemContext : public ItemContext {
public:
    // category: the section that owns the row (not owned; it outlives its rows).
    InventoryItemContext(InventoryItemCategoryContext* category, const std::string& title, const std::string& icon,
                         std::int32_t amount, std::string transactionId);

    // The view's badge; the game's rows set it.
    engine::binding::Property<bool> IsNew{this, "IsNew", false};
    engine::binding::Property<std::int32_t> Amount{this, "Amount", 0};
    engine::binding::Command OnUseCommand{this, "OnUse", [this] { OnUse(); }};

    std::string TransactionId;
    InventoryItemCategoryContext* Category = nullptr;

    // Consumes one unit of the row's transaction (when it has one) and
    // refreshes the section.
    virtual void OnUse();
};

}  // namespace pryl
