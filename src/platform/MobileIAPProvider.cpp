/*
 * Connects to the store, sells its products and turns pending store orders into goods, a save and
 * a confirmation. Store events pass through Link to the main thread, where the handlers share the
 * fetched SKUs, the two progress flags and the order being handled. Bought and recovered orders
 * take one path: grantAndSave, saveForOrder, onPurchaseValidated. A new grant is confirmed after
 * its save has succeeded, so an interrupted order stays pending and can come back. Orders that
 * must wait go into recoveryQueue and are handled one at a time, while Update repeats failed
 * starts.
 */
#include "platform/MobileIAPProvider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Numerics.h"
#include "engine/ResetRegistry.h"
#include "engine/Settings.h"
#include "framework/Constants.h"
#include "framework/DataManager.h"
#include "framework/GenericPopupContext.h"
#include "framework/KeyNotFoundError.h"
#include "framework/MainThreadDispatcher.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "framework/kaz/KazManager.h"
#include "framework/IPlatformManager.h"
#include "platform/PurchaseOrderLedger.h"
#include "framework/Tracking.h"
#include "sdk/Services.h"

namespace pryl {

namespace {

sdk::StoreSdk& store() { return sdk::Services::Store(); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Does nothing while there is no PrylMain or no popup manager. The restore popup is opened under
// this same name.
void closeGenericPopup() {
    auto* main = PrylMain<>::Instance();
    if (main && main->PopupManager()) main->PopupManager()->ClosePopup(GenericPopupContext::PopupName);
}

}  // namespace

// What the store's threads hold of this component: cleared on the main thread
// when it goes, and read only there.
struct MobileIAPProvider::Link {
    // Null once the component has been destroyed; queued actions then do nothing.
    MobileIAPProvider* Provider = nullptr;

    // Runs the action with the provider on the main thread, if it still lives then.
    static void Post(const std::shared_ptr<Link>& link, std::function<void(MobileIAPProvider&)> action) {
        // The captured shared_ptr keeps the Link alive even when the provider is gone, so the test
        // inside reads valid memory.
        MainThreadDispatcher::ExecuteOnMainThread([link, action = std::move(action)] {
            if (link->Provider) action(*link->Provider);
        });
    }
};

// Turns the store's callbacks into actions on the main thread. Each lambda copies its arguments,
// because it runs after the callback has returned and the store's references may no longer be
// valid.
class MobileIAPProvider::StoreEvents : public sdk::StoreListener {
public:
    explicit StoreEvents(std::shared_ptr<Link> link) : link(std::move(link)) {}

