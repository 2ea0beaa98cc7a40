#pragma once
// The single owner of the player's data model, a component of the
// application object.
//
// The transaction engine over the model (amounts, executions, definition
// lookups: TransactionEngine.h, enough for code that needs only those) is
// its base; this class adds loading, the saving schedule, cloud saves, the
// registration and the user switch. What other code asks of the saving
// (SaveSchedule.h) is its other base.
//
// Loading, saving and the user switch (DataManager.cpp): LoadAll<T> loads the
// save file and the transaction definitions into a new model and makes it
// current once the platform manager has loaded the device's identity. While
// the game allows saving (ReadyForSave, set every frame by the application
// object) the data are saved locally every 60 s and at once when the
// application pauses or loses focus (at most once a second); a cloud save
// (local file first, then the upload) starts when logged transactions wait
// or a day has passed since the last sync. ClearData forgets the player: the
// model, the save files, the trusted clock's scale and every stored setting
// but "KNOWN_USER_IDS".
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "framework/CoreData.h"
#include "framework/SaveSchedule.h"
#include "framework/TransactionEngine.h"

namespace pryl {

class LocalDataProvider;
class IPlatformManager;
class PromotionManager;
class RemoteDataProvider;

class DataManager : public engine::Component, public TransactionEngine, public SaveSchedule {
public:
    // Stored setting of the last successful cloud sync (trusted seconds).
    static constexpr const char* LAST_SYNC_KEY = "LastSync";
    // Stored setting of the rewarded video in progress.
    static constexpr const char* STARTED_VIDEO_KEY = "StartedVideo";
    static constexpr const char* GAME_FILENAME = "save.dat";
    // Least seconds since the last local save for a save on pause or focus loss.
    static constexpr float MIN_SAVE_DELAY = 1.0f;
    // Period of the scheduled local save.
    static constexpr float LOCAL_AUTO_SAVE = 60.0f;
    // Seconds without a cloud sync after which a sync is required (48 h).
    static constexpr double MAX_SYNC_DELAY = 172800.0;
    // Seconds after the last cloud sync at which a cloud save starts by itself (24 h).
    static constexpr double AUTO_SYNC_DELAY = 86400.0;

    // The registered identity's user id and auth token, or nullopts.
    using RegisterCallback =
        std::function<void(const std::optional<std::string>& userId, const std::optional<std::string>& authToken)>;
    using AuthCallback = std::function<void(const std::optional<std::string>& result, bool success)>;

    DataManager() = default;
    ~DataManager() override = default;

    // ---- loading (DataManager.cpp) -----------------------------------------
    // Starts loading the save file of the game's save class T (as a
    // CoreData<T>) and the transaction definitions; DataLoaded once done. A
    // load still running is replaced. A save root whose game holds no game
    // counts as damaged: the backup pair is read instead.
    template <class T>
    void LoadAll() {
        startLoad([] { return std::shared_ptr<SerializedSaveType>(std::make_shared<CoreData<T>>()); },
                  [](const SerializedSaveType& s) -> std::optional<std::string> {
                      auto* root = dynamic_cast<const CoreData<T>*>(&s);
                      if (!root) return "the save root is not a save of this game";
                      if (!root->Game().HoldsGame()) return "the save root holds no game";
                      return std::nullopt;
                  });
    }
    // The load has finished; false again after ClearData.
    bool DataLoaded() const override { return dataLoaded; }
    // The next LoadAll reads only the backup pair: the game could not start
    // from the main pair.
    void LoadBackupNext() { loadBackupNext = true; }
    // Moves the main save pair aside (the game started from its backup), so
    // that no save rotates it into the backup slot.
    void KeepMainPairAside();

    // ---- saving (DataManager.cpp) ------------------------------------------
    // Whether the game allows saving now; false from the start until the
    // application object says otherwise.
    bool ReadyForSave() const override { return readyForSave; }
    void SetReadyForSave(bool value) { readyForSave = value && !savingStopped; }
    // No save of any kind from now on (no save file could start the game:
    // they are kept as they are for a build that can).
    void StopSaving();
    // The error of the last cloud save; empty or nullopt after a success.
    const std::optional<std::string>& LastCloudSaveError() const { return lastCloudSaveError; }
    // A cloud save runs (from its start to its upload's answer).
    bool SaveInProgress() const override { return saveToCloudInProgress; }
    // Cloud save is used and the forced-sync delay has run out.
    bool SyncRequired() const;
    double SecondsToForcedSync() const;
    // Negative once the automatic cloud save is due; 86400 without cloud save.
    double SecondsToAutoSync() const;
    double LastSyncTime() const { return lastSyncTime; }
    // Also writes the stored setting "LastSync".
    void SetLastSyncTime(double value);
    // Cloud saves that have ended (either way) since the scene started.
    std::uint64_t CloudSavesEnded() const { return cloudSavesEnded; }

