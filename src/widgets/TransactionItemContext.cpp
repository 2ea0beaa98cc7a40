/*
 * The constructor looks the definition up and fills the row from it; execute asks the transaction
 * engine again by id, so a missing engine throws in both.
 */
#include "widgets/TransactionItemContext.h"

#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/KeyNotFoundError.h"
#include "framework/PrylMain.h"

namespace pryl {

namespace {
TransactionEngine& data() {
    auto* data = AppTransactions();
    if (!data) throw KeyNotFoundError("no data manager for the shop row");
    return *data;
}
}  // namespace

TransactionItemContext::TransactionItemContext(std::string transactionId) : TransactionId(std::move(transactionId)) {
    Transaction = data().GetTransactionDefinition(TransactionId);
    // A definition without a cost gives a price of 0.
    Price = Transaction->Cost ? static_cast<double>(Transaction->Cost->Amount) : 0.0;
    Title = TransactionId;
}

bool TransactionItemContext::execute(bool buy, bool consume) {
    return data().ExecuteTransaction(TransactionId, buy, consume, 1) != nullptr;
}

}  // namespace pryl
