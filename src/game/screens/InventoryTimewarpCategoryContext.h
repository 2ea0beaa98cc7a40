#pragma once
// The inventory's timewarps ("Timewarp" transactions), titled with the
// transaction id; the inventory ticks them every frame for their headers. A
// refresh pulses the root's InventoryDisplayed.
#include <memory>
#include <string>

#include "game/screens/InventoryCategoryContext.h"

namespace qel::display {

class InventoryTimewarpCategoryContext : public InventoryCategoryContext {
public:
    explicit InventoryTimewarpCategoryContext(QelGameContext* gameContext, const std::string& tag = "Timewarp")
        : InventoryCategoryContext(gameContext, tag) {}

    static std::shared_ptr<InventoryTimewarpCategoryContext> FromTransactionTag(QelGameContext* gameContext,
                                                                                const std::string& tag);

    // Every row's tick, by index.
    void Update(float elapsed);

protected:
    std::shared_ptr<pryl::InventoryItemContext> makeRow(const std::string& transactionId,
                                                         const pryl::ResourceDefinition& resource,
                                                         std::int32_t amount) override;
    void afterRefresh() override { pulseInventoryDisplayed(); }
};

}  // namespace qel::display
