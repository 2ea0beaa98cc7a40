#pragma once
// PrylMain<T>: the start-up state machine and the frame loop of the
// application object, over the game's save class T. Included by
// framework/PrylMain.h; see there for the walk of the states.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Numerics.h"
#include "framework/CampaignTransactionDefinitionManager.h"
#include "framework/Constants.h"
#include "framework/ContextHolder.h"
#include "framework/CoreData.h"
#include "framework/DataManager.h"
#include "framework/GameInterface.h"
#include "framework/LoadingContext.h"
#include "framework/LoadingModel.h"
#include "framework/LocaHelper.h"
#include "framework/MainThreadDispatcher.h"
#include "framework/PrylMain.h"
#include "framework/RootContext.h"
#include "framework/TembricTime.h"
#include "network/KazManager.h"
#include "network/KazManagerImpl.h"
#include "platform/Facebook.h"
#include "platform/Firebase.h"
#include "platform/GoogleOdmManager.h"
#include "platform/PlatformManager.h"
#include "platform/PrivacyHelper.h"
#include "platform/TenjinSetup.h"
#include "platform/Tracking.h"
#include "platform/VeskHubTracking.h"

namespace pryl {

template <class T>
class PrylMain : public PrylMain<void>, public LoadingModel {
public:
    using SaveRoot = CoreData<T>;
    using SaveWrapper = typename CoreData<T>::GameWrapper;

    // Seconds the network login may take before the start goes on without it.
    static constexpr float KAZ_LOGIN_TIMEOUT = 10.0f;
    // Seconds a user switch waits in the identity state for the new user's
    // cloud backup when no cloud save brings an answer.
    static constexpr float USER_SWITCH_BACKUP_WAIT = 30.0f;
    // A trusted-time step beyond this is no elapsed time but a broken reading.
    static constexpr double MAX_PLAUSIBLE_STEP = 50.0 * 365.25 * 86400.0;

    // One loading state: entered, left, and updated once per frame while current.
    class StateImpl {
    public:
        StateImpl(GameLoadingState state, PrylMain& parent) : State(state), parent(parent) {}
        virtual ~StateImpl() = default;
        StateImpl(const StateImpl&) = delete;
        StateImpl& operator=(const StateImpl&) = delete;

        virtual void EnterState() {}
        virtual void LeaveState() {}
        virtual void Update(float /*elapsed*/) {}

        const GameLoadingState State;

    protected:
        // The loading screen follows the state before the state looks at its way out.
        void refresh(float elapsed) {
            if (parent.loadingContext) parent.loadingContext->Update(elapsed);
        }
        PrylMain& parent;
    };

    class CheckDependenciesState : public StateImpl {
    public:
        explicit CheckDependenciesState(PrylMain& p) : StateImpl(GameLoadingState::CHECK_DEPENDENCIES, p) {}
        void EnterState() override {
            GoogleOdmManager::Initialize();
            // Set on the SDK's task thread; shared so that a late answer
            // never writes into a state object that is gone.
            firebaseReady = std::make_shared<std::atomic<bool>>(false);
            Firebase::CheckDependencies([ready = firebaseReady] { ready->store(true); });
        }
        void Update(float elapsed) override {
            this->refresh(elapsed);
            if (firebaseReady->load()) this->parent.TransitionTo(GameLoadingState::INIT_SCENE);
        }
        void LeaveState() override { this->parent.AfterDependenciesReady(); }

        std::shared_ptr<std::atomic<bool>> firebaseReady = std::make_shared<std::atomic<bool>>(false);
    };

    class InitSceneState : public StateImpl {
    public:
        explicit InitSceneState(PrylMain& p) : StateImpl(GameLoadingState::INIT_SCENE, p) {}
        void Update(float elapsed) override {
            this->refresh(elapsed);
            this->parent.TransitionTo(GameLoadingState::WAIT_FOR_LOAD);
        }
    };

    class WaitForLoadGameState : public StateImpl {
    public:
        explicit WaitForLoadGameState(PrylMain& p) : StateImpl(GameLoadingState::WAIT_FOR_LOAD, p) {}
        void EnterState() override {
            this->parent.OnInitGameModel();
            this->parent.dataManager->template LoadAll<T>();
        }
        void Update(float elapsed) override {
            this->refresh(elapsed);
            if (this->parent.dataManager->DataLoaded() && Constants::Instance().Ready())
                this->parent.TransitionTo(GameLoadingState::SYNC_IDENTITY);
        }
    };

