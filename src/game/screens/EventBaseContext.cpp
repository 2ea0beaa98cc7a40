/*
 * Loads an event's design entry once, at construction, and recomputes the countdown texts on every
 * tick. Derived contexts call fillRewards from their constructors to pair the event manager's
 * reward tiers with the goals in that entry.
 */
#include "game/screens/EventBaseContext.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "framework/EventManager.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "framework/PromotionFacade.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/QelGameContext.h"

namespace qel::display {

EventBaseContext::EventBaseContext(std::string eventName, pryl::PopupManager* popupManager,
                                   pryl::EventManager* eventManager)
    : eventName(std::move(eventName)), eventManager(eventManager), popupManager(popupManager) {
    // Looks up the member, because the parameter of the same name has been moved from. The entry
    // is copied into definition, which stays empty for an unknown event and is tested before use.
    if (const auto* event = Definitions::EVENT_VALUES.Find(this->eventName)) {
        definition = *event;
        Title = event->Title;
        PromoImage = event->PromoImage;
        Description = event->Description;
    } else {
        engine::Log::Warning("Event popup for an event the design does not know: " + this->eventName);
    }
}

std::string EventBaseContext::RemainingTimeText(const std::string& promoName) {
    auto* promotions = pryl::PromotionFacade::Instance();
    float left = promotions ? promotions->GetRemainingPromoTime(promoName) : 0.0f;
    // NaN, infinity and negative times all become 0 before they are formatted.
    if (!std::isfinite(left) || left < 0) left = 0;
    return pryl::LocaHelper::AsTimeString(left, true, false, false);
}

void EventBaseContext::Update(float) {
    TimeUntilEventEnds = RemainingTimeText(eventName);
    TimeUntilAnnouncementEnds = RemainingTimeText(eventName + "Announcement");
}

void EventBaseContext::ClosePopup() {
    if (popupManager) popupManager->CloseAllPopups();
}

void EventBaseContext::fillRewards(QelGameContext* root, bool markStored) {
    // Cleared before the manager check, so a second call cannot double the rows and a missing
    // manager leaves none.
    Rewards.Clear();
    if (!eventManager) return;
    auto* game = root ? root->Model() : nullptr;
    const auto save = game ? game->SaveData() : nullptr;
    const auto tiers = eventManager->GetCurrentRewardsByTier();
    std::size_t goal = 0;
    for (const auto& [rewardId, types] : tiers) {
        // Tiers and goals advance together by position. With four tiers and three goals, three
        // rows are built, the fourth tier is logged and the loop ends.
        if (!definition || goal >= definition->Rewards.size()) {
            engine::Log::Warning("Event reward tier without a goal in the design: " + rewardId);
            break;
        }
        const std::string& factoryId = definition->Rewards.ElementAt(goal++).first;
        auto row = std::make_shared<EventReward>(rewardId, factoryId, save, root);
        // Without markStored, or without a save, the row keeps CanCollect at false until its own
        // Update runs.
        if (markStored && save) {
            const auto& stored = save->EventRewards;
            row->CanCollect = std::find(stored.begin(), stored.end(), rewardId) != stored.end();
        }
        Rewards.Add(std::move(row));
    }
}

}  // namespace qel::display
