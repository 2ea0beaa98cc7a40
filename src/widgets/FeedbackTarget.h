#pragma once
// Where the item-feedback animation flies an icon: to the display of the
// shop, the inventory inside the shop, the inventory, or the money.
#include "engine/JsonFwd.h"

namespace pryl {

enum class FeedbackTarget : int {
    Shop = 0,
    InventoryInShop = 1,
    Inventory = 2,
    Money = 3,
};

}  // namespace pryl

JSON_ENUM_NAMES(pryl::FeedbackTarget, Shop, InventoryInShop, Inventory, Money)
