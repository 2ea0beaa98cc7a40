/*
 * Handles the transport button and the popup's tab buttons. Each handler checks the lock or the
 * tutorial step, then either opens a locked notice or switches the tab flags, and some of them
 * also move the tutorial on. Update copies the route's figures, ticks the priority model and the
 * character selection, and works out the highlights. OpenTransportPopup relies on the IsUnlocked
 * copy that Update makes, so the button stays locked until a tick has seen an unlocked route. The
 * root is looked up again on each call and may be null.
 */
#include "game/screens/TransportContext.h"

#include <utility>

#include "framework/GenericPopupContext.h"
#include "framework/PopupManager.h"
#include "game/TransportRoute.h"
#include "game/TutorialEnum.h"
#include "game/screens/TutorialContext.h"
#include "game/screens/WorldContext.h"
#include "game/screens/WorldMapRoot.h"
#include "game/screens/ZoneContext.h"

namespace qel::display {

namespace {

constexpr int step(TutorialEnum e) { return static_cast<int>(e); }

}  // namespace

TransportContext::TransportContext(ZoneContext* parentContext, std::shared_ptr<TransportRouteContext> route,
                                   std::shared_ptr<TransportPriorityContext> priority)
    : parentContext(parentContext) {
    Route = std::move(route);
    Priority = std::move(priority);
}

TransportContext::~TransportContext() = default;

// Without a root or a tutorial model the tutorial counts as finished, so the step checks in the
// handlers refuse nothing.
int TransportContext::tutorialStep() const {
    auto* root = RootOf(parentContext);
    auto* tutorial = root ? root->TutorialScreen() : nullptr;
    return tutorial ? static_cast<int>(tutorial->TutorialStep) : TutorialContext::FinishedStep;
}

void TransportContext::nextTutorialStep() {
    auto* root = RootOf(parentContext);
    if (auto* tutorial = root ? root->TutorialScreen() : nullptr) tutorial->NextTutorialStep();
}

void TransportContext::openLocked(const char* text) {
    auto* root = RootOf(parentContext);
    auto* popups = root ? root->Popups() : nullptr;
    if (!popups) return;
    popups->OpenPopup(pryl::GenericPopupContext::PopupName,
                      std::make_shared<pryl::GenericPopupContext>(popups, "GenericLockedTitle", text));
}

// Writes all three flags together, so switching to one tab clears the other two. All false stands
// for the closed popup, which Update tests before it highlights the button.
void TransportContext::showTab(bool route, bool priority, bool character) {
    TransportRouteDisplayed = route;
    PriorityViewDisplayed = priority;
    CharacterSelectionDisplayed = character;
}

void TransportContext::OpenTransportPopup() {
    if (!IsUnlocked.Get()) {
        // While the tutorial runs, the notice uses a different text from the one shown after it.
        openLocked(tutorialStep() < TutorialContext::FinishedStep ? "GenericFeatureLockedText" : "GenericLockedText");
        return;
    }
    auto* root = RootOf(parentContext);
    auto* active = root ? root->ActiveWorldScreen() : nullptr;
    DisplayCharacterSelection = !(active && active->IsEventWorld.Get());
    // The popup manager is handed a shared pointer to this model, so the model must itself be held
    // by a shared_ptr before this is called.
    if (auto* popups = root ? root->Popups() : nullptr) popups->OpenPopup(PopupName, shared_from_this());
    showTab(true, false, false);
    // Moves on only from exactly this step, so opening the popup again later leaves the tutorial
    // where it is.
    if (tutorialStep() == step(TutorialEnum::FTUE_OPEN_TRANSPORT)) nextTutorialStep();
}

void TransportContext::DisplayTransportRoute() {
    const auto& route = Route.Get();
    if (route && route->IsUnlocked.Get()) showTab(true, false, false);
    else openLocked("GenericFeatureLockedText");
}

void TransportContext::DisplayPriorityView(ZoneContext*) {
    // The closing step itself is still refused; the tab opens from the step after it. Update uses
    // the same limit for TutorialPriorityEnabled.
    if (tutorialStep() <= step(TutorialEnum::FTUE_CLOSE_TRANSPORT)) {
        openLocked("GenericFeatureLockedText");
        return;
    }
    if (tutorialStep() == step(TutorialEnum::FTUE_OPEN_STORAGE)) nextTutorialStep();
    showTab(false, true, false);
}

void TransportContext::OpenCharacterSelectionTab() {
    const auto& route = Route.Get();
    // A zone without a saved route has nothing to assign a character to.
    if (tutorialStep() < step(TutorialEnum::FTUE_OPEN_STORAGE) || !route || !route->SaveRoute) {
        openLocked("GenericFeatureLockedText");
        return;
    }
    // The selection gets the saved route as a raw pointer, while the route model keeps the shared
    // pointer to it.
    CharacterSelection = std::make_shared<CharacterSelectionContext>(RootOf(parentContext), nullptr, route->SaveRoute.get());
    showTab(false, false, true);
}

void TransportContext::OnClose() {
    auto* root = RootOf(parentContext);
    const int s = tutorialStep();
    // Closing before the upgrade and its explanation are done sends the tutorial back to opening
    // the transport, so the player is led into the popup again.
    if (s == step(TutorialEnum::FTUE_UPGRADE_TRANSPORT) || s == step(TutorialEnum::FTUE_TRANSPORT_EXPLAINATION)) {
        if (auto* tutorial = root ? root->TutorialScreen() : nullptr)
            tutorial->SetTutorialStep(TutorialEnum::FTUE_OPEN_TRANSPORT, true);
    } else if (s == step(TutorialEnum::FTUE_CLOSE_TRANSPORT)) {
        nextTutorialStep();
    }
    // The flags are cleared even when there is no popup manager; otherwise the next Update would
    // still take a tab as shown.
    showTab(false, false, false);
    if (auto* popups = root ? root->Popups() : nullptr) popups->CloseAllPopups();
}

void TransportContext::Update(float elapsed) {
    const int s = tutorialStep();
    TutorialPriorityEnabled = s > step(TutorialEnum::FTUE_CLOSE_TRANSPORT);
    // Without a route the copied values stay as they were, so IsUnlocked keeps its initial false.
    if (const auto& route = Route.Get()) {
        TransportProgress = route->Progress.Get();
        IsUnlocked = route->IsUnlocked.Get();
        CharacterAssigned = route->HasCharacterAssigned.Get();
        const bool anyTab =
            TransportRouteDisplayed.Get() || PriorityViewDisplayed.Get() || CharacterSelectionDisplayed.Get();
        // An unlocked route without any vessel, while the popup is closed.
        highlight = route->Capacity.Get() <= 0 && IsUnlocked.Get() && !anyTab;
    }
    if (const auto& priority = Priority.Get()) priority->Update(elapsed);
    auto* root = RootOf(parentContext);
    if (auto* active = root ? root->ActiveWorldScreen() : nullptr)
        CharacterSelectionAvailable = !active->IsEventWorld.Get();
    // The selection is ticked only while its tab is shown, unlike the priority model above.
    if (CharacterSelectionDisplayed.Get())
        if (const auto& selection = CharacterSelection.Get()) selection->Update(elapsed);
    if (s < TutorialContext::FinishedStep) {
        // During the tutorial the step alone decides and replaces the capacity rule above: an
        // unlocked route with capacity 0 is not highlighted before FTUE_OPEN_TRANSPORT.
        highlight = s >= step(TutorialEnum::FTUE_OPEN_TRANSPORT) && s <= step(TutorialEnum::FTUE_STORAGE_EXPLAINATION);
        HighlightPriority = (s == step(TutorialEnum::FTUE_OPEN_STORAGE) || s == step(TutorialEnum::FTUE_STORAGE_EXPLAINATION)) &&
                            !PriorityViewDisplayed.Get();
    }
    // Published once, after both rules have run, so the bound view never gets the intermediate
    // value.
    HighlightTransport = highlight;
}

}  // namespace qel::display
