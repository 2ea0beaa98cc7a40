#pragma once
// An owned boost in the inventory. Using it asks in "UseItem" where (the
// event world is offered while the root shows one) and then applies the
// shop's boost use.
#include <cstdint>
#include <string>

#include "widgets/InventoryItemContext.h"

namespace qel::display {

class InventoryCategoryContext;
class QelGameContext;

class InventoryBoostContext : public pryl::InventoryItemContext {
public:
    InventoryBoostContext(InventoryCategoryContext* category, QelGameContext* root, const std::string& title,
                          const std::string& icon, std::int32_t amount, const std::string& transactionId);

    void OnUse() override;

private:
    QelGameContext* root;
};

}  // namespace qel::display
