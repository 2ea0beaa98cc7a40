/*
 * Drives the application from its start to the running game with one reusable object per loading
 * state, one of them current at a time. Requests for a new game, a backup restart or another
 * privacy choice only set flags, which the frame update acts on before it updates the current
 * state. While the game runs, the trusted clock's reading is compared with the time already
 * credited, and the difference advances the game model and the root screen model before the save's
 * time is written. A main save that is refused leads to one attempt with its backup and, if that
 * fails too, to the application's end.
 */
#include "framework/PrylMainBase.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Numerics.h"
#include "engine/ResetRegistry.h"
#include "framework/CampaignTransactionDefinitionManager.h"
#include "framework/Constants.h"
#include "framework/ContextHolder.h"
#include "framework/DataManager.h"
#include "framework/GameInterface.h"
#include "framework/LoadingContext.h"
#include "framework/LocaHelper.h"
#include "framework/IPlatformManager.h"
#include "framework/MainThreadDispatcher.h"
#include "framework/PlatformServices.h"
#include "framework/RootContext.h"
#include "framework/SerializedSaveType.h"
#include "framework/TembricTime.h"
#include "framework/kaz/KazManager.h"
#include "framework/Tracking.h"

namespace pryl {

// One loading state: entered, left, and updated once per frame while current.
class PrylMainBase::StateImpl {
public:
    StateImpl(GameLoadingState state, PrylMainBase& parent) : State(state), parent(parent) {}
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
    PrylMainBase& parent;
};

class PrylMainBase::CheckDependenciesState : public PrylMainBase::StateImpl {
public:
    explicit CheckDependenciesState(PrylMainBase& p) : StateImpl(GameLoadingState::CHECK_DEPENDENCIES, p) {}
    void EnterState() override {
        // Set on the SDK's task thread; shared so that a late answer
        // never writes into a state object that is gone.
        firebaseReady = std::make_shared<std::atomic<bool>>(false);
        PlatformServices::Current().CheckDependencies([ready = firebaseReady] { ready->store(true); });
    }
    void Update(float elapsed) override {
        refresh(elapsed);
        if (firebaseReady->load()) parent.TransitionTo(GameLoadingState::INIT_SCENE);
    }
    // The managers are attached on the way out, before INIT_SCENE is entered, so the later states
    // use the data manager and the platform services without testing for null.
    void LeaveState() override { parent.AfterDependenciesReady(); }

    std::shared_ptr<std::atomic<bool>> firebaseReady = std::make_shared<std::atomic<bool>>(false);
};

class PrylMainBase::InitSceneState : public PrylMainBase::StateImpl {
public:
    explicit InitSceneState(PrylMainBase& p) : StateImpl(GameLoadingState::INIT_SCENE, p) {}
    void Update(float elapsed) override {
        refresh(elapsed);
        parent.TransitionTo(GameLoadingState::WAIT_FOR_LOAD);
    }
};

class PrylMainBase::WaitForLoadGameState : public PrylMainBase::StateImpl {
public:
    explicit WaitForLoadGameState(PrylMainBase& p) : StateImpl(GameLoadingState::WAIT_FOR_LOAD, p) {}
    void EnterState() override {
        parent.OnInitGameModel();
        parent.loadAllData();
    }
    void Update(float elapsed) override {
        refresh(elapsed);
        if (!parent.dataManager->DataLoaded() || !Constants::Instance().Ready()) return;
        // The backup of a refused save goes straight back to the set-up:
        // identity and login were settled on the way there.
        parent.TransitionTo(parent.startingFromBackupPair ? GameLoadingState::SETUP_GAME
                                                          : GameLoadingState::SYNC_IDENTITY);
    }
};

class PrylMainBase::SyncIdentityGameState : public PrylMainBase::StateImpl {
public:
    explicit SyncIdentityGameState(PrylMainBase& p) : StateImpl(GameLoadingState::SYNC_IDENTITY, p) {}
    void Update(float elapsed) override {
        refresh(elapsed);
        auto& main = parent;
        // Done before the test below, so a switch that ends in this frame can also leave the state
        // in this frame.
        if (main.userSwitchInProgress) main.endUserSwitchWithoutBackup(elapsed);
        if (!main.userSwitchInProgress && !main.platformServices->SyncInProgress())
            main.TransitionTo(GameLoadingState::KAZ_LOGIN);
    }
};

class PrylMainBase::KazLoginState : public PrylMainBase::StateImpl {
public:
    explicit KazLoginState(PrylMainBase& p) : StateImpl(GameLoadingState::KAZ_LOGIN, p) {}
    void EnterState() override { timeInLoginState = 0; }
    void Update(float elapsed) override {
        refresh(elapsed);
        auto* network = parent.kazManager;
        if (network && network->KazIsReady()) parent.TransitionTo(GameLoadingState::SETUP_GAME);
        else if (timeInLoginState < KAZ_LOGIN_TIMEOUT) timeInLoginState += elapsed;
        else parent.TransitionTo(GameLoadingState::SETUP_GAME);
    }

