/*
 * Keeps the badge properties in step with the counts in the save. An added item changes the save
 * first, and publish then copies the totals from there to the view.
 */
#include "widgets/InventoryContext.h"

#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/GameSave.h"
#include "framework/InventoryItem.h"
#include "framework/PrylMain.h"

namespace pryl {

InventoryContext::InventoryContext(std::shared_ptr<GameSave> saveData) : SaveData(std::move(saveData)) {
    // Shows the counts already in the save before any new item arrives.
    publish();
    if (auto* data = AppTransactions())
        itemAdded = data->OnInventoryItemAdded.Connect(
            [this](const InventoryItem& item) { OnInventoryItemAdded(item); });
}

// The destructor is pure in the header, but derived destructors still call it and need this body.
InventoryContext::~InventoryContext() = default;

void InventoryContext::publish() {
    // Summed in 64 bits, so that adding up many counts does not overflow before the narrowing
    // below.
    std::int64_t sum = 0;
    if (SaveData)
        for (const auto& [type, count] : SaveData->NewItems) sum += count;
    NewInventoryItemsAmount = static_cast<std::int32_t>(sum);
    NewItem = SaveData && SaveData->NewItemInInventory;
}

void InventoryContext::OnInventoryItemAdded(const InventoryItem& item) {
    if (!SaveData || IsItemInvisible(item.Type)) return;
    SaveData->NewItems.GetOrInsert(item.Type) += item.Amount;
    std::int64_t sum = 0;
    for (const auto& [type, count] : SaveData->NewItems) sum += count;
    // Set before publish, which reads this flag back from the save.
    SaveData->NewItemInInventory = sum > 0;
    publish();
}

void InventoryContext::ClearNewItemsBadge() {
    if (SaveData) {
        SaveData->NewItems.Clear();
        SaveData->NewItemInInventory = false;
    }
    // The view is cleared even when there is no save.
    NewInventoryItemsAmount = 0;
    NewItem = false;
}

bool InventoryContext::IsItemInvisible(const std::string& itemType) const {
    return itemType.empty() || itemType == "RLM" || itemType == "Premium" || itemType.starts_with("PremiumTier");
}

}  // namespace pryl
