/*
 * Builds, prints and serialises one log entry of the economy. The constructor packs buy and
 * consume into Flags, and both JSON writers share one member list, so tree and text output have
 * the same members in the same order. Reading restores the stored fields and leaves out the two
 * values derived from Flags.
 */
#include "framework/Transaction.h"

#include "engine/Json.h"
#include "engine/JsonWriter.h"
#include "engine/Numerics.h"

namespace pryl {

// Info stays null, so a new entry counts as having no results. Buy and consume together give Flags
// 3, buy alone 1.
Transaction::Transaction(std::string transactionId, double timestamp, std::int64_t saveCount,
                         std::string definitionVersion, std::optional<std::string> leagueCampaignHashId, bool buy,
                         bool consume, std::int32_t amount)
    : TransactionId(std::move(transactionId)),
      Timestamp(timestamp),
      SaveCount(saveCount),
      DefinitionVersion(std::move(definitionVersion)),
      LeagueCampaignHashId(std::move(leagueCampaignHashId)),
      Amount(amount),
      Flags((buy ? BuyFlag : 0) | (consume ? ConsumeFlag : 0)) {}

std::string Transaction::ToString() const {
    std::string s = TransactionId.value_or("");
    // A null field adds an empty part but keeps its dash, so the positions of the parts stay
    // fixed; without Info the text ends in a dash.
    for (const std::string& part :
         {std::to_string(Amount), engine::num::FormatInvariant(Timestamp), std::to_string(SaveCount),
          DefinitionVersion.value_or(""), std::to_string(Flags), Info.value_or("")}) {
        s += '-';
        s += part;
    }
    return s;
}

namespace {

// One member list for the tree and for the text.
template <class J>
void writeTransactionFields(J& j, const Transaction& v) {
    using engine::json::WriteMember;
    WriteMember(j, "TransactionId", v.TransactionId);
    WriteMember(j, "Timestamp", v.Timestamp);
    WriteMember(j, "SaveCount", v.SaveCount);
    WriteMember(j, "DefinitionVersion", v.DefinitionVersion);
    WriteMember(j, "LeagueCampaignHashId", v.LeagueCampaignHashId);
    WriteMember(j, "Info", v.Info);
    WriteMember(j, "Amount", v.Amount);
    WriteMember(j, "Flags", v.Flags);
    // Derived from Flags at the time of writing; on reading, Flags alone decides.
    WriteMember(j, "IsBuy", v.IsBuy());
    WriteMember(j, "IsConsume", v.IsConsume());
}

}  // namespace

void JsonWriteFields(engine::Json& j, const Transaction& v) { writeTransactionFields(j, v); }

template <engine::JsonTextWriter Writer>
void JsonWriteFields(Writer& j, const Transaction& v) {
    writeTransactionFields(j, v);
}
// The template body is in this source file, so a writer type used elsewhere needs its
// instantiation here.
template void JsonWriteFields<engine::JsonWriter>(engine::JsonWriter& j, const Transaction& v);

template <class J>
void JsonReadFields(const J& j, Transaction& v) {
    using engine::json::ReadMember;
    ReadMember(j, "TransactionId", v.TransactionId);
    ReadMember(j, "Timestamp", v.Timestamp);
    ReadMember(j, "SaveCount", v.SaveCount);
    ReadMember(j, "DefinitionVersion", v.DefinitionVersion);
    ReadMember(j, "LeagueCampaignHashId", v.LeagueCampaignHashId);
    ReadMember(j, "Info", v.Info);
    ReadMember(j, "Amount", v.Amount);
    ReadMember(j, "Flags", v.Flags);
}
template void JsonReadFields(const engine::Json& j, Transaction& v);
template void JsonReadFields(const engine::JsonValue& j, Transaction& v);

}  // namespace pryl