    float timeInLoginState = 0;
};

class PrylMainBase::SetupGameState : public PrylMainBase::StateImpl {
public:
    explicit SetupGameState(PrylMainBase& p) : StateImpl(GameLoadingState::SETUP_GAME, p) {}
    void EnterState() override { parent.LoadGameFromStorage(); }
    void Update(float elapsed) override {
        auto& main = parent;
        if (main.gameModel()) main.gameModel()->UpdateInit();
        refresh(elapsed);
        if (!main.gameModel() || !main.gameModel()->Initialized()) return;
        // An outdated client stays here for as long as it counts as outdated, with the loading
        // screen still updated. The flag is not reset on entry, so the event goes out once per
        // application object.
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

class PrylMainBase::InitViewState : public PrylMainBase::StateImpl {
public:
    explicit InitViewState(PrylMainBase& p) : StateImpl(GameLoadingState::INIT_VIEW, p) {}
    void EnterState() override { parent.OnInitGameContext(); }
    void Update(float elapsed) override {
        auto& main = parent;
        if (!main.gameContext) {
            fail();
            return;
        }
        if (main.gameModel()) main.gameModel()->UpdateInit();
        refresh(elapsed);
        // RunningState reads the trusted clock as soon as it is entered, so the clock has to be
        // initialized before the way there opens.
        if (main.gameContext->Initialized() && TembricTime::Instance().initialized())
            main.TransitionTo(GameLoadingState::PRIVACY);
    }

private:
    // The game made no root screen model: report, open the support mail
    // and end the application, once.
    void fail() {
        // Update can come here again in later frames before the application has ended; without the
        // flag each one would open another support mail.
        if (failed) return;
        failed = true;
        const std::string& userId = parent.platformServices->UserId();
        TrackingParameters parameters;
        parameters.Set("UserId", userId.empty() ? std::string("0") : userId);
        Tracking::TrackEvent("LoadingFailed", parameters);
        PlatformServices::Current().SendEmailToSupport("Game crash", "Unhandled loading error", std::nullopt);
        engine::Application::Quit();
    }
    bool failed = false;
};

class PrylMainBase::PrivacyState : public PrylMainBase::StateImpl {
public:
    static constexpr float WAIT_TIME = 5.0f;

    explicit PrivacyState(PrylMainBase& p) : StateImpl(GameLoadingState::PRIVACY, p) {}
    void EnterState() override {
        timer = WAIT_TIME;
        // With the consent already settled this leads on to RUNNING from inside EnterState,
        // without waiting for a frame.
        checkConsent(0);
    }
    void Update(float elapsed) override {
        if (parent.gameModel()) parent.gameModel()->UpdateInit();
        refresh(elapsed);
        checkConsent(elapsed);
    }

    float timer = WAIT_TIME;

private:
    void checkConsent(float elapsed) {
        // The wait counts only once the player has made a choice.
        auto& services = PlatformServices::Current();
        if (!services.PrivacyOptionChosen()) return;
        // A choice made after 30 s on the screen still gets the full 5 s for its data, because the
        // time before it was not subtracted.
        timer -= elapsed;
        if (services.ConsentSettled() || timer <= 0) ConsentDone();
    }
    void ConsentDone() {
        auto& main = parent;
        // Attribution collects device data: only with the player's
        // consent. A later consent (options screen) passes here again.
        if (main.PlayerProvidedConsent()) {
            PlatformServices::Current().StartAttribution(main.gameObject());
        } else {
            engine::Log::Info("Attribution not started: no consent");
        }
        main.TransitionTo(GameLoadingState::RUNNING);
    }
};

// Advances the game by the trusted clock and ignores the frame's elapsed time. lastUpdateTime is
// the point already credited; each update measures the step from there to the clock's reading,
// hands it to the model and the screen model, and then writes the credited time to the save. A
// step that is refused counts as 0, so the models are still updated in that frame but gain no
// time.
class PrylMainBase::RunningState : public PrylMainBase::StateImpl {
public:
    explicit RunningState(PrylMainBase& p) : StateImpl(GameLoadingState::RUNNING, p) {}

    void EnterState() override {
        // (No collector to run: unreferenced memory is already gone.)
        auto* save = parent.saveRoot();
        // The save's time is the starting point, so the time away is credited by the Update(0)
        // below: a save at 1000 and a clock at 4600 give a first step of 3600 s.
        lastUpdateTime = save ? save->LastUpdateTime() : 0;
        counting = false;
        repairImpossibleSaveTime(save);
        engine::Log::Info("lastUpdateTime " + engine::num::FormatInvariant(lastUpdateTime));
        if (parent.loadingContext) parent.loadingContext->Update(0);
        if (parent.gameContext) parent.gameContext->Update(0);
        Update(0);
    }

    void Update(float) override {
        auto& main = parent;
        auto* save = main.saveRoot();
        // The data are gone or hold a backup: the restart comes at the next frame boundary.
        if (!save || main.backupRestartPending) return;
        auto* data = main.dataManager;
        Tracking::UpdateFirstAndUniqueDayTracking(save->LastUpdateTime());
        const double now = TembricTime::Instance().timeInSeconds();

        float dt = 0;
        // NaN fails every ordered comparison, so it would slip past the step limit and reach the
        // negative branches. The credited time stays as it was, and the next good reading is
        // measured from there.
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
                    // A small step back, or any step back without cloud saving, earns nothing but
                    // moves the starting point: after 5000 and then 4800, a reading of 4801 counts
                    // 1 s. The save keeps 5000, because only the greater time is written below.
                    lastUpdateTime = now;
                    dt = 0;
                } else if (data->IsWaitingForSave()) {
                    // The starting point stays, so the step is judged again in the next frame.
                    dt = 0;
                } else {
                    engine::Log::Warning("Negative time step: " + engine::num::FormatInvariant(dt));
                    TrackingParameters parameters;
                    parameters.Set("Timediff", engine::json::FloatToJsonNumber(dt));
                    Tracking::TrackEvent("negative_time", parameters);
                    // Farther back than 900 s with cloud saving, such as from 5000 to 4000, the
                    // clock is put on the save's time and a cloud save is asked for.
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
            // For a save without a time of its own the first reading only sets the starting point;
            // a step measured from 0 would take in the clock's whole reading.
            lastUpdateTime = now;
            dt = 0;
        }
        counting = true;

        if (main.gameModel()) main.gameModel()->Update(dt);
        if (main.gameContext) main.gameContext->Update(dt);
        // A backup put in meanwhile keeps the back end's time.
        auto* current = main.saveRoot();
        if (current && !main.backupRestartPending)
            current->SetLastUpdateTime(std::max(lastUpdateTime, current->LastUpdateTime()));

        if (triggerCloudSave && !data->SaveInProgress()) {
            triggerCloudSave = false;
            // The callback captures nothing and looks the application object up when it runs,
            // since this object may be gone by then.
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
        // A save time only a little ahead of the clock is left to the negative-step branches of
        // Update.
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


PrylMainBase::PrylMainBase() {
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

// Defined here because destroying the states needs the complete StateImpl, which is defined in
// this source file.
PrylMainBase::~PrylMainBase() = default;

void PrylMainBase::SetGameContext(std::shared_ptr<RootContext> context) {
    gameContext = std::move(context);
    if (GameContextHolder) GameContextHolder->SetContext(gameContext);
}

void PrylMainBase::SetLoadingContext(std::shared_ptr<pryl::LoadingContext> context) {
    loadingContext = std::move(context);
    if (LoadingContextHolder) LoadingContextHolder->SetContext(loadingContext);
}

bool PrylMainBase::IsReadyToRegister() const {
    return PrylMain<>::IsReadyToRegister() && currentState == &State(GameLoadingState::RUNNING);
}

// With the data loaded the backup goes into the save at once and only the restart waits for the
// next frame; otherwise it is parked, where a later backup replaces an earlier one. A backup for
// which putBackupInSave returns false does not cancel a restart already asked for.
void PrylMainBase::OnGameReplacedWithServerBackup(MetaData meta, std::shared_ptr<SerializedSaveType> gameFromServer) {
    if (dataManager && dataManager->DataLoaded() && saveRoot()) {
        if (putBackupInSave(meta, gameFromServer)) backupRestartPending = true;
        return;
    }
    pendingBackup = PendingBackup{std::move(meta), std::move(gameFromServer)};
}

void PrylMainBase::CreateNewGame() {
    // A backup still waiting belongs to the game being given up, so it must not restart the new
    // one.
    pendingBackup.reset();
    backupRestartPending = false;
    newGameRequested = true;
}

void PrylMainBase::SwitchUser() {
    userSwitchInProgress = true;
    CreateNewGame();
}

void PrylMainBase::ReConfirmPrivacy() {
    PlatformServices::Current().SelectPrivacyOption(std::nullopt, std::nullopt);
    // Acted on only in RUNNING; in an earlier state the request is dropped, as the way to RUNNING
    // leads through PRIVACY anyway.
    privacyRequested = true;
}

// The new state is fully in place before EnterState is called, because that call may itself change
// the state: PRIVACY can go straight on to RUNNING. The nested call then leaves the newer state
// standing, and listeners hear of the two in order. For a state that calls this from its Update,
// it is no longer the current one when the call returns.
void PrylMainBase::TransitionTo(GameLoadingState state) {
    StateImpl* next = &State(state);
    if (currentState) currentState->LeaveState();
    currentState = next;
    loadingState = state;
    StateEntered().Emit(state);
    next->EnterState();
}

void PrylMainBase::AfterDependenciesReady() {
    Constants::Instance().RefreshRemoteConfig();
    TembricTime::Instance().Initialize();
    auto& object = this->gameObject();
    auto& services = PlatformServices::Current();
    const auto platform = services.AttachPlatformManager(object);
    platformManager = platform.Manager;
    platformServices = platform.Services;
    dataManager = &object.GetOrAddComponent<pryl::DataManager>();
    kazManager = services.AttachNetworkManager(object);
    if (!object.GetComponent<MainThreadDispatcher>()) object.template AddComponent<MainThreadDispatcher>();
    // The source can be called after this object is gone, so it captures nothing and yields null
    // when no application object lives.
    CampaignTransactionDefinitionManager::CampaignListSource = []() -> kaz::KazManager::CampaignList* {
        auto* app = PrylMain<>::Instance();
        return app && app->KazManager() ? app->KazManager()->Campaigns() : nullptr;
    };
}

void PrylMainBase::Awake() {
    SetLoadingContext(std::make_shared<pryl::LoadingContext>(this));
    PlatformServices::Current().AddTrackingProviders();
}

void PrylMainBase::Start() {
    // Holders set in the scene after the models were made get them now.
    SetLoadingContext(loadingContext);
    if (gameContext) SetGameContext(gameContext);
    TransitionTo(GameLoadingState::CHECK_DEPENDENCIES);
    // An Update in the same frame as Start skips the state, so its first update comes at the
    // earliest one frame after it was entered.
    startFrame = engine().FrameCount();
}

void PrylMainBase::Update(float elapsed) {
    // Requests come first, so the state is not updated on data that are about to be replaced.
    actOnRestartRequests();
    if (currentState && engine().FrameCount() != startFrame) currentState->Update(elapsed);
    loadingProgress = LoadingProgressOf(loadingState);

    if (dataManager) {
        // The flag remembers that the info was raised, so it is asked for once per requirement and
        // hidden once when the requirement ends. A trusted clock that exists and has not failed
        // holds the info back.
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

// The pointer is borrowed from CurrentData and is good only until the save is cleared or replaced,
// so fetch it again after anything that may do either.
SerializedSaveType* PrylMainBase::saveRoot() const {
    return dataManager && dataManager->CurrentData ? dataManager->CurrentData->Savedata.get() : nullptr;
}

void PrylMainBase::onPause(bool pause) {
    // A repeated report of the same state is ignored, so the screen model hears of each change
    // once.
    if (pause == IsSuspended) return;
    IsSuspended = pause;
    if (gameContext) gameContext->OnSuspend(pause);
    if (!pause && IsReadyForSave()) Constants::Instance().RefreshRemoteConfig();
}

// Each flag is cleared before its action, so a request raised during the action is not lost. A
// parked backup is put into the save and restarts the game within the same pass, provided that
// putBackupInSave accepts it.
void PrylMainBase::actOnRestartRequests() {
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
    if (backupPairRequested) {
        backupPairRequested = false;
        startFromBackupPair();
    }
    if (privacyRequested) {
        privacyRequested = false;
        if (loadingState == GameLoadingState::RUNNING) TransitionTo(GameLoadingState::PRIVACY);
    }
}

void PrylMainBase::startNewGame() {
    // Nothing of the previous player's process-wide state reaches the new game.
    engine::ResetRegistry::ResetGame();
    dataManager->ClearData();
    if (userSwitchInProgress) {
        // Cloud saves that ended earlier belong to the previous user: with a mark of 3, only a
        // count of 4 or more speaks for the new one.
        userSwitchSavesMark = dataManager->CloudSavesEnded();
        userSwitchWait = 0;
    }
    TransitionTo(GameLoadingState::WAIT_FOR_LOAD);
    SetGameContext(nullptr);
}

// During the backup attempt only a save read from the backup file will do; with anything else the
// application ends instead of trying further.
bool PrylMainBase::saveCanBeSetUp() {
    if (!startingFromBackupPair) return true;
    if (dataManager->CurrentData->LoadedFrom == std::string(DataManager::GAME_FILENAME) + ".bak") return true;
    cannotStart(refusedSave.value_or("") + "; there is no backup it could start from");
    return false;
}

// Judges the outcome of setting up the game, where refused carries the reason for a failure. Only
// a refusal of the main file on the first attempt leads to the backup; if the main file fails with
// A and the backup with B, the reason reported is "A; the backup: B". The main pair is put aside
// only after the backup has proved usable.
bool PrylMainBase::gameSetUp(const std::optional<std::string>& refused) {
    const std::string& loadedFrom = dataManager->CurrentData->LoadedFrom;
    if (refused) {
        if (!startingFromBackupPair && loadedFrom == DataManager::GAME_FILENAME) {
            engine::Log::Warning("The game cannot start from " + loadedFrom + ": " + *refused + "; trying its backup");
            refusedSave = *refused;
            backupPairRequested = true;
        } else {
            cannotStart(refusedSave ? *refusedSave + "; the backup: " + *refused : *refused);
        }
        return false;
    }
    if (startingFromBackupPair) {
        startingFromBackupPair = false;
        refusedSave.reset();
        dataManager->KeepMainPairAside();
    }
    return true;
}

void PrylMainBase::startFromBackupPair() {
    startingFromBackupPair = true;
    // Has to precede the transition, as entering WAIT_FOR_LOAD starts the loading.
    dataManager->LoadBackupNext();
    TransitionTo(GameLoadingState::WAIT_FOR_LOAD);
}

void PrylMainBase::cannotStart(const std::string& reason) {
    engine::Log::Error("The game cannot start from any save: " + reason);
    // Saving is stopped before the quit is asked for, so that closing down does not write over the
    // save files.
    dataManager->StopSaving();
    engine::Application::Quit(EXIT_STATUS_CANNOT_START);
}

// The backup is already in the loaded data, so the game skips the loading and the login and is set
// up on a new model. This also completes a user switch.
void PrylMainBase::restartFromBackup() {
    OnInitGameModel();
    TransitionTo(GameLoadingState::SETUP_GAME);
    dataManager->SyncCompleteAfterFail();
    userSwitchInProgress = false;
}

// Lets a user switch finish when no backup replaces the game; while one is at hand,
// restartFromBackup ends the switch instead. It ends at once for a guest or without cloud saving,
// otherwise after a cloud save has ended since the mark or after the wait limit. A save still
// running holds back these last two.
void PrylMainBase::endUserSwitchWithoutBackup(float elapsed) {
    if (pendingBackup || backupRestartPending || platformServices->SyncInProgress()) return;
    const char* reason = nullptr;
    if (!dataManager->UseCloudSave() || platformServices->IsGuest()) {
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

}  // namespace pryl
