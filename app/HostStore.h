#pragma once
// The host's stand-in for the phone store (qel --store): it is always
// reachable, knows every product the game asks for and accepts every
// purchase at once, charging nothing. An order stays pending until the game
// confirms it, as with the real store, so a purchase the game has not yet
// confirmed is handed out again by the next fetch of purchases.
//
// Prices are the real-money costs of the game's transaction definitions
// ("RLM" cost amounts are cents), found by their "SKU"; a product without
// one costs $0.99. Events reach the listener inside the call (the listener
// hands them to the main thread itself).
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/StoreSdk.h"

namespace qel::host {

class HostStore : public sdk::StoreSdk {
public:
    // Reads the prices from the transaction definitions asset.
    static std::shared_ptr<HostStore> FromAssets();

    explicit HostStore(std::map<std::string, double> pricesBySku) : prices(std::move(pricesBySku)) {}

    void SetListener(std::shared_ptr<sdk::StoreListener> listener) override;
    void SetProcessPendingOrdersOnFetch(bool) override {}
    void Connect(ConnectCallback done) override;
    void FetchProducts(const std::vector<sdk::StoreProductDefinition>& products) override;
    void FetchPurchases() override;
    void PurchaseProduct(const std::string& productId) override;
    void ConfirmPurchase(const sdk::StoreOrder& order) override;
    void RestoreTransactions(RestoreCallback done) override;
    std::optional<sdk::StoreProduct> GetProductById(const std::string& productId) const override;

private:
    std::shared_ptr<sdk::StoreListener> current() const;
    sdk::StoreProduct product(const std::string& id) const;

    std::map<std::string, double> prices;
    mutable std::mutex mutex;
    std::shared_ptr<sdk::StoreListener> listener;
    std::vector<sdk::StoreOrder> pending;
    int orders = 0;
};

}  // namespace qel::host
