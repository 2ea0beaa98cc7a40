/*
 * Builds the confirmation text once and routes both confirm buttons through answer, which calls
 * back before it closes the popup.
 */
#include "game/screens/UseItemPopupContext.h"

#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"

namespace qel::display {

UseItemPopupContext::UseItemPopupContext(pryl::PopupManager* popupManager, const std::string& title,
                                         const std::string& text, bool eventRunning, Use onUse)
    : popupManager(popupManager), onUse(std::move(onUse)) {
    Title = title;
    // The item's text is translated first and then placed into the translated confirmation
    // sentence.
    Text = pryl::LocaHelper::FormatTranslated("ProductUseConfirmation", {pryl::LocaHelper::TranslateOrKey(text)});
    EventRunning = eventRunning;
}

void UseItemPopupContext::answer(bool isEvent) {
    // Copied to locals, as is the popup manager, so nothing below touches a member even if the
    // callback destroys this context.
    const Use call = onUse;
    auto* popups = popupManager;
    if (call) call(isEvent);
    if (popups) popups->ClosePopup(PopupName);
}

void UseItemPopupContext::OnConfirmNormal() { answer(false); }

void UseItemPopupContext::OnConfirmEvent() { answer(true); }

void UseItemPopupContext::OnAbort() {
    if (popupManager) popupManager->ClosePopup(PopupName);
}

}  // namespace qel::display
