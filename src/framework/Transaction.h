#pragma once
// One logged execution of a transaction definition, kept until the cloud-save
// back end confirms it. The back end's confirmed copies carry the rolled
// random results in Info ("Gem:5|Coin:100").
//
// JSON: the eight fields in order, then the read-only "IsBuy" and
// "IsConsume", which reading ignores.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/JsonFwd.h"

namespace pryl {

class Transaction {
public:
    static constexpr std::int32_t BuyFlag = 1;
    static constexpr std::int32_t ConsumeFlag = 2;

    std::optional<std::string> TransactionId;
    double Timestamp = 0;
    std::int64_t SaveCount = 0;
    std::optional<std::string> DefinitionVersion;
    std::optional<std::string> LeagueCampaignHashId;
    std::optional<std::string> Info;
    std::int32_t Amount = 1;
    std::int32_t Flags = 0;

    Transaction() = default;
    Transaction(std::string transactionId, double timestamp, std::int64_t saveCount, std::string definitionVersion,
                std::optional<std::string> leagueCampaignHashId, bool buy, bool consume, std::int32_t amount);

    bool IsBuy() const { return (Flags & BuyFlag) != 0; }
    bool IsConsume() const { return (Flags & ConsumeFlag) != 0; }
    // Info is null or empty: no random results rolled or received yet.
    bool HasNoInfo() const { return !Info || Info->empty(); }

    // TransactionId-Amount-Timestamp-SaveCount-DefinitionVersion-Flags-Info.
    std::string ToString() const;
};

void JsonWriteFields(engine::Json& j, const Transaction& v);
template <engine::JsonTextWriter Writer>
void JsonWriteFields(Writer& j, const Transaction& v);
// J is engine::Json or engine::JsonValue.
template <class J>
void JsonReadFields(const J& j, Transaction& v);

// Oldest first. Entries keep their identity while they are logged.
using TransactionList = std::vector<std::shared_ptr<Transaction>>;

}  // namespace pryl
