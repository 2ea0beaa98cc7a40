/*
 * Turns transaction ids into definitions and forwards the store calls to one purchase provider,
 * which is fetched from the default source at the first call that needs it. Every id passes
 * through definition() first; an id that has none is logged and gets a fixed fallback instead of a
 * store answer, except in the price difference, where the provider is still called and receives
 * null for it. The lifetime token decides whether a late purchase answer still reaches its caller.
 */
#include "platform/StorePurchases.h"

#include <optional>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"

namespace pryl {

StorePurchases::StorePurchases(DefaultProvider defaultProvider) : defaultProvider(std::move(defaultProvider)) {}

void StorePurchases::StartProvider() {
    // The pointer is kept but not owned, so the default source is asked again only after
    // SetProvider(nullptr), and the provider must outlive its use here.
    if (!purchaseProvider) purchaseProvider = &defaultProvider();
}

IPurchaseProvider& StorePurchases::Provider() {
    StartProvider();
    return *purchaseProvider;
}

std::shared_ptr<TransactionDefinition> StorePurchases::definition(const std::string& transactionId) const {
    auto* data = AppTransactions();
    if (!data || !data->ContainsTransactionDefinition(transactionId)) {
        engine::Log::Error("PlatformManager: no transaction definition for the product " + transactionId);
        return nullptr;
    }
    return data->GetTransactionDefinition(transactionId);
}

void StorePurchases::Purchase(const std::string& transactionId, PurchaseCallback callback) {
    auto product = definition(transactionId);
    if (!product) {
        if (callback) callback(false, false, std::nullopt);
        return;
    }
    // The callback travels with its own purchase: a second purchase refused
    // while the first runs never takes the first one's answer.
    std::weak_ptr<int> alive = purchaseLifeToken;
    // The closure holds the weak token and the callback but not this, so it can run after the
    // object is gone; the expired token then swallows the answer.
    Provider().Purchase(std::move(product), [alive, callback = std::move(callback)](
                                                bool purchaseSuccess, bool validationSuccess,
                                                const std::optional<std::string>& orderId) {
        if (!alive.expired() && callback) callback(purchaseSuccess, validationSuccess, orderId);
    });
}

// Asks without fetching the default provider, so the result is false while none has been set or
// fetched.
bool StorePurchases::ProviderInitialized() const { return purchaseProvider && purchaseProvider->GetInitializedStatus(); }

void StorePurchases::RestorePurchases() { Provider().RestorePurchases(); }

std::pair<std::string, bool> StorePurchases::GetAsRealMoneyString(const std::string& transactionId) {
    if (auto product = definition(transactionId)) return Provider().GetAsRealMoneyString(*product);
    return {engine::Localization::Instance().Translate("UnloadedIAPPrice").value_or("No Internet"), false};
}

std::string StorePurchases::GetCurrency(const std::string& transactionId) {
    if (auto product = definition(transactionId)) return Provider().GetCurrency(*product);
    return "USD";
}

std::int64_t StorePurchases::GetPrice(const std::string& transactionId) {
    if (auto product = definition(transactionId)) return Provider().GetPrice(*product);
    return 0;
}

std::string StorePurchases::GetAsRealMoneyDiffString(const std::string& transactionId1,
                                                     const std::string& transactionId2) {
    auto first = definition(transactionId1);
    auto second = definition(transactionId2);
    return Provider().GetAsRealMoneyDiffString(first.get(), second.get());
}

}  // namespace pryl
