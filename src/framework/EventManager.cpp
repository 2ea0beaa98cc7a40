/*
 * Turns the current promotions into running and announced events, signals their changes and pays
 * the rewards of a joined event. Update compares the current names with those of the previous
 * step, kept in the save, and emits clean-up and build signals on a difference. JoinCurrentEvent
 * records the running event in the save, and ClaimEarnedRewards later pays the stored reward ids
 * as transactions and clears that record. Event names come out empty until the data are loaded and
 * saving is allowed, whereas claiming needs just the loaded data.
 */
#include "framework/EventManager.h"

#include <exception>
#include <memory>
#include <utility>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "framework/DataManager.h"
#include "framework/GameSave.h"
#include "framework/PromotionManager.h"
#include "framework/PrylMain.h"
#include "framework/kaz/KazManager.h"
#include "framework/Tracking.h"

namespace pryl {

namespace {

// A non-null answer guarantees that CurrentData and its Savedata exist, so callers dereference
// both without checking again.
DataManager* loadedDataManager() {
    auto* app = PrylMain<>::Instance();
    auto* data = app ? app->DataManager() : nullptr;
    return data && data->CurrentData && data->CurrentData->Savedata ? data : nullptr;
}

DataManager* readyDataManager() {
    auto* data = loadedDataManager();
    return data && data->ReadyForSave() ? data : nullptr;
}

// Removes every occurrence, so "XmasAnnouncement" becomes "Xmas"; a name without the word is
// returned unchanged. This lets an announcement and its event share one base name.
std::string withoutAnnouncement(std::string name) {
    static constexpr std::string_view word = "Announcement";
    for (auto at = name.find(word); at != std::string::npos; at = name.find(word)) name.erase(at, word.size());
    return name;
}

// A network VIP above rank 2 earns the VIP transaction with every reward.
bool vipBonusApplies() {
    auto* app = PrylMain<>::Instance();
    auto* network = app ? app->KazManager() : nullptr;
    if (!network || !network->KazIsReady()) return false;
    const auto& user = network->KazUser();
    return user && user->vip && user->vip->rank > 2;
}

// Containment is tested first because the lookup throws for an unknown id; here an empty or
// unknown id simply gives null.
std::shared_ptr<TransactionDefinition> definitionOf(DataManager& data, const std::string& id) {
    if (id.empty() || !data.ContainsTransactionDefinition(id)) return nullptr;
    return data.GetTransactionDefinition(id);
}

std::vector<std::string> resultTypes(const TransactionDefinition& definition) {
    std::vector<std::string> types;
    if (!definition.Results) return types;
    for (const auto& result : *definition.Results)
        if (result && result->Type) types.push_back(*result->Type);
    return types;
}

bool hasResults(const TransactionDefinition& definition) {
    return definition.Results && !definition.Results->empty();
}

// One unit consumed without buying; false (logged) when refused or a lookup failed.
bool consumeOne(DataManager& data, const std::string& id) {
    // An exception is turned into a refusal so that one bad reward does not end the claim loop for
    // those after it.
    try {
        return data.ExecuteTransaction(id, false, true, 1) != nullptr;
    } catch (const std::exception& e) {
        engine::Log::Error("Event reward " + id + " failed: " + e.what());
        return false;
    }
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

// Returned by reference so that a caller can install its own query. While it is empty, the
// promotion manager is asked instead.
EventManager::PromotionQuery& EventManager::CurrentPromotionWithProperty() {
    static PromotionQuery query;
    return query;
}

// An event name restored with the save counts as already built, so the same event still being
// current at the first Update emits no build signal.
EventManager::EventManager(GameSave& save)
    : save(save), lastIsRunning(!save.EventRunning.empty()), lastIsAnnounced(!save.EventAnnounced.empty()) {}

std::string EventManager::currentPromotion(std::string_view property) const {
    auto* data = readyDataManager();
    if (!data) return {};
    std::optional<std::string> name;
    if (const auto& query = CurrentPromotionWithProperty()) {
        name = query(property);
    } else if (auto* promotions = data->PromotionManager()) {
        name = promotions->GetCurrentPromo(*data->CurrentData->Savedata, property);
    }
    // A promotion whose transaction is not defined counts as no event; updateUnknownEvents deals
    // with promotions lacking a transaction.
    if (!name || name->empty() || !data->ContainsTransactionDefinition(*name)) return {};
    return *name;
}

std::string EventManager::RunningEventName() const { return currentPromotion(IsEventProperty); }

std::string EventManager::AnnouncedEventPromoName() const { return currentPromotion(IsEventAnnouncementProperty); }

std::string EventManager::AnnouncedEventName() const { return withoutAnnouncement(AnnouncedEventPromoName()); }

const std::string& EventManager::JoinedEventName() const { return save.EventJoined; }

// The emptiness test matters: without it, no joined event and no running event would compare equal
// and count as joined.
bool EventManager::IsJoined() const { return !save.EventJoined.empty() && save.EventJoined == RunningEventName(); }

// Rewards wait until the joined event is over. With "A" joined, the answer is false while "A" runs
// and true once "B" or nothing runs.
bool EventManager::CanCollect() const {
    if (save.EventRewards.empty()) return false;
    const std::string running = RunningEventName();
    return running.empty() || save.EventJoined != running;
}

void EventManager::updateUnknownEvents(DataManager& data) {
    auto* promotions = data.PromotionManager();
    const std::optional<std::string> unknown =
        promotions ? promotions->GetFirstPromoWithoutTransaction() : std::nullopt;
    // Without a promotion manager, unknown is empty, so the short-circuit keeps the pointer from
    // being dereferenced. A promotion that has yet to start sets neither flag.
    if (!unknown || promotions->GetTimeToPromoStart(*data.CurrentData->Savedata, *unknown) > 0) {
        UnknownEventAnnounced = false;
        UnknownEventRunning = false;
        return;
    }
    UnknownEventAnnounced = unknown->find("Announcement") != std::string::npos;
    UnknownEventRunning = !UnknownEventAnnounced;
}

void EventManager::Update() {
    auto* data = readyDataManager();
    if (!data) return;
    updateUnknownEvents(*data);

    // An event that gives way directly to another is cleaned up and the new
    // one built in the same step: waiting for a step without event would
    // never come, and the new event would have no world.
    const std::string announced = AnnouncedEventName();
    bool cleaned = false;
    // The second condition catches a saved name that was emptied elsewhere while the flag still
    // says an event is built. A change from "A" to "B" emits clean-up and then build; a change
    // from none to "A" does so too, because the names differ.
    if (save.EventAnnounced != announced || (announced.empty() && lastIsAnnounced)) {
        CleanUpAnnouncedEvent.Emit();
        EventPhase = "none";
        cleaned = true;
    }
    if (!announced.empty() && (!lastIsAnnounced || cleaned)) {
        BuildAnnouncedEvent.Emit(announced);
        EventPhase = "Announcement";
    }
    // Set again on each step while the joined event runs. The block below can replace it with
    // "Running" in the step that builds the event.
    if (IsJoined()) EventPhase = "Joined Event";

    const std::string running = RunningEventName();
    cleaned = false;
    if (save.EventRunning != running || (running.empty() && lastIsRunning)) {
        CleanUpRunningEvent.Emit();
        EventPhase = "none";
        cleaned = true;
    }
    if (!running.empty() && (!lastIsRunning || cleaned)) {
        BuildRunningEvent.Emit(running);
        EventPhase = "Running";
    }

    // Stored last because the tests above need the previous step's values.
    lastIsAnnounced = !announced.empty();
    lastIsRunning = !running.empty();
    save.EventRunning = running;
    save.EventAnnounced = announced;
}

void EventManager::JoinCurrentEvent() {
    const std::string running = RunningEventName();
    if (running.empty()) {
        // Joining nothing would forget the event whose rewards may still wait.
        engine::Log::Warning("JoinCurrentEvent: no event is running");
        return;
    }
    // Stored before the signal, so that a subscriber already finds the event joined.
    save.EventJoined = running;
    JoinedEvent.Emit(running);
    if (auto* data = loadedDataManager())
        if (auto* promotions = data->PromotionManager())
            promotions->TrackEventJoinedEvent(*data->CurrentData->Savedata, running);
}

// The joined name comes last, so the rewards of an event that has ended can still be listed when
// nothing runs or is announced.
std::string EventManager::currentEventBase() const {
    std::string base = RunningEventName();
    if (base.empty()) base = AnnouncedEventName();
    if (base.empty()) base = save.EventJoined;
    return base;
}

// For the base "Xmas" these are "XmasTier1" to "XmasTier3". An empty base leaves the bare "Tier1"
// to "Tier3".
std::vector<std::string> EventManager::GetEventTransactionNames() const {
    const std::string base = currentEventBase();
    return {base + "Tier1", base + "Tier2", base + "Tier3"};
}

// Follows two links: the tier's single Result names the reward transaction, and the types in that
// transaction's Results become the value under the reward's id. A tier with a broken link is
// logged and left out. Nothing is paid here.
EventManager::Rewards EventManager::GetCurrentRewardsByTier() const {
    Rewards rewards;
    auto* data = loadedDataManager();
    if (!data) return rewards;
    for (const auto& tier : GetEventTransactionNames()) {
        auto tierDefinition = definitionOf(*data, tier);
        if (!tierDefinition || !tierDefinition->Result || !tierDefinition->Result->Type) {
            engine::Log::Warning("Event tier without reward: " + tier);
            continue;
        }
        const std::string& rewardId = *tierDefinition->Result->Type;
        auto reward = definitionOf(*data, rewardId);
        if (!reward) {
            engine::Log::Warning("Event reward without definition: " + rewardId);
            continue;
        }
        rewards.Set(rewardId, resultTypes(*reward));
    }
    return rewards;
}

void EventManager::ClaimEarnedRewards(const std::string& vipEventTransaction) {
    // Checked before the stored list is emptied, since nothing below puts ids back into it.
    auto* data = loadedDataManager();
    if (!data) {
        engine::Log::Warning("ClaimEarnedRewards: no data loaded; the rewards stay stored");
        return;
    }
    // Taken out first: a subscriber that claims again finds nothing to pay twice.
    const std::vector<std::string> stored = std::exchange(save.EventRewards, {});
    const bool vip = !vipEventTransaction.empty() && vipBonusApplies();
    // Null here switches the bonus off for the whole claim, whether no name was passed, the player
    // does not qualify or the id is unknown.
    auto vipDefinition = vip ? definitionOf(*data, vipEventTransaction) : nullptr;

    Rewards rewards;
    for (const auto& id : stored) {
        auto definition = definitionOf(*data, id);
        if (!definition) {
            engine::Log::Warning("Event reward without definition: " + id);
            continue;
        }
        if (!consumeOne(*data, id)) {
            engine::Log::Warning("Event reward could not be paid: " + id);
            continue;
        }
        std::vector<std::string> types;
        // A reward either lists its grants in Results, paid by the transaction just executed, or
        // names a second transaction in Result, which has to be executed as well.
        if (hasResults(*definition)) {
            types = resultTypes(*definition);
        } else if (definition->Result && definition->Result->Type) {
            // The reward names the transaction that holds the actual grants.
            const std::string& named = *definition->Result->Type;
            auto grants = definitionOf(*data, named);
            if (grants && consumeOne(*data, named)) types = resultTypes(*grants);
            else engine::Log::Warning("Event reward " + id + " could not pay " + named);
        }
        // Runs once for each stored reward that was paid, so three paid rewards bring three
        // bonuses. The bonus is executed before its Result is examined, which merely decides
        // whether a type is reported.
        if (vipDefinition && consumeOne(*data, vipEventTransaction) && vipDefinition->Result &&
            vipDefinition->Result->Type)
            types.push_back(*vipDefinition->Result->Type);
        // Appending keeps both payments when the same id was stored twice: {Gold} and {Gold} are
        // reported as {Gold, Gold}.
        append(rewards.GetOrInsert(id), types);
        Tracking::TrackEvent("EventRewardClaim_" + id);
    }
    // Emitted once per claim, even when nothing could be paid, and while EventJoined still holds
    // the event's name.
    ClaimEventRewards.Emit(rewards);

    // The names of an event still running or announced stay: they say what is
    // built, and forgetting them would clean up that event's world.
    save.EventJoined.clear();
}

}  // namespace pryl

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredEventManagerReset = engine::ResetRegistry::Add("EventManager.CurrentPromotionWithProperty", [] { pryl::EventManager::CurrentPromotionWithProperty() = nullptr; });
}  // namespace
