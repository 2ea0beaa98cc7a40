/*
 * Resolves transaction definitions from layered sources and keeps the inventory's items stamped
 * with their keys. Single lookups stop at the first source that has the id, while the property and
 * tag queries build a fresh merged dictionary on each call and filter it.
 * SetTransactionDefinitions has to supply "Default" first: until then the merged set, the queries
 * and any lookup that falls through to that bucket throw.
 */
#include "framework/DataModel.h"

#include <algorithm>

#include "engine/Log.h"
#include "framework/CampaignTransactionDefinitionManager.h"
#include "framework/KeyNotFoundError.h"

namespace pryl {

// The stamp is written through the shared item, so other holders of the same item see the new Type
// too. The old inventory stays in place until the final move.
void DataModel::SetItems(Inventory inventory) {
    Inventory stamped;
    for (auto& [id, item] : inventory) {
        if (!item) {
            engine::Log::Warning("Inventory entry without content dropped: " + id);
            continue;
        }
        item->Type = id;
        stamped.Set(id, item);
    }
    items = std::move(stamped);
}

bool DataModel::TransactionsReady() const { return definitions.Contains(DefaultBucket); }

void DataModel::SetTransactionDefinitions(TransactionDefinitionBuckets buckets) { definitions = std::move(buckets); }

// The reference points into the stored buckets, so it must not be kept across
// SetTransactionDefinitions.
const TransactionDefinitions& DataModel::defaultBucket() const {
    const auto* bucket = definitions.Find(DefaultBucket);
    if (!bucket) throw KeyNotFoundError(DefaultBucket);
    return *bucket;
}

// Answering null for "Default" spares the callers a second pass over the same bucket.
const TransactionDefinitions* DataModel::userBucket() const {
    // A present identity without a bucket name counts as "Default".
    if (!Base || !Base->UserBucket || *Base->UserBucket == DefaultBucket) return nullptr;
    return definitions.Find(*Base->UserBucket);
}

std::shared_ptr<TransactionDefinition> DataModel::GetTransactionDefinition(std::string_view transactionId) const {
    if (auto campaign = CampaignTransactionDefinitionManager::GetTransactionDefinition(transactionId)) return campaign;
    // A null entry in the user bucket counts as missing, and the search goes on to "Default".
    if (const auto* bucket = userBucket())
        if (const auto* found = bucket->Find(transactionId); found && *found) return *found;
    const auto* found = defaultBucket().Find(transactionId);
    if (!found || !*found) throw KeyNotFoundError(std::string(transactionId));
    return *found;
}

bool DataModel::ContainsTransactionDefinition(std::string_view transactionId) const {
    if (CampaignTransactionDefinitionManager::ContainsTransactionDefinition(transactionId)) return true;
    // Uses Find instead of defaultBucket(), which would throw before the definitions are loaded.
    const auto* bucket = definitions.Find(DefaultBucket);
    return bucket && bucket->Contains(transactionId);
}

TransactionDefinitions DataModel::GetMergedDefinitions() const {
    TransactionDefinitions merged = defaultBucket();
    // Writing through the found slot keeps the position from "Default" and skips ids it lacks:
    // "Default" {a1, b1} with user bucket {b2, c2} gives {a1, b2}.
    if (const auto* bucket = userBucket())
        for (const auto& [id, definition] : *bucket)
            if (auto* slot = merged.Find(id)) *slot = definition;
    auto campaign = CampaignTransactionDefinitionManager::GetActiveTransactionDefinitions();
    return MergeTransactionDefinitions(&merged, campaign ? &*campaign : nullptr);
}

// A null pointer stands for an empty set. When both sides define an id, the definition from
// newDefinitions wins.
TransactionDefinitions DataModel::MergeTransactionDefinitions(const TransactionDefinitions* oldDefinitions,
                                                              const TransactionDefinitions* newDefinitions) {
    if (!oldDefinitions && !newDefinitions) return {};
    if (!oldDefinitions) return *newDefinitions;
    if (!newDefinitions) return *oldDefinitions;
    TransactionDefinitions merged = *oldDefinitions;
    for (const auto& [id, definition] : *newDefinitions) merged.Set(id, definition);
    return merged;
}

std::vector<std::shared_ptr<TransactionDefinition>> DataModel::GetTransactionDefinitionsWithProperty(
    std::string_view property) const {
    std::vector<std::shared_ptr<TransactionDefinition>> out;
    // The merged dictionary lives until the loop ends; the results stay valid afterwards because
    // they share ownership of the definitions.
    for (const auto& [id, definition] : GetMergedDefinitions())
        if (definition && definition->HasProperty(property)) out.push_back(definition);
    return out;
}

std::vector<std::shared_ptr<TransactionDefinition>> DataModel::GetTransactionDefinitionsWithTag(
    std::string_view tag) const {
    std::vector<std::shared_ptr<TransactionDefinition>> out;
    for (const auto& [id, definition] : GetMergedDefinitions())
        if (definition && definition->HasTag(tag)) out.push_back(definition);
    return out;
}

std::vector<std::shared_ptr<TransactionDefinition>> DataModel::GetTransactionDefinitionsWithTags(
    const std::vector<std::string>& tags) const {
    std::vector<std::shared_ptr<TransactionDefinition>> out;
    for (const auto& [id, definition] : GetMergedDefinitions()) {
        if (!definition || !definition->Tags) continue;
        const auto& held = *definition;
        // One common tag is enough, and a definition sharing several is still listed once. An
        // empty tag list matches nothing.
        bool shared = std::any_of(tags.begin(), tags.end(), [&](const std::string& t) { return held.HasTag(t); });
        if (shared) out.push_back(definition);
    }
    return out;
}

}  // namespace pryl
