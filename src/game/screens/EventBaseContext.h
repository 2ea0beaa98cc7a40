#pragma once
// What the event popups share (announcement, join, collection, information):
// the event's texts from the design table, the time left of the event and of
// its announcement, the tier rows of the two reward popups, and the close
// button (every popup closes).
//
// An event name the design table does not know (an event of a newer
// version) is logged and leaves the texts empty; the popup stays usable.
// Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/EventDefinition.h"
#include "game/screens/EventReward.h"

namespace pryl {
class EventManager;
class PopupManager;
}  // namespace pryl

namespace qel::display {

class QelGameContext;

class EventBaseContext : public pryl::UpdatedContext {
public:
    engine::binding::Property<std::string> Title{this, "Title"};
    engine::binding::Property<std::string> PromoImage{this, "PromoImage"};
    engine::binding::Property<std::string> Description{this, "Description"};
    engine::binding::Property<std::string> TimeUntilEventEnds{this, "TimeUntilEventEnds"};
    engine::binding::Property<std::string> TimeUntilAnnouncementEnds{this, "TimeUntilAnnouncementEnds"};
    engine::binding::Collection<std::shared_ptr<EventReward>> Rewards{this, "Rewards"};
    engine::binding::Command ClosePopupCommand{this, "ClosePopup", [this] { ClosePopup(); }};

    const std::string& EventName() const { return eventName; }
    void ClosePopup();
    // The time texts.
    void Update(float elapsed) override;

    // A promotion's time left as a duration text.
    static std::string RemainingTimeText(const std::string& promoName);

protected:
    EventBaseContext(std::string eventName, pryl::PopupManager* popupManager, pryl::EventManager* eventManager);

    // One row per reward tier (tier n with the n-th goal of the event's
    // rewards table); with markStored, a row whose reward the save holds in
    // EventRewards can be collected.
    void fillRewards(QelGameContext* root, bool markStored);

    std::string eventName;
    std::optional<EventDefinition> definition;
    pryl::EventManager* eventManager;
    pryl::PopupManager* popupManager;
};

}  // namespace qel::display
