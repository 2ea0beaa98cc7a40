/*
 * Offers a free way and two paid ways into the running event. The constructor derives both pack
 * ids and fills prices and contents from the loaded transactions. A paid join goes through
 * PremiumJoin, which ends in the same JoinEvent as the free one once the purchase has succeeded.
 */
#include "game/screens/EventJoinContext.h"

#include <cctype>

#include "engine/Log.h"
#include "framework/TransactionEngine.h"
#include "framework/EventManager.h"
#include "framework/PopupManager.h"
#include "framework/TransactionDefinition.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ScreenData.h"
#include "framework/Tracking.h"

namespace qel::display {

// Since digits and dashes are dropped, "Harvest-2024" and "Harvest-2025" share the same packs.
std::string EventJoinContext::StartPackId(const std::string& eventName, int number) {
    std::string base;
    // The cast matters: std::isdigit is undefined for negative char values, which non-ASCII names
    // can contain.
    for (char c : eventName)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-') base += c;
    return base + "StartPack" + std::to_string(number);
}

EventJoinContext::EventJoinContext(const std::string& eventName, QelGameContext* root,
                                   pryl::PopupManager* popupManager, pryl::EventManager* eventManager)
    : EventBaseContext(eventName, popupManager, eventManager),
      root(root),
      bundle1Definition(StartPackId(eventName, 1)),
      bundle2Definition(StartPackId(eventName, 2)) {
    fillPack(bundle1Definition, Bundle1Price, Bundle1Rewards);
    fillPack(bundle2Definition, Bundle2Price, Bundle2Rewards);
}

void EventJoinContext::fillPack(const std::string& pack, engine::binding::Property<double>& price,
                                engine::binding::Collection<std::shared_ptr<EventJoinPremiumItem>>& rewards) {
    auto* data = LoadedTransactions();
    // Returning here leaves the price at 0 and the list empty.
    if (!data || !data->ContainsTransactionDefinition(pack)) {
        engine::Log::Warning("Event start pack without definition: " + pack);
        return;
    }
    const auto definition = data->GetTransactionDefinition(pack);
    if (definition->Cost) price = static_cast<double>(definition->Cost->Amount);
    // Results without a type are skipped, as there is no resource to look up.
    for (const auto& result : definition->FixedResults())
        if (result->Type) rewards.Add(std::make_shared<EventJoinPremiumItem>(*result->Type, result->Amount));
}

// Also the last step of a paid join, so a bought pack is tracked twice: here as a join and in
// PremiumJoin with its pack id.
void EventJoinContext::JoinEvent() {
    if (eventManager) eventManager->JoinCurrentEvent();
    if (popupManager) popupManager->CloseTopPopup();
    if (root) root->OnOpenEvent();
    pryl::Tracking::TrackEvent("EventJoin_" + eventName);
}

void EventJoinContext::JoinEventBundle1() { PremiumJoin(Bundle1Price.Get(), bundle1Definition); }

void EventJoinContext::JoinEventBundle2() { PremiumJoin(Bundle2Price.Get(), bundle2Definition); }

void EventJoinContext::PremiumJoin(double price, const std::string& pack) {
    // Holding exactly the price is enough: with 500 held, a pack at 500 goes on to the purchase
    // and one at 501 opens the shop.
    if (price > ItemAmount("Premium")) {
        if (root) root->ToggleIapShop("Premium", static_cast<int>(price));
        return;
    }
    auto* data = LoadedTransactions();
    // Needed in addition to the price check, because a pack without definition has price 0 and
    // passes that check.
    if (!data || !data->ContainsTransactionDefinition(pack)) {
        engine::Log::Warning("Event start pack cannot be bought: " + pack);
        return;
    }
    // Joining only with the pack paid: a refused purchase leaves the player
    // where they were.
    if (!data->ExecuteTransaction(pack, true, true, 1)) {
        engine::Log::Warning("Event start pack purchase failed: " + pack);
        return;
    }
    JoinEvent();
    pryl::Tracking::TrackEvent("EventJoinPremium_" + pack + "_" + eventName);
}

}  // namespace qel::display
