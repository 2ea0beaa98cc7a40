#include "HostStore.h"

#include <algorithm>

#include "engine/Assets.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Numerics.h"

namespace qel::host {

namespace {
constexpr const char* DefinitionsAsset = "Transactions/Transactions_1";
constexpr double DefaultPrice = 0.99;
}  // namespace

std::shared_ptr<HostStore> HostStore::FromAssets() {
    std::map<std::string, double> prices;
    const auto definitions = engine::json::Parse(engine::Assets::LoadText(DefinitionsAsset).value_or("{}"));
    if (definitions && definitions->is_object()) {
        for (const auto& [id, definition] : definitions->items()) {
            if (!definition.is_object()) continue;
            const auto cost = definition.find("Cost");
            const auto properties = definition.find("Properties");
            if (cost == definition.end() || properties == definition.end() || !cost->is_object() ||
                !properties->is_object())
                continue;
            const auto sku = properties->find("SKU");
            const auto type = cost->find("Type");
            const auto amount = cost->find("Amount");
            if (sku == properties->end() || !sku->is_string() || type == cost->end() || *type != "RLM" ||
                amount == cost->end() || !amount->is_number_integer())
                continue;
            prices[sku->get<std::string>()] = std::abs(amount->get<double>()) / 100.0;
        }
    } else {
        engine::Log::Warning("HostStore: no transaction definitions in " + std::string(DefinitionsAsset) +
                             "; every product costs $0.99");
    }
    return std::make_shared<HostStore>(std::move(prices));
}

std::shared_ptr<sdk::StoreListener> HostStore::current() const {
    std::lock_guard lock(mutex);
    return listener;
}

void HostStore::SetListener(std::shared_ptr<sdk::StoreListener> value) {
    std::lock_guard lock(mutex);
    listener = std::move(value);
}

void HostStore::Connect(ConnectCallback done) {
    if (done) done(std::nullopt);
}

sdk::StoreProduct HostStore::product(const std::string& id) const {
    const auto it = prices.find(id);
    const double price = it != prices.end() ? it->second : DefaultPrice;
    std::string text = "$";
    text += engine::num::FormatFixed(price, 2);
    return {id, {id, "USD", price, text}};
}

void HostStore::FetchProducts(const std::vector<sdk::StoreProductDefinition>& products) {
    std::vector<sdk::StoreProduct> fetched;
    for (const auto& definition : products) fetched.push_back(product(definition.Id));
    if (auto l = current()) l->OnProductsFetched(fetched);
}

void HostStore::FetchPurchases() {
    std::vector<sdk::StoreOrder> orders;
    {
        std::lock_guard lock(mutex);
        orders = pending;
    }
    if (auto l = current()) l->OnPurchasesFetched(orders);
}

void HostStore::PurchaseProduct(const std::string& productId) {
    sdk::StoreOrder order;
    {
        std::lock_guard lock(mutex);
        order.TransactionId = "host-order-" + std::to_string(++orders);
        order.Cart = {productId};
        // A receipt the host makes up: it proves nothing and is never sent anywhere.
        order.Receipt = "host-receipt";
        pending.push_back(order);
    }
    engine::Log::Info("HostStore: " + productId + " bought (nothing is charged)");
    if (auto l = current()) l->OnPurchasePending(order);
}

void HostStore::ConfirmPurchase(const sdk::StoreOrder& order) {
    sdk::StoreOrder confirmed = order;
    confirmed.Pending = false;
    {
        std::lock_guard lock(mutex);
        std::erase_if(pending, [&](const sdk::StoreOrder& o) { return o.TransactionId == order.TransactionId; });
    }
    if (auto l = current()) l->OnPurchaseConfirmed(confirmed, std::nullopt);
}

void HostStore::RestoreTransactions(RestoreCallback done) {
    if (done) done(true, std::nullopt);
}

std::optional<sdk::StoreProduct> HostStore::GetProductById(const std::string& productId) const {
    return product(productId);
}

}  // namespace qel::host
