#include "game/ItemBonusHandler.h"

#include "engine/Log.h"
#include "framework/DataManager.h"
#include "framework/PrylMain.h"

namespace qel {

pryl::TransactionEngine* ItemBonusHandler::items() const {
    pryl::DataManager* manager = dataManager;
    if (!manager) {
        auto* app = pryl::PrylMain<>::Instance();
        manager = app ? app->DataManager() : nullptr;
    }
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