    class SyncIdentityGameState : public StateImpl {
    public:
        explicit SyncIdentityGameState(PrylMain& p) : StateImpl(GameLoadingState::SYNC_IDENTITY, p) {}
        void Update(float elapsed) override {
            this->refresh(elapsed);
            auto& main = this->parent;
            if (main.userSwitchInProgress) main.endUserSwitchWithoutBackup(elapsed);
            if (!main.userSwitchInProgress && !main.platformManager->SyncInProgress())
                main.TransitionTo(GameLoadingState::KAZ_LOGIN);
        }
    };

    class KazLoginState : public StateImpl {
    public:
        explicit KazLoginState(PrylMain& p) : StateImpl(GameLoadingState::KAZ_LOGIN, p) {}
        void EnterState() override { timeInLoginState = 0; }
        void Update(float elapsed) override {
            this->refresh(elapsed);
            auto* network = this->parent.kazManager;
            if (network && network->KazIsReady()) this->parent.TransitionTo(GameLoadingState::SETUP_GAME);
            else if (timeInLoginState < KAZ_LOGIN_TIMEOUT) timeInLoginState += elapsed;
            else this->parent.TransitionTo(GameLoadingState::SETUP_GAME);
        }

        float timeInLoginState = 0;
    };

    class SetupGameState : public StateImpl {
    public:
        explicit SetupGameState(PrylMain& p) : StateImpl(GameLoadingState::SETUP_GAME, p) {}
        void EnterState() override { this->parent.LoadGameFromStorage(); }
        void Update(float elapsed) override {
            auto& main = this->parent;
            if (main.Game) main.Game->UpdateInit();
            this->refresh(elapsed);
            if (!main.Game || !main.Game->Initialized()) return;
            if (!Constants::Instance().IsOutdated()) {
                main.TransitionTo(GameLoadingState::INIT_VIEW);
            } else if (!outdatedEventSent) {
                outdatedEventSent = true;
                TrackingParameters parameters;
                parameters.Set("LocalVersion", Constants::Instance().GetFullVersion());
                Tracking::TrackEvent("OutdatedVersion", parameters);
            }
        }

        bool outdatedEventSent = false;
    };

    class InitViewState : public StateImpl {
    public:
        explicit InitViewState(PrylMain& p) : StateImpl(GameLoadingState::INIT_VIEW, p) {}
        void EnterState() override { this->parent.OnInitGameContext(); }
        void Update(float elapsed) override {
            auto& main = this->parent;
            if (!main.gameContext) {
                fail();
                return;
            }
            if (main.Game) main.Game->UpdateInit();
            this->refresh(elapsed);
            if (main.gameContext->Initialized() && TembricTime::Instance().initialized())
                main.TransitionTo(GameLoadingState::PRIVACY);
        }

    private:
        // The game made no root screen model: report, open the support mail
        // and end the application, once.
        void fail() {
            if (failed) return;
            failed = true;
            const std::string& userId = this->parent.platformManager->UserId();
            TrackingParameters parameters;
            parameters.Set("UserId", userId.empty() ? std::string("0") : userId);
            Tracking::TrackEvent("LoadingFailed", parameters);
            PrivacyHelper::SendEmailToSupport("Game crash", "Unhandled loading error", std::nullopt);
            engine::Application::Quit();
        }
        bool failed = false;
    };

    class PrivacyState : public StateImpl {
    public:
        static constexpr float WAIT_TIME = 5.0f;

        explicit PrivacyState(PrylMain& p) : StateImpl(GameLoadingState::PRIVACY, p) {}
        void EnterState() override {
            timer = WAIT_TIME;
            checkConsent(0);
        }
        void Update(float elapsed) override {
            if (this->parent.Game) this->parent.Game->UpdateInit();
            this->refresh(elapsed);
            checkConsent(elapsed);
        }

        float timer = WAIT_TIME;

    private:
        void checkConsent(float elapsed) {
            // The wait counts only once the player has made a choice.
            if (!PrivacyHelper::GetPrivacyOption()) return;
            timer -= elapsed;
            if ((GoogleOdmManager::IsReady() && !PrivacyHelper::ConsentDataMissing()) || timer <= 0) ConsentDone();
        }
        void ConsentDone() {
            auto& main = this->parent;
            // Attribution collects device data: only with the player's
            // consent. A later consent (options screen) passes here again.
            if (main.PlayerProvidedConsent()) {
                main.tenjinSetup = &main.gameObject().template GetOrAddComponent<TenjinSetup>();
                main.tenjinSetup->Init();
            } else {
                engine::Log::Info("Attribution not started: no consent");
            }
            main.TransitionTo(GameLoadingState::RUNNING);
        }
    };

