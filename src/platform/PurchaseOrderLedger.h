#pragma once
// Which store orders have had their goods granted, kept in the stored
// settings so that an order the store delivers again (in this run or after a
// restart) is never granted twice.
//
// The goods of a grant live in the save, which reaches the disk only at the
// next save, so an entry alone does not prove that the player holds them. An
// entry names the logged execution of its grant (transaction id, timestamp,
// save count); the goods are held when the order was confirmed (a cloud save
// after the grant succeeded), when the current log still holds that
// execution (a save of this run, or the file loaded at start, carries it),
// or when the save has counted a cloud save since (that save validated and
// dropped the execution). Otherwise the save the grant went into was lost
// with a crash, and the order must be granted again.
//
// Order ids are kept, never receipts. The newest MaxEntries orders are kept.
// Clearing the player's data (a new game) clears the settings and with them
// the ledger: an order still pending then goes to the new game.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"

namespace pryl {

class DataModel;
struct Transaction;

class PurchaseOrderLedger {
public:
    static constexpr const char* SETTINGS_KEY = "PurchaseOrderLedger";
    static constexpr std::size_t MaxEntries = 200;

    struct Entry {
        std::string TransactionId;
        double Timestamp = 0;
        std::int64_t SaveCount = 0;
        bool Confirmed = false;
    };

    // The entry of the order; read from the settings each time, so a data
    // reset is seen at once.
    static std::optional<Entry> Find(const std::string& orderId);
    // The grant of the order was executed as this logged transaction.
    static void RecordGrant(const std::string& orderId, const Transaction& grant);
    static void MarkConfirmed(const std::string& orderId);
    // Whether the player holds the goods of the order's grant (see above).
    static bool GoodsHeld(const Entry& entry, const DataModel* model);

private:
    using Entries = engine::OrderedMap<std::string, Entry>;
    static Entries load();
    static void store(const Entries& entries);
};

JSON_FIELDS(PurchaseOrderLedger::Entry, TransactionId, Timestamp, SaveCount, Confirmed)

}  // namespace pryl
