/*
 * Builds a boost row for the shop and runs the use of a boost for any caller. The constructor
 * fills the duration and the VIP state; Update then keeps the icon and the VIP state current.
 * UseBoost is static and touches no row: it picks the transaction, executes it, then recomputes
 * the game before refreshing the inventory.
 */
#include "game/screens/ShopBoostContext.h"

#include "engine/Log.h"
#include "framework/TransactionEngine.h"
#include "framework/EventManager.h"
#include "framework/LocaHelper.h"
#include "framework/TransactionDefinition.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/screens/DailyRewardContext.h"
#include "game/screens/InventoryContext.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ScreenData.h"

namespace qel::display {

namespace {

// The network ranks a VIP boost's buyers from 2.
constexpr int VipBoostRank = 2;

void refreshBoosts(const QelGameContext* root) {
    if (const auto inventory = InventoryContext::OfCurrentHolder(root)) inventory->Boosts.Get()->Refresh();
}

}  // namespace

ShopBoostContext::ShopBoostContext(QelGameContext* gameContext, const std::string& transactionId, bool isVip)
    : ShopUsableItemContext(gameContext, transactionId) {
    const auto results = Transaction->FixedResults();
    // The first fixed result's amount is the duration in seconds; a boost without results shows a
    // time of 0.
    const float seconds = results.empty() ? 0.0f : static_cast<float>(results.front()->Amount);
    Title = pryl::LocaHelper::AsTimeString(seconds, true, false, false);
    IsVip = isVip;
    // mayBuy reads IsVip, so this must follow the line that sets it.
    VipReached = mayBuy();
}

std::string ShopBoostContext::EventVariantOf(const std::string& boostId) {
    static constexpr std::string_view from = "Money";
    static constexpr std::string_view to = "EventMoney";
    std::string variant;
    std::size_t at = 0;
    // The search goes on in the source id behind each match, so the inserted text is not searched
    // again: MoneyBoost gives EventMoneyBoost, and an id without a match comes back unchanged.
    for (std::size_t next = boostId.find(from); next != std::string::npos; next = boostId.find(from, at)) {
        variant.append(boostId, at, next - at).append(to);
        at = next + from.size();
    }
    return variant.append(boostId, at);
}

bool ShopBoostContext::mayBuy() const { return !IsVip.Get() || DailyRewardContext::VipRank() >= VipBoostRank; }

void ShopBoostContext::Update(float) {
    if (const auto* resource = Definitions::RESOURCES.Find(TransactionId)) Icon = resource->Icon;
    VipReached = mayBuy();
}

void ShopBoostContext::OpenKazVip() {
    if (root) root->OpenKazVip();
}

bool ShopBoostContext::offersEventWorld() const { return root && root->Worlds.size() > 1; }

void ShopBoostContext::refreshInventory() { refreshBoosts(root); }

void ShopBoostContext::UseBoost(QelGameContext* root, const std::string& boostId, bool isEvent) {
    auto* data = LoadedTransactions();
    QelGame* game = root ? root->Model() : QelGame::Instance();
    if (!data || !game) return;
    auto* events = game->EventManager();
    // Without a running event an isEvent request falls to the plain boost below; with one, a
    // missing variant does not.
    if (isEvent && events && events->IsRunning()) {
        const std::string variant = EventVariantOf(boostId);
        if (!data->ContainsTransactionDefinition(variant))
            engine::Log::Warning("Boost has no event variant: " + variant);
        else
            data->ExecuteTransaction(variant, true, true, 1);
    } else if (data->ContainsTransactionDefinition(boostId)) {
        data->ExecuteTransaction(boostId, false, true, 1);
    }
    game->Simulate();
    refreshBoosts(root);
}

}  // namespace qel::display
