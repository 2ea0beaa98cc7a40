#pragma once
// The base of the bonus handlers whose effect is an item the player holds
// (the money boosts, the premium multiplier): where the items are read, and
// a warning once per handler and cause for an item the economy does not
// define, so a bad definition file is reported without flooding the log
// (the multipliers are asked every time chunk).
#include <cstdint>
#include <string>

#include "engine/OrderedMap.h"
#include "framework/BonusHandler.h"

namespace pryl {
class TransactionEngine;
}

namespace qel {

class ItemBonusHandler : public pryl::BonusHandler {
public:
    // The data manager the items are read from; unset, the application
    // object's once its data are loaded.
    void SetDataManager(pryl::TransactionEngine* manager) { dataManager = manager; }

protected:
    // The data manager with loaded data, or null.
    pryl::TransactionEngine* items() const;
    // The amount held of the item; false when no data are loaded, or (with
    // a warning once) when the economy does not define the item.
    bool tryAmount(const std::string& item, std::int32_t& amount);
    // Logs the warning once per text.
    void warnOnce(const std::string& text);

private:
    pryl::TransactionEngine* dataManager = nullptr;
    engine::OrderedMap<std::string, bool> warned;
};

}  // namespace qel
