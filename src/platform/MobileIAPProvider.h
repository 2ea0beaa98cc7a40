#pragma once
// The purchase provider over the phone store (sdk::Services::Store()), a
// component on the platform manager's object.
//
// The store link: once the data are loaded the products (one per distinct
// "SKU", the first definition of each in definition order) are fetched;
// failed fetches are tried again on the next frame up to five times, then
// everything starts again after 30 s; a lost connection (or a failed connect)
// starts again after 10 s.
//
// An order: the purchase remembers its transaction id in "LastPurchaseId"
// (on disk before the store is asked); the store's pending order grants the
// product by executing its transaction (buy and consume, amount 1), then a
// cloud save runs, and only when it succeeded locally and remotely is the
// order confirmed with the store and its revenue reported. An unconfirmed
// order comes back through recovery: every fetch of purchases (after the
// products, on every return to the foreground, after a restore) queues the
// pending orders, which are completed one at a time, never beside a purchase.
//
// Each order is granted once: PurchaseOrderLedger remembers the grants, so an
// order delivered again (twice in a row, after a failed cloud save, after a
// restart) is saved and confirmed without a second grant. Receipts are never
// logged.
//
// The store reports on its own threads; every event is handed to the main
// thread (MainThreadDispatcher) and dropped there once this component is gone.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/OrderedMap.h"
#include "engine/Routine.h"
#include "platform/IPurchaseProvider.h"
#include "sdk/StoreSdk.h"

namespace pryl {

class DataManager;

class MobileIAPProvider : public engine::Component, public IPurchaseProvider {
public:
    static constexpr const char* LAST_PURCHASE_KEY = "LastPurchaseId";
    // Prefix of the stored setting that keeps a SKU's last price text. The
    // SKU alone would be a setting name the store (or a campaign) chooses,
    // and could overwrite any other setting.
    static constexpr const char* PRICE_TEXT_KEY_PREFIX = "IAPPriceText_";
    static constexpr int MaxProductFetchRetries = 5;
    static constexpr float DisconnectRetryDelay = 10.0f;
    static constexpr float FetchFailedRetryDelay = 30.0f;

    // Where purchases reach attribution (the attribution set-up connects
    // here); unset, they are only tracked.
    struct AttributionReports {
        // (product id, currency code, quantity, unit price without VAT)
        std::function<void(const std::string&, const std::string&, int, double)> Purchase;
        // (revenue in the store currency after the store's share, product id)
        std::function<void(double, const std::string&)> AddIapRevenue;
    };
    static AttributionReports& Attribution();

    MobileIAPProvider();
    ~MobileIAPProvider() override;

    // ---- IPurchaseProvider ------------------------------------------------------
    void Purchase(std::shared_ptr<TransactionDefinition> product, PurchaseCallback callback) override;
    std::pair<std::string, bool> GetAsRealMoneyString(const TransactionDefinition& product) override;
    std::string GetAsRealMoneyDiffString(const TransactionDefinition* product1,
                                         const TransactionDefinition* product2) override;
    void RestorePurchases() override;
    std::string GetCurrency(const TransactionDefinition& product) override;
    std::int64_t GetPrice(const TransactionDefinition& product) override;
    bool GetInitializedStatus() const override { return !fetchedSkus.empty(); }

    // The price text with its cents as a superscript ("$4.99" -> "$4" and a
    // raised "99"; "4,00 €" -> "4 €"; "¥600" as it is).
    static std::string FormatPriceText(const std::string& priceText);
    // An amount of money in whole cents, rounded to the nearest cent (halves
    // up, as on paper: 1.005 is 101), not truncated (19.99 is 1999, not 1998).
    static std::int32_t WholeCents(double amount);

    // ---- state, for screens and tests -------------------------------------------
    bool PurchaseInProgress() const { return purchaseInProgress; }
    bool RecoverInProgress() const { return recoverInProgress; }
    bool IsInInit() const { return isInInit; }
    float InitRetryDelay() const { return initRetryDelay; }
    std::size_t RecoveryQueueLength() const { return recoveryQueue.size(); }
    const std::vector<std::shared_ptr<TransactionDefinition>>& Products() const { return transactionsWithSKUs; }

    void Awake() override;
    void Update(float deltaTime) override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    class StoreEvents;
    struct Link;

    engine::Routine iapInit();
    void connect();
    void onConnected(const std::optional<std::string>& error);
    void fetchProducts(const std::vector<sdk::StoreProductDefinition>& products);
    void onDisconnected(const std::string& message);
    void onProductsFetched(const std::vector<sdk::StoreProduct>& products);
    void onProductsFetchFailed(const std::vector<sdk::StoreProductDefinition>& failed, const std::string& reason);
    void onPurchasePending(const sdk::StoreOrder& order);
    void onPurchaseConfirmed(const sdk::StoreOrder& order, const std::optional<std::string>& error);
    void onPurchaseFailed(const sdk::StoreOrder& order, const std::string& details, const std::string& reason);
    void onPurchasesFetched(const std::vector<sdk::StoreOrder>& orders);
    void fetchPurchases();

    // Executes the grant (unless the order's goods are already held) and
    // starts the cloud save whose answer completes the order.
    void grantAndSave(const sdk::StoreOrder& order);
    engine::Routine saveForOrder();
    void onPurchaseValidated(bool localSuccess, bool remoteSuccess);
    // Whether the save that just answered holds the grant for good: saved to
    // the cloud, or saved locally where there is no cloud to save to (cloud
    // save off, or a device not registered with it yet).
    bool grantSaved(bool localSuccess, bool remoteSuccess) const;
    // The grant could not be executed: the order stays unconfirmed.
    void grantFailed(const std::string& why);
    void startRecovery();
    engine::Routine processNextRecoveryItem();
    void recoverPendingOrder(const sdk::StoreOrder& order);
    void queueForRecovery(const sdk::StoreOrder& order);
    void finishManualRestore();
    void deleteLastPurchaseId();
    void answer(bool purchaseSuccess, bool validationSuccess, const std::optional<std::string>& transactionId);

    std::shared_ptr<TransactionDefinition> productForSku(const std::string& sku) const;
    static std::string skuOf(const TransactionDefinition& product);
    DataManager* dataManager() const;

    std::shared_ptr<Link> link;
    std::shared_ptr<StoreEvents> events;
    bool controllerObtained = false;

    PurchaseCallback purchaseCallback;
    bool manualRestorePurchasesTriggered = false;
    bool purchaseInProgress = false;
    bool recoverInProgress = false;
    std::shared_ptr<TransactionDefinition> currentTransactionDefinition;
    std::optional<std::string> currentTransactionId;
    std::optional<std::string> recoveredProduct;
    bool isInInit = false;
    float initRetryDelay = 0;
    // The last failure to reach the store that was logged; none once connected.
    std::optional<std::string> lastConnectError;
    int productFetchRetryCount = 0;
    // A fetch of products is on its way, or a failed one is fetched again next frame.
    bool productFetchInFlight = false;
    std::vector<sdk::StoreProductDefinition> refetchNextFrame;
    std::deque<sdk::StoreOrder> recoveryQueue;
    std::optional<sdk::StoreOrder> lastPendingOrder;
    std::vector<std::shared_ptr<TransactionDefinition>> transactionsWithSKUs;
    engine::OrderedMap<std::string, bool> purchasedThisSession;
    std::unordered_set<std::string> fetchedSkus;
    bool recoveryRoutineRunning = false;
    // The last start found no product with a SKU.
    bool nothingToSell = false;
    engine::RoutineHandle initRoutine;
};

}  // namespace pryl
