#pragma once
// The in-memory economy state: the identity block, the transaction logs, the
// save root, the inventory and the transaction definitions by bucket.
//
// Definition lookup: the network's active transaction campaign first, then
// the player's user bucket (IdentData::UserBucket, when it is not "Default"
// and was loaded), then "Default". Containment and the merged set see the user
// bucket only for ids that "Default" defines.
//
// Main thread only. The save file writes Savedata, LoggedTransactions, Items
// and Base as separate texts; the model itself is never written whole.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/IdentData.h"
#include "framework/InventoryItem.h"
#include "framework/SerializedSaveType.h"
#include "framework/Transaction.h"
#include "framework/TransactionDefinition.h"

namespace pryl {

class DataModel {
public:
    static constexpr const char* DefaultBucket = "Default";

    // Identity block; may be null.
    std::shared_ptr<IdentData> Base;
    // Executions not yet confirmed by the cloud-save back end, oldest first.
    TransactionList LoggedTransactions;
    // Executions as the back end confirmed them, rolled results in Info.
    TransactionList TransactionsFromServer;
    // The save root (a CoreData<T> at run time).
    std::shared_ptr<SerializedSaveType> Savedata;
    // The save file the records were read from ("save.dat" or "save.dat.bak");
    // empty when none was read. Never written.
    std::string LoadedFrom;

    const Inventory& Items() const { return items; }
    // For the transaction engine, which stores the stacks it creates.
    Inventory& Items() { return items; }
    // Stamps every item's Type with its key, then makes the dictionary the
    // inventory (the items are shared, not copied). Null entries are dropped.
    void SetItems(Inventory inventory);

    // Whether the bucket "Default" has been set.
    bool TransactionsReady() const;
    // Replaces every bucket; the caller has normalised them.
    void SetTransactionDefinitions(TransactionDefinitionBuckets definitions);
    const TransactionDefinitionBuckets& TransactionDefinitionsByBucket() const { return definitions; }

    // Never null; throws KeyNotFoundError when no source defines the id.
    std::shared_ptr<TransactionDefinition> GetTransactionDefinition(std::string_view transactionId) const;
    // Whether the active campaign or "Default" defines the id; false before
    // the definitions are loaded.
    bool ContainsTransactionDefinition(std::string_view transactionId) const;
    // A new dictionary: "Default", user-bucket replacements in place, then the
    // campaign's definitions (replacing in place, new ids at the end). Throws
    // KeyNotFoundError before the definitions are loaded.
    TransactionDefinitions GetMergedDefinitions() const;
    static TransactionDefinitions MergeTransactionDefinitions(const TransactionDefinitions* oldDefinitions,
                                                              const TransactionDefinitions* newDefinitions);

    // Queries over the merged set, in its order.
    std::vector<std::shared_ptr<TransactionDefinition>> GetTransactionDefinitionsWithProperty(
        std::string_view property) const;
    std::vector<std::shared_ptr<TransactionDefinition>> GetTransactionDefinitionsWithTag(std::string_view tag) const;
    std::vector<std::shared_ptr<TransactionDefinition>> GetTransactionDefinitionsWithTags(
        const std::vector<std::string>& tags) const;

private:
    // The loaded user bucket of the player, or nullptr.
    const TransactionDefinitions* userBucket() const;
    const TransactionDefinitions& defaultBucket() const;

    TransactionDefinitionBuckets definitions;
    Inventory items;
};

}  // namespace pryl
