#pragma once
// Store purchases of the platform manager: transaction ids looked up as the
// data manager's definitions, and each purchase's one answer handed back to
// its own caller.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/IPurchaseProvider.h"

namespace pryl {

class StorePurchases {
public:
    // The provider used while none is set (the component on the manager's object).
    using DefaultProvider = std::function<IPurchaseProvider&()>;
    explicit StorePurchases(DefaultProvider defaultProvider);

    // The set provider, else the default one (fetched at the first need).
    IPurchaseProvider& Provider();
    // Not owned; null goes back to the default one.
    void SetProvider(IPurchaseProvider* provider) { purchaseProvider = provider; }
    void StartProvider();
    // Buys the product of the transaction definition; the callback gets the
    // one answer of this purchase on the main thread (an id without
    // definition answers failure at once).
    void Purchase(const std::string& transactionId, PurchaseCallback callback);
    // At least one product has been fetched from the store.
    bool ProviderInitialized() const;
    void RestorePurchases();
    // (price text, a real price); an id without definition gives the placeholder.
    std::pair<std::string, bool> GetAsRealMoneyString(const std::string& transactionId);
    std::string GetCurrency(const std::string& transactionId);
    std::int64_t GetPrice(const std::string& transactionId);
    std::string GetAsRealMoneyDiffString(const std::string& transactionId1, const std::string& transactionId2);

private:
    // The definition of the id; null (logged) without one.
    std::shared_ptr<TransactionDefinition> definition(const std::string& transactionId) const;

    DefaultProvider defaultProvider;
    IPurchaseProvider* purchaseProvider = nullptr;
    // Answers from a provider that outlives this object see it expired.
    std::shared_ptr<int> purchaseLifeToken = std::make_shared<int>(0);
};

}  // namespace pryl
