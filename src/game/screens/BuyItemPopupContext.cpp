/*
 * Fills the popup's texts once, at construction, and leads each button to its callback. Both
 * buying buttons go through answer(), which calls back first and closes the popup by name
 * afterwards; aborting calls no callback.
 */
#include "game/screens/BuyItemPopupContext.h"

#include "framework/CalcUtils.h"
#include "framework/TransactionEngine.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "framework/TransactionDefinition.h"
#include "game/screens/ScreenData.h"

namespace qel::display {

namespace {

// Gives 0 when no transactions are loaded, the product is unknown or it has no cost, so the text
// can still be built.
double priceOf(const std::string& product) {
    auto* data = LoadedTransactions();
    if (!data || !data->ContainsTransactionDefinition(product)) return 0;
    const auto definition = data->GetTransactionDefinition(product);
    return definition->Cost ? static_cast<double>(definition->Cost->Amount) : 0.0;
}

}  // namespace

BuyItemPopupContext::BuyItemPopupContext(pryl::PopupManager* popupManager, const std::string& title,
                                         std::int32_t amount, const std::string& text, const std::string& product,
                                         Answer onBuy, Answer onBuyAndUse)
    : popupManager(popupManager), onBuy(std::move(onBuy)), onBuyAndUse(std::move(onBuyAndUse)) {
    Title = title;
    Text = pryl::LocaHelper::FormatTranslated(
        text, {std::string(), amount, pryl::CalcUtils::FormatNumber(priceOf(product), false, false)});
}

void BuyItemPopupContext::answer(const Answer& callback) {
    // The callback may open another popup; this one closes after it.
    const Answer call = callback;
    // Copied like the callback: if the callback releases this popup, the lines after it touch only
    // locals, not members.
    auto* popups = popupManager;
    if (call) call(true);
    if (popups) popups->ClosePopup(PopupName);
}

void BuyItemPopupContext::OnBuy() { answer(onBuy); }

void BuyItemPopupContext::OnBuyAndUse() { answer(onBuyAndUse); }

void BuyItemPopupContext::OnAbort() {
    if (popupManager) popupManager->ClosePopup(PopupName);
}

}  // namespace qel::display
