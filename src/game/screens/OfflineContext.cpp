#include "game/screens/OfflineContext.h"

#include <limits>

#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/TransactionEngine.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "framework/TransactionDefinition.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ScreenData.h"

namespace qel::display {

OfflineContext::OfflineContext(QelGameContext* root, QelGame* game, pryl::PopupManager* popupManager)
    : root(root), game(game), popupManager(popupManager) {
    videoOffer = std::make_unique<RewardedVideoOffer>(*this, root, TurnOffAds);
    if (root) TurnOffAds = root->TurnOffAds.Get();
    x3Unlocked = pryl::Constants::Instance().GetRemoteBool(X3TransactionId, false, false);
    X3Costs = "<sprite name=\"UI-Premium\">" + std::to_string(x3Cost());
    CheckForX3Availability();
}

int OfflineContext::x3Cost() const {
    auto* data = LoadedTransactions();
    if (!data || !data->ContainsTransactionDefinition(X3TransactionId)) return 0;
    const auto definition = data->GetTransactionDefinition(X3TransactionId);
    return definition && definition->Cost ? definition->Cost->Amount : 0;
}

void OfflineContext::CheckForX3Availability() {
    X3Available = x3Unlocked && root && root->IsTutorialFinished.Get();
}

void OfflineContext::followRemoveAds() {
    // A prestige gives the root a new remove-ads state; a purchase made after
    // it must make x2 free here too.
    if (root && root->TurnOffAds.Get()) TurnOffAds = root->TurnOffAds.Get();
}

void OfflineContext::Update(float elapsed) {
    CheckForX3Availability();
    followRemoveAds();
    if (!game || !game->OfflineIncome()) {
        // Nothing left to double: a video found now would be watched for nothing.
        stopWaitingForVideo();
        return;
    }
    if (game->OfflineTime() != elapsedTime) rebuildRows();
    videoOffer->Update(elapsed);
}

void OfflineContext::rebuildRows() {
    elapsedTime = game->OfflineTime();
    ElapsedTime = pryl::LocaHelper::AsTimeString(static_cast<float>(elapsedTime), true, false, false);
    Income.Clear();
    DoubleIncome.Clear();
    TripleIncome.Clear();
    constexpr double noMaximum = -std::numeric_limits<double>::infinity();
    for (const auto& [currency, amount] : *game->OfflineIncome()) {
        if (!(amount > 0)) continue;
        const auto* resource = Definitions::RESOURCES.Find(currency);
        const std::string icon = resource ? resource->FontIcon : std::string();
        Income.Add(std::make_shared<ResourceContext>(icon, currency, amount, noMaximum));
        DoubleIncome.Add(std::make_shared<ResourceContext>(icon, currency, 2 * amount, noMaximum));
        TripleIncome.Add(std::make_shared<ResourceContext>(icon, currency, 3 * amount, noMaximum));
    }
}

void OfflineContext::OnDoubleIncome() {
    followRemoveAds();
    // A video for nothing: the tap only closes the popup, as x1 would.
    if (!game || !game->OfflineIncome()) {
        ApplyOfflineProgress(2);
        return;
    }
    videoOffer->Play();
}

void OfflineContext::OnAfterVideo(bool success) {
    // A failed or cancelled video leaves the popup with its three choices.
    if (success) ApplyOfflineProgress(2);
}

void OfflineContext::OnTripleIncome() {
    // The button shows only while the offer stands; a tap without it does nothing.
    CheckForX3Availability();
    if (!X3Available.Get()) return;
    // Premium spent on nothing: with no income pending the tap only closes.
    if (!game || !game->OfflineIncome()) {
        ApplyOfflineProgress(3);
        return;
    }
    auto* data = LoadedTransactions();
    if (!data || !data->ContainsTransactionDefinition(X3TransactionId)) {
        engine::Log::Warning("OfflineContext: no transaction " + std::string(X3TransactionId));
        return;
    }
    const int cost = x3Cost();
    const int owned = ItemAmount("Premium");
    if (owned < cost) {
        if (root) root->ToggleIapShop("Premium", cost);
        return;
    }
    if (!data->ExecuteTransaction(X3TransactionId, true, true, 1)) {
        engine::Log::Warning("OfflineContext: the x3 purchase was refused");
        return;
    }
    ApplyOfflineProgress(3);
}

void OfflineContext::stopWaitingForVideo() {
    videoOffer->Stop();
}

void OfflineContext::ApplyOfflineProgress(int multiplier) {
    // Nobody ticks a closed popup: a wait left running would keep the
    // loading indicator on and later start a video for income already paid.
    stopWaitingForVideo();
    if (game) game->ApplyOfflineProgress(multiplier);
    // The next absence builds its rows afresh, even one of the same length.
    elapsedTime = -1;
    if (popupManager) popupManager->ClosePopup(PopupName);
    isOpen = false;
}

}  // namespace qel::display
