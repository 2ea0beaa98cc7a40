/*
 * Answers each request at once as unavailable, through the callback or the current listener.
 * Without a listener, those events are dropped.
 */
#include "sdk/NullStoreSdk.h"

#include <utility>

namespace sdk {

void NullStoreSdk::SetListener(std::shared_ptr<StoreListener> next) {
    std::lock_guard lock(mutex);
    listener = std::move(next);
}

// The returned pointer keeps the listener alive through its event, even if SetListener replaces it
// meanwhile, and the event runs without the lock.
std::shared_ptr<StoreListener> NullStoreSdk::current() const {
    std::lock_guard lock(mutex);
    return listener;
}

void NullStoreSdk::Connect(ConnectCallback done) {
    if (done) done(std::string(UnavailableMessage));
}

void NullStoreSdk::FetchProducts(const std::vector<StoreProductDefinition>& products) {
    if (auto l = current()) l->OnProductsFetchFailed(products, UnavailableMessage);
}

void NullStoreSdk::FetchPurchases() {
    // An empty list, not a failure: there are no purchases to handle.
    if (auto l = current()) l->OnPurchasesFetched({});
}

void NullStoreSdk::PurchaseProduct(const std::string& productId) {
    StoreOrder order;
    order.Cart = {productId};
    order.Pending = false;
    if (auto l = current()) l->OnPurchaseFailed(order, "The store cannot be reached", "PurchasingUnavailable");
}

void NullStoreSdk::ConfirmPurchase(const StoreOrder& order) {
    // The failure arrives through the confirmation event, with the message set, so a listener must
    // check that message.
    if (auto l = current()) l->OnPurchaseConfirmed(order, std::string(UnavailableMessage));
}

void NullStoreSdk::RestoreTransactions(RestoreCallback done) {
    if (done) done(false, std::string(UnavailableMessage));
}

}  // namespace sdk
