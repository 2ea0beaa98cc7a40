/*
 * Stores a JSON map from store order id to the grant made for it, as one settings string. Find,
 * RecordGrant and MarkConfirmed each read the whole map afresh, and a change writes the whole map
 * back, so no copy lives between calls. GoodsHeld reads no settings: it weighs an entry from Find
 * against the model it is given.
 */
#include "platform/PurchaseOrderLedger.h"

#include <optional>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/DataModel.h"
#include "framework/Transaction.h"

namespace pryl {

PurchaseOrderLedger::Entries PurchaseOrderLedger::load() {
    Entries entries;
    auto& settings = engine::Settings::Main();
    if (!settings.HasKey(SETTINGS_KEY)) return entries;
    std::string error;
    if (!engine::json::TryParse(settings.GetString(SETTINGS_KEY, ""), entries, &error)) {
        // A damaged ledger forgets its orders; the save's log still guards
        // the goods of every order it holds.
        engine::Log::Warning("Purchase order ledger unreadable, starting a new one: " + error);
        // Drops whatever the parser may have filled in before it failed.
        entries.Clear();
    }
    return entries;
}

void PurchaseOrderLedger::store(const Entries& entries) {
    auto& settings = engine::Settings::Main();
    settings.SetString(SETTINGS_KEY, engine::json::Dump(engine::json::ToJson(entries)));
    // On disk before anything else can happen to the order.
    settings.Save();
}

std::optional<PurchaseOrderLedger::Entry> PurchaseOrderLedger::Find(const std::string& orderId) {
    const Entries entries = load();
    if (const Entry* e = entries.Find(orderId)) return *e;
    return std::nullopt;
}

void PurchaseOrderLedger::RecordGrant(const std::string& orderId, const Transaction& grant) {
    Entries entries = load();
    // Removed first so that an order granted again moves to the end and counts as newest when the
    // loop below drops entries from the front.
    entries.Remove(orderId);
    // A fresh entry starts unconfirmed, even if an earlier grant of this order had been confirmed.
    Entry entry;
    entry.TransactionId = grant.TransactionId.value_or("");
    entry.Timestamp = grant.Timestamp;
    entry.SaveCount = grant.SaveCount;
    entries.Set(orderId, entry);
    while (entries.size() > MaxEntries) entries.Remove(std::string(entries.begin()->first));
    store(entries);
}

void PurchaseOrderLedger::MarkConfirmed(const std::string& orderId) {
    Entries entries = load();
    Entry* entry = entries.Find(orderId);
    // An order without an entry is left out, and nothing is written.
    if (!entry) return;
    entry->Confirmed = true;
    store(entries);
}

bool PurchaseOrderLedger::GoodsHeld(const Entry& entry, const DataModel* model) {
    if (entry.Confirmed) return true;
    if (!model) return false;
    for (const auto& t : model->LoggedTransactions) {
        if (t && t->TransactionId == entry.TransactionId && t->Timestamp == entry.Timestamp &&
            t->SaveCount == entry.SaveCount)
            return true;
    }
    // An entry with save count 7 counts as held here once the save reports 7, but not at 6.
    return model->Savedata && model->Savedata->SaveCount() >= entry.SaveCount;
}

}  // namespace pryl
