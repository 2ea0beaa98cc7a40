/*
 * Prices a bundle on construction and sells it on request. The constructor walks the results,
 * filling the rows and premiumValue, and needs the reference figures and the cost before it can
 * work out ValueMultiplier. Update refreshes the time left and the store price, not the value. Buy
 * branches on IsRLM: the store path finishes in a callback, the premium path within the call.
 */
#include "game/screens/ShopBundleOfferContext.h"

#include <cmath>
#include <cstdlib>

#include "engine/Log.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/KeyNotFoundError.h"
#include "framework/LocaHelper.h"
#include "framework/PromotionFacade.h"
#include "framework/PrylMain.h"
#include "framework/TransactionDefinition.h"
#include "game/Definitions.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ScreenData.h"
#include "platform/PlatformManager.h"

namespace qel::display {

namespace {

std::int32_t costOf(const pryl::TransactionDefinition& d) { return d.Cost ? d.Cost->Amount : 0; }


// A ratio that is no number (a price of 0) shows as 0.
double wholeRatio(double value) { return std::isfinite(value) ? std::nearbyint(value) : 0.0; }

}  // namespace

ShopBundleOfferContext::ShopBundleOfferContext(QelGameContext* gameContext, const std::string& transactionId)
    : gameContext(gameContext), transactionId(transactionId) {
    auto* data = LoadedTransactions();
    if (!data) throw pryl::KeyNotFoundError("no data for the bundle offer " + transactionId);
    transaction = data->GetTransactionDefinition(transactionId);
    // The reference is optional: without it both figures stay 0, their quotient is no number and a
    // real-money bundle shows a multiplier of 0.
    if (data->ContainsTransactionDefinition(ValueReference)) {
        const auto reference = data->GetTransactionDefinition(ValueReference);
        referenceValue = reference->Result ? reference->Result->Amount : 0;
        referenceCost = costOf(*reference);
    }
    // Set before UpdatePrices, which returns at once for a bundle that is not real money.
    IsRLM = transaction->Cost && transaction->Cost->Type == "RLM";
    UpdatePrices();
    AdditionalPremium = 0;
    if (const auto* key = transaction->Property("LocaKey")) Title = *key;
    const double cost = costOf(*transaction);
    PremiumPrice = cost;
    if (transaction->Results)
        for (const auto& result : *transaction->Results) {
            if (!result || !result->Type) continue;
            const std::string& type = *result->Type;
            if (type == "Premium") {
                AdditionalPremium = AdditionalPremium.Get() + result->Amount;
                premiumValue += result->Amount;
                continue;
            }
            // An item is worth the cost of the definition that bears its id: 3 of an item costing
            // 50 add 150. Without a definition it still gets its row below.
            if (data->ContainsTransactionDefinition(type))
                premiumValue += static_cast<double>(costOf(*data->GetTransactionDefinition(type))) * result->Amount;
            else
                engine::Log::Warning("ShopBundleOfferContext: " + transactionId + " grants " + type +
                                     ", which has no definition; it adds nothing to the bundle's value");
            const auto* resource = Definitions::RESOURCES.Find(type);
            Items.Add(std::make_shared<pryl::InventoryItemContext>(nullptr, type, resource ? resource->Icon : "",
                                                                   result->Amount, ""));
        }
    // Example: results worth 1200 at a cost of 500 give 2.4, so a premium bundle shows 2. Against
    // a reference of 100 for 50, which gives 2, a real-money bundle comes to 1.2 and shows 1.
    ValueMultiplier = IsRLM.Get() ? wholeRatio((premiumValue / cost) / (referenceValue / referenceCost))
                                  : wholeRatio(premiumValue / cost);
    // The division is on whole numbers, so the remainder is dropped: a cost of 499 gives 49
    // points.
    VipPoints = IsRLM.Get() ? static_cast<double>(std::abs(costOf(*transaction) / 10)) : 0.0;
    updateTimeLeft();
}

ShopBundleOfferContext::~ShopBundleOfferContext() = default;

void ShopBundleOfferContext::updateTimeLeft() {
    auto* promotions = pryl::PromotionFacade::Instance();
    const float left = promotions ? promotions->GetRemainingPromoTime(transactionId) : 0.0f;
    TimeLeft = pryl::LocaHelper::AsTimeString(left, true, false, false);
}

void ShopBundleOfferContext::Update(float) {
    updateTimeLeft();
    UpdatePrices();
}

void ShopBundleOfferContext::UpdatePrices() {
    if (!IsRLM.Get()) return;
    if (auto* p = pryl::AppPlatformManager()) RlmPrice = p->GetAsRealMoneyString(transactionId).first;
}

void ShopBundleOfferContext::Buy() {
    if (IsRLM.Get()) {
        auto* p = pryl::AppPlatformManager();
        if (!p) return;
        const std::string id = transactionId;
        // The callback takes a copy of the id and not this object, so it can still run after the
        // offer has been dropped.
        p->Purchase(id, [id](bool purchaseSuccess, bool validationSuccess, const std::optional<std::string>&) {
            // One success of the two is enough to go on; the promotion stays when both failed.
            if (!purchaseSuccess && !validationSuccess) return;
            if (auto* promotions = pryl::PromotionFacade::Instance()) promotions->ConsumePromo(id, false, "");
        });
        return;
    }
    if (PremiumPrice.Get() > ItemAmount("Premium")) {
        if (gameContext) gameContext->ToggleIapShop("Premium", static_cast<int>(PremiumPrice.Get()));
        return;
    }
    auto* data = LoadedTransactions();
    // A refused execution (the premium went meanwhile) keeps the promotion:
    // nothing was bought.
    if (!data || !data->ExecuteTransaction(transactionId, true, true, 1)) return;
    if (auto* promotions = pryl::PromotionFacade::Instance()) promotions->ConsumePromo(transactionId, false, "");
    Feedback = nullptr;
}

}  // namespace qel::display
