#pragma once
// The popup "UseItem": use a boost or a timewarp now, in the main world or
// (EventRunning: an event world is there) in the event world. Each answer
// calls back with whether the event world was chosen, then closes the popup;
// aborting only closes it.
#include <functional>
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Context.h"
#include "engine/binding/Property.h"

namespace pryl {
class PopupManager;
}

namespace qel::display {

class UseItemPopupContext : public engine::binding::Context {
public:
    static constexpr const char* PopupName = "UseItem";
    using Use = std::function<void(bool isEvent)>;

    UseItemPopupContext(pryl::PopupManager* popupManager, const std::string& title, const std::string& text,
                        bool eventRunning, Use onUse);

    engine::binding::Property<std::string> Title{this, "Title"};
    engine::binding::Property<std::string> Text{this, "Text"};
    engine::binding::Property<bool> EventRunning{this, "EventRunning", false};
    engine::binding::Command OnConfirmNormalCommand{this, "OnConfirmNormal", [this] { OnConfirmNormal(); }};
    engine::binding::Command OnConfirmEventCommand{this, "OnConfirmEvent", [this] { OnConfirmEvent(); }};
    engine::binding::Command OnAbortCommand{this, "OnAbort", [this] { OnAbort(); }};

    void OnConfirmNormal();
    void OnConfirmEvent();
    void OnAbort();

private:
    void answer(bool isEvent);

    pryl::PopupManager* popupManager;
    Use onUse;
};

}  // namespace qel::display
