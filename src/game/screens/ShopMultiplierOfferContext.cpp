/*
 * Prices and sells the next step of the multiplier. A refresh reads the owned amount, derives from
 * it the target, the transaction id and the price, and then runs the game's simulation. Buy works
 * on that stored id and price, so it refreshes first when the owned amount has moved, and again
 * after the transaction.
 */
#include "game/screens/ShopMultiplierOfferContext.h"

#include "engine/Numerics.h"
#include "framework/TransactionEngine.h"
#include "framework/LocaHelper.h"
#include "framework/PromotionFacade.h"
#include "framework/TransactionDefinition.h"
#include "game/QelGame.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ScreenData.h"

namespace qel::display {

ShopMultiplierOfferContext::ShopMultiplierOfferContext(QelGameContext* gameContext) : gameContext(gameContext) {
    refreshInformation();
}

ShopMultiplierOfferContext::~ShopMultiplierOfferContext() = default;

void ShopMultiplierOfferContext::refreshInformation() {
    FromMultiplier = static_cast<double>(ItemAmount(MultiplierItem));
    transactionId.clear();
    if (FromMultiplier.Get() < MAX_MULTIPLIER) {
        ToMultiplier = FromMultiplier.Get() + 1;
        transactionId = StepPrefix + engine::num::FormatInvariant(FromMultiplier.Get());
        auto* data = LoadedTransactions();
        // With no definition for the step, Price keeps its earlier value while the id stays set;
        // Buy looks the definition up again before it uses either.
        if (data && data->ContainsTransactionDefinition(transactionId)) {
            const auto step = data->GetTransactionDefinition(transactionId);
            Price = step->Cost ? static_cast<double>(step->Cost->Amount) : 0.0;
        }
    } else {
        // 0 stands for "no further step". The id cleared above is what stops Buy here, as Price is
        // not reset.
        ToMultiplier = 0;
    }
    QelGame* game = gameContext ? gameContext->Model() : QelGame::Instance();
    if (game) game->Simulate();
}

void ShopMultiplierOfferContext::Update(float) {
    auto* promotions = pryl::PromotionFacade::Instance();
    // A missing facade also ends as an empty optional, so a set income implies that promotions is
    // not null. Without a running promotion TimeLeft keeps its last text.
    const auto income = promotions ? promotions->GetCurrentPromo("IsIncomePromo") : std::nullopt;
    if (income)
        TimeLeft = pryl::LocaHelper::AsTimeString(promotions->GetRemainingPromoTime(*income), true, false, false);
}

void ShopMultiplierOfferContext::Buy() {
    // The multiplier may have moved since the offer was shown: sell the step
    // from where it stands now.
    if (static_cast<double>(ItemAmount(MultiplierItem)) != FromMultiplier.Get()) refreshInformation();
    auto* data = LoadedTransactions();
    // At the maximum there is no step to sell.
    if (transactionId.empty() || !data || !data->ContainsTransactionDefinition(transactionId)) return;
    // Premium equal to the price is enough: at a price of 50, owning 50 goes on to the
    // transaction, while 49 opens the purchase box asking for 50.
    if (ItemAmount("Premium") < Price.Get()) {
        if (gameContext) gameContext->ToggleIapShop("Premium", static_cast<int>(Price.Get()));
        return;
    }
    data->ExecuteTransaction(transactionId, true, true, 1);
    // Reads the owned amount again instead of adding one, so a transaction that changed nothing
    // leaves the offer on the same step.
    refreshInformation();
}

}  // namespace qel::display
