/*
 * Plays the store from lists in memory: a request is recorded and its outcome worked out under the
 * mutex, and the resulting event goes out after the lock is released. Events pass through emit,
 * which picks the current listener, and then run, which picks the thread or the queue. A product
 * can be looked up only after a fetch has found it, and an order leaves the pending list once it
 * is confirmed.
 */
#include "support/FakeStoreSdk.h"

#include <algorithm>
#include <utility>

#include "sdk/Services.h"
#include "sdk/TaskThreads.h"

namespace testsupport {

// Fills the catalogue only; GetProductById answers nullopt until FetchProducts has found this id.
// If an id is added twice, searches stop at the first entry.
void FakeStoreSdk::AddProduct(const std::string& id, const std::string& title, const std::string& currency,
                              double price, const std::string& priceText) {
    std::lock_guard lock(mutex);
    catalogue.push_back({id, {title, currency, price, priceText}});
}

sdk::StoreOrder FakeStoreSdk::AddPendingOrder(const std::string& productId, std::string orderId) {
    std::lock_guard lock(mutex);
    sdk::StoreOrder order;
    // Shares its counter with PurchaseProduct, and a given id leaves the counter alone. On a new
    // fake, an empty id gives "GPA.old-1" and the next purchase is "GPA.order-2".
    order.TransactionId = orderId.empty() ? "GPA.old-" + std::to_string(nextOrder++) : std::move(orderId);
    order.Cart = {productId};
    order.Receipt = "receipt-secret-" + order.TransactionId;
    orders.push_back(order);
    return order;
}

// Runs the action with the mutex released, because a listener may call back into this class and
// its methods lock the same non-recursive mutex.
void FakeStoreSdk::run(std::function<void()> action) {
    ReplyMode mode;
    {
        std::lock_guard lock(mutex);
        mode = EventMode;
        if (mode == ReplyMode::Later) {
            held.push_back(std::move(action));
            return;
        }
    }
    if (mode == ReplyMode::Now) {
        action();
    } else {
        sdk::TaskThreads::Run(std::move(action));
    }
}

void FakeStoreSdk::emit(Event event) {
    std::shared_ptr<sdk::StoreListener> l;
    {
        std::lock_guard lock(mutex);
        // The listener is chosen when the event is emitted, not when it is delivered. A held event
        // therefore still reaches the earlier listener after SetListener, and the captured
        // shared_ptr keeps that listener alive. Without a listener the event is dropped, not
        // queued.
        l = listener;
    }
    if (!l) return;
    run([l, event = std::move(event)] { event(*l); });
}

void FakeStoreSdk::EmitPending(const sdk::StoreOrder& order) {
    emit([order](sdk::StoreListener& l) { l.OnPurchasePending(order); });
}

void FakeStoreSdk::EmitDisconnected(const std::string& message) {
    emit([message](sdk::StoreListener& l) { l.OnDisconnected(message); });
}

// Takes one action at a time and runs it unlocked, so an action can queue more events, which are
// delivered and counted in the same call. Two held events, the first of which queues another, give
// 3.
std::size_t FakeStoreSdk::DeliverEvents() {
    std::size_t n = 0;
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard lock(mutex);
            if (held.empty()) return n;
            next = std::move(held.front());
            held.pop_front();
        }
        next();
        ++n;
    }
}

std::vector<std::string> FakeStoreSdk::Purchases() const {
    std::lock_guard lock(mutex);
    return purchases;
}
std::vector<std::string> FakeStoreSdk::Confirmed() const {
    std::lock_guard lock(mutex);
    return confirmed;
}
int FakeStoreSdk::ProductFetches() const {
    std::lock_guard lock(mutex);
    return productFetches;
}
int FakeStoreSdk::PurchaseFetches() const {
    std::lock_guard lock(mutex);
    return purchaseFetches;
}
int FakeStoreSdk::Restores() const {
    std::lock_guard lock(mutex);
    return restores;
}
bool FakeStoreSdk::ProcessPendingOnFetch() const {
    std::lock_guard lock(mutex);
    return processPendingOnFetch;
}
std::vector<sdk::StoreOrder> FakeStoreSdk::PendingOrders() const {
    std::lock_guard lock(mutex);
    std::vector<sdk::StoreOrder> pending;
    for (const auto& o : orders)
        if (o.Pending) pending.push_back(o);
    return pending;
}

void FakeStoreSdk::SetListener(std::shared_ptr<sdk::StoreListener> next) {
    std::lock_guard lock(mutex);
    listener = std::move(next);
}

void FakeStoreSdk::SetProcessPendingOrdersOnFetch(bool process) {
    std::lock_guard lock(mutex);
    processPendingOnFetch = process;
}

