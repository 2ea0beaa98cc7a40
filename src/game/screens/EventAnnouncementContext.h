#pragma once
// The popups "EventAnnouncement" and "EventRunningNotUnlocked": an event to
// come (or running while the player cannot join yet) with the time until it
// starts, or until it ends once it runs. Opened with forceClose, the popup
// closes every popup by itself when that time has run out.
#include <memory>
#include <string>

#include "engine/binding/Property.h"
#include "game/screens/EventBaseContext.h"

namespace qel {
class QelGameSave;
}

namespace qel::display {

class EventAnnouncementContext : public EventBaseContext {
public:
    static constexpr const char* PopupName = "EventAnnouncement";
    static constexpr const char* NotUnlockedPopupName = "EventRunningNotUnlocked";

    EventAnnouncementContext(const QelGameSave& save, const std::string& eventName, pryl::PopupManager* popupManager,
                             pryl::EventManager* eventManager, bool forceClose);

    engine::binding::Property<std::string> TimeFormat{this, "TimeFormat"};
    engine::binding::Property<std::string> EventLockedText{this, "EventLockedText"};
    engine::binding::Property<std::string> Time{this, "Time"};

    // The promotion whose time it shows: the announcement before the event
    // runs, the event itself after.
    const std::string& PromotionName() const { return promotionName; }
    void Update(float elapsed) override;

private:
    std::string promotionName;
    bool forceClose;
};

}  // namespace qel::display