    class RunningState : public StateImpl {
    public:
        explicit RunningState(PrylMain& p) : StateImpl(GameLoadingState::RUNNING, p) {}

        void EnterState() override {
            // (No collector to run: unreferenced memory is already gone.)
            auto* save = this->parent.saveRoot();
            lastUpdateTime = save ? save->LastUpdateTime() : 0;
            counting = false;
            repairImpossibleSaveTime(save);
            engine::Log::Info("lastUpdateTime " + engine::num::FormatInvariant(lastUpdateTime));
            if (this->parent.loadingContext) this->parent.loadingContext->Update(0);
            if (this->parent.gameContext) this->parent.gameContext->Update(0);
            Update(0);
        }

        void Update(float) override {
            auto& main = this->parent;
            auto* save = main.saveRoot();
            // The data are gone or hold a backup: the restart comes at the next frame boundary.
            if (!save || main.backupRestartPending) return;
            auto* data = main.dataManager;
            Tracking::UpdateFirstAndUniqueDayTracking(save->LastUpdateTime());
            const double now = TembricTime::Instance().timeInSeconds();

            float dt = 0;
            if (!std::isfinite(now)) {
                engine::Log::Warning("Trusted time is not a number; the game waits");
            } else if (lastUpdateTime > 0 || counting) {
                const double step = now - lastUpdateTime;
                if (step > MAX_PLAUSIBLE_STEP) {
                    // A broken reading must not become the save's time for good.
                    engine::Log::Warning("Implausible trusted time step: " + engine::num::FormatInvariant(step));
                } else {
                    dt = static_cast<float>(step);
                    if (dt >= 0) {
                        lastUpdateTime = now;
                    } else if (dt >= -900.0f || !data->UseCloudSave()) {
                        lastUpdateTime = now;
                        dt = 0;
                    } else if (data->IsWaitingForSave()) {
                        dt = 0;
                    } else {
                        engine::Log::Warning("Negative time step: " + engine::num::FormatInvariant(dt));
                        TrackingParameters parameters;
                        parameters.Set("Timediff", engine::json::FloatToJsonNumber(dt));
                        Tracking::TrackEvent("negative_time", parameters);
                        TembricTime::Instance().SetTime(save->LastUpdateTime());
                        triggerCloudSave = true;
                        dt = 0;
                        // The clock now reads the save's time: count on from
                        // there, or an earlier small step back would be
                        // credited again on the next frame.
                        lastUpdateTime = std::max(lastUpdateTime, save->LastUpdateTime());
                    }
                }
            } else {
                lastUpdateTime = now;
                dt = 0;
            }
            counting = true;

            if (main.Game) main.Game->Update(dt);
            if (main.gameContext) main.gameContext->Update(dt);
            // A backup put in meanwhile keeps the back end's time.
            auto* current = main.saveRoot();
            if (current && !main.backupRestartPending)
                current->SetLastUpdateTime(std::max(lastUpdateTime, current->LastUpdateTime()));

            if (triggerCloudSave && !data->SaveInProgress()) {
                triggerCloudSave = false;
                data->SaveToCloud([](bool, bool remote) {
                    auto* app = PrylMain<>::Instance();
                    if (!remote && app && app->IsReadyForInfoPopups())
                        app->ShowInfoPopup(InfoTypes::CLOUD_SYNC_REQUIRED, {"NegativeTimeStep"});
                });
            }
        }

        // The trusted time up to which the game has been advanced.
        double lastUpdateTime = 0;
        // A cloud save is to start as soon as none runs.
        bool triggerCloudSave = false;

    private:
        // A save time impossibly far beyond the clock (a wrapped reading of an
        // older build) would stop every later start's progress: bring it back.
        void repairImpossibleSaveTime(SerializedSaveType* save) {
            if (!save) return;
            const double now = TembricTime::Instance().timeInSeconds();
            const double saved = save->LastUpdateTime();
            if (std::isfinite(saved) && saved - now <= MAX_PLAUSIBLE_STEP) return;
            engine::Log::Warning("The save's last update time " + engine::num::FormatInvariant(saved) +
                                 " is impossible; it starts again from " + engine::num::FormatInvariant(now));
            save->SetLastUpdateTime(now);
            lastUpdateTime = now;
        }
        // The first reading of this pass has been taken, so a clock that
        // reads 0 or less still counts on from it.
        bool counting = false;
    };

