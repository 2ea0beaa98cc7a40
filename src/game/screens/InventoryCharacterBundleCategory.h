/*
 * Plugs character packs into the base's refresh by supplying their row type. It leaves
 * afterRefresh as the base has it, so refreshing this section does not pulse InventoryDisplayed.
 */
#pragma once
// The inventory's character packs ("InventoryCharacterPack" transactions),
// titled with the pack's resource title.
#include <memory>
#include <string>

#include "game/screens/InventoryCategoryContext.h"

namespace qel::display {

class InventoryCharacterBundleCategory : public InventoryCategoryContext {
public:
    explicit InventoryCharacterBundleCategory(QelGameContext* gameContext,
                                              const std::string& tag = "InventoryCharacterPack")
        : InventoryCategoryContext(gameContext, tag) {}

    static std::shared_ptr<InventoryCharacterBundleCategory> FromTransactionTag(QelGameContext* gameContext,
                                                                                const std::string& tag);

protected:
    // Called by the base's Refresh with a positive amount and a resource that was found, so it
    // needs no checks of its own for either.
    std::shared_ptr<pryl::InventoryItemContext> makeRow(const std::string& transactionId,
                                                         const pryl::ResourceDefinition& resource,
                                                         std::int32_t amount) override;
};

}  // namespace qel::display
