/*
 * Shows the event's reward tiers and ticks them along with the time texts.
 */
#include "game/screens/EventInformationContext.h"

namespace qel::display {

EventInformationContext::EventInformationContext(const std::string& eventName, QelGameContext* root,
                                                 pryl::PopupManager* popupManager, pryl::EventManager* eventManager)
    : EventBaseContext(eventName, popupManager, eventManager) {
    fillRewards(root, false);
}

void EventInformationContext::Update(float elapsed) {
    EventBaseContext::Update(elapsed);
    // The base does not tick the rows; without this loop no newly earned tier would be recorded.
    for (const auto& row : Rewards) row->Update(elapsed);
}

}  // namespace qel::display
