// The data manager's loading, saving schedule, cloud saves, registration and
// the clearing of a player's data. The transaction engine is in
// DataManagerTransactions.cpp.
#include "framework/DataManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Numerics.h"
#include "engine/Settings.h"
#include "framework/AppManagers.h"
#include "framework/CampaignTransactionDefinitionManager.h"
#include "framework/Constants.h"
#include "framework/LocaHelper.h"
#include "framework/LocalDataProvider.h"
#include "framework/PromotionManager.h"
#include "framework/PromotionManagerVeskHub.h"
#include "framework/PrylMain.h"
#include "framework/RemoteDataProvider.h"
#include "framework/TembricTime.h"
#include "framework/kaz/KazManager.h"
#include "framework/IPlatformManager.h"
#include "framework/PlatformServices.h"
#include "framework/Tracking.h"

namespace pryl {

// What one load has gathered so far. Shared with the providers' callbacks, so
// a load that is stopped (ClearData) leaves them writing into a dead state
// instead of a destroyed routine frame.
struct DataManager::LoadState {
    SaveRootFactory MakeRoot;
    // Gives something that tests true when a root is to be refused; with no check set, any root is
    // accepted.
    SaveRootCheck Check;
    std::string Filename;
    std::shared_ptr<DataModel> Model = std::make_shared<DataModel>();
    bool SaveFound = false;
    // Set together with HasInventory once the save's answer is in, whatever it held: an empty log
    // or inventory is a valid result and cannot itself show that the answer came.
    bool HasLog = false;
    bool HasInventory = false;
};

// ---- the application's data manager, as the layers reach it (AppManagers.h) ---

DataManager* LoadedDataManager() {
    // Null also while a manager exists without a model, as after ClearData, so callers can use
    // CurrentData without a test of their own.
    auto* data = AppDataManager();
    return data && data->CurrentData ? data : nullptr;
}

TransactionEngine* AppTransactions() { return AppDataManager(); }

TransactionEngine* LoadedTransactions() { return LoadedDataManager(); }

SaveSchedule* AppSaveSchedule() { return AppDataManager(); }

// ---- set-up ------------------------------------------------------------------

void DataManager::Awake() {
    readyForSave = false;
    auto& object = gameObject();
    localDataProvider = &object.GetOrAddComponent<pryl::LocalDataProvider>();
    remoteDataProvider = &object.GetOrAddComponent<pryl::RemoteDataProvider>();
    platformManager = object.GetComponent<IPlatformManager>();
    if (!platformManager) platformManager = PlatformServices::Current().AttachPlatformManager(object).Services;
    promotionManager = object.GetComponent<pryl::PromotionManager>();
    if (!promotionManager) promotionManager = &object.AddComponent<PromotionManagerVeskHub>();
    SetLeagueManager(PlatformServices::Current().MakeLeagueManager());

    auto& settings = engine::Settings::Main();
    lastSyncTime = 0;
    if (settings.HasKey(LAST_SYNC_KEY)) {
        const std::string text = settings.GetString(LAST_SYNC_KEY, "");
        // Text that does not parse falls back to 0, which makes all of trustedNow() count as time
        // since the last sync. Infinity and NaN do the same; a NaN kept here would make every
        // comparison with the delays false, and no sync would ever start by time.
        if (!engine::num::TryParseInvariant(text, lastSyncTime) || !std::isfinite(lastSyncTime)) {
            engine::Log::Warning("Stored last sync time is not a number: " + text);
            lastSyncTime = 0;
        }
    }
    useCloudSave = remoteDataProvider->UseCloudSave();
    SaveToCloudWhenReadyHook = [this](SaveDoneCallback callback) {
        StartRoutine(saveToCloudWhenReady(std::move(callback)));
    };
}

// ---- loading -----------------------------------------------------------------

void DataManager::startLoad(SaveRootFactory makeRoot, SaveRootCheck check) {
    StopRoutine(loadRoutine);
    dataLoaded = false;
    auto state = std::make_shared<LoadState>();
    state->MakeRoot = std::move(makeRoot);
    state->Check = std::move(check);
    // The request for the backup holds for one load only; the flag is cleared below, so the load
    // after this one reads the main file again.
    state->Filename = loadBackupNext ? std::string(GAME_FILENAME) + ".bak" : std::string(GAME_FILENAME);
    loadBackupNext = false;
    loadRoutine = StartRoutine(loadAll(std::move(state)));
}

// Asks for the save and the transaction definitions, then waits frame by frame until both answers
// and the login are there; the answers may come in either order. The strong reference to the state
// lives in this routine's frame and the callbacks hold weak ones, so once the routine is stopped a
// late answer finds nothing to fill.
engine::Routine DataManager::loadAll(std::shared_ptr<LoadState> state) {
    std::weak_ptr<LoadState> weak = state;
    localDataProvider->LoadData(
        state->Filename, state->MakeRoot, state->Check,
        [weak](const std::optional<std::string>& error, std::shared_ptr<DataModel> loaded,
               std::optional<Inventory> inventory) {
            auto s = weak.lock();
            if (!s) return;
            // No save yet is a fresh start, not a fault (a damaged file warned itself).
            if (error && error->starts_with("Error no data")) engine::Log::Info("Loading the save: " + *error);
            else if (error) engine::Log::Warning("Loading the save: " + *error);
            auto& model = *s->Model;
            // A root that the check refuses is replaced by one from MakeRoot and counts as no save
            // found, which later makes the player a new one.
            const bool isGameRoot = loaded && loaded->Savedata && (!s->Check || !s->Check(*loaded->Savedata));
            model.Savedata = isGameRoot ? loaded->Savedata : s->MakeRoot();
            model.LoadedFrom = isGameRoot ? loaded->LoadedFrom : std::string();
            model.LoggedTransactions = loaded ? loaded->LoggedTransactions : TransactionList{};
            model.SetItems(inventory ? std::move(*inventory) : Inventory{});
            model.Base = loaded ? loaded->Base : nullptr;
            s->SaveFound = isGameRoot;
            s->HasLog = true;
            s->HasInventory = true;
        });
    localDataProvider->LoadTransactionDefinitions([weak](TransactionDefinitionBuckets buckets) {
        auto s = weak.lock();
        if (!s) return;
        TransactionDefinitionBuckets normalised;
        for (auto& [bucket, definitions] : buckets)
            normalised.Set(bucket, CampaignTransactionDefinitionManager::CreateTransactionDefinitions(definitions, bucket));
        s->Model->SetTransactionDefinitions(std::move(normalised));
    });

    // The model becomes current only when it is whole and the device's
    // identity is known.
    while (!(state->Model->Savedata && state->Model->TransactionsReady() && state->HasLog && state->HasInventory &&
             loggedIn()))
        co_await engine::NextFrame{};

    CurrentData = state->Model;
    // Transactions left over from the last session ask for a cloud save right away; Update holds
    // it back until readyForSave is set.
    shouldSaveTransactions = !CurrentData->LoggedTransactions.empty();
    isNewPlayer = !state->SaveFound;

    if (useCloudSave) {
        // Random consumes the back end never confirmed never got their
        // results: undo them, newest first.
        const TransactionList logged = CurrentData->LoggedTransactions;
        // The loop walks a copy, so it stays valid even if a rollback changes the log itself.
        for (auto it = logged.rbegin(); it != logged.rend(); ++it) {
            const auto& t = *it;
            if (!t || !t->TransactionId || !t->IsConsume()) continue;
            if (!ContainsTransactionDefinition(*t->TransactionId)) continue;
            if (!GetTransactionDefinition(*t->TransactionId)->HasRandomResults()) continue;
            rollbackAsyncTransaction(*t->TransactionId);
        }
    }
    if (promotionManager) promotionManager->CreateCampaignsByProgress(*CurrentData->Savedata);
    // Set only after the rollbacks and the campaigns, because SyncLocalSave and the schedule in
    // Update take it as leave to write the model.
    dataLoaded = true;

    if (!state->SaveFound && !isGuest()) {
        SaveToCloud([](bool local, bool remote) {
            engine::Log::Info(std::string("sync after missing local save ") + (local ? "True" : "False") + ", " +
                              (remote ? "True" : "False"));
        });
    }
}

// ---- the schedule ----------------------------------------------------------------

void DataManager::Update(float deltaTime) {
    timeSinceLastSave += deltaTime;
    if (dataLoaded && CurrentData) {
        const bool transactionsDue = shouldSaveTransactions && readyForSave;
        // A cloud save starts when the sync delay has run out or logged transactions are waiting,
        // one at a time and not on a failed clock. It writes the local file as its own first step,
        // so the plain local save is needed only in the other branch.
        if (!saveToCloudInProgress && !asyncSaveToCloudScheduled && (SecondsToAutoSync() < 0 || transactionsDue) &&
            !clockFailed()) {
            SaveToCloud([this](bool local, bool remote) { scheduledCloudSaveDone(local, remote); });
        } else if (timeSinceLastSave > LOCAL_AUTO_SAVE && readyForSave) {
            localDataProvider->SaveData(GAME_FILENAME, *CurrentData,
                                        [](const std::optional<std::string>& error, const std::string&) {
                                            if (error) engine::Log::Warning("Local save error: " + *error);
                                        });
            // Restarted without waiting for the result, so after a failed write this branch tries
            // again only when another full LOCAL_AUTO_SAVE has passed.
            timeSinceLastSave = 0;
        }
    }
    takeCloudSaveDecision();
}

// Called every frame until it has decided once. It can only turn cloud saves on, as it returns
// early when they are on already. The answer comes from the remote constants, so it waits until
// those are ready; a guest who is not a new player is left out.
void DataManager::takeCloudSaveDecision() {
    if (useCloudSave || cloudSaveDecisionTaken || !platformManager) return;
    // Without a cloud-save back end the game stays offline, whatever the
    // remote configuration says.
    if (!remoteDataProvider || !remoteDataProvider->Available()) return;
    if (!Constants::Instance().Ready()) return;
    if (!isNewPlayer && isGuest()) return;
    useCloudSave = Constants::Instance().GetRemoteBool("UseCloudSave", true, true);
    engine::Log::Info(std::string("Use CloudSave for new player: ") + (useCloudSave ? "True" : "False"));
    isNewPlayer = false;
    cloudSaveDecisionTaken = true;
}

void DataManager::scheduledCloudSaveDone(bool local, bool remote) const {
    // A refused SaveToCloud reports false for both parts, and Update can meet that frame after
    // frame while saving is not ready, so failures are logged only with readyForSave set.
    if (!local && readyForSave) engine::Log::Error("Local save failed!");
    if (useCloudSave && loggedIn() && !remote && readyForSave)
        engine::Log::Warning("Remote save failed. " +
                             std::to_string(CurrentData ? CurrentData->LoggedTransactions.size() : 0) +
                             " transactions will be stored locally for a later save");
}

// ---- derived values -------------------------------------------------------------

double DataManager::SecondsToForcedSync() const {
    // Without cloud saves no time counts as elapsed and the whole MAX_SYNC_DELAY is returned. An
    // overdue sync gives 0, never a negative value, unlike SecondsToAutoSync.
    const double sinceSync = useCloudSave ? trustedNow() - lastSyncTime : 0.0;
    return std::max(MAX_SYNC_DELAY - sinceSync, 0.0);
}

double DataManager::SecondsToAutoSync() const {
    // The cloud save starts by itself a day after the last sync (at 86400 s
    // this reaches 0, and the schedule starts it once it goes below).
    const double sinceSync = useCloudSave ? trustedNow() - lastSyncTime : 0.0;
    return AUTO_SYNC_DELAY - sinceSync;
}

bool DataManager::SyncRequired() const { return useCloudSave && SecondsToForcedSync() <= 0; }

void DataManager::SetLastSyncTime(double value) {
    lastSyncTime = value;
    engine::Settings::Main().SetString(LAST_SYNC_KEY, engine::num::FormatInvariant(value));
}

// Moves only the member and leaves the stored setting alone: the delays start over for this run,
// but the next start reads the time that SetLastSyncTime last stored.
void DataManager::SyncCompleteAfterFail() { lastSyncTime = trustedNow(); }

// Gives 0 without a clock. clockFailed() is true in the same case, which keeps Update and the
// upload step from working with that 0.
double DataManager::trustedNow() const {
    return TembricTime::HasInstance() ? TembricTime::Instance().timeInSeconds() : 0.0;
}

bool DataManager::clockFailed() const { return !TembricTime::HasInstance() || TembricTime::Instance().failed; }

bool DataManager::loggedIn() const { return platformManager && platformManager->LoggedIn(); }

bool DataManager::isGuest() const { return !platformManager || platformManager->IsGuest(); }

// ---- local saves ------------------------------------------------------------------

void DataManager::KeepMainPairAside() {
    if (localDataProvider) localDataProvider->KeepAside(GAME_FILENAME);
}

void DataManager::StopSaving() {
    // SyncLocalSave does not look at readyForSave, so stopping it takes this separate flag.
    savingStopped = true;
    readyForSave = false;
    shouldSaveTransactions = false;
}

// Comes back only when the write has been tried, which matters on a pause, where the app may get
// no further frame. It leaves the readyForSave test to its callers: pauseSave makes it, uploadDone
// saves regardless.
void DataManager::SyncLocalSave() {
    if (!dataLoaded || !CurrentData || savingStopped) return;
    engine::Log::Info("Local save started...");
    if (auto error = localDataProvider->SyncSaveData(GAME_FILENAME, *CurrentData))
        engine::Log::Warning("Local save error: " + *error);
    engine::Log::Info("Local save done");
    timeSinceLastSave = 0;
}

void DataManager::pauseSave() {
    // A pause and a focus loss in the same moment write once.
    if (readyForSave && timeSinceLastSave > MIN_SAVE_DELAY) SyncLocalSave();
}

void DataManager::OnApplicationPause(bool paused) {
    if (paused) pauseSave();
}

void DataManager::OnApplicationFocus(bool focused) {
    if (!focused) pauseSave();
}

// ---- cloud saves --------------------------------------------------------------------

void DataManager::SaveToCloud(SaveDoneCallback doneCallback) {
    // Saves in two steps: the local file first, then, from localSaveForCloudDone, the upload of
    // the same zipped text. A call that cannot start answers (false, false) at once and leaves
    // shouldSaveTransactions set, so the schedule can try later. During a user switch it may save
    // although readyForSave is off.
    auto* main = PrylMain<>::Instance();
    const bool switching = main && main->UserSwitchInProgress();
    if (saveToCloudInProgress || asyncSaveToCloudScheduled || (!readyForSave && !switching) || !CurrentData ||
        !CurrentData->Savedata || savingStopped) {
        shouldSaveTransactions = true;
        if (doneCallback) doneCallback(false, false);
        return;
    }
    saveToCloudInProgress = true;
    auto& root = *CurrentData->Savedata;
    const std::int64_t newSaveCount = root.SaveCount() + 1;
    const double timeBefore = root.LastUpdateTime();
    // Raised before the write, so the saved root already carries the number that uploadDone
    // compares with the logged transactions: a count of 7 goes out as 8. A failed save does not
    // take it back.
    root.SetSaveCount(newSaveCount);
    engine::Log::Info("Saving savegame and " + std::to_string(CurrentData->LoggedTransactions.size()) +
                      " transactions to cloud. SaveCount: " + std::to_string(newSaveCount) +
                      ", Time: " + engine::num::FormatInvariant(timeBefore));

    // Two guards travel with the callback: lifeToken tells whether this manager still exists,
    // generation whether its data are still those the save was taken from. ClearData raises
    // saveGeneration, so an answer to an older save leaves the new player's state alone.
    const std::uint64_t generation = saveGeneration;
    std::weak_ptr<int> alive = lifeToken;
    localDataProvider->SaveData(
        GAME_FILENAME, *CurrentData,
        [this, alive, generation, newSaveCount, timeBefore, doneCallback](const std::optional<std::string>& error,
                                                                          const std::string& zipped) {
            if (alive.expired()) return;
            localSaveForCloudDone(generation, error, zipped, newSaveCount, timeBefore, doneCallback);
        });
    setAnalyticsUserProperties();
}

// Item amounts are sent with the sign turned: an amount of -500 after 172800 s gives RLM 500 and,
// over 2 days, RLMPerDay 250. CurrentData is tested again because the save's callback may already
// have run and dropped it.
void DataManager::setAnalyticsUserProperties() const {
    if (!CurrentData || !CurrentData->Savedata) return;
    const double time = CurrentData->Savedata->LastUpdateTime();
    Tracking::SetUserProperty("SecondsSinceStart", engine::num::FormatInvariant(time));
    if (ContainsTransactionDefinition("RLM")) {
        const std::int64_t rlm = -static_cast<std::int64_t>(GetItemAmount("RLM"));
        Tracking::SetUserProperty("RLM", std::to_string(rlm));
        const double days = time / 86400.0;
        // A save younger than a moment has no rate yet; never send a
        // non-number.
        if (days > 0) Tracking::SetUserProperty("RLMPerDay", engine::num::FormatInvariant(rlm / days));
    }
    if (ContainsTransactionDefinition("AdsViewed"))
        Tracking::SetUserProperty("AdsViewed", std::to_string(-static_cast<std::int64_t>(GetItemAmount("AdsViewed"))));
    if (ContainsTransactionDefinition("Premium"))
        Tracking::SetUserProperty("Premium", std::to_string(-static_cast<std::int64_t>(GetItemAmount("Premium"))));
}

void DataManager::localSaveForCloudDone(std::uint64_t generation, const std::optional<std::string>& error,
                                        const std::string& zippedString, std::int64_t newSaveCount,
                                        double timeBefore, const SaveDoneCallback& doneCallback) {
    // ClearData has reset saveToCloudInProgress, and a save for the new player may have raised it
    // again, so a stale answer must not touch it.
    if (generation != saveGeneration) {
        // The player's data were cleared meanwhile: this save belongs to no one.
        if (doneCallback) doneCallback(!error, false);
        return;
    }
    if (error) {
        engine::Log::Warning("Local save error: " + *error);
        ++cloudSavesEnded;
        if (doneCallback) doneCallback(false, false);
        // The callback ran first and may have called ClearData; the flag is then no longer this
        // save's to lower.
        if (generation == saveGeneration) saveToCloudInProgress = false;
        return;
    }
    // An upload needs a logged-in player who is no guest, and a working clock. On this path
    // saveToCloudInProgress stays raised until uploadDone lowers it.
    if (useCloudSave && loggedIn() && !isGuest() && !clockFailed()) {
        auto* main = PrylMain<>::Instance();
        if (main && main->KazManager())
            main->KazManager()->UpdateGame(platformManager->UserId(), main->GetVeskHubMetaData());
        std::weak_ptr<int> alive = lifeToken;
        remoteDataProvider->saveToCloud(
            zippedString, [this, alive, generation, newSaveCount, timeBefore,
                           doneCallback](const std::optional<std::string>& message) {
                if (alive.expired()) return;
                uploadDone(generation, message, newSaveCount, timeBefore, doneCallback);
            });
        return;
    }
    ++cloudSavesEnded;
    if (doneCallback) doneCallback(true, false);
    if (generation != saveGeneration) return;
    saveToCloudInProgress = false;
    shouldSaveTransactions = CurrentData && !CurrentData->LoggedTransactions.empty() && useCloudSave && loggedIn();
}

void DataManager::uploadDone(std::uint64_t generation, const std::optional<std::string>& message,
                             std::int64_t newSaveCount, double timeBefore, const SaveDoneCallback& doneCallback) {
    // No message and an empty one both mean success, so the failure branch can dereference message
    // without a test.
    const bool success = !message || message->empty();
    if (generation != saveGeneration) {
        if (doneCallback) doneCallback(true, success);
        return;
    }
    lastCloudSaveError = message;
    ++cloudSavesEnded;
    // saveToCloudInProgress is still set while the callback runs, so a SaveToCloud called from
    // inside it is refused.
    if (doneCallback) doneCallback(true, success);
    // The answer may have cleared the data (a new game) or dropped them.
    if (generation != saveGeneration) return;
    if (!CurrentData) {
        saveToCloudInProgress = false;
        return;
    }
    if (success) {
        auto& log = CurrentData->LoggedTransactions;
        // Counts the leading entries that this save covered. With save counts 6, 7, 7, 8 and
        // newSaveCount 7, the first three are erased and the 8 stays. Counting ends at the first
        // null or newer entry, so the log has to be in ascending order of SaveCount.
        std::size_t validated = 0;
        while (validated < log.size() && log[validated] && log[validated]->SaveCount <= newSaveCount) ++validated;
        log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(validated));
        engine::Log::Info("Cloud save done. Validated " + std::to_string(validated) + " transactions...");
        SetLastSyncTime(trustedNow());
    } else {
        SyncLocalSave();
        const double now = CurrentData->Savedata ? CurrentData->Savedata->LastUpdateTime() : 0.0;
        // How far LastUpdateTime now lies behind its value at the start of the save: 5000 then and
        // 4400 now give 600. Once the time has moved on this is negative, and the popup below is
        // not shown.
        const double diff = timeBefore - now;
        engine::Log::Info("Time from server: " + engine::num::FormatInvariant(now) +
                          ", Diff: " + engine::num::FormatInvariant(diff));
        auto* main = PrylMain<>::Instance();
        if (main && main->IsReadyForInfoPopups() && CurrentData->Savedata &&
            message->find("Code 0") == std::string::npos && diff >= 0)
            main->ShowInfoPopup(InfoTypes::CLOUD_SYNC_FAILED,
                                {*message, LocaHelper::AsTimeString(static_cast<float>(diff), true, false, false)});
    }
    saveToCloudInProgress = false;
    shouldSaveTransactions = !CurrentData->LoggedTransactions.empty();
}

