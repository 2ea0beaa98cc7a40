#pragma once
// One priced operation of the economy: what a unit costs, what consuming it
// grants, how the item it defines regenerates, and its tags and options.
// Definitions come from text assets per bucket and from network campaigns;
// they are shared (never copied) between buckets, merged sets and callers.
//
// JSON: members in declaration order, null members written as null. The
// cost and result records write their own "Type" first, then the inherited
// "LastUpdate" and "Amount" of InventoryItem, whose Type is not written.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"
#include "framework/InventoryItem.h"

namespace pryl {

struct TransactionDefinition {
    // What one unit costs, and the start amount of the item.
    struct TransactionCost : InventoryItem {
        // The item that pays; hides InventoryItem::Type in code and JSON.
        std::optional<std::string> Type;
        // The amount of a stack that does not exist yet.
        std::int32_t StartAmount = 0;
        TransactionCost() { Amount = 1; }
    };

    // One grant of a consumed unit.
    struct TransactionResult : InventoryItem {
        // The granted item; "ActiveEventAnnouncementToken" stands for the
        // token of the running event announcement.
        std::optional<std::string> Type;
        TransactionResult() = default;
        TransactionResult(std::string type, std::int32_t amount) : Type(std::move(type)) { Amount = amount; }
    };

    // One outcome of a random draw: the item and amount it grants.
    struct TransactionRandomResultEntry : TransactionResult {
        // Chance / sum of the list's chances; computed at load.
        float NormalizedChance = 0;
        // The weight as written in the data.
        float Chance = 0;
    };

    // One random draw: by Chances when the list is not empty, else a tag by
    // weight and then a definition carrying that tag.
    struct TransactionRandomResult : TransactionResult {
        std::optional<engine::OrderedMap<std::string, float>> Tags;
        std::optional<std::vector<std::shared_ptr<TransactionRandomResultEntry>>> Chances;
    };

    // Regeneration (or decay) of the item over game time.
    struct TransactionChangeOverTime {
        std::int32_t Amount = 0;  // change per whole step
        std::int32_t Timer = 0;   // game seconds per step; 0: never changes by itself
        std::int32_t Min = 0;
        std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    };

    std::optional<std::string> TransactionId;
    std::string UserBucket = "Default";
    std::shared_ptr<TransactionCost> Cost;
    std::shared_ptr<TransactionResult> Result;
    // When Result is set it takes the place of the list's first entry.
    std::optional<std::vector<std::shared_ptr<TransactionResult>>> Results;
    std::optional<std::vector<std::shared_ptr<TransactionRandomResult>>> RandomResults;
    std::shared_ptr<TransactionChangeOverTime> ChangeOverTime;
    std::optional<std::vector<std::string>> Tags;
    engine::OrderedMap<std::string, std::string> Properties;

    // The id, or "" before it was set.
    const std::string& Id() const;
    bool HasProperty(std::string_view key) const { return Properties.Contains(key); }
    // The property's value, or nullptr.
    const std::string* Property(std::string_view key) const { return Properties.Find(key); }
    bool HasTag(std::string_view tag) const;
    bool HasRandomResults() const { return RandomResults && !RandomResults->empty(); }
    // What one unit pays for sure: Result in place of the first entry of
    // Results, then the rest, up to the first missing entry (as the payout).
    std::vector<std::shared_ptr<TransactionResult>> FixedResults() const;
};

JSON_FIELDS(TransactionDefinition::TransactionCost, Type, StartAmount, LastUpdate, Amount)
JSON_FIELDS(TransactionDefinition::TransactionResult, Type, LastUpdate, Amount)
JSON_FIELDS(TransactionDefinition::TransactionRandomResultEntry, NormalizedChance, Chance, Type, LastUpdate, Amount)
JSON_FIELDS(TransactionDefinition::TransactionRandomResult, Tags, Chances, Type, LastUpdate, Amount)
JSON_FIELDS(TransactionDefinition::TransactionChangeOverTime, Amount, Timer, Min, Max)
JSON_FIELDS(TransactionDefinition, TransactionId, UserBucket, Cost, Result, Results, RandomResults, ChangeOverTime,
            Tags, Properties)

// Transaction id to definition, in the order of the asset or the merge.
using TransactionDefinitions = engine::OrderedMap<std::string, std::shared_ptr<TransactionDefinition>>;
// Bucket name to its definitions.
using TransactionDefinitionBuckets = engine::OrderedMap<std::string, TransactionDefinitions>;

}  // namespace pryl
