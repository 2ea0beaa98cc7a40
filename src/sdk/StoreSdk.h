#pragma once
// The phone store's in-app purchase service: a connection, product data for
// the ids the game sells, purchases, pending orders the game must confirm
// once it has granted them, and a restore of earlier orders.
//
// The service reports through one listener, from threads of its own: the
// connection was lost, products were fetched or failed to, an order is
// pending (the player paid, or an earlier order was never confirmed), an
// order was confirmed or failed, and the orders fetched on request. The
// listener only hands the events to the main thread. Answers to Connect and
// RestoreTransactions come on such threads too.
//
// An order carries the store's receipt: proof of payment, never to be logged.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

enum class StoreProductType { Consumable, NonConsumable, Subscription };

struct StoreProductDefinition {
    std::string Id;
    StoreProductType Type = StoreProductType::Consumable;
    bool operator==(const StoreProductDefinition&) const = default;
};

// What the store tells about a product, in the player's currency.
struct StoreProductMetadata {
    std::string LocalizedTitle;
    // ISO 4217; may be empty.
    std::string IsoCurrencyCode;
    double LocalizedPrice = 0;
    // The price as the store writes it ("$4.99", "4,99 €").
    std::string LocalizedPriceString;
};

struct StoreProduct {
    std::string Id;
    StoreProductMetadata Metadata;
};

struct StoreOrder {
    // The store's order id.
    std::string TransactionId;
    // Product ids; the first names the product.
    std::vector<std::string> Cart;
    // Proof of payment (sensitive).
    std::string Receipt;
    // Still waiting for the game's confirmation.
    bool Pending = true;

    std::string ProductId() const { return Cart.empty() ? std::string() : Cart.front(); }
};

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnDisconnected(const std::string& message) = 0;
    virtual void OnProductsFetched(const std::vector<StoreProduct>& products) = 0;
    virtual void OnProductsFetchFailed(const std::vector<StoreProductDefinition>& failed, const std::string& reason) = 0;
    virtual void OnPurchasePending(const StoreOrder& order) = 0;
    // error set: the confirmation failed.
    virtual void OnPurchaseConfirmed(const StoreOrder& order, const std::optional<std::string>& error) = 0;
    virtual void OnPurchaseFailed(const StoreOrder& order, const std::string& details, const std::string& reason) = 0;
    virtual void OnPurchasesFetched(const std::vector<StoreOrder>& orders) = 0;
};

class StoreSdk {
public:
    // nullopt: connected; else why not.
    using ConnectCallback = std::function<void(const std::optional<std::string>& error)>;
    using RestoreCallback = std::function<void(bool success, const std::optional<std::string>& error)>;

    virtual ~StoreSdk() = default;

    // Held by shared_ptr, so one removed while an event is on its way stays
    // alive until that event has been delivered.
    virtual void SetListener(std::shared_ptr<StoreListener> listener) = 0;
    // Off: pending orders found by a fetch of purchases are left to the game.
    virtual void SetProcessPendingOrdersOnFetch(bool process) = 0;
    virtual void Connect(ConnectCallback done) = 0;
    virtual void FetchProducts(const std::vector<StoreProductDefinition>& products) = 0;
    virtual void FetchPurchases() = 0;
    virtual void PurchaseProduct(const std::string& productId) = 0;
    virtual void ConfirmPurchase(const StoreOrder& order) = 0;
    virtual void RestoreTransactions(RestoreCallback done) = 0;
    // The fetched product, or nullopt.
    virtual std::optional<StoreProduct> GetProductById(const std::string& productId) const = 0;
};

}  // namespace sdk
