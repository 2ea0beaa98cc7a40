/*
 * Holds the process-wide pointer to the living application object and the default services that
 * subsystems ask of it. An info request is logged and tracked first and opens a popup only if
 * popups are allowed by then, so the event is recorded even when nothing is shown. A weak
 * reference to the last sync-required info links the request that opened it to the later one that
 * hides it.
 */
#include "framework/PrylMain.h"

#include "engine/Log.h"
#include "engine/Text.h"
#include "framework/DataManager.h"
#include "framework/InfoPopupContext.h"
#include "framework/PlatformServices.h"
#include "framework/PopupManager.h"
#include "framework/Tracking.h"

namespace pryl {

namespace {
PrylMain<>* instance = nullptr;
}

PrylMain<void>::PrylMain() { instance = this; }

PrylMain<void>::~PrylMain() {
    // An older object destroyed after a newer one was made must not clear the newer one's entry.
    if (instance == this) instance = nullptr;
}

PrylMain<>* PrylMain<void>::Instance() { return instance; }

engine::Signal<GameLoadingState>& PrylMain<void>::StateEntered() {
    // Built on first use, so a listener can connect before any application object exists.
    static engine::Signal<GameLoadingState> signal;
    return signal;
}

bool PrylMain<void>::PlayerProvidedConsent() const {
    auto& services = PlatformServices::Current();
    return services.PrivacyOptionChosen() && services.AnalyticsConsent();
}

double PrylMain<void>::TimeSinceFirstStart() const {
    // The -1 tells a missing save apart from a save whose time is 0.
    if (!dataManager || !dataManager->CurrentData || !dataManager->CurrentData->Savedata) return -1;
    return dataManager->CurrentData->Savedata->LastUpdateTime();
}

bool PrylMain<void>::IsReadyToRegister() const { return dataManager && dataManager->UseCloudSave(); }

void PrylMain<void>::ShowInfoPopup(InfoTypes infoType, const std::vector<std::string>& args) {
    const std::string name = engine::EnumName(infoType);
    std::string joined;
    for (std::size_t i = 0; i < args.size(); ++i) joined += (i ? ", " : "") + args[i];
    engine::Log::Warning("Info " + name + ": " + (args.empty() ? std::string("noargs") : joined));

    if (infoType == InfoTypes::HIDE_INFO) {
        // Only the sync-required info this object raised goes away with the
        // requirement; any other info stays until the player closes it.
        auto shown = syncRequiredInfo.lock();
        if (shown && popupManager && popupManager->IsAnyPopup(InfoPopupContext::PopupName) &&
            popupManager->PopupContext(InfoPopupContext::PopupName) == shown)
            popupManager->ClosePopup(InfoPopupContext::PopupName);
        syncRequiredInfo.reset();
        return;
    }

    const std::string eventName = engine::ToLower(name);
    if (args.empty()) {
        Tracking::TrackEvent(eventName);
    } else {
        TrackingParameters parameters;
        for (std::size_t i = 0; i < args.size(); ++i) parameters.Set("arg" + std::to_string(i), args[i]);
        Tracking::TrackEvent(eventName, parameters);
    }

    if (!IsReadyForInfoPopups() || !popupManager) return;
    auto info = std::make_shared<InfoPopupContext>(popupManager, infoType, args);
    // This does not keep the info alive: once it is gone, a later hide request finds nothing to
    // close.
    if (infoType == InfoTypes::CLOUD_SYNC_REQUIRED) syncRequiredInfo = info;
    popupManager->OpenPopup(InfoPopupContext::PopupName, info);
}

void PrylMain<void>::ShowPrivacyPolicy() {
    if (popupManager) popupManager->OpenPopup("PrivacyPolicy", nullptr);
}

}  // namespace pryl
