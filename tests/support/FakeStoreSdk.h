#pragma once
// A scriptable phone store. It sells the products added to its catalogue;
// a purchase pays (a pending order follows), fails, is cancelled by the
// player, or is held until the test emits something. Orders stay pending
// until the game confirms them, so a fetch of purchases hands them out again,
// as the real store does after a crash or a failed confirmation.
//
//   testsupport::InstalledStore store;              // installed now, removed at the end
//   store.Fake->AddProduct("gems_small", "Small gems", "USD", 0.99, "$0.99");
//   store.Fake->EventMode = ReplyMode::FromThread;  // events from a store thread
//   store.Fake->NextPurchase = FakeStoreSdk::Outcome::Cancel;
//
// Events (and the answers of Connect and RestoreTransactions) come inside the
// call (Now), from a task thread (FromThread) or when the test calls
// DeliverEvents (Later). ~InstalledStore waits for the task threads.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/StoreSdk.h"
#include "support/ScriptedReply.h"

namespace testsupport {

class FakeStoreSdk : public sdk::StoreSdk {
public:
    enum class Outcome { Pay, Fail, Cancel, Hold };

    // Connect answers connected at once unless scripted otherwise.
    ScriptedReply<std::optional<std::string>> ConnectReply{std::nullopt};
    ReplyMode EventMode = ReplyMode::Now;
    // What the next purchases do.
    Outcome NextPurchase = Outcome::Pay;
    // Fetches of products that fail before one succeeds.
    int FailProductFetches = 0;

    void AddProduct(const std::string& id, const std::string& title, const std::string& currency, double price,
                    const std::string& priceText);
    // An order the store already holds (paid earlier, never confirmed).
    sdk::StoreOrder AddPendingOrder(const std::string& productId, std::string orderId = "");

    // Sends an event as the store would (in EventMode).
    void EmitPending(const sdk::StoreOrder& order);
    void EmitDisconnected(const std::string& message);
    // Answers the events held in Later mode, oldest first; how many.
    std::size_t DeliverEvents();

    // ---- what the game asked -------------------------------------------------------------
    std::vector<std::string> Purchases() const;
    std::vector<std::string> Confirmed() const;
    int ProductFetches() const;
    int PurchaseFetches() const;
    int Restores() const;
    bool ProcessPendingOnFetch() const;
    std::vector<sdk::StoreOrder> PendingOrders() const;

    // ---- sdk::StoreSdk -------------------------------------------------------------------
    void SetListener(std::shared_ptr<sdk::StoreListener> listener) override;
    void SetProcessPendingOrdersOnFetch(bool process) override;
    void Connect(ConnectCallback done) override;
    void FetchProducts(const std::vector<sdk::StoreProductDefinition>& products) override;
    void FetchPurchases() override;
    void PurchaseProduct(const std::string& productId) override;
    void ConfirmPurchase(const sdk::StoreOrder& order) override;
    void RestoreTransactions(RestoreCallback done) override;
    std::optional<sdk::StoreProduct> GetProductById(const std::string& productId) const override;

private:
    using Event = std::function<void(sdk::StoreListener&)>;
    void emit(Event event);
    void run(std::function<void()> action);

    mutable std::mutex mutex;
    std::shared_ptr<sdk::StoreListener> listener;
    std::vector<sdk::StoreProduct> catalogue;
    std::vector<std::string> fetched;
    std::vector<sdk::StoreOrder> orders;
    std::vector<std::string> purchases;
    std::vector<std::string> confirmed;
    std::deque<std::function<void()>> held;
    int nextOrder = 1;
    int productFetches = 0;
    int purchaseFetches = 0;
    int restores = 0;
    bool processPendingOnFetch = true;
};

class InstalledStore {
public:
    InstalledStore();
    ~InstalledStore();
    InstalledStore(const InstalledStore&) = delete;
    InstalledStore& operator=(const InstalledStore&) = delete;

    std::shared_ptr<FakeStoreSdk> Fake = std::make_shared<FakeStoreSdk>();
};

}  // namespace testsupport
