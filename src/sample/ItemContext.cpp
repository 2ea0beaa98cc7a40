/*
 * Shows one item's stock and price and turns taps into transactions. The constructor looks up the
 * definition once; Update then refreshes the count and the affordability flag from the current
 * amounts. Buying and using check the price first and end in execute, or in randomUse for a single
 * use of an item with random results. Results are not written to the properties here; the next
 * Update picks them up.
 */
#include "sample/ItemContext.h"

#include "engine/Log.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/KeyNotFoundError.h"
#include "framework/PrylMain.h"
#include "framework/TransactionDefinition.h"

namespace pryl::demo {

namespace {

void openShop() { engine::Log::Info("Open IAP Shop"); }

}  // namespace

// The name is copied into the property, not moved, because the lookup and the log line below still
// need it. Without a definition the row stays usable: its price is 0 and execute returns without
// doing anything.
ItemContext::ItemContext(std::string itemName) {
    ItemName = itemName;
    if (auto* data = LoadedTransactions(); data && data->ContainsTransactionDefinition(itemName))
        transaction = data->GetTransactionDefinition(itemName);
    else
        engine::Log::Error("ItemContext: no transaction definition for " + itemName);
    PremiumPrice = transaction && transaction->Cost ? transaction->Cost->Amount : 0;
}

void ItemContext::Update(float /*elapsed*/) {
    ItemCount = ItemAmount(ItemName.Get());
    EnoughPremium = enoughPremium();
}

// Reads the Premium amount afresh, so a tap is judged by the present balance and not by the
// EnoughPremium flag of the last tick.
bool ItemContext::enoughPremium() const { return ItemAmount(PremiumItem) >= PremiumPrice.Get(); }

void ItemContext::buy(std::int32_t amount) {
    if (!enoughPremium()) {
        openShop();
        return;
    }
    execute(true, false, amount);
}

// With one in stock the tap consumes it and no price is checked. With none, the price must be
// covered, and buying and consuming go out as a single transaction.
void ItemContext::useOne() {
    bool buy = false;
    if (ItemCount.Get() <= 0) {
        if (!enoughPremium()) {
            openShop();
            return;
        }
        buy = true;
    }
    if (transaction && transaction->HasRandomResults()) {
        randomUse(buy);
        return;
    }
    execute(buy, true, 1);
}

// Items with random results are used singly, so the tap is ignored for them. Holding 3 or more
// just consumes; holding 2 sets buy, and the transaction is asked for with the full amount of 3.
void ItemContext::useThree() {
    if (transaction && transaction->HasRandomResults()) return;
    bool buy = false;
    if (ItemCount.Get() <= 2) {
        if (!enoughPremium()) {
            openShop();
            return;
        }
        buy = true;
    }
    execute(buy, true, 3);
}

// Whether the transaction succeeded is not looked at. An unknown item is caught here and logged,
// so the exception does not escape through the tap's command.
void ItemContext::execute(bool buy, bool consume, std::int32_t amount) {
    auto* data = LoadedTransactions();
    if (!data || !transaction) return;
    try {
        data->ExecuteTransaction(transaction->Id(), buy, consume, amount);
    } catch (const KeyNotFoundError& e) {
        engine::Log::Error(std::string("ItemContext: ") + e.what());
    }
}

// The outcome comes through the callback: no results mean the roll failed, and null entries among
// the results are skipped. The catch covers what is thrown by the call itself, not by a callback
// that runs after it has returned.
void ItemContext::randomUse(bool buy) {
    auto* data = LoadedTransactions();
    if (!data) return;
    try {
        // The callback only logs, so it may outlive this row.
        data->ExecuteTransactionAsync(std::string(RandomLootItem), buy, true,
                                      [](std::optional<TransactionEngine::TransactionResults> results) {
                                          if (!results) {
                                              engine::Log::Warning("RandomLoot Roll failed!");
                                              return;
                                          }
                                          for (const auto& result : *results) {
                                              if (!result) continue;
                                              engine::Log::Info("RandomLoot rolled " + std::to_string(result->Amount) +
                                                                " " + result->Type.value_or(""));
                                          }
                                      });
    } catch (const KeyNotFoundError& e) {
        engine::Log::Error(std::string("ItemContext: ") + e.what());
    }
}

}  // namespace pryl::demo