    // Writes the save file now (nothing before the data is loaded).
    void SyncLocalSave() override;
    // Local file first, then the upload. A refused save (one runs or is
    // queued, saving is not allowed outside a user switch, no data) answers
    // (false, false) at once and leaves the transactions waiting.
    void SaveToCloud(SaveDoneCallback doneCallback) override;
    // Registers the device with the cloud-save back end (once saving is
    // allowed and the configuration is ready; otherwise answers nullopts).
    void Register(const std::string& deviceId, const std::string& identId, bool updateOnly,
                  RegisterCallback doneCallback);
    void GenericAuth(const std::string& authMethod, const std::string& playerId, const std::string& identityId,
                     const std::string& token, AuthCallback callback);
    // The last sync time becomes the trusted time now (the setting is not written).
    void SyncCompleteAfterFail();
    // Forgets all data of the player (new game, user switch).
    void ClearData();

    void Awake() override;
    void Update(float deltaTime) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    // ---- collaborators (set by the start-up; tests set their own) ----------
    IPlatformManager* Platform() const { return platformManager; }
    pryl::LocalDataProvider* LocalDataProvider() const { return localDataProvider; }
    pryl::RemoteDataProvider* RemoteDataProvider() const { return remoteDataProvider; }
    pryl::PromotionManager* PromotionManager() const { return promotionManager; }

private:
    // ---- loading and saving (DataManager.cpp) ------------------------------
    using SaveRootFactory = std::function<std::shared_ptr<SerializedSaveType>()>;
    using SaveRootCheck = std::function<std::optional<std::string>(const SerializedSaveType&)>;
    struct LoadState;
    void startLoad(SaveRootFactory makeRoot, SaveRootCheck check);
    engine::Routine loadAll(std::shared_ptr<LoadState> state);
    engine::Routine saveToCloudWhenReady(SaveDoneCallback callback);
    void localSaveForCloudDone(std::uint64_t generation, const std::optional<std::string>& error,
                               const std::string& zippedString, std::int64_t newSaveCount, double timeBefore,
                               const SaveDoneCallback& doneCallback);
    void uploadDone(std::uint64_t generation, const std::optional<std::string>& message, std::int64_t newSaveCount,
                    double timeBefore, const SaveDoneCallback& doneCallback);
    void scheduledCloudSaveDone(bool local, bool remote) const;
    void takeCloudSaveDecision();
    void pauseSave();
    void setAnalyticsUserProperties() const;
    double trustedNow() const;
    bool clockFailed() const;
    bool loggedIn() const;
    bool isGuest() const;

    IPlatformManager* platformManager = nullptr;
    pryl::LocalDataProvider* localDataProvider = nullptr;
    pryl::RemoteDataProvider* remoteDataProvider = nullptr;
    pryl::PromotionManager* promotionManager = nullptr;
    bool dataLoaded = false;
    bool readyForSave = false;
    bool loadBackupNext = false;
    bool savingStopped = false;
    std::optional<std::string> lastCloudSaveError;
    // Frame seconds since the last local save.
    float timeSinceLastSave = 0;
    bool saveToCloudInProgress = false;
    // A queued cloud save waits or runs.
    bool asyncSaveToCloudScheduled = false;
    double lastSyncTime = 0;
    // The load found no save; cleared once the cloud-save decision is taken.
    bool isNewPlayer = false;
    // The remote "UseCloudSave" has been asked since the data were last
    // cleared (it is asked once per player and run).
    bool cloudSaveDecisionTaken = false;
    // Bumped by ClearData: answers of saves begun before it only call back.
    std::uint64_t saveGeneration = 0;
    std::uint64_t cloudSavesEnded = 0;
    engine::RoutineHandle loadRoutine;
};

}  // namespace pryl
