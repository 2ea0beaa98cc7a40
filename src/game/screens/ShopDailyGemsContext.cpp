/*
 * Fills the row's title, text and icon once from the resource table, then refreshes ownership and
 * the reset countdown on each Update, and lets a purchase through only when the premium covers the
 * price.
 */
#include "game/screens/ShopDailyGemsContext.h"

#include "framework/TransactionEngine.h"
#include "framework/LocaHelper.h"
#include "game/Definitions.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ScreenData.h"

namespace qel::display {

ShopDailyGemsContext::ShopDailyGemsContext(QelGameContext* gameContext, const std::string& transactionId)
    : pryl::TransactionItemContext(transactionId), gameContext(gameContext) {
    if (const auto* resource = Definitions::RESOURCES.Find(transactionId)) {
        Title = resource->Title;
        Description = resource->Description;
        Icon = resource->Icon;
    }
}

ShopDailyGemsContext::~ShopDailyGemsContext() = default;

void ShopDailyGemsContext::Update(float) {
    Bought = ItemAmount(TransactionId) > 0;
    if (auto* data = LoadedTransactions(); data && data->ContainsTransactionDefinition(ResetItem))
        Timer = pryl::LocaHelper::AsTimeString(static_cast<float>(data->GetTimeToNextChange(ResetItem)), true, false,
                                                false);
}

void ShopDailyGemsContext::OnBuy() {
    // A balance equal to the price is enough: with a price of 20, an amount of 19 opens the
    // purchase box and 20 goes on to the base class, which makes the purchase.
    if (ItemAmount("Premium") < Price.Get()) {
        if (gameContext) gameContext->ToggleIapShop("Premium", static_cast<int>(Price.Get()));
        return;
    }
    pryl::TransactionItemContext::OnBuy();
}

}  // namespace qel::display
