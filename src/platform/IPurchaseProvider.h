#pragma once
// A seller of real-money products. A product is a transaction definition
// with the property "SKU" (the store's product id); buying it executes that
// definition with buy and consume, amount 1, and nothing else grants it.
// The platform manager holds one provider and is the only one that asks it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace pryl {

struct TransactionDefinition;

// The one answer of a purchase, on the main thread. purchaseSuccess: the
// store sold the product and its transaction was executed; validationSucess:
// the cloud save after it succeeded locally and remotely; transactionId: the
// store's order id (nullopt on failure).
using PurchaseCallback = std::function<void(bool purchaseSuccess, bool validationSucess,
                                            const std::optional<std::string>& transactionId)>;

class IPurchaseProvider {
public:
    virtual ~IPurchaseProvider() = default;

    // Starts buying the product; the callback follows exactly once.
    virtual void Purchase(std::shared_ptr<TransactionDefinition> product, PurchaseCallback callback) = 0;
    // (price text, the text is a real price rather than a placeholder).
    virtual std::pair<std::string, bool> GetAsRealMoneyString(const TransactionDefinition& product) = 0;
    // The price of product2 minus that of product1, in product1's format.
    virtual std::string GetAsRealMoneyDiffString(const TransactionDefinition* product1,
                                                 const TransactionDefinition* product2) = 0;
    // A restore asked for by the player.
    virtual void RestorePurchases() = 0;
    // ISO currency code.
    virtual std::string GetCurrency(const TransactionDefinition& product) = 0;
    // Price in millionths of the currency unit.
    virtual std::int64_t GetPrice(const TransactionDefinition& product) = 0;
    // At least one product has been fetched from the store.
    virtual bool GetInitializedStatus() const = 0;
};

}  // namespace pryl
