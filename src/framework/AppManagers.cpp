#include "framework/AppManagers.h"

#include "framework/DataManager.h"

namespace pryl {

DataManager* LoadedDataManager() {
    auto* data = AppDataManager();
    return data && data->CurrentData ? data : nullptr;
}

TransactionEngine* AppTransactions() { return AppDataManager(); }

TransactionEngine* LoadedTransactions() { return LoadedDataManager(); }

std::int32_t ItemAmount(std::string_view item) {
    auto* data = LoadedDataManager();
    if (!data || !data->ContainsTransactionDefinition(item)) return 0;
    return data->GetItemAmount(item);
}

}  // namespace pryl
