/*
 * Lists the reward tiers with the stored ones marked as collectable, then claims them all in one
 * step. The claim checks the network, shows a fly-in per reached item, lets the event manager pay
 * and closes the popups, in that order.
 */
#include "game/screens/EventCollectionContext.h"

#include "framework/EventManager.h"
#include "framework/GenericPopupContext.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/QelGameContext.h"
#include "framework/kaz/KazManager.h"

namespace qel::display {

EventCollectionContext::EventCollectionContext(const std::string& eventName, QelGameContext* root,
                                               pryl::PopupManager* popupManager, pryl::EventManager* eventManager)
    : EventBaseContext(eventName, popupManager, eventManager), gameContext(root) {
    // Nothing here ticks the rows, so CanCollect stays as the save had it when the popup was
    // built.
    fillRewards(root, true);
}

void EventCollectionContext::OnClaim() {
    auto* app = pryl::PrylMain<>::Instance();
    auto* network = app ? app->KazManager() : nullptr;
    // The network first: no reward flies in for a claim that does not happen.
    if (!network || !network->KazIsReady()) {
        if (popupManager) {
            // Must come before OpenPopup, or the offline message would be closed with the rest.
            popupManager->CloseAllPopups();
            popupManager->OpenPopup(pryl::GenericPopupContext::PopupName,
                                    std::make_shared<pryl::GenericPopupContext>(
                                        popupManager, "EventCollectionOfflineTitle", "EventCollectionOfflineText"));
        }
        return;
    }
    for (const auto& row : Rewards) {
        // Ordinary items count as reached, the VIP item only for a high enough rank: a tier of two
        // items plus VIP gives two fly-ins without the rank and three with it.
        if (!row->CanCollect.Get()) continue;
        for (const auto& item : row->Items)
            if (item->VipReached.Get())
                Feedback = std::make_shared<ItemFeedbackContext>(item->Image.Get(), pryl::FeedbackTarget::Inventory, "");
    }
    auto* game = gameContext ? gameContext->Model() : nullptr;
    const auto& save = game ? game->SaveData() : nullptr;
    // The VIP id comes from the save's joined event, not from this popup's event name.
    if (eventManager && save) eventManager->ClaimEarnedRewards(EventReward::VipTransactionOf(save->EventJoined));
    if (popupManager) popupManager->CloseAllPopups();
}

}  // namespace qel::display