    // ---- the scene -----------------------------------------------------------
    // The parts of the scene bound to the root and the loading-screen models
    // (set in the scene; may stay unset).
    ContextHolder* GameContextHolder = nullptr;
    ContextHolder* LoadingContextHolder = nullptr;
    // The game model, made by OnInitGameModel.
    std::shared_ptr<GameInterface<T>> Game;
    // The application is paused or without focus.
    bool IsSuspended = false;

    PrylMain() {
        // One state object per loading state, built once and reused.
        states.push_back(std::make_unique<CheckDependenciesState>(*this));
        states.push_back(std::make_unique<InitSceneState>(*this));
        states.push_back(std::make_unique<WaitForLoadGameState>(*this));
        states.push_back(std::make_unique<SyncIdentityGameState>(*this));
        states.push_back(std::make_unique<KazLoginState>(*this));
        states.push_back(std::make_unique<SetupGameState>(*this));
        states.push_back(std::make_unique<InitViewState>(*this));
        states.push_back(std::make_unique<PrivacyState>(*this));
        states.push_back(std::make_unique<RunningState>(*this));
    }

    GameLoadingState LoadingState() const override { return loadingState; }
    StateImpl* CurrentState() const { return currentState; }
    StateImpl& State(GameLoadingState state) const { return *states[static_cast<std::size_t>(state)]; }

    const std::shared_ptr<RootContext>& GameContext() const { return gameContext; }
    // Also binds it to GameContextHolder, when that is set.
    void SetGameContext(std::shared_ptr<RootContext> context) {
        gameContext = std::move(context);
        if (GameContextHolder) GameContextHolder->SetContext(gameContext);
    }
    const std::shared_ptr<pryl::LoadingContext>& LoadingContext() const { return loadingContext; }
    // Also binds it to LoadingContextHolder, when that is set.
    void SetLoadingContext(std::shared_ptr<pryl::LoadingContext> context) {
        loadingContext = std::move(context);
        if (LoadingContextHolder) LoadingContextHolder->SetContext(loadingContext);
    }

    // ---- the plug-in contract ------------------------------------------------
    bool IsReadyForSave() const override { return loadingState == GameLoadingState::RUNNING; }
    bool IsReadyToRegister() const override {
        return PrylMain<>::IsReadyToRegister() && currentState == &State(GameLoadingState::RUNNING);
    }
    bool IsReadyForInfoPopups() const override { return loadingState > GameLoadingState::WAIT_FOR_LOAD; }
    bool UserSwitchInProgress() const override { return userSwitchInProgress; }

    // With the data loaded, the save root takes the backup at once and the
    // game is set up again from it at the next frame boundary. Before that
    // (during the load) the backup waits for the first frame boundary at
    // which the data are there.
    void OnGameReplacedWithServerBackup(MetaData meta, std::shared_ptr<SerializedSaveType> gameFromServer) override {
        if (dataManager && dataManager->DataLoaded() && saveRoot()) {
            if (putBackupInSave(meta, gameFromServer)) backupRestartPending = true;
            return;
        }
        pendingBackup = PendingBackup{std::move(meta), std::move(gameFromServer)};
    }
    // An earlier backup request is dropped: the new game wins.
    void CreateNewGame() override {
        pendingBackup.reset();
        backupRestartPending = false;
        newGameRequested = true;
    }
    void SwitchUser() override {
        userSwitchInProgress = true;
        CreateNewGame();
    }
    // Shows the consent form again; the running game passes through PRIVACY
    // at the next frame boundary.
    void ReConfirmPrivacy() override {
        PrivacyHelper::SelectPrivacyOption(std::nullopt, std::nullopt);
        privacyRequested = true;
    }
    std::shared_ptr<SerializedSaveType> DeserializeJson(const std::string& saveAsJsonString) override {
        std::string error;
        auto j = engine::json::Parse(saveAsJsonString, &error);
        if (!j) {
            engine::Log::Warning("Save from server is not JSON: " + error);
            return nullptr;
        }
        auto wrapper = std::make_shared<SaveWrapper>();
        try {
            wrapper->ReadJson(*j);
        } catch (const engine::JsonError& e) {
            engine::Log::Warning(std::string("Save from server cannot be read: ") + e.what());
            return nullptr;
        }
        return wrapper;
    }

    // Must make the game model and assign it to Game.
    virtual void OnInitGameModel() = 0;
    // Must make the root screen model and set it with SetGameContext; none
    // fails the start.
    virtual void OnInitGameContext() = 0;

