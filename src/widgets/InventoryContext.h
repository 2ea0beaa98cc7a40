#pragma once
// The inventory's badge of newly received items. The counts live in the
// game save (NewItems per item type and the NewItemInInventory flag), so the
// badge survives restarts. Every item the data manager adds counts, unless
// the inventory does not show it (IsItemInvisible); the badge stops
// listening when this screen model goes, so each item is counted once by the
// one inventory that lives.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Signal.h"
#include "engine/binding/Command.h"
#include "engine/binding/Context.h"
#include "engine/binding/Property.h"

namespace pryl {

class GameSave;
struct InventoryItem;

class InventoryContext : public engine::binding::Context {
public:
    ~InventoryContext() override = 0;

    engine::binding::Property<std::int32_t> NewInventoryItemsAmount{this, "NewInventoryItemsAmount", 0};
    engine::binding::Property<bool> NewItem{this, "NewItem", false};
    engine::binding::Command ClearNewItemsBadgeCommand{this, "ClearNewItemsBadge", [this] { ClearNewItemsBadge(); }};

    void OnInventoryItemAdded(const InventoryItem& item);
    void ClearNewItemsBadge();
    // Base: no type, "RLM", "Premium" and every "PremiumTier..." pack.
    virtual bool IsItemInvisible(const std::string& itemType) const;
    // The owner has discarded this screen model (someone may still hold it):
    // later additions are no longer counted here.
    void StopListening() { itemAdded.Disconnect(); }

protected:
    explicit InventoryContext(std::shared_ptr<GameSave> saveData);

    std::shared_ptr<GameSave> SaveData;

private:
    void publish();

    engine::Connection itemAdded;
};

}  // namespace pryl