void FakeStoreSdk::Connect(ConnectCallback done) {
    // Follows the mode scripted in ConnectReply, not EventMode, and never enters the held queue
    // that DeliverEvents empties.
    ConnectReply.Reply([done](const std::optional<std::string>& error) {
        if (done) done(error);
    });
}

void FakeStoreSdk::FetchProducts(const std::vector<sdk::StoreProductDefinition>& products) {
    std::vector<sdk::StoreProduct> found;
    std::vector<sdk::StoreProductDefinition> failed;
    {
        std::lock_guard lock(mutex);
        ++productFetches;
        // A scripted failure refuses the whole request, including products in the catalogue, and
        // uses up one count. With 2 set, the third call is the first to search the catalogue.
        if (FailProductFetches > 0) {
            --FailProductFetches;
            failed = products;
        } else {
            for (const auto& wanted : products) {
                auto it = std::find_if(catalogue.begin(), catalogue.end(),
                                       [&](const sdk::StoreProduct& p) { return p.Id == wanted.Id; });
                if (it == catalogue.end()) {
                    failed.push_back(wanted);
                } else {
                    found.push_back(*it);
                    if (std::find(fetched.begin(), fetched.end(), it->Id) == fetched.end()) fetched.push_back(it->Id);
                }
            }
        }
    }
    // A mixed request sends two events, the found products first. An empty request sends none.
    if (!found.empty()) emit([found](sdk::StoreListener& l) { l.OnProductsFetched(found); });
    if (!failed.empty())
        emit([failed](sdk::StoreListener& l) { l.OnProductsFetchFailed(failed, "ProductUnavailable"); });
}

void FakeStoreSdk::FetchPurchases() {
    {
        std::lock_guard lock(mutex);
        ++purchaseFetches;
    }
    // PendingOrders locks the mutex itself, so the counting block has to end first. The event is
    // sent even when nothing is pending.
    auto pending = PendingOrders();
    emit([pending](sdk::StoreListener& l) { l.OnPurchasesFetched(pending); });
}

void FakeStoreSdk::PurchaseProduct(const std::string& productId) {
    Outcome outcome;
    sdk::StoreOrder order;
    {
        std::lock_guard lock(mutex);
        purchases.push_back(productId);
        // Read without being reset, so the outcome holds for later purchases until the test
        // changes it.
        outcome = NextPurchase;
        order.TransactionId = "GPA.order-" + std::to_string(nextOrder++);
        order.Cart = {productId};
        order.Receipt = "receipt-secret-" + order.TransactionId;
        order.Pending = outcome == Outcome::Pay;
        // Only a paid order is stored. A failed, cancelled or held purchase still uses an order
        // number and appears in Purchases, but FetchPurchases never returns it.
        if (outcome == Outcome::Pay) orders.push_back(order);
    }
    switch (outcome) {
        case Outcome::Pay:
            EmitPending(order);
            break;
        case Outcome::Fail:
            emit([order](sdk::StoreListener& l) { l.OnPurchaseFailed(order, "Payment declined", "PaymentDeclined"); });
            break;
        case Outcome::Cancel:
            emit([order](sdk::StoreListener& l) { l.OnPurchaseFailed(order, "Cancelled by the player", "UserCancelled"); });
            break;
        case Outcome::Hold:
            break;
    }
}

void FakeStoreSdk::ConfirmPurchase(const sdk::StoreOrder& order) {
    {
        std::lock_guard lock(mutex);
        // Recorded before the search for a match, so repeated and unknown ids are listed too, and
        // they are still answered as confirmed.
        confirmed.push_back(order.TransactionId);
        for (auto& o : orders)
            if (o.TransactionId == order.TransactionId) o.Pending = false;
    }
    emit([order](sdk::StoreListener& l) { l.OnPurchaseConfirmed(order, std::nullopt); });
}

void FakeStoreSdk::RestoreTransactions(RestoreCallback done) {
    {
        std::lock_guard lock(mutex);
        ++restores;
    }
    // Goes through run directly because the answer belongs to the callback and has to come even
    // when no listener is set.
    run([done] {
        if (done) done(true, std::nullopt);
    });
}

std::optional<sdk::StoreProduct> FakeStoreSdk::GetProductById(const std::string& productId) const {
    std::lock_guard lock(mutex);
    if (std::find(fetched.begin(), fetched.end(), productId) == fetched.end()) return std::nullopt;
    for (const auto& p : catalogue)
        if (p.Id == productId) return p;
    return std::nullopt;
}

InstalledStore::InstalledStore() { sdk::Services::SetStore(Fake); }

InstalledStore::~InstalledStore() {
    // The store stays registered during the wait, so actions still running on task threads can
    // find it while they finish.
    sdk::TaskThreads::WaitIdle(5.0);
    sdk::Services::SetStore(nullptr);
}

}  // namespace testsupport