    // ---- the walk of the states ---------------------------------------------
    // Leaves the current state, makes the new one current and enters it; an
    // entry may itself move on, so several states can pass within one call.
    void TransitionTo(GameLoadingState state) {
        StateImpl* next = &State(state);
        if (currentState) currentState->LeaveState();
        currentState = next;
        loadingState = state;
        StateEntered().Emit(state);
        next->EnterState();
    }

    // The dependency state is left: configuration, clock and managers.
    void AfterDependenciesReady() {
        Constants::Instance().RefreshRemoteConfig();
        TembricTime::Instance().Initialize();
        auto& object = this->gameObject();
        platformManager = &object.template GetOrAddComponent<pryl::PlatformManager>();
        dataManager = &object.template GetOrAddComponent<pryl::DataManager>();
        kazManager = object.template GetComponent<kaz::KazManager>();
        if (!kazManager) kazManager = &object.template AddComponent<kaz::KazManagerImpl>();
        if (!object.template GetComponent<MainThreadDispatcher>()) object.template AddComponent<MainThreadDispatcher>();
        CampaignTransactionDefinitionManager::CampaignListSource = []() -> kaz::KazManager::CampaignList* {
            auto* app = PrylMain<>::Instance();
            return app && app->KazManager() ? app->KazManager()->Campaigns() : nullptr;
        };
    }

    // Hands the loaded save to the game with the version that last wrote it;
    // from then on the save carries the current version.
    void LoadGameFromStorage() {
        auto save = dataManager && dataManager->CurrentData
                        ? std::dynamic_pointer_cast<SaveRoot>(dataManager->CurrentData->Savedata)
                        : nullptr;
        if (!save || !Game) {
            engine::Log::Error("No loaded save or game model to set up");
            return;
        }
        const std::string full = Constants::Instance().GetFullVersion();
        Game->InitFromSave(save->Wrapper->Game, save->Version().value_or(full));
        save->SetVersion(full);
    }

    // ---- engine callbacks ----------------------------------------------------
    void Awake() override {
        SetLoadingContext(std::make_shared<pryl::LoadingContext>(this));
        Tracking::AddTrackingProvider(std::make_shared<VeskHubTracking>());
        Tracking::AddTrackingProvider(std::make_shared<Firebase>());
        Tracking::AddTrackingProvider(std::make_shared<Facebook>());
    }

    // Every component of the scene has been set up.
    void Start() override {
        // Holders set in the scene after the models were made get them now.
        SetLoadingContext(loadingContext);
        if (gameContext) SetGameContext(gameContext);
        TransitionTo(GameLoadingState::CHECK_DEPENDENCIES);
        startFrame = engine().FrameCount();
    }

    // The frame loop. The states are updated from the frame after the start on.
    void Update(float elapsed) override {
        actOnRestartRequests();
        if (currentState && engine().FrameCount() != startFrame) currentState->Update(elapsed);
        loadingProgress = LoadingProgressOf(loadingState);

        if (dataManager) {
            if (showSyncRequired) {
                if (!dataManager->SyncRequired()) {
                    showSyncRequired = false;
                    ShowInfoPopup(InfoTypes::HIDE_INFO);
                }
            } else if (dataManager->SyncRequired() && IsReadyForInfoPopups() && IsReadyForSave() &&
                       (!TembricTime::HasInstance() || TembricTime::Instance().failed)) {
                ShowInfoPopup(InfoTypes::CLOUD_SYNC_REQUIRED);
                showSyncRequired = true;
            }
            dataManager->SetReadyForSave(IsReadyForSave());
        }

        timeToNextTenCentTracking -= elapsed;
        if (timeToNextTenCentTracking < 0) {
            Tracking::SendNextTenCentRevenue();
            timeToNextTenCentTracking = 0.5f;
        }
    }

    void OnApplicationPause(bool paused) override { onPause(paused); }
    void OnApplicationFocus(bool focused) override { onPause(!focused); }

protected:
    // The save root of the current data, or null.
    SerializedSaveType* saveRoot() const {
        return dataManager && dataManager->CurrentData ? dataManager->CurrentData->Savedata.get() : nullptr;
    }

private:
    struct PendingBackup {
        MetaData Meta;
        std::shared_ptr<SerializedSaveType> Game;
    };