    void OnDisconnected(const std::string& message) override {
        Link::Post(link, [message](MobileIAPProvider& p) { p.onDisconnected(message); });
    }
    void OnProductsFetched(const std::vector<sdk::StoreProduct>& products) override {
        Link::Post(link, [products](MobileIAPProvider& p) { p.onProductsFetched(products); });
    }
    void OnProductsFetchFailed(const std::vector<sdk::StoreProductDefinition>& failed,
                               const std::string& reason) override {
        Link::Post(link, [failed, reason](MobileIAPProvider& p) { p.onProductsFetchFailed(failed, reason); });
    }
    void OnPurchasePending(const sdk::StoreOrder& order) override {
        Link::Post(link, [order](MobileIAPProvider& p) { p.onPurchasePending(order); });
    }
    void OnPurchaseConfirmed(const sdk::StoreOrder& order, const std::optional<std::string>& error) override {
        Link::Post(link, [order, error](MobileIAPProvider& p) { p.onPurchaseConfirmed(order, error); });
    }
    void OnPurchaseFailed(const sdk::StoreOrder& order, const std::string& details,
                          const std::string& reason) override {
        Link::Post(link,
                   [order, details, reason](MobileIAPProvider& p) { p.onPurchaseFailed(order, details, reason); });
    }
    void OnPurchasesFetched(const std::vector<sdk::StoreOrder>& orders) override {
        Link::Post(link, [orders](MobileIAPProvider& p) { p.onPurchasesFetched(orders); });
    }

private:
    std::shared_ptr<Link> link;
};

// Built on first use, so the reset registered during static initialisation can name it. Entries
// may be empty; onPurchaseValidated tests each before calling it.
MobileIAPProvider::AttributionReports& MobileIAPProvider::Attribution() {
    static AttributionReports reports;
    return reports;
}

// StoreEvents and the provider share one Link, so clearing Provider in one place silences every
// event still on its way.
MobileIAPProvider::MobileIAPProvider() : link(std::make_shared<Link>()) {
    link->Provider = this;
    events = std::make_shared<StoreEvents>(link);
}

// Repeats what OnDestroy does, for an object that goes without OnDestroy having run.
MobileIAPProvider::~MobileIAPProvider() { link->Provider = nullptr; }

void MobileIAPProvider::OnDestroy() {
    // The link is cut first, so events already queued are dropped. The listener is taken back only
    // if connect had set it.
    link->Provider = nullptr;
    if (controllerObtained) store().SetListener(nullptr);
}

DataManager* MobileIAPProvider::dataManager() const {
    auto* main = PrylMain<>::Instance();
    return main ? main->DataManager() : nullptr;
}

// A definition without the property gives an empty string, so callers that need a real SKU have to
// test for it.
std::string MobileIAPProvider::skuOf(const TransactionDefinition& product) {
    const std::string* sku = product.Property("SKU");
    return sku ? *sku : std::string();
}

std::shared_ptr<TransactionDefinition> MobileIAPProvider::productForSku(const std::string& sku) const {
    // iapInit keeps one definition per SKU, so the first match is the only one in this list.
    for (const auto& p : transactionsWithSKUs)
        if (skuOf(*p) == sku) return p;
    return nullptr;
}

// ---- the store link -------------------------------------------------------------------

void MobileIAPProvider::Awake() { initRoutine = StartRoutine(iapInit()); }

engine::Routine MobileIAPProvider::iapInit() {
    // Stays true after this routine has ended, through the connection and the product fetch, until
    // an answer or an error clears it. Otherwise Update, seeing no fetched SKUs, would start
    // another init during the wait.
    isInInit = true;
    // Without products the start is tried every frame; it is told once.
    if (!nothingToSell) engine::Log::Info("iapInit started");
    co_await engine::NextFrame{};
    while (!(dataManager() && dataManager()->DataLoaded())) co_await engine::NextFrame{};

    transactionsWithSKUs.clear();
    std::unordered_set<std::string> seen;
    for (const auto& definition : dataManager()->GetTransactionDefinitionsWithProperty("SKU")) {
        if (!definition) continue;
        // insert reports true only for a SKU not seen before, so of two definitions with the same
        // SKU the first is kept. recoverPendingOrder can still find the other through the last
        // purchase id.
        if (seen.insert(skuOf(*definition)).second) transactionsWithSKUs.push_back(definition);
    }
    if (transactionsWithSKUs.empty()) {
        if (!nothingToSell) engine::Log::Info("iapInit: no transaction definitions with a SKU, nothing to sell");
        nothingToSell = true;
        fetchedSkus.clear();
        // Lets Update start this routine again, so products that appear in the data later are
        // picked up.
        isInInit = false;
        co_return;
    }
    nothingToSell = false;
    connect();
}

void MobileIAPProvider::connect() {
    // The listener and the pending-order setting are set up once; a reconnection repeats only
    // Connect. The flag says that the store object is set up, not that a connection stands, so
    // Purchase also looks at fetchedSkus.
    if (!controllerObtained) {
        // Pending orders found by a fetch of purchases are ours to complete.
        store().SetProcessPendingOrdersOnFetch(false);
        // Set before Connect, so events raised while connecting already have a receiver.
        store().SetListener(events);
        controllerObtained = true;
    }
    // The callback holds the link, not this, since the answer may come after the component has
    // gone.
    std::shared_ptr<Link> l = link;
    store().Connect([l](const std::optional<std::string>& error) {
        Link::Post(l, [error](MobileIAPProvider& p) { p.onConnected(error); });
    });
}

void MobileIAPProvider::onConnected(const std::optional<std::string>& error) {
    if (error) {
        // The store is asked again every little while: a failure that lasts is told once.
        if (lastConnectError != *error)
            engine::Log::Warning("MobileIAPProvider: connecting to the store failed: " + *error);
        lastConnectError = *error;
        // An empty set makes Purchase refuse and is also what lets Update count down to the next
        // try.
        fetchedSkus.clear();
        isInInit = false;
        // Not at once again: a store that cannot be reached would be asked every frame.
        initRetryDelay = DisconnectRetryDelay;
        return;
    }
    // After a good connection the same error is news again and will be logged once more.
    lastConnectError.reset();
    engine::Log::Info("MobileIAPProvider: connected to the store");
    std::vector<sdk::StoreProductDefinition> products;
    for (const auto& p : transactionsWithSKUs) products.push_back({skuOf(*p), sdk::StoreProductType::Consumable});
    fetchProducts(products);
}

void MobileIAPProvider::fetchProducts(const std::vector<sdk::StoreProductDefinition>& products) {
    // Covers a refetch, when isInInit is already false: without this flag Update would start a
    // full init beside the running fetch.
    productFetchInFlight = true;
    store().FetchProducts(products);
}

void MobileIAPProvider::onProductsFetched(const std::vector<sdk::StoreProduct>& products) {
    productFetchInFlight = false;
    // Adds to what earlier fetches brought, so a refetch of only the failed products can complete
    // the set.
    for (const auto& p : products) fetchedSkus.insert(p.Id);
    productFetchRetryCount = 0;
    initRetryDelay = 0;
    isInInit = false;
    engine::Log::Info("MobileIAPProvider: fetched " + std::to_string(products.size()) + " products, " +
                      std::to_string(fetchedSkus.size()) + " of " + std::to_string(transactionsWithSKUs.size()) +
                      " available");
    // Both sides count distinct SKUs, so the sizes can be compared. With 3 of 5 products here the
    // purchases wait, until a refetch brings the rest or onProductsFetchFailed gives up on them.
    if (fetchedSkus.size() >= transactionsWithSKUs.size()) fetchPurchases();
}

void MobileIAPProvider::onProductsFetchFailed(const std::vector<sdk::StoreProductDefinition>& failed,
                                              const std::string& reason) {
    productFetchInFlight = false;
    ++productFetchRetryCount;
    std::string ids;
    for (const auto& f : failed) ids += (ids.empty() ? "" : ", ") + f.Id;
    engine::Log::Warning("MobileIAPProvider: product fetch failed for " + ids + " (" + reason + "), attempt " +
                         std::to_string(productFetchRetryCount) + "/" + std::to_string(MaxProductFetchRetries));
    isInInit = false;
    // With a limit of n, failures 1 to n each ask again and failure n + 1 gives up. A successful
    // fetch sets the count back to 0.
    if (productFetchRetryCount <= MaxProductFetchRetries) {
        // Only the products that failed are asked for again, on the next Update.
        refetchNextFrame = failed;
        return;
    }
    productFetchRetryCount = 0;
    if (!fetchedSkus.empty()) {
        // The store lacks some products: sell the others rather than none,
        // and complete their pending orders.
        engine::Log::Warning("MobileIAPProvider: all " + std::to_string(MaxProductFetchRetries) +
                             " product fetch retries failed for " + ids + ", selling the " +
                             std::to_string(fetchedSkus.size()) + " products the store has");
        fetchPurchases();
        return;
    }
    engine::Log::Warning("MobileIAPProvider: all " + std::to_string(MaxProductFetchRetries) +
                         " product fetch retries failed, full re-initialisation in 30 s");
    fetchedSkus.clear();
    // Update counts this down before it starts a full init again.
    initRetryDelay = FetchFailedRetryDelay;
}

void MobileIAPProvider::onDisconnected(const std::string& message) {
    engine::Log::Warning("MobileIAPProvider: store disconnected: " + message);
    // Purchases are refused from here until a new init has fetched the products again.
    fetchedSkus.clear();
    isInInit = false;
    initRetryDelay = DisconnectRetryDelay;
    productFetchRetryCount = 0;
}

void MobileIAPProvider::Update(float /*deltaTime*/) {
    // A waiting refetch comes before a restart. The restart delay runs down only while no product
    // is known and neither an init nor a fetch is under way.
    if (!refetchNextFrame.empty()) {
        // exchange empties the list in the same step, so the next frame does not send the request
        // a second time.
        fetchProducts(std::exchange(refetchNextFrame, {}));
    } else if (fetchedSkus.empty() && !isInInit && !productFetchInFlight) {
        // Unscaled time keeps the retry running while the game's time is stopped. With a delay of
        // 0 the first pass already falls to 0 or below and starts at once.
        initRetryDelay -= engine::Time::unscaledDeltaTime();
        if (initRetryDelay <= 0) {
            initRetryDelay = 0;
            // Ends what may be left of the earlier init, so two of them do not fill the product
            // list side by side.
            StopRoutine(initRoutine);
            initRoutine = StartRoutine(iapInit());
        }
    }
    auto* main = PrylMain<>::Instance();
    // A recovery can finish while the game cannot show a popup yet, so the title waits here until
    // it can. The generic popup is closed first because a restore may have left it open.
    if (recoveredProduct && main && main->IsReadyForInfoPopups()) {
        closeGenericPopup();
        main->ShowInfoPopup(InfoTypes::IAP_RECOVERED, {*recoveredProduct});
        recoveredProduct.reset();
    }
}

void MobileIAPProvider::OnApplicationPause(bool paused) {
    // A store's payment screen can itself pause and resume the app, so a running purchase or
    // recovery is left alone. Without fetched products there is no working store link to ask.
    if (paused || purchaseInProgress || recoverInProgress || fetchedSkus.empty()) return;
    engine::Log::Info("trigger iap restore on resume");
    fetchPurchases();
}

void MobileIAPProvider::fetchPurchases() { store().FetchPurchases(); }

// ---- buying -------------------------------------------------------------------------------

void MobileIAPProvider::Purchase(std::shared_ptr<TransactionDefinition> product, PurchaseCallback callback) {
    // Every refusal in this method answers at once with false, false and no transaction id, so a
    // caller's screen is not left waiting.
    if (!product) {
        engine::Log::Error("Purchase called without a product");
        if (callback) callback(false, false, std::nullopt);
        return;
    }
    // Tracked before the other checks, so a click that is refused below is counted too.
    Tracking::TrackClickIAPButton(product->Id());
    if (!controllerObtained) {
        engine::Log::Warning("Purchase called, but not initialized!");
        if (callback) callback(false, false, std::nullopt);
        return;
    }
    const std::string sku = skuOf(*product);
    // Also stops purchases after a disconnect, when the set has been emptied.
    if (!fetchedSkus.contains(sku)) {
        engine::Log::Warning("Product not yet loaded from store, cannot purchase: " + sku);
        if (callback) callback(false, false, std::nullopt);
        return;
    }
    if (manualRestorePurchasesTriggered) {
        // The restore comes first; the caller hears at once that nothing was
        // bought, so its screen does not wait for an answer that never comes.
        RestorePurchases();
        if (callback) callback(false, false, std::nullopt);
        return;
    }
    if (purchaseInProgress || recoverInProgress) {
        // One order at a time: a second one would take over the first one's
        // answer and grant.
        engine::Log::Warning("Purchase or recovery already in progress, cannot purchase: " + product->Id());
        if (callback) callback(false, false, std::nullopt);
        return;
    }
    purchaseInProgress = true;
    // The definition, the callback and the flag are set before the store is called, because
    // onPurchasePending matches the order against them.
    purchaseCallback = std::move(callback);
    currentTransactionDefinition = product;
    auto& settings = engine::Settings::Main();
    // Written to disk before the payment starts. If the app ends before the order is granted,
    // recoverPendingOrder uses this id to pick the definition that was bought among several with
    // one SKU.
    settings.SetString(LAST_PURCHASE_KEY, product->Id());
    settings.Save();
    engine::Log::Info("Purchasing " + product->Id() + ", " + sku);
    store().PurchaseProduct(sku);
}

// Sorts a pending order into one of five cases: already being handled, already confirmed in this
// session, arriving during a recovery, arriving during a purchase, or arriving with nothing
// running. The order of the tests matters, because a known order must be caught before it can
// reach a grant.
void MobileIAPProvider::onPurchasePending(const sdk::StoreOrder& order) {
    const std::string& id = order.TransactionId;
    engine::Log::Info("MobileIAPProvider:OnPurchasePending " + id);
    // The store may report an order again while its save is still running; a second pass would
    // start a second save for it.
    if (lastPendingOrder && lastPendingOrder->TransactionId == id) return;
    if (purchasedThisSession.Contains(id)) {
        engine::Log::Info("OnPurchasePending skipping already-confirmed transaction: " + id + ", " +
                          order.ProductId());
        // The goods were granted earlier in this session, so the order is only confirmed again.
        store().ConfirmPurchase(order);
        return;
    }
    if (recoverInProgress) {
        engine::Log::Info("OnPurchasePending during recovery, skipping: " + order.ProductId());
        // Not queued, but not confirmed either: the order stays pending at the store, and a later
        // fetch of purchases can bring it back.
        return;
    }
    if (currentTransactionDefinition) {
        // Orders are matched by SKU. While "gems" is being bought, a pending order for "gold" goes
        // to the queue and the purchase keeps waiting.
        if (order.ProductId() != skuOf(*currentTransactionDefinition)) {
            // An older order of another product: it gets its own goods later,
            // the running purchase waits for its own order.
            engine::Log::Info("OnPurchasePending for another product while purchasing, queued: " + id + ", " +
                              order.ProductId());
            queueForRecovery(order);
            return;
        }
        engine::Log::Info("OnPurchasePending purchase successful: " + order.ProductId());
        // From here on a failure event no longer ends the purchase, a repeated report of this
        // order is ignored, and onPurchaseValidated knows what to confirm.
        lastPendingOrder = order;
        currentTransactionId = id;
        grantAndSave(order);
        return;
    }
    engine::Log::Info("OnPurchasePending routing to recovery (no active transaction): " + order.ProductId());
    queueForRecovery(order);
    // No purchase is waiting, so this is an order from an earlier run or one the store delivered
    // late.
    startRecovery();
}

// Needs currentTransactionDefinition, currentTransactionId and lastPendingOrder to be set by the
// caller; the definition is dereferenced without a test. Ends either in grantFailed or in a save
// that leads to onPurchaseValidated.
void MobileIAPProvider::grantAndSave(const sdk::StoreOrder& order) {
    DataManager* data = dataManager();
    if (!data || !data->DataLoaded() || !data->CurrentData) {
        grantFailed("no data loaded");
        return;
    }
    const std::string transactionId = currentTransactionDefinition->Id();
    const auto granted = PurchaseOrderLedger::Find(order.TransactionId);
    // Both conditions are needed. An order the ledger knows but whose goods the loaded data do not
    // hold is granted again, while one whose goods are there is only saved again.
    if (granted && PurchaseOrderLedger::GoodsHeld(*granted, data->CurrentData.get())) {
        engine::Log::Info("Order already granted, saving again: " + order.TransactionId);
    } else {
        std::shared_ptr<Transaction> grant;
        try {
            grant = data->ExecuteTransaction(transactionId, true, true, 1);
        } catch (const KeyNotFoundError& e) {
            // The grant stays null, so an unknown definition takes the same way out as a
            // transaction that could not be executed.
            engine::Log::Error(std::string("Granting the purchase failed: ") + e.what());
        }
        if (!grant) {
            grantFailed("the transaction " + transactionId + " could not be executed");
            return;
        }
        // Recorded before the save, so if the save fails and the order comes back, the test above
        // can find the goods instead of granting them twice.
        PurchaseOrderLedger::RecordGrant(order.TransactionId, *grant);
    }
    StartRoutine(saveForOrder());
}

engine::Routine MobileIAPProvider::saveForOrder() {
    // A cloud save that runs now would refuse this one and leave the order
    // unconfirmed until the next fetch of purchases: wait for it to end.
    while (dataManager() && dataManager()->SaveInProgress()) co_await engine::NextFrame{};
    // Asked for again after the wait, because the data manager may have gone in the meantime.
    DataManager* data = dataManager();
    if (!data) {
        // Two failures take the normal way out: the order is not confirmed, the state is cleared
        // and the caller gets its answer.
        onPurchaseValidated(false, false);
        co_return;
    }
    std::shared_ptr<Link> l = link;
    data->SaveToCloud([l](bool local, bool remote) {
        // The link covers a component that goes during the save. Provider is read here without
        // Post, so this callback has to arrive on the main thread.
        if (l->Provider) l->Provider->onPurchaseValidated(local, remote);
    });
}

void MobileIAPProvider::grantFailed(const std::string& why) {
    // Nothing was granted, so the order is not confirmed: the store keeps it
    // (and gives the money back when it is never confirmed).
    engine::Log::Error("MobileIAPProvider: order " + currentTransactionId.value_or("?") + " not granted: " + why);
    // Remembered before the flags are cleared. Only a purchase has a caller to answer and a last
    // id to delete; after a failed recovery the stored id stays for the next try.
    const bool wasPurchase = purchaseInProgress;
    currentTransactionDefinition.reset();
    currentTransactionId.reset();
    lastPendingOrder.reset();
    purchaseInProgress = false;
    recoverInProgress = false;
    if (wasPurchase) {
        deleteLastPurchaseId();
        // Comes after the state has been cleared, so the callback may begin a new purchase.
        answer(false, false, std::nullopt);
    }
    // Goes on with the queue; if the callback has started a purchase, the routine sees the flag
    // and leaves.
    startRecovery();
}

// The end of a purchase and of a recovery. It works out whether the save counts, reports and
// confirms if it does, then clears the state before answering and moving on to the next queued
// order.
void MobileIAPProvider::onPurchaseValidated(bool localSuccess, bool remoteSuccess) {
    engine::Log::Info("OnPurchaseValidated");
    if (!lastPendingOrder) {
        engine::Log::Warning("OnPurchaseValidated no lastPendingOrder set!");
        // Without an order there is nothing to confirm, but the flags must still be cleared or
        // later purchases would be refused.
        purchaseInProgress = false;
        recoverInProgress = false;
        startRecovery();
        return;
    }
    // A copy, because lastPendingOrder is reset further down.
    const sdk::StoreOrder order = *lastPendingOrder;
    const bool ok = grantSaved(localSuccess, remoteSuccess);
    const std::string productId = order.ProductId();
    const auto product = store().GetProductById(productId);
    // If the store does not know the product, its id stands in for the title, and the price below
    // becomes 0.
    const std::string title = product ? product->Metadata.LocalizedTitle : productId;
    const std::string currency =
        product && !product->Metadata.IsoCurrencyCode.empty() ? product->Metadata.IsoCurrencyCode : "USD";
    const double price = product ? product->Metadata.LocalizedPrice : 0.0;
    double vat = Constants::Instance().GetRemoteDouble("VATPercent", true, false);
    // At -100 the divisor below would be 0, and beneath that it would turn negative; such values
    // and non-finite ones count as no VAT.
    if (!std::isfinite(vat) || vat <= -100) vat = 0;
    // Takes the tax out of a price that includes it: with a VAT of 19, a price of 11.90 is divided
    // by 1.19 and gives 10.00.
    const double net = price / (vat / 100 + 1);

    if (ok) {
        engine::Log::Info("Assume VAT of (" + engine::num::FormatInvariant(vat) +
                          "% => " + engine::num::FormatInvariant(net));
        if (Attribution().Purchase) Attribution().Purchase(productId, currency, 1, net);
        if (currentTransactionDefinition && currentTransactionDefinition->Cost &&
            currentTransactionDefinition->Cost->Type == "RLM" && Attribution().AddIapRevenue) {
            // A cost is expected as a negative Amount: -1000 gives 6.5. A positive one would give
            // negative revenue and is held at 0.
            const double revenue = std::max(currentTransactionDefinition->Cost->Amount * -0.01 * 0.65, 0.0);
            Attribution().AddIapRevenue(revenue, productId);
        }
        // Only a saved grant is confirmed. Otherwise the order stays pending at the store, and the
        // ledger entry keeps a later recovery from granting goods that are already held.
        store().ConfirmPurchase(order);
        // Makes later reports of this order in the same session end early, in onPurchasePending
        // and in the recovery alike.
        purchasedThisSession.Set(order.TransactionId, true);
        // Kept for a later run: if the store reports the order again, it is confirmed without
        // another grant.
        PurchaseOrderLedger::MarkConfirmed(order.TransactionId);
        engine::Log::Info("ConfirmPurchase: " + order.TransactionId + " " + title);
    }
    const std::int32_t valueInCent = WholeCents(net);
    Tracking::TrackPurchaseValidationDone(ok, productId, currentTransactionId,
                                          currentTransactionDefinition ? currentTransactionDefinition->Id()
                                                                       : std::string("missing"),
                                          currency, valueInCent);
    // The callback, the id and the title are taken out first, because the members are reset before
    // the callback runs.
    const std::optional<std::string> transactionId = currentTransactionId;
    const bool hadCallback = static_cast<bool>(purchaseCallback);
    PurchaseCallback callback = std::exchange(purchaseCallback, nullptr);
    // Nobody waits for the answer of a recovered order, so its title is kept for the popup that
    // Update shows.
    if (!hadCallback) recoveredProduct = title;

    currentTransactionDefinition.reset();
    currentTransactionId.reset();
    lastPendingOrder.reset();
    deleteLastPurchaseId();
    purchaseInProgress = false;
    recoverInProgress = false;
    // The first value says that the store took the purchase, the second whether its save counted.
    // By now the state is clear, so the callback may start the next purchase.
    if (callback) callback(true, ok, transactionId);

    auto* main = PrylMain<>::Instance();
    auto* platform = main ? main->Platform() : nullptr;
    if (main && main->KazManager() && platform) main->KazManager()->UpdateGame(platform->UserId(), main->GetVeskHubMetaData());
    // Takes the next queued order, or closes a manual restore when none is left. A purchase
    // started by the callback makes the routine leave at once.
    startRecovery();
}

// Decides whether an order may be confirmed. A failed local save always means no. A local save
// without a remote one is enough for a guest or with cloud saves turned off, but not for a
// logged-in player who uses them.
bool MobileIAPProvider::grantSaved(bool localSuccess, bool remoteSuccess) const {
    if (!localSuccess) return false;
    if (remoteSuccess) return true;
    // Without a cloud the local save is the only copy there will be: an order
    // left unconfirmed for it would be refunded while the player keeps the goods.
    DataManager* data = dataManager();
    auto* main = PrylMain<>::Instance();
    auto* platform = main ? main->Platform() : nullptr;
    return (data && !data->UseCloudSave()) || (platform && platform->IsGuest());
}

void MobileIAPProvider::onPurchaseFailed(const sdk::StoreOrder& order, const std::string& details,
                                         const std::string& reason) {
    engine::Log::Warning("Purchase failed: " + details + " (" + reason + ")");
    // A failure of an order that is not the running purchase's changes nothing here.
    if (!purchaseInProgress || lastPendingOrder) return;
    (void)order;
    // Reached only before an order has been taken up for granting, so there are no goods to take
    // back.
    currentTransactionDefinition.reset();
    lastPendingOrder.reset();
    purchaseInProgress = false;
    deleteLastPurchaseId();
    answer(false, false, std::nullopt);
}

// Only logs, because the order was marked as confirmed when ConfirmPurchase was called. If the
// store missed that, recoverPendingOrder confirms it again in a later run.
void MobileIAPProvider::onPurchaseConfirmed(const sdk::StoreOrder& order, const std::optional<std::string>& error) {
    const std::string product = order.Cart.empty() ? std::string("unknown") : order.ProductId();
    if (error) {
        engine::Log::Warning("Purchase confirmation failed for " + product + ": " + *error);
    } else {
        engine::Log::Info("Purchase confirmed: " + product);
    }
}

void MobileIAPProvider::answer(bool purchaseSuccess, bool validationSuccess,
                               const std::optional<std::string>& transactionId) {
    // The member is emptied before the call, so a purchase started inside the callback can store
    // its own callback without losing it afterwards.
    PurchaseCallback callback = std::exchange(purchaseCallback, nullptr);
    if (callback) callback(purchaseSuccess, validationSuccess, transactionId);
}

void MobileIAPProvider::deleteLastPurchaseId() {
    auto& settings = engine::Settings::Main();
    // Avoids writing the settings when there is nothing to delete.
    if (!settings.HasKey(LAST_PURCHASE_KEY)) return;
    settings.DeleteKey(LAST_PURCHASE_KEY);
    settings.Save();
}

// ---- recovery ---------------------------------------------------------------------------

void MobileIAPProvider::onPurchasesFetched(const std::vector<sdk::StoreOrder>& orders) {
    for (const auto& order : orders) {
        // Skips orders the store no longer holds as pending and those already confirmed in this
        // session.
        if (!order.Pending || purchasedThisSession.Contains(order.TransactionId)) continue;
        queueForRecovery(order);
    }
    // Started even when nothing was queued: the routine then reaches finishManualRestore, which
    // closes the popup of a restore that found no orders.
    startRecovery();
}

void MobileIAPProvider::queueForRecovery(const sdk::StoreOrder& order) {
    // The same order can come from a pending event and from a fetch of purchases, so the queue
    // keeps one entry per transaction id.
    for (const auto& queued : recoveryQueue)
        if (queued.TransactionId == order.TransactionId) return;
    engine::Log::Info("Queueing pending order for recovery: " + order.TransactionId + ", " + order.ProductId());
    recoveryQueue.push_back(order);
}

void MobileIAPProvider::startRecovery() {
    // Covers only the time a routine waits for the data to load. Once an order is being handled,
    // recoverInProgress takes over that role.
    if (recoveryRoutineRunning) return;
    StartRoutine(processNextRecoveryItem());
}

// Waits until the game can save, then hands at most one order to recoverPendingOrder and ends. The
// next one is taken when startRecovery is called again at the end of that order.
engine::Routine MobileIAPProvider::processNextRecoveryItem() {
    if (purchaseInProgress || recoverInProgress) {
        // Leaving here loses nothing, since the queue is kept; grantFailed and onPurchaseValidated
        // call startRecovery when they are done.
        engine::Log::Info("Purchase or recovery already in progress, skipping processNextRecoveryItem");
        co_return;
    }
    recoveryRoutineRunning = true;
    for (;;) {
        auto* main = PrylMain<>::Instance();
        // A grant needs loaded data and must be saved right after, so both conditions have to hold
        // before an order is taken.
        if (dataManager() && dataManager()->DataLoaded() && main && main->IsReadyForSave()) break;
        co_await engine::NextFrame{};
    }
    recoveryRoutineRunning = false;
    // A purchase may have started while the data were loading.
    if (purchaseInProgress || recoverInProgress) co_return;

    while (!recoveryQueue.empty()) {
        // A copy, because pop_front destroys the queue's own element.
        sdk::StoreOrder order = recoveryQueue.front();
        recoveryQueue.pop_front();
        if (purchasedThisSession.Contains(order.TransactionId)) {
            engine::Log::Info("Skipping already-validated order in recovery: " + order.TransactionId);
            continue;
        }
        // Set before the call, because recoverPendingOrder clears it again on the ways out that
        // grant nothing.
        recoverInProgress = true;
        engine::Log::Info("Processing recovery item: " + order.TransactionId);
        recoverPendingOrder(order);
        co_return;
    }
    engine::Log::Info("Recovery queue empty");
    finishManualRestore();
}

void MobileIAPProvider::recoverPendingOrder(const sdk::StoreOrder& order) {
    const std::string& id = order.TransactionId;
    engine::Log::Info("MobileIAPProvider:recoverPendingOrder " + id);
    if (lastPendingOrder && lastPendingOrder->TransactionId == id) {
        recoverInProgress = false;
        return;
    }
    const std::string productId = order.ProductId();
    if (const auto granted = PurchaseOrderLedger::Find(id); granted && granted->Confirmed) {
        // Granted and saved in an earlier run; the store missed the confirmation.
        engine::Log::Info("Order already granted and confirmed, confirming again: " + id);
        store().ConfirmPurchase(order);
        purchasedThisSession.Set(id, true);
        // Has to be cleared before startRecovery, or the new routine would find it set and leave
        // without taking the next order.
        recoverInProgress = false;
        startRecovery();
        return;
    }
    engine::Log::Info("Try to restore/apply purchase! " + productId);

    // Looked for in three steps: the listed definition with the last purchase id, then that id
    // among all definitions, then whatever is listed for the SKU. If "offer_a" and "offer_b" share
    // a SKU and the list kept "offer_a", a last id of "offer_b" is found in the second step.
    std::shared_ptr<TransactionDefinition> definition;
    auto& settings = engine::Settings::Main();
    if (settings.HasKey(LAST_PURCHASE_KEY)) {
        const std::string last = settings.GetString(LAST_PURCHASE_KEY, "");
        for (const auto& p : transactionsWithSKUs) {
            if (skuOf(*p) == productId && p->Id() == last) definition = p;
        }
        // The products keep one definition per SKU; the one bought may be another.
        DataManager* data = dataManager();
        if (!definition && data && data->ContainsTransactionDefinition(last)) {
            auto lastDefinition = data->GetTransactionDefinition(last);
            // The SKU must match the order, or a last id left from another purchase would grant
            // the wrong goods.
            if (lastDefinition && skuOf(*lastDefinition) == productId) definition = lastDefinition;
        }
    }
    if (!definition) definition = productForSku(productId);
    if (!definition) {
        engine::Log::Error("No transaction for the product '" + productId + "'!");
        // The order is neither granted nor confirmed. It has left the queue, so the next one can
        // follow, and a later fetch may bring it back.
        recoverInProgress = false;
        startRecovery();
        return;
    }
    // Sets the same three fields as a pending purchase does, and from here the two share one path.
    lastPendingOrder = order;
    currentTransactionId = id;
    currentTransactionDefinition = definition;
    grantAndSave(order);
}

void MobileIAPProvider::finishManualRestore() {
    // An emptied queue ends automatic recoveries too; only a restore the player asked for shows
    // the closing popup.
    if (!manualRestorePurchasesTriggered) return;
    manualRestorePurchasesTriggered = false;
    closeGenericPopup();
    if (auto* main = PrylMain<>::Instance()) main->ShowInfoPopup(InfoTypes::IAP_RECOVERY_DONE, {});
}

void MobileIAPProvider::RestorePurchases() {
    if (purchaseInProgress || fetchedSkus.empty()) {
        engine::Log::Info("Restore of purchases ignored: a purchase runs or no product was fetched");
        return;
    }
    // Stays set until finishManualRestore; while it is, Purchase runs the restore again instead of
    // buying.
    manualRestorePurchasesTriggered = true;
    engine::Log::Info("Retrieve IAPs triggered by user");
    auto* main = PrylMain<>::Instance();
    if (main && main->PopupManager())
        main->PopupManager()->OpenPopup(GenericPopupContext::PopupName,
                                        std::make_shared<GenericPopupContext>(main->PopupManager(), "SYNC_IDENTITY", ""));
    std::shared_ptr<Link> l = link;
    store().RestoreTransactions([l](bool success, const std::optional<std::string>& error) {
        Link::Post(l, [success, error](MobileIAPProvider& p) {
            engine::Log::Info(std::string("Restore of purchases answered: ") + (success ? "success" : "failure") +
                              (error ? " " + *error : std::string()));
            // Runs after a failed restore as well, because the answer to this fetch starts the
            // routine that closes the popup opened above.
            p.fetchPurchases();
        });
    });
}

// ---- prices ------------------------------------------------------------------------------

std::string MobileIAPProvider::FormatPriceText(const std::string& text) {
    // Finds the cents by position: the last digit, one digit before it and a separator before
    // that. "$4.99" becomes "$4" with a raised 99, "$5.00" becomes "$5", and "$1,200" stays as it
    // is because the character two places before its last digit is a 2.
    const auto last = text.find_last_of("0123456789");
    // Below 2 there is no room for a separator and two digits, and last - 2 would wrap around in
    // the unsigned type.
    if (last == std::string::npos || last < 2) return text;
    const char separator = text[last - 2];
    if ((separator != ',' && separator != '.') || !isDigit(text[last - 1])) return text;
    const std::string cents = text.substr(last - 1, 2);
    std::string result = text.substr(0, last - 2);
    if (cents != "00") result += "<sup><size=+4>" + cents + "</size></sup>";
    // Keeps what follows the number, such as a currency sign after the price.
    result += text.substr(last + 1);
    return result;
}

std::int32_t MobileIAPProvider::WholeCents(double amount) {
    if (!std::isfinite(amount)) return 0;
    // Below 1e9 cents the scaled value in the next step stays under 1e15, where a double still
    // holds whole numbers exactly. Larger amounts skip that step and are only rounded.
    double cents = amount * 100.0;
    // 19.99 * 100 is 1998.9999999999998 and 1.005 * 100 is 100.49999999999999:
    // the noise of the binary product goes first (to a millionth of a cent),
    // then the cent is rounded.
    if (std::abs(cents) < 1e9) cents = std::round(cents * 1e6) / 1e6;
    // Halves go away from zero: 1.005 has become 100.5 by now and gives 101, where the raw product
    // would have given 100.
    cents = std::round(cents);
    // Compared as doubles before the cast, because converting a value outside the range of the
    // integer type is undefined.
    if (cents >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (cents <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(cents);
}

// Tries the store's current price, then the text remembered from an earlier run, then a
// placeholder. The second value is false only for the placeholder, so a remembered price counts as
// a price.
std::pair<std::string, bool> MobileIAPProvider::GetAsRealMoneyString(const TransactionDefinition& product) {
    const std::string sku = skuOf(product);
    auto& settings = engine::Settings::Main();
    if (!sku.empty()) {
        if (auto p = store().GetProductById(sku); p && !p->Metadata.LocalizedPriceString.empty()) {
            std::string text = FormatPriceText(p->Metadata.LocalizedPriceString);
            const std::string key = PRICE_TEXT_KEY_PREFIX + sku;
            // Called whenever a price is shown, so the setting is written only when the text has
            // changed.
            if (settings.GetString(key, "") != text) settings.SetString(key, text);
            return {text, true};
        }
        if (const std::string key = PRICE_TEXT_KEY_PREFIX + sku; settings.HasKey(key))
            return {settings.GetString(key, ""), true};
    }
    return {engine::Localization::Instance().Translate("UnloadedIAPPrice").value_or("No Internet"), false};
}

// Borrows the currency text around the number from the first product: "$4.99" and a second price
// of 9.99 give "$" followed by the difference of 5. A cheaper second product gives a negative
// number after the prefix.
std::string MobileIAPProvider::GetAsRealMoneyDiffString(const TransactionDefinition* product1,
                                                        const TransactionDefinition* product2) {
    if (!product1 || !product2) return "ERROR";
    const auto p1 = store().GetProductById(skuOf(*product1));
    const auto p2 = store().GetProductById(skuOf(*product2));
    if (!p1 || !p2 || p1->Metadata.LocalizedPriceString.empty() || p2->Metadata.LocalizedPriceString.empty())
        return "ERROR";
    const std::string& format = p1->Metadata.LocalizedPriceString;
    const auto first = format.find_first_of("0123456789");
    const auto last = format.find_last_of("0123456789");
    // Narrowing to float drops most of the binary noise a double difference would show in the
    // text.
    const float diff = static_cast<float>(p2->Metadata.LocalizedPrice - p1->Metadata.LocalizedPrice);
    // A price text without digits becomes the prefix as a whole and the suffix stays empty, so it
    // is not repeated after the number.
    const std::string prefix = first == std::string::npos ? format : format.substr(0, first);
    const std::string suffix = last == std::string::npos ? std::string() : format.substr(last + 1);
    return prefix + engine::num::FormatInvariant(diff) + suffix;
}

// The price in millionths of the currency unit, so 4.99 gives 4990000. Rounding matters because
// the product can land just below the whole number, and 0 stands for an unknown or non-finite
// price.
std::int64_t MobileIAPProvider::GetPrice(const TransactionDefinition& product) {
    const auto p = store().GetProductById(skuOf(product));
    if (!p || !std::isfinite(p->Metadata.LocalizedPrice)) return 0;
    return std::llround(p->Metadata.LocalizedPrice * 1000000.0);
}

std::string MobileIAPProvider::GetCurrency(const TransactionDefinition& product) {
    const auto p = store().GetProductById(skuOf(product));
    // Falls back to the same currency code that onPurchaseValidated uses for a product without
    // one.
    if (!p || p->Metadata.IsoCurrencyCode.empty()) return "USD";
    return p->Metadata.IsoCurrencyCode;
}

}  // namespace pryl

namespace {
// Purchases reach no attribution until a set-up connects again (tests, between cases).
const bool registeredMobileIAPProviderReset =
    engine::ResetRegistry::Add("MobileIAPProvider.Attribution", [] { pryl::MobileIAPProvider::Attribution() = {}; });
}  // namespace
