/*
 * Resolves one reward item to an icon and a title. An ordinary item names its resource directly,
 * while a VIP item names a transaction whose result has to be looked up first. Nothing changes
 * after construction; the command only opens the VIP page.
 */
#include "game/screens/EventRewardItem.h"

#include "engine/Log.h"
#include "framework/TransactionEngine.h"
#include "framework/PrylMain.h"
#include "framework/TransactionDefinition.h"
#include "game/Definitions.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ScreenData.h"
#include "framework/kaz/KazManager.h"

namespace qel::display {

namespace {

// The VIP transaction's single result names what the VIP item pays.
std::string vipResource(const std::string& transactionId) {
    // An empty return means that the reason has already been logged here.
    auto* data = LoadedTransactions();
    if (!data || !data->ContainsTransactionDefinition(transactionId)) {
        engine::Log::Warning("Event VIP reward without definition: " + transactionId);
        return {};
    }
    const auto definition = data->GetTransactionDefinition(transactionId);
    if (!definition->Result || !definition->Result->Type) {
        engine::Log::Warning("Event VIP reward without a result: " + transactionId);
        return {};
    }
    return *definition->Result->Type;
}

// Asked at the moment of the tap, so a network that comes up after the row was built still counts.
bool networkReady() {
    auto* app = pryl::PrylMain<>::Instance();
    auto* network = app ? app->KazManager() : nullptr;
    return network && network->KazIsReady();
}

}  // namespace

EventRewardItem::EventRewardItem(QelGameContext* root, const std::string& transactionId, std::int32_t amount,
                                 bool isVip, bool vipReached)
    : root(root), isVip(isVip) {
    // For a VIP item transactionId is a real transaction id; otherwise it already is the resource
    // id.
    const std::string resource = isVip ? vipResource(transactionId) : transactionId;
    if (const auto* definition = Definitions::RESOURCES.Find(resource)) {
        Image = definition->Icon;
        Name = definition->Title;
    } else if (!resource.empty()) {
        engine::Log::Warning("Event reward item without resource: " + resource);
    }
    Amount = amount;
    // vipReached matters only for VIP items; an ordinary item is reached whatever is passed.
    VipReached = !isVip || vipReached;
}

void EventRewardItem::OpenVIPOverview() {
    if (root && networkReady()) root->OpenKazVip();
}

}  // namespace qel::display
