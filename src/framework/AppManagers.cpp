#include "framework/AppManagers.h"

#include "framework/TransactionEngine.h"

// The accessors that need the whole data manager (LoadedDataManager and the
// views of it as an engine or a save schedule) are in DataManager.cpp, so this
// source does not depend on the manager's header.

namespace pryl {

std::int32_t ItemAmount(std::string_view item) {
    auto* data = LoadedTransactions();
    if (!data || !data->ContainsTransactionDefinition(item)) return 0;
    return data->GetItemAmount(item);
}

}  // namespace pryl
