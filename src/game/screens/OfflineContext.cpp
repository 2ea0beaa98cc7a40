#include "game/screens/OfflineContext.h"

#include <limits>

#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/GenericPopupContext.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "framework/TransactionDefinition.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ScreenData.h"

namespace qel::display {

OfflineContext::OfflineContext(QelGame* game, pryl::PopupManager* popupManager)
    : game(game), popupManager(popupManager) {
    if (auto* root = QelGameContext::Instance()) TurnOffAds = root->TurnOffAds.Get();
    x3Unlocked = pryl::Constants::Instance().GetRemoteBool(X3TransactionId, false, false);
    X3Costs = "<sprite name=\"UI-Premium\">" + std::to_string(x3Cost());
    CheckForX3Availability();
}

int OfflineContext::x3Cost() const {
    auto* data = LoadedDataManager();
    if (!data || !data->ContainsTransactionDefinition(X3TransactionId)) return 0;
    const auto definition = data->GetTransactionDefinition(X3TransactionId);
    return definition && definition->Cost ? definition->Cost->Amount : 0;
}

void OfflineContext::CheckForX3Availability() {
    auto* root = QelGameContext::Instance();
    X3Available = x3Unlocked && root && root->IsTutorialFinished.Get();
}

void OfflineContext::Update(float) {
    CheckForX3Availability();
    if (!game || !game->OfflineIncome()) return;
    if (game->OfflineTime() != elapsedTime) rebuildRows();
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
    if (TurnOffAds.Get() && TurnOffAds.Get()->Bought.Get()) {
        ApplyOfflineProgress(2);
        return;
    }
    // No rewarded videos in this build: the answer the player gets when none
    // is available.
    if (popupManager)
        popupManager->OpenPopup(pryl::GenericPopupContext::PopupName,
                                std::make_shared<pryl::GenericPopupContext>(popupManager, "GenericNoAdAvailableTitle",
                                                                            "GenericNoAdAvailableText"));
}

void OfflineContext::OnAfterVideo(bool success) {
    if (success) ApplyOfflineProgress(2);
}

void OfflineContext::OnTripleIncome() {
    // The button shows only while the offer stands; a tap without it does nothing.
    CheckForX3Availability();
    if (!X3Available.Get()) return;
    const int cost = x3Cost();
    auto* data = LoadedDataManager();
    if (!data || !data->ContainsTransactionDefinition(X3TransactionId)) {
        engine::Log::Warning("OfflineContext: no transaction " + std::string(X3TransactionId));
        return;
    }
    const int owned = ItemAmount("Premium");
    if (owned < cost) {
        if (auto* root = QelGameContext::Instance()) root->ToggleIapShop("Premium", cost);
        return;
    }
    if (!data->ExecuteTransaction(X3TransactionId, true, true, 1)) {
        engine::Log::Warning("OfflineContext: the x3 purchase was refused");
        return;
    }
    ApplyOfflineProgress(3);
}

void OfflineContext::ApplyOfflineProgress(int multiplier) {
    if (game) game->ApplyOfflineProgress(multiplier);
    // The next absence builds its rows afresh, even one of the same length.
    elapsedTime = -1;
    if (popupManager) popupManager->ClosePopup(PopupName);
    isOpen = false;
}

}  // namespace qel::display
