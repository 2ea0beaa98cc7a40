#pragma once
// The start-up state machine and the frame loop of the application object,
// the part that does not depend on the game's save class (see
// framework/PrylMain.h for the walk of the states). PrylMain<T>
// (framework/PrylMainGame.h) adds what does: the game model, the load of the
// save and the hand-over of a server backup.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/GameLoadingState.h"
#include "framework/LoadingModel.h"
#include "framework/MetaData.h"
#include "framework/PrylMain.h"

namespace engine::binding {
class ContextHolder;
}

namespace pryl {

using ContextHolder = engine::binding::ContextHolder;
class LoadingContext;
class RootContext;
class SerializedSaveType;
template <class T>
class GameInterface;

class PrylMainBase : public PrylMain<void>, public LoadingModel {
public:
    // Seconds the network login may take before the start goes on without it.
    static constexpr float KAZ_LOGIN_TIMEOUT = 10.0f;
    // Seconds a user switch waits in the identity state for the new user's
    // cloud backup when no cloud save brings an answer.
    static constexpr float USER_SWITCH_BACKUP_WAIT = 30.0f;
    // A trusted-time step beyond this is no elapsed time but a broken reading.
    static constexpr double MAX_PLAUSIBLE_STEP = 50.0 * 365.25 * 86400.0;
    // The program's exit status when no save can start the game.
    static constexpr int EXIT_STATUS_CANNOT_START = 3;

    // One loading state: entered, left, and updated once per frame while current.
    class StateImpl;

    PrylMainBase();
    ~PrylMainBase() override;

    // ---- the scene -----------------------------------------------------------
    // The parts of the scene bound to the root and the loading-screen models
    // (set in the scene; may stay unset).
    ContextHolder* GameContextHolder = nullptr;
    ContextHolder* LoadingContextHolder = nullptr;
    // The application is paused or without focus.
    bool IsSuspended = false;

    GameLoadingState LoadingState() const override { return loadingState; }
    StateImpl* CurrentState() const { return currentState; }
    StateImpl& State(GameLoadingState state) const { return *states[static_cast<std::size_t>(state)]; }

    const std::shared_ptr<RootContext>& GameContext() const { return gameContext; }
    // Also binds it to GameContextHolder, when that is set.
    void SetGameContext(std::shared_ptr<RootContext> context);
    const std::shared_ptr<pryl::LoadingContext>& LoadingContext() const { return loadingContext; }
    // Also binds it to LoadingContextHolder, when that is set.
    void SetLoadingContext(std::shared_ptr<pryl::LoadingContext> context);

    // ---- the plug-in contract ------------------------------------------------
    bool IsReadyForSave() const override { return loadingState == GameLoadingState::RUNNING; }
    bool IsReadyToRegister() const override;
    bool IsReadyForInfoPopups() const override { return loadingState > GameLoadingState::WAIT_FOR_LOAD; }
    bool UserSwitchInProgress() const override { return userSwitchInProgress; }

    // With the data loaded, the save root takes the backup at once and the
    // game is set up again from it at the next frame boundary. Before that
    // (during the load) the backup waits for the first frame boundary at
    // which the data are there.
    void OnGameReplacedWithServerBackup(MetaData meta, std::shared_ptr<SerializedSaveType> gameFromServer) override;
    // An earlier backup request is dropped: the new game wins.
    void CreateNewGame() override;
    void SwitchUser() override;
    // Shows the consent form again; the running game passes through PRIVACY
    // at the next frame boundary.
    void ReConfirmPrivacy() override;

    // Must make the game model and assign it to Game.
    virtual void OnInitGameModel() = 0;
    // Must make the root screen model and set it with SetGameContext; none
    // fails the start.
    virtual void OnInitGameContext() = 0;

    // ---- the walk of the states ---------------------------------------------
    // Leaves the current state, makes the new one current and enters it; an
    // entry may itself move on, so several states can pass within one call.
    void TransitionTo(GameLoadingState state);
    // The dependency state is left: configuration, clock and managers.
    void AfterDependenciesReady();
    // Hands the loaded save to the game with the version that last wrote it;
    // from then on the save carries the current version.
    virtual void LoadGameFromStorage() = 0;

    // ---- engine callbacks ----------------------------------------------------
    void Awake() override;
    // Every component of the scene has been set up.
    void Start() override;
    // The frame loop. The states are updated from the frame after the start on.
    void Update(float elapsed) override;
    void OnApplicationPause(bool paused) override { onPause(paused); }
    void OnApplicationFocus(bool focused) override { onPause(!focused); }

protected:
    // The save root of the current data, or null.
    SerializedSaveType* saveRoot() const;
    // The game model, or null before the first one is made.
    virtual GameInterface<void>* gameModel() const = 0;
    // Starts loading the data and the configuration for this game's save class.
    virtual void loadAllData() = 0;
    // The save root takes the back end's copy of the game.
    virtual bool putBackupInSave(const MetaData& meta, const std::shared_ptr<SerializedSaveType>& game) = 0;

    // Around the hand-over of the loaded save to the game. A save the game
    // cannot start from (it names what this build's tables lack, say) is left
    // as it is: the backup pair is loaded and set up next, and when no save
    // can start the application ends with an error, writing nothing.
    // Whether the loaded data may be handed over at all.
    bool saveCanBeSetUp();
    // After the hand-over, with the game's refusal if any; true when it started.
    bool gameSetUp(const std::optional<std::string>& refused);

private:
    class CheckDependenciesState;
    class InitSceneState;
    class WaitForLoadGameState;
    class SyncIdentityGameState;
    class KazLoginState;
    class SetupGameState;
    class InitViewState;
    class PrivacyState;
    class RunningState;

    struct PendingBackup {
        MetaData Meta;
        std::shared_ptr<SerializedSaveType> Game;
    };

    // A pause followed by a focus loss is one suspension.
    void onPause(bool pause);
    // The frame boundary: restarts asked for since the last frame.
    void actOnRestartRequests();
    void startNewGame();
    // A fresh game model, set up from the save that now holds the backup.
    void restartFromBackup();
    // The game refused the main pair: it starts again from the backup pair.
    void startFromBackupPair();
    // No save can start the game: they stay on disk untouched for a build
    // that can, and the application ends with an error.
    void cannotStart(const std::string& reason);
    // A user switch is over only when a cloud backup replaced the game, or
    // when none can come any more: cloud save is off or the device is a
    // guest, the new user's first cloud save ended without one, or none
    // arrived within USER_SWITCH_BACKUP_WAIT seconds while no save ran.
    void endUserSwitchWithoutBackup(float elapsed);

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

    bool newGameRequested = false;
    std::optional<PendingBackup> pendingBackup;
    // The save holds a backup; the game is set up from it at the next frame boundary.
    bool backupRestartPending = false;
    bool privacyRequested = false;
    // The game refused the main pair (why): the backup pair is loaded next.
    std::optional<std::string> refusedSave;
    bool backupPairRequested = false;
    bool startingFromBackupPair = false;
    std::uint64_t userSwitchSavesMark = 0;
    float userSwitchWait = 0;
    long long startFrame = -1;
};

}  // namespace pryl