    // A pause followed by a focus loss is one suspension.
    void onPause(bool pause) {
        if (pause == IsSuspended) return;
        IsSuspended = pause;
        if (gameContext) gameContext->OnSuspend(pause);
        if (!pause && IsReadyForSave()) Constants::Instance().RefreshRemoteConfig();
    }

    // The frame boundary: restarts asked for since the last frame.
    void actOnRestartRequests() {
        if (newGameRequested && dataManager) {
            newGameRequested = false;
            startNewGame();
        }
        if (pendingBackup && dataManager && dataManager->DataLoaded() && saveRoot()) {
            PendingBackup backup = std::move(*pendingBackup);
            pendingBackup.reset();
            backupRestartPending = putBackupInSave(backup.Meta, backup.Game);
        }
        if (backupRestartPending) {
            backupRestartPending = false;
            restartFromBackup();
        }
        if (privacyRequested) {
            privacyRequested = false;
            if (loadingState == GameLoadingState::RUNNING) TransitionTo(GameLoadingState::PRIVACY);
        }
    }

    void startNewGame() {
        dataManager->ClearData();
        if (userSwitchInProgress) {
            userSwitchSavesMark = dataManager->CloudSavesEnded();
            userSwitchWait = 0;
        }
        TransitionTo(GameLoadingState::WAIT_FOR_LOAD);
        SetGameContext(nullptr);
    }

    // The save root takes the back end's copy of the game.
    bool putBackupInSave(const MetaData& meta, const std::shared_ptr<SerializedSaveType>& game) {
        auto root = std::dynamic_pointer_cast<SaveRoot>(dataManager->CurrentData->Savedata);
        auto wrapper = std::dynamic_pointer_cast<SaveWrapper>(game);
        if (!root || !wrapper) {
            engine::Log::Error("Server backup is not a save of this game; the game stays as it is");
            return false;
        }
        root->Wrapper = wrapper;
        root->Meta = meta;
        engine::Log::Warning(
            "Game replaced with server backup, reloading! " +
            LocaHelper::AsTimeString(static_cast<float>(wrapper->LastUpdateTime()), true, false, false) + ", " +
            LocaHelper::AsTimeString(static_cast<float>(TembricTime::Instance().timeInSeconds()), true, false,
                                     false));
        return true;
    }

    // A fresh game model, set up from the save that now holds the backup.
    void restartFromBackup() {
        OnInitGameModel();
        TransitionTo(GameLoadingState::SETUP_GAME);
        dataManager->SyncCompleteAfterFail();
        userSwitchInProgress = false;
    }

    // A user switch is over only when a cloud backup replaced the game, or
    // when none can come any more: cloud save is off or the device is a
    // guest, the new user's first cloud save ended without one, or none
    // arrived within USER_SWITCH_BACKUP_WAIT seconds while no save ran.
    void endUserSwitchWithoutBackup(float elapsed) {
        if (pendingBackup || backupRestartPending || platformManager->SyncInProgress()) return;
        const char* reason = nullptr;
        if (!dataManager->UseCloudSave() || platformManager->IsGuest()) {
            reason = "no cloud save for this user";
        } else if (dataManager->CloudSavesEnded() > userSwitchSavesMark && !dataManager->SaveInProgress()) {
            reason = "the new user's cloud sync brought no backup";
        } else {
            userSwitchWait += elapsed;
            if (userSwitchWait >= USER_SWITCH_BACKUP_WAIT && !dataManager->SaveInProgress())
                reason = "no cloud backup arrived in time";
        }
        if (!reason) return;
        engine::Log::Warning(std::string("User switch ends without a cloud backup: ") + reason);
        userSwitchInProgress = false;
    }

    GameLoadingState loadingState = GameLoadingState::CHECK_DEPENDENCIES;
    std::shared_ptr<RootContext> gameContext;
    std::shared_ptr<pryl::LoadingContext> loadingContext;
    std::vector<std::unique_ptr<StateImpl>> states;
    StateImpl* currentState = nullptr;
    // Countdown to the next revenue report.
    float timeToNextTenCentTracking = 1.0f;
    // The sync-required info has been raised and not yet cleared.
    bool showSyncRequired = false;
    bool userSwitchInProgress = false;
    TenjinSetup* tenjinSetup = nullptr;

    bool newGameRequested = false;
    std::optional<PendingBackup> pendingBackup;
    // The save holds a backup; the game is set up from it at the next frame boundary.
    bool backupRestartPending = false;
    bool privacyRequested = false;
    std::uint64_t userSwitchSavesMark = 0;
    float userSwitchWait = 0;
    long long startFrame = -1;
};

}  // namespace pryl
