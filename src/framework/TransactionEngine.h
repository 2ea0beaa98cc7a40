#pragma once
// The transaction engine over the current data model: reading item amounts
// with their regeneration over game time, changing amounts with their bonus
// properties, executing transaction definitions as a buy, a consume or both,
// the transaction log, and random rewards rolled locally or matched to the
// cloud-save back end's rolled copies.
//
// Every execution is all or nothing: when a step is refused (or a lookup
// raises) every change it made is undone — price, bought and consumed units,
// grants, tagged items — and no inventory event or analytics report goes out
// for it. Inventory events of a successful execution are raised once it has
// succeeded, in the order of the changes.
//
// The data manager is this engine plus the loading and the saving of the
// model; code that only reads amounts, executes transactions or looks up
// definitions needs this header alone (pryl::LoadedTransactions() reaches the
// application's engine).
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Signal.h"
#include "framework/DataModel.h"
#include "framework/InventoryItem.h"
#include "framework/RandomSource.h"
#include "framework/Transaction.h"
#include "framework/TransactionDefinition.h"

namespace kaz {
class LeagueManager;
}

namespace pryl {

class TransactionEngine {
public:
    static constexpr const char* ACTIVE_EVENT_ANNOUNCEMENT_TOKEN = "ActiveEventAnnouncementToken";

    using TransactionResult = TransactionDefinition::TransactionResult;
    using TransactionResults = std::vector<std::shared_ptr<TransactionResult>>;
    // Receives the random results of an asynchronous execution, or nullopt
    // when it failed (then nothing of it stays executed).
    using TransactionCallback = std::function<void(std::optional<TransactionResults>)>;
    // Raised for every applied change of at least one unit, with the gain
    // including its bonus.
    using InventoryItemAdded = engine::Signal<const InventoryItem&>;

    TransactionEngine() = default;
    virtual ~TransactionEngine() = default;
    TransactionEngine(const TransactionEngine&) = delete;
    TransactionEngine& operator=(const TransactionEngine&) = delete;

    // The current model; null before loading and after the data was cleared.
    std::shared_ptr<DataModel> CurrentData;
    InventoryItemAdded OnInventoryItemAdded;

    // ---- amounts -----------------------------------------------------------
    // The stored amount with its regeneration counted up to
    // transactionTime - secondsAgo; transactionTime 0 means the save's
    // LastUpdateTime. 0 without a current model. Throws KeyNotFoundError for
    // an id without definition.
    std::int32_t GetItemAmount(std::string_view itemName, double secondsAgo = 0, double transactionTime = 0) const;
    // Seconds until the item's next regeneration step, or -1.
    double GetTimeToNextChange(std::string_view itemName) const;
    // Whether the amount stands at the end its regeneration runs towards.
    static bool isCapped(std::int32_t amount, const TransactionDefinition& transaction);
    // Adds amount (negative to take) at transactionTime (0: the save's time);
    // false, with nothing changed, when the result would be negative.
    bool changeItemAmount(std::string_view itemName, std::int32_t amount, double transactionTime);

    // ---- executions --------------------------------------------------------
    // Executes amount units at the save's LastUpdateTime; null when a step
    // was refused (everything undone). Throws KeyNotFoundError for an id
    // without definition, before anything changes.
    std::shared_ptr<Transaction> ExecuteTransaction(std::string_view transactionId, bool buy, bool consume,
                                                    std::int32_t amount);
    // Executes one unit of each id (all or none) and delivers their random
    // results: rolled here without cloud save, or matched to the back end's
    // rolled copies after the queued cloud save. The callback runs exactly
    // once, now or when the cloud save reports, unless a lookup raises
    // KeyNotFoundError (then nothing has changed).
    void ExecuteTransactionAsync(const std::string& transactionId, bool buy, bool consume,
                                 TransactionCallback callback);
    void ExecuteTransactionAsync(const std::vector<std::string>& transactionIds, bool buy, bool consume,
                                 TransactionCallback callback);
    // The token item of the running event announcement, or nullopt.
    std::optional<std::string> GetActiveEventAnnouncementToken() const;
    // Logged transactions wait for a cloud save.
    bool IsWaitingForSave() const { return shouldSaveTransactions; }

