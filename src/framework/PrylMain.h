#pragma once
// The application object: the one component of the main scene through which
// the engine enters the framework, and the single instance every subsystem
// reaches through PrylMain<>::Instance(). It holds the popup manager, the
// platform manager, the data manager and the network manager, publishes the
// loading progress and shows info popups.
//
// PrylMain<> is what the subsystems see. The start-up state machine is
// PrylMainBase (framework/PrylMainBase.h) under PrylMain<T>
// (framework/PrylMainGame.h), generic over the game's save class T: when the scene
// starts it builds one state object per loading state and walks them in
// order until the game runs, then drives the running game every frame. A game
// plugs in by deriving one class from PrylMain<T> and overriding its abstract
// operations (OnInitGameModel, OnInitGameContext, GetResourceDefinition,
// PurchaseFeedbackFunction); its game model implements GameInterface<T>.
//
// The states, each at the earliest in the frame after the one before:
//   CHECK_DEPENDENCIES  the analytics SDK's dependency check (on its thread)
//   INIT_SCENE          passes at once
//   WAIT_FOR_LOAD       a new game model; the data and the configuration load
//   SYNC_IDENTITY       the sign-in sync and a user switch end
//   KAZ_LOGIN           the network login, at most 10 s of frame time
//   SETUP_GAME          the game starts from the save; an outdated client stays
//   INIT_VIEW           the root screen model and the trusted clock are ready
//   PRIVACY             a consent choice, then its data (at most 5 s more)
//   RUNNING             the game runs on the trusted clock's elapsed time
// A new game, a user switch and a cloud backup that replaces the game are
// requested at any time and carried out at the next frame boundary, before
// the state's update; a backup waits there until the data are loaded.
//
// Numbers are formatted and parsed with "." everywhere: the framework never
// reads the C++ locale, so the main thread's culture is invariant by
// construction.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/OrderedMap.h"
#include "engine/Signal.h"
#include "framework/GameLoadingState.h"
#include "framework/InfoTypes.h"
#include "framework/MetaData.h"

namespace kaz {
class KazManager;
}

namespace pryl {

class DataManager;
class InfoPopupContext;
class IPlatformManager;
class PlatformManager;
class PopupManager;
class SerializedSaveType;
struct ResourceDefinition;
struct TransactionDefinition;

template <class T = void>
class PrylMain;

template <>
class PrylMain<void> : public engine::Component {
public:
    static constexpr const char* PlatformName = "Android";

    // Becomes Instance(); the destructor clears it.
    PrylMain();
    ~PrylMain() override;

    // The application object, or null when none lives.
    static PrylMain* Instance();

    // The scene's popup manager (set in the scene; may be unset).
    pryl::PopupManager* PopupManager() const { return popupManager; }
    void SetPopupManager(pryl::PopupManager* manager) { popupManager = manager; }
    // Set when the dependencies are ready; null before.
    pryl::PlatformManager* PlatformManager() const { return platformManager; }
    // The same manager as the framework sees it.
    IPlatformManager* Platform() const { return platformServices; }
    pryl::DataManager* DataManager() const { return dataManager; }
    kaz::KazManager* KazManager() const { return kazManager; }

    // From 0 to 1: the current loading state's value x 0.125, published once
    // per frame.
    float LoadingProgress() const { return loadingProgress; }
    // A privacy option is known and analytics consent is given.
    bool PlayerProvidedConsent() const;
    // The save's LastUpdateTime; -1 without data manager, data or save root.
    double TimeSinceFirstStart() const;

    // ---- the plug-in contract (a game overrides the abstract ones) -------
    virtual bool IsReadyForSave() const { return true; }
    virtual bool IsReadyForPromotion() const { return true; }
    // Asked by the platform manager before it registers the device.
    virtual bool IsReadyToRegister() const;
    // Logs, tracks (the kind's name in lower case, arguments as "arg0",
    // "arg1", ...) and, once info popups are allowed, opens "Info".
    virtual void ShowInfoPopup(InfoTypes infoType, const std::vector<std::string>& args = {});
    // Opens the popup "PrivacyPolicy" without a screen model.
    virtual void ShowPrivacyPolicy();
    virtual bool IsReadyForInfoPopups() const = 0;
    virtual bool UserSwitchInProgress() const = 0;
    // The cloud-save client replaced the save with the back end's copy (the
    // save root's wrapper, CoreData<T>::GameWrapper).
    virtual void OnGameReplacedWithServerBackup(MetaData meta, std::shared_ptr<SerializedSaveType> gameFromServer) = 0;
    // Clears the player's data and starts loading again (at the next frame).
    virtual void CreateNewGame() = 0;
    virtual void SwitchUser() = 0;
    virtual void ReConfirmPrivacy() = 0;
    virtual void OnAfterSocialSignIn() {}
    // The display record of a resource id, or null.
    virtual std::shared_ptr<ResourceDefinition> GetResourceDefinition(const std::string& id) = 0;
    // Visual feedback after a promotion purchase.
    virtual void PurchaseFeedbackFunction(const TransactionDefinition& definition) = 0;
    // Parses the JSON of the save root's wrapper; null (with a warning) when
    // the text is not one.
    virtual std::shared_ptr<SerializedSaveType> DeserializeJson(const std::string& saveAsJsonString) = 0;
    // Label -> value pairs that describe this game's save slot on the network.
    virtual engine::OrderedMap<std::string, std::string> GetVeskHubMetaData() { return {}; }
    virtual GameLoadingState LoadingState() const = 0;

    // Raised by every application object when it enters a loading state (the
    // host's --trace-states listens here).
    static engine::Signal<GameLoadingState>& StateEntered();

protected:
    float loadingProgress = 0.0f;
    pryl::PopupManager* popupManager = nullptr;
    pryl::PlatformManager* platformManager = nullptr;
    IPlatformManager* platformServices = nullptr;
    pryl::DataManager* dataManager = nullptr;
    kaz::KazManager* kazManager = nullptr;
    // The last sync-required info this object opened, so that the hide
    // request closes only that one.
    std::weak_ptr<InfoPopupContext> syncRequiredInfo;
};

}  // namespace pryl

