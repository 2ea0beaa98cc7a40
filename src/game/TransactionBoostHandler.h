#pragma once
// A timed boost of one currency's income, bought as the item named after the
// currency ("MoneyBoostEffect", "EventMoneyBoostEffect"): the item's amount
// is the seconds left (it runs down over game time in the data manager), and
// the factor is the integer property "Effect" of its transaction definition,
// read on every uncached query.
//
// A definition without a usable "Effect" (missing, not an integer, or not
// above 0: a factor of 0 would wipe out all income while the boost runs)
// counts as 1 with a warning.
#include <string>

#include "game/ItemBonusHandler.h"
#include "game/QelBonusType.h"

namespace qel {

class TransactionBoostHandler : public ItemBonusHandler {
public:
    // currency: "Money" or "EventMoney"; the item is its name followed by
    // "BoostEffect".
    TransactionBoostHandler(const QelBonusType& bonusType, std::string currency);

    // The item's amount for the currency, 0 for any other.
    double GetRemainingBonusTime(const std::string& currency) override;
    void Init() override {}
    void UpdateBonusEffect(const std::string&) override {}
    // The definition's "Effect" for the currency while the item is held; else 1.
    double GetMultiplierByResource(const std::string& resource) override;
    double GetMultiplierBySubtype(const std::string& currency) override;
    bool HandlerSupportsResource(const std::string& resource) override { return resource == subtype; }

    const std::string& BoostName() const { return boostName; }

private:
    std::string boostName;
};

}  // namespace qel
