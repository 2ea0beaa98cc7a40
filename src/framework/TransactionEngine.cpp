// The transaction engine over the current data model.
#include "framework/TransactionEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Numerics.h"
#include "engine/Text.h"
#include "framework/Constants.h"
#include "framework/KeyNotFoundError.h"
#include "framework/kaz/LeagueManager.h"
#include "framework/Tracking.h"

namespace pryl {

using engine::num::WrapAdd;
using engine::num::WrapMul;
using engine::num::WrapSub;

namespace {

constexpr const char* LeagueResultKey = "LeagueResult";
constexpr const char* ConsumeAllKey = "ConsumeAll";
// ResultTag and ResultValue work as a pair: with just one of them present, a consumption pays the
// fixed grants instead.
constexpr const char* ResultTagKey = "ResultTag";
constexpr const char* ResultValueKey = "ResultValue";
// The value of this property, like that of AdditionalAmount, is an item id; the amount held of
// that item sets the bonus.
constexpr const char* AdditionalPercentKey = "AdditionalPercent";
constexpr const char* AdditionalAmountKey = "AdditionalAmount";
constexpr const char* AutoApplyKey = "AutoApply";
constexpr const char* IsEventAnnouncementKey = "IsEventAnnouncement";
// Appended to the Info of a confirmed copy once its results were delivered, as in
// "Gem:5|Coin:100|parsed", so the copy is not matched a second time.
constexpr const char* ParsedMark = "|parsed";
// Longest "AutoApply" chain followed; real chains are one or two items long.
constexpr size_t MaxAutoApplyDepth = 16;

// Whole seconds of a span of game time, truncated toward zero; a span beyond
// the 64-bit range saturates and NaN counts as none.
std::int64_t wholeSeconds(double span) {
    std::int64_t out = 0;
    if (engine::num::TryToInt64(span, out)) return out;
    if (std::isnan(span)) return 0;
    return span > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// amount plus the whole steps between lastUpdate and at, clamped to
// [Min, Max]. Computed wide: the steps of a long absence times the step size
// would wrap a 32-bit product and turn a full item empty.
std::int32_t regenerated(std::int32_t amount, double lastUpdate, double at,
                         const TransactionDefinition::TransactionChangeOverTime& change) {
    // A Timer of 0 or less gives no steps, which also avoids a division by zero. With Timer 60, a
    // span of 150 seconds gives 2 steps; at 5 per step an amount of 10 becomes 20. A time before
    // lastUpdate gives negative steps and so runs the change backwards.
    std::int64_t steps = change.Timer > 0 ? wholeSeconds(at - lastUpdate) / change.Timer : 0;
    __int128 value = static_cast<__int128>(amount) + static_cast<__int128>(change.Amount) * steps;
    // The clamp applies even when no step has passed: a stored 120 with Max 100 reads as 100. Both
    // bounds are 32-bit, so the final cast loses nothing.
    if (value < change.Min) return change.Min;
    return static_cast<std::int32_t>(std::min<__int128>(value, change.Max));
}

bool endsWith(const std::string& s, std::string_view suffix) {
    // The size check comes first because the subtraction is unsigned and would wrap for a shorter
    // string.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

const TransactionDefinition::TransactionCost& costOf(const TransactionDefinition& definition) {
    // Stands in for a missing Cost: Amount 1, StartAmount 0 and no paying item. It is static so
    // that the returned reference stays valid.
    static const TransactionDefinition::TransactionCost defaultCost;
    return definition.Cost ? *definition.Cost : defaultCost;
}

// The fixed grants of one consumed unit: Result in place of the first entry
// of Results, then the rest of Results, up to the first null entry.
std::vector<std::shared_ptr<TransactionDefinition::TransactionResult>> fixedGrants(
    const TransactionDefinition& definition) {
    std::vector<std::shared_ptr<TransactionDefinition::TransactionResult>> grants;
    const auto* results = definition.Results ? &*definition.Results : nullptr;
    auto first = definition.Result ? definition.Result
                                   : (results && !results->empty() ? results->front() : nullptr);
    // Without a first grant nothing is paid, even if later entries of Results are set.
    if (!first) return grants;
    grants.push_back(first);
    if (results)
        for (size_t i = 1; i < results->size(); ++i) {
            if (!(*results)[i]) break;
            grants.push_back((*results)[i]);
        }
    return grants;
}

}  // namespace

// The changes of the execution in progress: the first state of every stack it
// touched, and the events and log entries that go out only if it succeeds.
struct TransactionEngine::ExecutionScope {
    // Item points to the live stack, not to a copy, so undoing writes into the same object and
    // anyone holding it sees the restored values. Amount and LastUpdate are the copies to go back
    // to.
    struct StackState {
        std::shared_ptr<InventoryItem> Item;  // null: the stack did not exist
        double LastUpdate = 0;
        std::int32_t Amount = 0;
    };
    // The model in use when the scope opened; undoing works on this one even if CurrentData is
    // exchanged in between.
    std::shared_ptr<DataModel> Model;
    engine::OrderedMap<std::string, StackState> Before;
    std::vector<InventoryItem> Events;
    std::vector<std::shared_ptr<Transaction>> Logs;
};

// Opens an execution scope, or joins the one already open (a unit of a
// batch): then the outermost scope decides. Leaving without Commit (a refusal
// or an exception) puts every touched stack back as it was.
class TransactionEngine::ScopeGuard {
public:
    explicit ScopeGuard(TransactionEngine& manager) : manager(manager) {
        // A joined guard leaves own null, which turns its Commit and its destructor into no-ops. A
        // unit of a batch can therefore finish, and still be undone when a later unit is refused.
        if (manager.scope) return;
        own = std::make_unique<ExecutionScope>();
        own->Model = manager.CurrentData;
        manager.scope = own.get();
    }
    ~ScopeGuard() {
        if (!own || committed) return;
        manager.scope = nullptr;
        restore();
    }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

    void Commit() {
        if (!own) return;
        // Set before any foreign code runs: if a subscriber throws, the destructor must not undo
        // an execution that is already logged.
        committed = true;
        // Cleared before the logs and events go out, so that a subscriber starting another
        // transaction opens a scope of its own instead of joining this finished one and growing
        // the lists being walked here.
        manager.scope = nullptr;
        // State first, then foreign code: subscribers see the whole execution.
        for (auto& t : own->Logs) manager.commitLog(t);
        for (auto& e : own->Events) manager.OnInventoryItemAdded.Emit(e);
    }

private:
    void restore() {
        if (!own->Model) return;
        auto& items = own->Model->Items();
        for (auto& [id, before] : own->Before) {
            // The execution created this stack, so undoing removes it rather than leaving it at
            // some amount.
            if (!before.Item) {
                items.Remove(id);
                continue;
            }
            before.Item->Amount = before.Amount;
            before.Item->LastUpdate = before.LastUpdate;
            // Puts the original object back if the slot was emptied or now holds another one.
            if (auto* slot = items.Find(id); !slot || *slot != before.Item) items.Set(id, before.Item);
        }
    }

    TransactionEngine& manager;
    std::unique_ptr<ExecutionScope> own;
    bool committed = false;
};

// ---- helpers -------------------------------------------------------------------

const DataModel& TransactionEngine::model() const {
    // Callers going through here throw without data, whereas the amount queries answer 0 or -1 and
    // the Contains query answers false.
    if (!CurrentData) throw KeyNotFoundError("no data loaded");
    return *CurrentData;
}

double TransactionEngine::saveTime() const {
    // Without a save the time is 0, the value that the amount methods also take to mean "use the
    // save's time".
    return CurrentData && CurrentData->Savedata ? CurrentData->Savedata->LastUpdateTime() : 0.0;
}

void TransactionEngine::SetRandomSource(std::shared_ptr<RandomSource> source) {
    // Passing null returns to the shared source.
    random = source ? std::move(source) : RandomSource::Shared();
}

void TransactionEngine::recordStack(const std::string& itemName) {
    // The first touch wins: recording again would replace the state from before the execution with
    // one from the middle of it. Outside a scope nothing is recorded, and the change stands at
    // once.
    if (!scope || !scope->Model || scope->Before.Contains(itemName)) return;
    ExecutionScope::StackState state;
    if (const auto* slot = scope->Model->Items().Find(itemName); slot && *slot) {
        state.Item = *slot;
        state.Amount = (*slot)->Amount;
        state.LastUpdate = (*slot)->LastUpdate;
    }
    scope->Before.Set(itemName, state);
}

void TransactionEngine::raiseItemAdded(const InventoryItem& item) {
    // Inside a scope the event is kept back, so subscribers do not hear of items that a later
    // refusal takes away again.
    if (scope) scope->Events.push_back(item);
    else if (OnInventoryItemAdded.SlotCount() > 0) OnInventoryItemAdded.Emit(item);
}

void TransactionEngine::commitLog(const std::shared_ptr<Transaction>& transaction) {
    if (!CurrentData) return;
    CurrentData->LoggedTransactions.push_back(transaction);
    // Marks the log as changed since it was last saved; the entry is in the log before the
    // providers hear of it.
    shouldSaveTransactions = true;
    Tracking::TrackTransaction(transaction->TransactionId.value_or(""), transaction->IsBuy(),
                               transaction->IsConsume(), transaction->Amount);
}

std::string TransactionEngine::resolveGrantItem(const TransactionResult& grant) const {
    std::string item = grant.Type.value_or("");
    // The placeholder becomes the token of the running event, or "" when no event runs; callers
    // skip the grant in that case.
    if (item == ACTIVE_EVENT_ANNOUNCEMENT_TOKEN) return GetActiveEventAnnouncementToken().value_or("");
    return item;
}

// ---- definition lookups --------------------------------------------------------

std::shared_ptr<TransactionDefinition> TransactionEngine::GetTransactionDefinition(std::string_view transactionId) const {
    return model().GetTransactionDefinition(transactionId);
}

bool TransactionEngine::ContainsTransactionDefinition(std::string_view transactionId) const {
    return CurrentData && CurrentData->ContainsTransactionDefinition(transactionId);
}

TransactionDefinitions TransactionEngine::GetMergedDefinitions() const { return model().GetMergedDefinitions(); }

std::vector<std::shared_ptr<TransactionDefinition>> TransactionEngine::GetTransactionDefinitionsWithProperty(
    std::string_view property) const {
    return model().GetTransactionDefinitionsWithProperty(property);
}

std::vector<std::shared_ptr<TransactionDefinition>> TransactionEngine::GetTransactionDefinitionsWithTag(
    std::string_view tag) const {
    return model().GetTransactionDefinitionsWithTag(tag);
}

std::vector<std::shared_ptr<TransactionDefinition>> TransactionEngine::GetTransactionDefinitionsWithTags(
    const std::vector<std::string>& tags) const {
    return model().GetTransactionDefinitionsWithTags(tags);
}

// ---- amounts -------------------------------------------------------------------

std::int32_t TransactionEngine::GetItemAmount(std::string_view itemName, double secondsAgo, double transactionTime) const {
    if (!CurrentData) return 0;
    // 0 stands for the save's current time; secondsAgo is then counted back from there.
    if (transactionTime == 0) transactionTime = saveTime();
    auto definition = CurrentData->GetTransactionDefinition(itemName);
    // An item without a stack has its StartAmount and a last update of 0, so it regenerates from
    // game time 0. StartAmount 5, one per 600 seconds and Max 10 read as 8 at time 1800. The query
    // itself stores nothing.
    std::int32_t amount = costOf(*definition).StartAmount;
    double lastUpdate = 0;
    if (const auto* slot = CurrentData->Items().Find(itemName); slot && *slot) {
        amount = (*slot)->Amount;
        lastUpdate = (*slot)->LastUpdate;
    }
    if (!definition->ChangeOverTime) return amount;
    return regenerated(amount, lastUpdate, transactionTime - secondsAgo, *definition->ChangeOverTime);
}

bool TransactionEngine::isCapped(std::int32_t amount, const TransactionDefinition& transaction) {
    if (!transaction.ChangeOverTime) return false;
    const auto& change = *transaction.ChangeOverTime;
    // A growing item is full at Max and a decaying one is finished at Min. A step of 0 counts as
    // capped at any amount, as waiting changes nothing.
    if (change.Amount > 0) return amount >= change.Max;
    if (change.Amount == 0) return true;
    return amount <= change.Min;
}

double TransactionEngine::GetTimeToNextChange(std::string_view itemName) const {
    if (!CurrentData) return -1;
    auto definition = CurrentData->GetTransactionDefinition(itemName);
    double lastUpdate = 0;
    if (const auto* slot = CurrentData->Items().Find(itemName); slot && *slot) lastUpdate = (*slot)->LastUpdate;
    // The regenerated amount is what counts: a stack stored below Max may have filled up since its
    // last update and then has no next change.
    std::int32_t amount = GetItemAmount(itemName, 0, 0);
    if (!definition->ChangeOverTime || isCapped(amount, *definition)) return -1;
    const double timer = definition->ChangeOverTime->Timer;
    if (timer <= 0) return -1;
    // With Timer 600, last update 1000 and save time 2300, 1300 seconds have passed, 100 of them
    // in the current step, leaving 500. Exactly on a step the answer is the full 600.
    return timer - std::fmod(saveTime() - lastUpdate, timer);
}

bool TransactionEngine::changeItemAmount(std::string_view itemNameView, std::int32_t amount, double transactionTime) {
    if (!CurrentData) return false;
    const std::string itemName(itemNameView);
    if (transactionTime == 0) transactionTime = saveTime();
    auto definition = CurrentData->GetTransactionDefinition(itemName);
    // Must come before the stack is created below, or undoing would take the new stack for one
    // that existed before.
    recordStack(itemName);

    auto& items = CurrentData->Items();
    std::shared_ptr<InventoryItem> stack;
    if (auto* slot = items.Find(itemName); slot && *slot) {
        stack = *slot;
    } else {
        stack = std::make_shared<InventoryItem>();
        stack->Type = itemName;
        // A new stack starts with the values GetItemAmount assumes for a missing one, so creating
        // it does not alter the amount read, even if the change is refused afterwards.
        stack->Amount = costOf(*definition).StartAmount;
        stack->LastUpdate = 0;
        items.Set(itemName, stack);
    }

    // Includes the steps elapsed up to transactionTime. They are written into the stack together
    // with the change, and LastUpdate is moved on to match at the end.
    const std::int32_t current = GetItemAmount(itemName, 0, transactionTime);
    // Refuses spending more than is held. A gain that overflows is refused as well, because the
    // wrapped sum is negative: 2147483647 plus 1.
    if (WrapAdd(current, amount) < 0) return false;

    // Adding 200 while 15 of the percent item are held gives 30 extra, and 5 of the amount item
    // bring the bonus to 35, so the stack gains 235. The division drops fractions.
    std::int32_t bonus = 0;
    if (const auto* percentItem = definition->Property(AdditionalPercentKey))
        bonus = WrapMul(amount, GetItemAmount(*percentItem, 0, transactionTime)) / 100;
    if (const auto* amountItem = definition->Property(AdditionalAmountKey))
        bonus = WrapAdd(bonus, GetItemAmount(*amountItem, 0, transactionTime));

    stack->Amount = WrapAdd(WrapAdd(current, amount), bonus);

    // Events go out for gains, not for spending or a change of 0, and their amount includes the
    // bonus.
    if (amount >= 1) {
        InventoryItem added;
        added.Type = itemName;
        added.Amount = WrapAdd(amount, bonus);
        raiseItemAdded(added);
    }

    // An item with AutoApply is turned into its Result as soon as it arrives: a stack of 3 with a
    // Result of 5 Gem is emptied and adds 15 Gem. Result is the sole source here; the entries of
    // Results take no part.
    if (definition->HasProperty(AutoApplyKey) && definition->Result) {
        // The chain holds the items whose conversion is still running further up the call stack.
        // Meeting one of them again means the definitions form a circle.
        const bool looping = std::find(autoApplyChain.begin(), autoApplyChain.end(), itemName) != autoApplyChain.end();
        if (looping || autoApplyChain.size() >= MaxAutoApplyDepth) {
            // The units stay in this stack rather than circle for ever.
            engine::Log::Error("AutoApply loop stopped at item: " + itemName);
        } else {
            const std::string resultItem = definition->Result->Type.value_or("");
            CurrentData->GetTransactionDefinition(resultItem);  // an id without definition fails before the change
            // Takes the whole stack, bonus and earlier leftovers included, not just the amount
            // added by this call.
            const std::int32_t units = stack->Amount;
            // Emptied before the conversion, so units a loop brings back stay.
            stack->Amount = 0;
            autoApplyChain.push_back(itemName);
            // Pops in a destructor, so the chain is also right again when the nested change
            // throws; a leftover entry would make later conversions of this item look like a loop.
            struct PopChain {
                std::vector<std::string>& chain;
                ~PopChain() { chain.pop_back(); }
            } pop{autoApplyChain};
            changeItemAmount(resultItem, WrapMul(units, definition->Result->Amount), transactionTime);
        }
    }

    if (definition->ChangeOverTime) {
        const double timer = definition->ChangeOverTime->Timer;
        // Judged by the amount before the change: a full item had no step running, so its timer
        // starts now, at the first unit spent.
        if (isCapped(current, *definition) || timer <= 0)
            stack->LastUpdate = transactionTime;
        else
            stack->LastUpdate = transactionTime - std::fmod(transactionTime - stack->LastUpdate, timer);
    }
    return true;
}

// ---- executions ----------------------------------------------------------------

std::shared_ptr<Transaction> TransactionEngine::ExecuteTransaction(std::string_view transactionId, bool buy, bool consume,
                                                             std::int32_t amount) {
    // The synchronous path: it logs the execution but rolls no random results, and the definition
    // lookup throws when no data is loaded.
    auto definition = model().GetTransactionDefinition(transactionId);
    return executeTransactionLocally(definition, buy, consume, saveTime(), amount);
}

std::shared_ptr<Transaction> TransactionEngine::executeTransactionLocally(
    const std::shared_ptr<TransactionDefinition>& definition, bool buy, bool consume, double transactionTime,
    std::int32_t amount) {
    if (!CurrentData || !definition) return nullptr;
    // From here on each return without Commit undoes the changes made so far, which is why the
    // refusals below simply return null.
    ScopeGuard guard(*this);
    const std::string id = definition->Id();

    if (buy) {
        const auto& cost = costOf(*definition);
        // A LeagueResult definition costs nothing to buy. Otherwise 4 units at a cost of 3 give a
        // price of 12, taken as a change of -12.
        const std::int32_t price = definition->HasProperty(LeagueResultKey) ? 0 : WrapMul(cost.Amount, amount);
        const std::string costType = cost.Type.value_or("");
        // A free unit needs no paying item.
        if (price != 0 || !costType.empty()) {
            if (!changeItemAmount(costType, WrapSub(0, price), transactionTime)) {
                engine::Log::Error("Amount to small to buy item: " + costType);
                return nullptr;
            }
        }
        // The bought units go into the item's own stack first; with buy and consume together, the
        // consume step takes them from there.
        changeItemAmount(id, amount, transactionTime);
    }

    if (consume) {
        // ConsumeAll reads the stack after the purchase above, so units just bought are included.
        // With 5 held and amount 1 the stack drops to 0; the fixed grants are still multiplied by
        // amount, not by the 5 taken.
        const std::int32_t perUnit = definition->HasProperty(ConsumeAllKey) ? GetItemAmount(id, 0, 0) : 1;
        const std::int32_t taken = WrapMul(perUnit, amount);
        if (!changeItemAmount(id, WrapSub(0, taken), transactionTime)) {
            engine::Log::Error("No item to consume: " + id);
            return nullptr;
        }
        const auto* resultTag = definition->Property(ResultTagKey);
        const auto* resultValue = definition->Property(ResultValueKey);
        // With both properties set, consuming assigns an amount instead of adding one: each item
        // with the tag is moved to the target, so 7 held and a target of 0 is a change of -7.
        // Fixed grants are not paid in this case.
        if (resultTag && resultValue) {
            std::int32_t target = 0;
            // A value that is not a 32-bit integer refuses the execution, which also gives the
            // consumed units back.
            bool failed = !engine::num::TryParseInt32(*resultValue, target);
            if (!failed) {
                for (const auto& tagged : CurrentData->GetTransactionDefinitionsWithTag(*resultTag)) {
                    const std::int32_t held = GetItemAmount(tagged->Id(), 0, transactionTime);
                    if (held != target && !changeItemAmount(tagged->Id(), WrapSub(target, held), transactionTime))
                        failed = true;
                }
            }
            if (failed) {
                engine::Log::Error("Applying ResultTag failed: " + id);
                return nullptr;
            }
        } else {
            for (const auto& grant : fixedGrants(*definition)) {
                const std::string item = resolveGrantItem(*grant);
                // An announcement token grant without a running event is left out; it does not
                // refuse the consumption.
                if (item.empty() && grant->Type && *grant->Type == ACTIVE_EVENT_ANNOUNCEMENT_TOKEN) continue;
                if (!changeItemAmount(item, WrapMul(amount, grant->Amount), transactionTime)) {
                    engine::Log::Error("Item reward failed: " + id);
                    return nullptr;
                }
            }
        }
    }

    // Comes after the last step that can refuse, so a failed execution leaves no entry. In a
    // batch, this Commit does nothing and the entry waits for the outer scope.
    auto transaction = addTransactionAndSave(*definition, buy, consume, transactionTime, amount);
    guard.Commit();
    return transaction;
}

std::shared_ptr<Transaction> TransactionEngine::addTransactionAndSave(const TransactionDefinition& definition, bool buy,
                                                                bool consume, double transactionTime,
                                                                std::int32_t amount) {
    // The definitions' version and the bucket, joined as in "12|Default", show later which set of
    // definitions the entry was executed with.
    const std::string version =
        std::to_string(Constants::Instance().GetInt(Constants::Type::TransactionsVersion)) + "|" +
        definition.UserBucket;
    auto league = GetLeagueCampaignHashId(definition);
    // One above the save's current count, or 1 without a save.
    const std::int64_t saveCount = CurrentData->Savedata ? CurrentData->Savedata->SaveCount() + 1 : 1;
    auto transaction = std::make_shared<Transaction>(definition.Id(), transactionTime, saveCount, version,
                                                     std::move(league), buy, consume, amount);
    // Held back while a scope is open, so neither the log nor the tracking sees an execution that
    // is undone.
    if (scope) scope->Logs.push_back(transaction);
    else commitLog(transaction);
    return transaction;
}

std::optional<std::string> TransactionEngine::GetLeagueCampaignHashId(const TransactionDefinition& definition) const {
    // Three kinds of answer: the hash when the definition scores in the current league, null when
    // there is no objective or none of its tags score, and "" when there is no league manager, no
    // campaign hash or the query throws.
    if (!leagueManager) return std::string();
    // A failing league query must not stop the purchase being logged, so its exceptions end here
    // as "".
    try {
        auto objective = leagueManager->GetLeagueObjectiveDefinition();
        if (!objective || !definition.Tags) return std::nullopt;
        // The first scoring tag that the definition carries settles the answer; the score itself
        // is not used.
        for (const auto& [tag, score] : objective->scoreForTags) {
            if (!definition.HasTag(tag)) continue;
            auto campaign = leagueManager->CurrentCampaign();
            if (!campaign || !campaign->campaignHashId) return std::string();
            return *campaign->campaignHashId;
        }
        return std::nullopt;
    } catch (const std::exception&) {
        return std::string();
    }
}

std::optional<std::string> TransactionEngine::GetActiveEventAnnouncementToken() const {
    if (!CurrentData || !CurrentData->Savedata) return std::nullopt;
    std::shared_ptr<TransactionDefinition> chosen;
    double latestEnd = 0;
    for (const auto& announcement : CurrentData->GetTransactionDefinitionsWithProperty(IsEventAnnouncementKey)) {
        // Without a PromoEndSource each end is 0, and then no announcement counts as running.
        const double end = PromoEndSource ? PromoEndSource(*CurrentData->Savedata, announcement->Id()) : 0.0;
        // The latest end wins, and on a tie the earlier one in the list stays. The choice looks at
        // end times alone: if the chosen announcement has no token property the result is null,
        // with no fallback to the next.
        if (end > 0 && end > latestEnd) {
            latestEnd = end;
            chosen = announcement;
        }
    }
    if (!chosen) return std::nullopt;
    if (const auto* token = chosen->Property(ACTIVE_EVENT_ANNOUNCEMENT_TOKEN)) return *token;
    return std::nullopt;
}

// ---- asynchronous executions -----------------------------------------------------

void TransactionEngine::ExecuteTransactionAsync(const std::string& transactionId, bool buy, bool consume,
                                          TransactionCallback callback) {
    ExecuteTransactionAsync(std::vector<std::string>{transactionId}, buy, consume, std::move(callback));
}

void TransactionEngine::ExecuteTransactionAsync(const std::vector<std::string>& transactionIds, bool buy, bool consume,
                                          TransactionCallback callback) {
    // Captures callback by reference, so it is for use within this call; the save handler below
    // carries its own copy.
    auto deliver = [&callback](std::optional<TransactionResults> results) {
        if (callback) callback(std::move(results));
    };
    if (!CurrentData) {
        deliver(std::nullopt);
        return;
    }
    // Read once, so all units of the batch carry the same timestamp.
    const double time = saveTime();
    std::vector<std::shared_ptr<TransactionDefinition>> definitions;
    // All ids are looked up before the first unit runs, so a failing lookup leaves the stacks
    // untouched.
    for (const auto& id : transactionIds) definitions.push_back(CurrentData->GetTransactionDefinition(id));

    // All units or none: a refused unit undoes the ones before it.
    std::vector<std::shared_ptr<Transaction>> executed;
    {
        // The units' own guards join this one, and their logs and events collect here. The block
        // closes before any result is delivered, so on a refusal the callback already finds the
        // stacks restored.
        ScopeGuard batch(*this);
        for (const auto& definition : definitions) {
            auto transaction = executeTransactionLocally(definition, buy, consume, time, 1);
            if (!transaction) break;
            executed.push_back(std::move(transaction));
        }
        // An empty id list passes this test and counts as a success with no results.
        if (executed.size() == definitions.size()) batch.Commit();
    }
    if (executed.size() != definitions.size()) {
        deliver(std::nullopt);
        return;
    }

    // Without cloud saves the random results are rolled here, after the batch is committed, so
    // their item events go out at once.
    if (!useCloudSave) {
        TransactionResults results;
        for (size_t i = 0; i < executed.size(); ++i)
            rollLocalRandomRewards(*executed[i], *definitions[i], time, results);
        deliver(std::move(results));
        return;
    }

    // The save may finish after this engine is gone; the expired token then ends the handler
    // before it touches any member, and the callback is not called.
    std::weak_ptr<int> alive = lifeToken;
    // Holding the model keeps its address from being reused, so the pointer comparison in the
    // handler cannot mistake a new model for the old one.
    std::shared_ptr<DataModel> executedIn = CurrentData;
    auto onSaved = [this, alive, executedIn, executed, callback](bool local, bool remote) {
        if (alive.expired()) return;
        auto deliverHere = [&callback](std::optional<TransactionResults> results) {
            if (callback) callback(std::move(results));
        };
        if (CurrentData != executedIn) {
            // The data was cleared or replaced meanwhile: nothing left to match or undo.
            engine::Log::Warning("Asynchronous transaction ended after its data was replaced");
            deliverHere(std::nullopt);
            return;
        }
        // Both halves of the save must succeed before the results are read; otherwise the units
        // are undone and the callback gets null.
        if (local && remote) {
            matchServerResults(executed, callback);
            return;
        }
        rollbackTransactions(executed);
        deliverHere(std::nullopt);
    };
    // Without a hook nothing can be confirmed, so it is handled at once like a failed save.
    if (SaveToCloudWhenReadyHook) SaveToCloudWhenReadyHook(std::move(onSaved));
    else onSaved(false, false);
}

void TransactionEngine::matchServerResults(const std::vector<std::shared_ptr<Transaction>>& executed,
                                     const TransactionCallback& callback) {
    auto deliver = [&callback](std::optional<TransactionResults> results) {
        if (callback) callback(std::move(results));
    };
    TransactionResults results;
    auto& confirmed = CurrentData->TransactionsFromServer;
    for (const auto& transaction : executed) {
        const std::string id = transaction->TransactionId.value_or("");
        // A confirmed copy matches on id, a timestamp less than one second away, and results not
        // yet taken. Two units of one id share a timestamp; the mark set on the first copy sends
        // the second unit to the next one. HasNoInfo is tested before Info is dereferenced.
        auto match = std::find_if(confirmed.begin(), confirmed.end(), [&](const std::shared_ptr<Transaction>& c) {
            return c && c->TransactionId == transaction->TransactionId && !c->HasNoInfo() &&
                   std::fabs(c->Timestamp - transaction->Timestamp) < 1.0 && !endsWith(*c->Info, ParsedMark);
        });
        if (match == confirmed.end()) {
            engine::Log::Error("Random transaction from server not found: " + id);
            deliver(std::nullopt);
            return;
        }
        // "Gem:5|Coin:100" becomes two results, 5 Gem and 100 Coin. They are reported to the
        // caller; no stack is changed here.
        for (const auto& pair : engine::Split(*(*match)->Info, '|')) {
            if (pair.empty()) continue;
            auto parts = engine::Split(pair, ':');
            std::int32_t amount = 0;
            if (parts.size() < 2 || !engine::num::TryParseInt32(parts[1], amount)) {
                // The back end has applied its results already; a piece we
                // cannot read is only missing from what the player is shown.
                engine::Log::Warning("Malformed random result from server: " + std::string(pair));
                continue;
            }
            results.push_back(std::make_shared<TransactionResult>(std::string(parts[0]), amount));
        }
        *(*match)->Info += ParsedMark;
    }
    deliver(std::move(results));
}

void TransactionEngine::rollLocalRandomRewards(Transaction& transaction, const TransactionDefinition& definition,
                                         double transactionTime, TransactionResults& results) {
    // Info goes from null to "", which still counts as no results. The entry is the same object
    // that is in the log, so what is written here appears there too.
    transaction.Info = "";
    if (!definition.RandomResults) return;
    std::vector<std::string> pairs;
    for (const auto& draw : *definition.RandomResults) {
        if (!draw) continue;
        std::shared_ptr<TransactionResult> grant;
        if (draw->Chances && !draw->Chances->empty()) {
            // Walks the chances until the roll is used up: with 0.2, 0.5 and 0.3, a roll of 0.6
            // goes to 0.4 and then to -0.1, picking the second.
            float x = random->Value();
            std::shared_ptr<TransactionDefinition::TransactionRandomResultEntry> outcome;
            for (const auto& entry : *draw->Chances) {
                if (!entry) continue;
                // Set before the subtraction, so the last entry is granted when rounding leaves x
                // at 0 or slightly above after the whole list.
                outcome = entry;
                x -= entry->NormalizedChance;
                if (x < 0) break;
            }
            if (!outcome) continue;
            grant = outcome;
            engine::Log::Info("Rolled random chance reward: " + std::to_string(grant->Amount) + " " +
                              grant->Type.value_or(""));
        } else {
            if (!draw->Tags || draw->Tags->empty()) {
                engine::Log::Warning("Random result without chances or tags skipped: " + definition.Id());
                continue;
            }
            float x = random->Value();
            // The last tag is the fallback. Weights are used as they stand, without being
            // normalised: with 0.3 and 0.3, a roll of 0.9 ends at 0.3 and takes the last tag.
            std::string tag = draw->Tags->ElementAt(draw->Tags->size() - 1).first;
            for (const auto& [name, weight] : *draw->Tags) {
                x -= weight;
                if (x < 0) {
                    tag = name;
                    break;
                }
            }
            auto candidates = CurrentData->GetTransactionDefinitionsWithTag(tag);
            if (candidates.empty()) {
                engine::Log::Warning("No transaction definition carries the drawn tag: " + tag);
                continue;
            }
            const auto& picked =
                candidates[static_cast<size_t>(random->Range(0, static_cast<std::int32_t>(candidates.size())))];
            // The draw's own Amount is the size of the grant, raised to at least 1.
            grant = std::make_shared<TransactionResult>(picked->Id(), draw->Amount > 1 ? draw->Amount : 1);
            engine::Log::Info("Rolled random tag reward: " + std::to_string(grant->Amount) + " " +
                              grant->Type.value_or(""));
        }
        const std::string item = grant->Type.value_or("");
        // An item without a definition costs the player this one draw; the other draws go on, and
        // it appears neither in the results nor in Info.
        try {
            changeItemAmount(item, grant->Amount, transactionTime);
        } catch (const KeyNotFoundError&) {
            engine::Log::Error("Random reward item without definition: " + item);
            continue;
        }
        results.push_back(grant);
        pairs.push_back(item + ":" + std::to_string(grant->Amount));
    }
    // Builds the same "Gem:5|Coin:100" form that matchServerResults reads. If no draw granted
    // anything it stays "", and the entry still counts as having no results.
    std::string info;
    for (size_t i = 0; i < pairs.size(); ++i) info += (i ? "|" : "") + pairs[i];
    transaction.Info = info;
}

// ---- rollback --------------------------------------------------------------------

bool TransactionEngine::reverseTransaction(const Transaction& transaction, const TransactionDefinition& definition,
                                     double time) {
    const std::string id = definition.Id();
    const std::int32_t amount = transaction.Amount;
    // A consumption that assigned amounts through ResultTag paid no fixed grants, so there are
    // none to take back.
    if (transaction.IsConsume() && !(definition.HasProperty(ResultTagKey) && definition.HasProperty(ResultValueKey))) {
        // Grants first: they are what may have been spent since.
        for (const auto& grant : fixedGrants(definition)) {
            const std::string item = resolveGrantItem(*grant);
            if (item.empty()) continue;
            // Fails when the player no longer holds enough of the grant; the caller then gives up
            // the whole rollback.
            if (!changeItemAmount(item, WrapSub(0, WrapMul(amount, grant->Amount)), time)) return false;
        }
    }
    // Undoing a purchase of 2 units at a cost of 3 pays back 6 and removes the 2 units. If the
    // same execution also consumed them, they have already left the stack and are not taken again.
    if (transaction.IsBuy()) {
        const auto& cost = costOf(definition);
        const std::int32_t price = definition.HasProperty(LeagueResultKey) ? 0 : WrapMul(cost.Amount, amount);
        if (price != 0 && !changeItemAmount(cost.Type.value_or(""), price, time)) return false;
        if (!transaction.IsConsume() && !changeItemAmount(id, WrapSub(0, amount), time)) return false;
    } else if (transaction.IsConsume()) {
        if (!changeItemAmount(id, amount, time)) return false;
    }
    return true;
}

bool TransactionEngine::rollbackTransactions(const std::vector<std::shared_ptr<Transaction>>& transactions) {
    if (!CurrentData) return false;
    auto& log = CurrentData->LoggedTransactions;
    std::vector<std::shared_ptr<Transaction>> undone;
    {
        // Makes the rollback all or nothing for the stacks: one entry that cannot be reversed also
        // restores those reversed before it.
        ScopeGuard guard(*this);
        const double time = saveTime();
        for (const auto& transaction : transactions) {
            // Only executions still waiting unconfirmed, without results, are undone.
            if (!transaction || !transaction->HasNoInfo() ||
                std::find(log.begin(), log.end(), transaction) == log.end())
                continue;
            const std::string id = transaction->TransactionId.value_or("");
            bool reversed = false;
            try {
                // A definition that has disappeared since counts as a failed reversal, not as an
                // error for the caller.
                reversed = reverseTransaction(*transaction, *CurrentData->GetTransactionDefinition(id), time);
            } catch (const KeyNotFoundError& e) {
                engine::Log::Warning(std::string("Rollback of transaction ") + id + " failed: " + e.what());
            }
            if (!reversed) {
                // Undoing only part of it would hand out items for free; the
                // back end settles it with the next cloud save instead.
                engine::Log::Warning("Rollback of transaction " + id +
                                     " refused: it stays logged for the next cloud save");
                return false;
            }
            undone.push_back(transaction);
        }
        // The guard restores stacks but not the log, so entries are erased only once each reversal
        // has succeeded. Erasing inside the loop would lose entries when a later one is refused.
        for (const auto& transaction : undone) log.erase(std::find(log.begin(), log.end(), transaction));
        guard.Commit();
    }
    for (const auto& transaction : undone)
        engine::Log::Info("Rolback of transaction " + transaction->TransactionId.value_or(""));
    return true;
}

void TransactionEngine::rollbackAsyncTransaction(const std::string& transactionId) {
    if (!CurrentData) return;
    // Called for its failure on an unknown id; the result is not needed.
    model().GetTransactionDefinition(transactionId);
    auto& log = CurrentData->LoggedTransactions;
    // Searches from the newest entry and undoes at most one, passing over executions that already
    // have results.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (*it && (*it)->TransactionId == transactionId && (*it)->HasNoInfo()) {
            rollbackTransactions({*it});
            // The rollback may have erased the entry from this log, which invalidates the
            // iterator, so the loop must not go on.
            return;
        }
    }
}

}  // namespace pryl
