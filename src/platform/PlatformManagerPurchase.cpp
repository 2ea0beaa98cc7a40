// The platform manager's purchase facade: transaction ids looked up as the
// data manager's definitions, and each purchase's one answer handed back to
// its own caller.
#include <utility>

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "framework/DataManager.h"
#include "framework/PrylMain.h"
#include "platform/MobileIAPProvider.h"
#include "platform/PlatformManager.h"

namespace pryl {

// Once purchaseProvider is set this does nothing, so repeated calls keep the same component.
void PlatformManager::StartPurchaseProvider() {
    if (!purchaseProvider) purchaseProvider = &gameObject().GetOrAddComponent<MobileIAPProvider>();
}

// Goes through StartPurchaseProvider first, so a purchase or price query made before an explicit
// start still has a provider to dereference.
IPurchaseProvider& PlatformManager::PurchaseProvider() {
    StartPurchaseProvider();
    return *purchaseProvider;
}

// A null result covers three cases: no main object, no data manager, or an id the data manager
// does not contain. The callers test for null and supply their own fallback.
std::shared_ptr<TransactionDefinition> PlatformManager::purchaseDefinition(const std::string& transactionId) const {
    auto* main = PrylMain<>::Instance();
    auto* data = main ? main->DataManager() : nullptr;
    if (!data || !data->ContainsTransactionDefinition(transactionId)) {
        engine::Log::Error("PlatformManager: no transaction definition for the product " + transactionId);
        return nullptr;
    }
    return data->GetTransactionDefinition(transactionId);
}

void PlatformManager::Purchase(const std::string& transactionId, PurchaseCallback callback) {
    auto definition = purchaseDefinition(transactionId);
    if (!definition) {
        // An unknown id is answered before Purchase returns, with both flags false and no order
        // id; the provider is neither created nor asked.
        if (callback) callback(false, false, std::nullopt);
        return;
    }
    // The callback travels with its own purchase: a second purchase refused
    // while the first runs never takes the first one's answer.
    std::weak_ptr<int> alive = purchaseLifeToken;
    // The lambda holds a plain this, so the weak token is tested before the manager is touched.
    // Once the token's object is gone, a late answer is dropped and the caller's callback does not
    // run.
    PurchaseProvider().Purchase(std::move(definition),
                                [this, alive, callback = std::move(callback)](
                                    bool purchaseSuccess, bool validationSuccess,
                                    const std::optional<std::string>& orderId) {
                                    if (!alive.expired())
                                        onAfterPurchase(callback, purchaseSuccess, validationSuccess, orderId);
                                });
}

void PlatformManager::onAfterPurchase(const PurchaseCallback& callback, bool purchaseSuccess, bool validationSuccess,
                                      const std::optional<std::string>& transactionId) {
    if (callback) callback(purchaseSuccess, validationSuccess, transactionId);
}

// Reports false while there is no provider, and does not create one just to answer.
bool PlatformManager::GetPurchaseProviderInitialized() const {
    return purchaseProvider && purchaseProvider->GetInitializedStatus();
}

void PlatformManager::RestorePurchases() { PurchaseProvider().RestorePurchases(); }

std::pair<std::string, bool> PlatformManager::GetAsRealMoneyString(const std::string& transactionId) {
    if (auto definition = purchaseDefinition(transactionId)) return PurchaseProvider().GetAsRealMoneyString(*definition);
    // The fallback text is the translation of "UnloadedIAPPrice", or "No Internet" when that key
    // has no translation; it is paired with false.
    return {engine::Localization::Instance().Translate("UnloadedIAPPrice").value_or("No Internet"), false};
}

std::string PlatformManager::GetCurrency(const std::string& transactionId) {
    if (auto definition = purchaseDefinition(transactionId)) return PurchaseProvider().GetCurrency(*definition);
    return "USD";
}

std::int64_t PlatformManager::GetPrice(const std::string& transactionId) {
    if (auto definition = purchaseDefinition(transactionId)) return PurchaseProvider().GetPrice(*definition);
    // An unknown id gives 0, matching the "USD" fallback of GetCurrency.
    return 0;
}

std::string PlatformManager::GetAsRealMoneyDiffString(const std::string& transactionId1,
                                                      const std::string& transactionId2) {
    auto first = purchaseDefinition(transactionId1);
    auto second = purchaseDefinition(transactionId2);
    // Either pointer is null when its id is unknown; unlike the single-product queries, this one
    // leaves that case to the provider. The two shared pointers keep the definitions alive during
    // the call.
    return PurchaseProvider().GetAsRealMoneyDiffString(first.get(), second.get());
}

}  // namespace pryl
