/*
 * Shows the countdown of one promotion, chosen at construction from whether the save has a running
 * event. Each tick runs the base's time texts first, then refreshes this popup's own time and,
 * with forceClose, closes every popup once nothing is left.
 */
#include "game/screens/EventAnnouncementContext.h"

#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "framework/PromotionFacade.h"
#include "game/QelGameSave.h"

namespace qel::display {

EventAnnouncementContext::EventAnnouncementContext(const QelGameSave& save, const std::string& eventName,
                                                   pryl::PopupManager* popupManager, pryl::EventManager* eventManager,
                                                   bool forceClose)
    : EventBaseContext(eventName, popupManager, eventManager),
      promotionName(save.EventRunning.empty() ? eventName + "Announcement" : eventName),
      forceClose(forceClose) {
    // Tests the same condition as promotionName, so format and countdown agree: with no event
    // running, "Harvest" counts down "HarvestAnnouncement" as "EventStartsInFormat".
    TimeFormat = save.EventRunning.empty() ? "EventStartsInFormat" : "EventEndsInFormat";
    EventLockedText = pryl::LocaHelper::TranslateOrKey("EventsLockedText");
    if (definition) Description = pryl::LocaHelper::TranslateOrKey(definition->Description) + "<br><br><b>";
}

void EventAnnouncementContext::Update(float elapsed) {
    EventBaseContext::Update(elapsed);
    auto* promotions = pryl::PromotionFacade::Instance();
    const float left = promotions ? promotions->GetRemainingPromoTime(promotionName) : 0.0f;
    Time = RemainingTimeText(promotionName);
    // The negated comparison also treats NaN, and the 0 used without a promotion facade, as run
    // out.
    if (forceClose && !(left > 0) && popupManager) popupManager->CloseAllPopups();
}

}  // namespace qel::display
