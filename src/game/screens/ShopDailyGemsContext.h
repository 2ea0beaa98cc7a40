#pragma once
// The daily-gems row of the shop tab: the item "Daily20FreePremiumItem",
// bought with premium. While it is owned the game's tick pays the daily
// premium ("Daily20FreePremium"); the row shows whether it is owned and the
// time to the next daily reset ("DailyRewardReset", shared with the daily
// reward).
//
// OnBuy with too little premium opens the root's purchase box for the price;
// otherwise it buys one (buy, no consume).
#include <string>

#include "engine/binding/Property.h"
#include "widgets/TransactionItemContext.h"

namespace qel::display {

class QelGameContext;

class ShopDailyGemsContext : public pryl::TransactionItemContext {
public:
    static constexpr const char* ItemId = "Daily20FreePremiumItem";
    static constexpr const char* ResetItem = "DailyRewardReset";

    ShopDailyGemsContext(QelGameContext* gameContext, const std::string& transactionId);
    ~ShopDailyGemsContext() override;

    engine::binding::Property<std::string> Description{this, "Description"};
    engine::binding::Property<bool> Bought{this, "Bought", false};
    engine::binding::Property<std::string> Timer{this, "Timer"};

    void Update(float elapsed);
    void OnBuy() override;

private:
    QelGameContext* gameContext;
};

}  // namespace qel::display