// Waits for a running save to end, saves, and repeats the save once if the local part succeeded
// and the remote part did not; the callback then gets the result of the second try. Only one such
// routine may wait at a time, and a further one answers (false, false) at once.
engine::Routine DataManager::saveToCloudWhenReady(SaveDoneCallback callback) {
    if (asyncSaveToCloudScheduled) {
        if (callback) callback(false, false);
        co_return;
    }
    asyncSaveToCloudScheduled = true;
    while (saveToCloudInProgress) co_await engine::NextFrame{};
    // Lowered for the call, because SaveToCloud refuses while the flag is set, and raised again
    // right after it so that Update starts no save of its own before the outcome is known.
    asyncSaveToCloudScheduled = false;

    struct Outcome {
        bool Done = false, Local = false, Remote = false;
    };
    // Shared with the callback, which may come when this routine's frame is already gone.
    auto outcome = std::make_shared<Outcome>();
    SaveToCloud([outcome](bool local, bool remote) {
        outcome->Done = true;
        outcome->Local = local;
        outcome->Remote = remote;
    });
    asyncSaveToCloudScheduled = true;
    while (!outcome->Done) co_await engine::NextFrame{};
    asyncSaveToCloudScheduled = false;

    if (!outcome->Local || outcome->Remote) {
        if (callback) callback(outcome->Local, outcome->Remote);
        co_return;
    }
    engine::Log::Warning("Received error, try again");
    SaveToCloud(std::move(callback));
}

