#pragma once
// The popup "EventInformation" about the joined event. Least form: the
// event's texts and rewards come with the event screens; it names the event.
#include <string>

#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace pryl {
class EventManager;
class PopupManager;
}  // namespace pryl

namespace qel::display {

class QelGameContext;

class EventInformationContext : public pryl::UpdatedContext {
public:
    static constexpr const char* PopupName = "EventInformation";

    EventInformationContext(std::string eventName, QelGameContext* root, pryl::PopupManager* popupManager,
                            pryl::EventManager* eventManager)
        : root(root), popupManager(popupManager), eventManager(eventManager) {
        EventName = std::move(eventName);
    }

    engine::binding::Property<std::string> EventName{this, "EventName"};

    void Update(float) override {}

private:
    QelGameContext* root;
    pryl::PopupManager* popupManager;
    pryl::EventManager* eventManager;
};

}  // namespace qel::display
