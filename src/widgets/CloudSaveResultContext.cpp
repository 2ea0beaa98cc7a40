/*
 * Carries two save outcomes to the popup's view and closes that popup by name on command.
 */
#include "widgets/CloudSaveResultContext.h"

#include "framework/PopupManager.h"

namespace pryl {

CloudSaveResultContext::CloudSaveResultContext(bool cloudSaveDone, bool localSaveDone, PopupManager* popupManager)
    : popupManager(popupManager) {
    CloudSaveDone = cloudSaveDone;
    LocalSaveDone = localSaveDone;
}

void CloudSaveResultContext::close() {
    // Without a manager the command does nothing.
    if (popupManager) popupManager->ClosePopup(PopupName);
}

}  // namespace pryl
