#include "game/ItemBonusHandler.h"

#include "engine/Log.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"

namespace qel {

pryl::TransactionEngine* ItemBonusHandler::items() const {
    pryl::TransactionEngine* manager = dataManager ? dataManager : pryl::AppTransactions();
    return manager && manager->CurrentData ? manager : nullptr;
}

bool ItemBonusHandler::tryAmount(const std::string& item, std::int32_t& amount) {
    pryl::TransactionEngine* manager = items();
    // Before the data are loaded (and in a game model without application
    // object) nothing is held; that is no fault.
    if (!manager) return false;
    if (!manager->ContainsTransactionDefinition(item)) {
        warnOnce("Bonus item not defined: " + item + "; its bonus counts as 1");
        return false;
    }
    amount = manager->GetItemAmount(item);
    return true;
}

void ItemBonusHandler::warnOnce(const std::string& text) {
    if (warned.Contains(text)) return;
    warned.Set(text, true);
    engine::Log::Warning(text);
}

}  // namespace qel
