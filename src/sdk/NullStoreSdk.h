#pragma once
// The store of a headless, offline run: it cannot be reached. Connect fails
// at once, no product is ever fetched, so the game sells nothing and every
// purchase ends as failed; nothing is ever charged or pending.
#include <memory>
#include <mutex>

#include "sdk/StoreSdk.h"

namespace sdk {

class NullStoreSdk : public StoreSdk {
public:
    static constexpr const char* UnavailableMessage = "Store not available";

    void SetListener(std::shared_ptr<StoreListener> listener) override;
    void SetProcessPendingOrdersOnFetch(bool) override {}
    void Connect(ConnectCallback done) override;
    void FetchProducts(const std::vector<StoreProductDefinition>& products) override;
    void FetchPurchases() override;
    void PurchaseProduct(const std::string& productId) override;
    void ConfirmPurchase(const StoreOrder& order) override;
    void RestoreTransactions(RestoreCallback done) override;
    std::optional<StoreProduct> GetProductById(const std::string&) const override { return std::nullopt; }

private:
    std::shared_ptr<StoreListener> current() const;

    mutable std::mutex mutex;
    std::shared_ptr<StoreListener> listener;
};

}  // namespace sdk