    // ---- definition lookups (forwarded to the current model) ---------------
    // Throw KeyNotFoundError without a current model; Contains answers false.
    std::shared_ptr<TransactionDefinition> GetTransactionDefinition(std::string_view transactionId) const;
    bool ContainsTransactionDefinition(std::string_view transactionId) const;
    TransactionDefinitions GetMergedDefinitions() const;
    std::vector<std::shared_ptr<TransactionDefinition>> GetTransactionDefinitionsWithProperty(
        std::string_view property) const;
    std::vector<std::shared_ptr<TransactionDefinition>> GetTransactionDefinitionsWithTag(std::string_view tag) const;
    std::vector<std::shared_ptr<TransactionDefinition>> GetTransactionDefinitionsWithTags(
        const std::vector<std::string>& tags) const;

    // ---- collaborators (set by the start-up; tests set their own) ----------
    // The league client, asked which league campaign an execution scores in.
    const std::shared_ptr<kaz::LeagueManager>& LeagueManager() const { return leagueManager; }
    void SetLeagueManager(std::shared_ptr<kaz::LeagueManager> manager) { leagueManager = std::move(manager); }
    // Whether saves go to the cloud-save back end.
    bool UseCloudSave() const { return useCloudSave; }
    void SetUseCloudSave(bool value) { useCloudSave = value; }
    // The source of the local reward rolls; the shared generator by default.
    void SetRandomSource(std::shared_ptr<RandomSource> source);
    // The promotion manager's end time of a promotion (game time, 0 when it
    // was never started). Unset: no promotion has started, so no event
    // announcement runs.
    std::function<double(const SerializedSaveType& save, const std::string& promoName)> PromoEndSource;
    // The queued cloud save: calls back once with (local saved, uploaded).
    // The data manager of an application object sets it to its own queued
    // cloud save when it wakes. Unset (an engine on no object): cloud
    // save is not available, which answers (false, false).
    std::function<void(std::function<void(bool local, bool remote)>)> SaveToCloudWhenReadyHook;

protected:
    // Undoes the newest unconfirmed logged execution of the id (the load
    // routine's rollback of random consumes the back end never confirmed).
    void rollbackAsyncTransaction(const std::string& transactionId);

    bool useCloudSave = false;
    // Logged transactions wait for a cloud save.
    bool shouldSaveTransactions = false;
    // Callbacks of cloud saves that outlive this engine see it expired.
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);

private:
    struct ExecutionScope;
    class ScopeGuard;

    std::shared_ptr<Transaction> executeTransactionLocally(const std::shared_ptr<TransactionDefinition>& definition,
                                                           bool buy, bool consume, double transactionTime,
                                                           std::int32_t amount);
    std::shared_ptr<Transaction> addTransactionAndSave(const TransactionDefinition& definition, bool buy, bool consume,
                                                       double transactionTime, std::int32_t amount);
    std::optional<std::string> GetLeagueCampaignHashId(const TransactionDefinition& definition) const;
    void rollLocalRandomRewards(Transaction& transaction, const TransactionDefinition& definition,
                                double transactionTime, TransactionResults& results);
    // Undoes these logged executions together, or none of them when one
    // cannot be undone (its grants were spent since).
    bool rollbackTransactions(const std::vector<std::shared_ptr<Transaction>>& transactions);
    bool reverseTransaction(const Transaction& transaction, const TransactionDefinition& definition, double time);
    void matchServerResults(const std::vector<std::shared_ptr<Transaction>>& executed,
                            const TransactionCallback& callback);

    void recordStack(const std::string& itemName);
    void raiseItemAdded(const InventoryItem& item);
    void commitLog(const std::shared_ptr<Transaction>& transaction);
    double saveTime() const;
    std::string resolveGrantItem(const TransactionResult& grant) const;
    const DataModel& model() const;

    std::shared_ptr<kaz::LeagueManager> leagueManager;
    std::shared_ptr<RandomSource> random = RandomSource::Shared();
    // The execution in progress whose changes are undone unless it succeeds.
    ExecutionScope* scope = nullptr;
    // Items whose "AutoApply" conversion is running, to stop loops.
    std::vector<std::string> autoApplyChain;
};

}  // namespace pryl