// ---- registration -----------------------------------------------------------------

void DataManager::Register(const std::string& deviceId, const std::string& identId, bool updateOnly,
                           RegisterCallback doneCallback) {
    // Until saving is ready and the constants are loaded, nothing is sent and the callback gets
    // two empty values at once. A missing UserBucket falls back to the default bucket.
    if (readyForSave && Constants::Instance().Ready() && remoteDataProvider) {
        const std::string bucket =
            Constants::Instance().GetRemoteString("UserBucket", true, true).value_or(DataModel::DefaultBucket);
        remoteDataProvider->Register(deviceId, identId, bucket, updateOnly, std::move(doneCallback));
        return;
    }
    if (doneCallback) doneCallback(std::nullopt, std::nullopt);
}

void DataManager::GenericAuth(const std::string& authMethod, const std::string& playerId,
                              const std::string& identityId, const std::string& token, AuthCallback callback) {
    if (!remoteDataProvider) {
        if (callback) callback(std::nullopt, false);
        return;
    }
    remoteDataProvider->DoGenericAuth(authMethod, playerId, identityId, token, std::move(callback));
}

// ---- clearing -----------------------------------------------------------------------

void DataManager::ClearData() {
    // Stopped first, so that a load still waiting cannot make its model current after the
    // clearing. Saves under way are not cancelled; the raised saveGeneration makes their answers
    // stale.
    StopRoutine(loadRoutine);
    CurrentData = nullptr;
    lastCloudSaveError = std::nullopt;
    SetLastSyncTime(0);
    saveToCloudInProgress = false;
    shouldSaveTransactions = false;
    readyForSave = false;
    dataLoaded = false;
    isNewPlayer = false;
    cloudSaveDecisionTaken = false;
    ++saveGeneration;

    if (localDataProvider) localDataProvider->DeleteLocalSave(GAME_FILENAME);
    // The new player's clock starts a scale of its own, without the old
    // player's correction.
    if (TembricTime::HasInstance() || engine::Engine::Instance()) TembricTime::Instance().SetTime(0);

    auto& settings = engine::Settings::Main();
    // Read before the settings are wiped and written back afterwards, since this list has to
    // outlast the data of a single player.
    const std::string known = settings.GetString(IPlatformManager::KNOWN_USER_IDS, "");
    PlatformServices::Current().DeleteAllSettings();
    settings.SetString(IPlatformManager::KNOWN_USER_IDS, known);
    settings.Save();

    // Drops what was decided for the old player; as cloudSaveDecisionTaken is reset too,
    // takeCloudSaveDecision can decide anew if this leaves cloud saves off.
    if (remoteDataProvider) useCloudSave = remoteDataProvider->UseCloudSave();
}

}  // namespace pryl
