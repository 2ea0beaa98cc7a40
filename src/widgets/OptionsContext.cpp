#include "widgets/OptionsContext.h"

#include <utility>

#include "framework/Constants.h"
#include "framework/GameContext.h"
#include "framework/GameSave.h"
#include "framework/PopupManager.h"
#include "platform/Tracking.h"

namespace pryl {

OptionsContext::OptionsContext(GameContext* parentContext, std::shared_ptr<GameSave> saveData,
                               std::string baseWebsiteUrl)
    : parentContext(parentContext), saveData(std::move(saveData)), baseWebsiteUrl(std::move(baseWebsiteUrl)) {
    if (this->parentContext) popupManager = this->parentContext->PopupManager();
    IsAndroid = true;
    if (Constants::HasInstance())
        VersionString = Constants::Instance().GetString(Constants::Type::Version).value_or(std::string());
    if (!this->saveData) {
        Tracking::TrackEvent("OptionsNoSaveData");
        return;
    }
    MusicEnabled = this->saveData->MusicEnabled;
    SoundEnabled = this->saveData->SoundEnabled;
    ConfirmationEnabled = this->saveData->ConfirmationEnabled;
}

void OptionsContext::Update(float /*elapsed*/) {}

void OptionsContext::closeOptions() {
    if (popupManager) popupManager->ClosePopup(PopupName);
}

}  // namespace pryl
