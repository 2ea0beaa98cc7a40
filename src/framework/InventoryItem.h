#pragma once
// One stack of an item in the player's inventory. The item id (Type) is the
// inventory key; it is never written, the JSON holds only "LastUpdate" and
// "Amount".
#include <cstdint>
#include <memory>
#include <string>

#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"

namespace pryl {

struct InventoryItem {
    // The item id: stamped from the inventory key (DataModel::SetItems) and by
    // the transaction engine when it creates a stack. Not part of the JSON.
    std::string Type;
    // Game time from which the item's regeneration timer counts.
    double LastUpdate = 0;
    // Stored amount, without regeneration accrued since LastUpdate.
    std::int32_t Amount = 0;
};
JSON_FIELDS(InventoryItem, LastUpdate, Amount)

// Item id to stack, in insertion order. Stacks keep their identity for the
// model's lifetime.
using Inventory = engine::OrderedMap<std::string, std::shared_ptr<InventoryItem>>;

}  // namespace pryl
