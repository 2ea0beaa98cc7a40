#pragma once
// The popup "TransportPopup" of one zone: three tabs (the route with its
// vessels, the priority groups of the zone's storage, the character assigned
// to the route), the transport button's highlight and the tutorial steps of
// the transport (11 to 16).
//
// Built by the zone screen model with the zone's route model (null when the
// zone has no route) and its priority model, and ticked by it after the
// route model, so the figures copied here are those of the same frame. The
// zone must outlive this model (it owns it, by shared pointer: the popup
// shows this model).
//
// Buttons (bound commands): OpenTransportPopup, DisplayTransportRoute,
// DisplayPriorityView, OpenCharacterSelectionTab, OnClose. At most one tab
// flag is true after any of them.
#include <memory>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/screens/CharacterSelectionContext.h"
#include "game/screens/TransportPriorityContext.h"
#include "game/screens/TransportRouteContext.h"

namespace qel::display {

class ZoneContext;

class TransportContext : public pryl::UpdatedContext, public std::enable_shared_from_this<TransportContext> {
public:
    static constexpr const char* PopupName = "TransportPopup";

    TransportContext(ZoneContext* parentContext, std::shared_ptr<TransportRouteContext> route,
                     std::shared_ptr<TransportPriorityContext> priority);
    ~TransportContext() override;

    // Copy of the route's Progress (fraction of the current trip).
    engine::binding::Property<double> TransportProgress{this, "TransportProgress", 0.0};
    engine::binding::Property<std::shared_ptr<TransportPriorityContext>> Priority{this, "Priority"};
    engine::binding::Property<std::shared_ptr<TransportRouteContext>> Route{this, "Route"};
    engine::binding::Property<bool> TransportRouteDisplayed{this, "TransportRouteDisplayed", false};
    engine::binding::Property<bool> PriorityViewDisplayed{this, "PriorityViewDisplayed", false};
    // The tutorial step is above FTUE_CLOSE_TRANSPORT.
    engine::binding::Property<bool> TutorialPriorityEnabled{this, "TutorialPriorityEnabled", false};
    engine::binding::Property<bool> IsUnlocked{this, "IsUnlocked", false};
    engine::binding::Property<bool> HighlightTransport{this, "HighlightTransport", false};
    engine::binding::Property<bool> HighlightPriority{this, "HighlightPriority", false};
    // A new one each time the character tab opens; none before the first.
    engine::binding::Property<std::shared_ptr<CharacterSelectionContext>> CharacterSelection{this,
                                                                                            "CharacterSelection"};
    engine::binding::Property<bool> CharacterSelectionDisplayed{this, "CharacterSelectionDisplayed", false};
    // The active world is not an event world.
    engine::binding::Property<bool> CharacterSelectionAvailable{this, "CharacterSelectionAvailable", false};
    // Nothing in the game sets it.
    engine::binding::Property<bool> BuildingOpened{this, "BuildingOpened", false};
    engine::binding::Property<bool> CharacterAssigned{this, "CharacterAssigned", false};
    // The character tab button is shown; taken when the popup opens.
    engine::binding::Property<bool> DisplayCharacterSelection{this, "DisplayCharacterSelection", false};

    engine::binding::Command OpenTransportPopupCommand{this, "OpenTransportPopup", [this] { OpenTransportPopup(); }};
    engine::binding::Command DisplayTransportRouteCommand{this, "DisplayTransportRoute",
                                                          [this] { DisplayTransportRoute(); }};
    engine::binding::Command DisplayPriorityViewCommand{this, "DisplayPriorityView",
                                                        [this] { DisplayPriorityView(parentContext); }};
    engine::binding::Command OpenCharacterSelectionTabCommand{this, "OpenCharacterSelectionTab",
                                                              [this] { OpenCharacterSelectionTab(); }};
    engine::binding::Command OnCloseCommand{this, "OnClose", [this] { OnClose(); }};

    // The zone's transport button: the locked popup, or the popup on the route tab.
    void OpenTransportPopup();
    void DisplayTransportRoute();
    // The argument is not used.
    void DisplayPriorityView(ZoneContext* context);
    void OpenCharacterSelectionTab();
    void OnClose();
    void Update(float elapsed) override;

    ZoneContext* GetZoneContext() const { return parentContext; }

private:
    void showTab(bool route, bool priority, bool character);
    int tutorialStep() const;
    void nextTutorialStep();
    void openLocked(const char* text);

    ZoneContext* parentContext;
    bool highlight = false;
};

}  // namespace qel::display
