/*
 * Answers questions about the player's league and runs its join, fetch and collect operations
 * through the network manager. Most answers are worked out anew on each call from three sources:
 * the signed-in user's league record, the campaign list and the clock. What is kept is the two
 * definition tables, the placement that a fetch finds, the flags of running operations, and a
 * ledger of collected rewards in the settings. Collecting checks that ledger before the request
 * and again before the grants, so one league pays out once.
 */
#include "network/KazLeagueManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "engine/Assets.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "framework/AppManagers.h"
#include "framework/Constants.h"
#include "framework/TransactionEngine.h"
#include "framework/PrylMain.h"
#include "framework/kaz/KazJsonText.h"
#include "framework/kaz/KazManager.h"
#include "framework/kaz/KazResponses.h"
#include "framework/kaz/KazUser.h"
#include "framework/IPlatformManager.h"

namespace kaz {

namespace {

// Long enough for every season a player can still have open.
constexpr std::size_t LedgerLength = 50;

// A function-local static, so the list exists from its first use and is shared by every manager.
std::vector<std::shared_ptr<LeagueObjectiveDefinition>>& objectiveValues() {
    static std::vector<std::shared_ptr<LeagueObjectiveDefinition>> values;
    return values;
}

std::vector<std::shared_ptr<LeagueGroupDefinition>>& groupValues() {
    static std::vector<std::shared_ptr<LeagueGroupDefinition>> values;
    return values;
}

// Reads one JSON table into shared rows. A missing file and an unreadable one both give an empty
// table, so the lookups simply find no definition.
template <class T>
std::vector<std::shared_ptr<T>> readTable(const char* path) {
    std::vector<std::shared_ptr<T>> table;
    const auto text = engine::Assets::LoadText(path);
    if (!text) {
        // A game that ships no league tables plays without leagues: no fault.
        engine::Log::Info(std::string("[League] No table ") + path + ": no league there");
        return table;
    }
    // Parsed by value first and moved into shared pointers only after the whole text was read, so
    // a table that breaks off half way contributes no rows at all.
    std::vector<T> rows;
    std::string reason;
    if (!json::TryRead(*text, rows, &reason)) {
        engine::Log::Warning(std::string("[League] The table ") + path + " is not readable: " + reason);
        return table;
    }
    for (auto& row : rows) table.push_back(std::make_shared<T>(std::move(row)));
    return table;
}


// The collections already granted, oldest first.
std::vector<std::string> readLedger() {
    std::vector<std::string> keys;
    const std::string text = engine::Settings::Main().GetString(KazLeagueManager::CollectedSetting, "");
    if (text.empty()) return keys;
    if (!engine::json::TryParse(text, keys)) {
        engine::Log::Warning("[League] The list of collected leagues is not readable; it starts again");
        // Drops whatever the failed parse may have left behind: the result is the full list or
        // nothing.
        keys.clear();
    }
    return keys;
}

// Takes the list by value because it trims it. The flush comes at once, since the caller starts
// granting as soon as this returns.
void writeLedger(std::vector<std::string> keys) {
    // With 52 keys, end() - 50 points at the third, so the two oldest go. The size check keeps the
    // subtraction from reaching before begin() on a shorter list.
    if (keys.size() > LedgerLength) keys.erase(keys.begin(), keys.end() - LedgerLength);
    auto& settings = engine::Settings::Main();
    settings.SetString(KazLeagueManager::CollectedSetting, engine::json::Dump(engine::Json(keys)));
    settings.Flush();
}

// League, game user and campaign together, so another game user or another campaign counts as a
// separate collection. Missing ids become empty parts. The text is stored, so a changed format
// would no longer match the collections already recorded.
std::string ledgerKey(const std::string& gameUserId, const KazLeague& league) {
    return league.leagueId.value_or("") + "|" + gameUserId + "|" + league.campaignHashId.value_or("");
}

}  // namespace

const std::vector<std::shared_ptr<LeagueObjectiveDefinition>>& KazLeagueManager::LEAGUE_OBJECTIVE_VALUES() {
    return objectiveValues();
}

const std::vector<std::shared_ptr<LeagueGroupDefinition>>& KazLeagueManager::LEAGUE_GROUP_VALUES() {
    return groupValues();
}

// Each construction reads both tables again and replaces the shared lists, so references handed
// out earlier see the new contents.
KazLeagueManager::KazLeagueManager() {
    objectiveValues() = readTable<LeagueObjectiveDefinition>(ObjectivesTable);
    groupValues() = readTable<LeagueGroupDefinition>(GroupsTable);
}

// ---- answers ----------------------------------------------------------------------------------

std::shared_ptr<kaz::KazUser> KazLeagueManager::KazUser() const {
    // Null both without a network manager and without a signed-in user; callers treat the two
    // alike.
    auto* kaz = pryl::AppKazManager();
    return kaz ? kaz->KazUser() : nullptr;
}

std::optional<std::string> KazLeagueManager::GameUserId() const {
    auto* platform = pryl::AppPlatform();
    if (!platform) return std::nullopt;
    return platform->UserId();
}

// Empty until the constants exist. Lower-cased because GetLeagueGroupDefinition compares it
// exactly with the game named in the table.
std::string KazLeagueManager::GameId() const {
    if (!pryl::Constants::HasInstance()) return {};
    return engine::ToLower(pryl::Constants::Instance().Get(pryl::Constants::Type::GamePrefix).value_or(""));
}

// The loop does not stop at a match, so among several league campaigns that have not ended the
// last in list order wins. A campaign whose end equals the present second no longer counts.
std::shared_ptr<KazCampaign> KazLeagueManager::CurrentCampaign() const {
    auto* kaz = pryl::AppKazManager();
    auto* campaigns = kaz ? kaz->Campaigns() : nullptr;
    if (!campaigns) return nullptr;
    const std::int64_t now = NowInSeconds();
    std::shared_ptr<KazCampaign> current;
    for (const auto& campaign : *campaigns)
        if (campaign && campaign->IsLeague() && campaign->endTime > now) current = campaign;
    return current;
}

// The result points into the held network user and is borrowed: it must not be kept across a
// request, because an answer may replace that user. Fetch and CollectReward copy the league out
// for this reason.
const KazLeagueGeneral* KazLeagueManager::standing() const {
    const auto user = KazUser();
    const auto id = GameUserId();
    if (!user || !user->leagues || !id) return nullptr;
    return user->leagues->Find(*id);
}

bool KazLeagueManager::IsJoined() const {
    const auto* entry = standing();
    return entry && entry->currentLeague;
}

bool KazLeagueManager::CanJoin() const { return !IsJoined() && IsLeagueActiveForJoin(); }

// The reward opens once the joined league is no longer the current campaign's, either because no
// campaign runs or because its hash id differs. While the two match, IsLeagueOver decides. The
// ledger is not asked here; CollectReward does that.
bool KazLeagueManager::RewardAvailable() const {
    const auto* entry = standing();
    if (!entry || !entry->currentLeague) return false;
    const auto campaign = CurrentCampaign();
    if (!campaign || entry->currentLeague->campaignHashId != campaign->campaignHashId) return true;
    return IsLeagueOver(entry->currentLeague->leagueId.value_or(""));
}

// Takes one tier off for each season missed since the last one played. Last played 4 and now 7
// gives 7 - 4 - 1 = 2 missed, so a stored tier 5 reads as 3, and a stored tier 1 as 0. Only the
// answer is lowered; the record stays as it is.
std::int32_t KazLeagueManager::CurrentTier() const {
    const auto* entry = standing();
    if (!entry) return 0;
    const auto campaign = CurrentCampaign();
    if (campaign && campaign->league) {
        // The running season itself is not missed yet, hence the extra one: last played 6 in
        // season 7 gives 0, and having played season 7 already gives -1, both leaving the tier
        // alone.
        const std::int64_t missed =
            static_cast<std::int64_t>(campaign->league->seasonIdx) - entry->lastPlayedSeason - 1;
        if (missed > 0) return static_cast<std::int32_t>(std::max<std::int64_t>(entry->tier - missed, 0));
    }
    return entry->tier;
}

// Counted from 0. An unknown placement is logged but still returned as -1, so callers must be
// ready for it.
std::int32_t KazLeagueManager::CurrentPlayerPlacement() const {
    if (currentPlayerPlacement == -1) engine::Log::Error("The current player placement is unknown");
    return currentPlayerPlacement;
}

// Null without a running league, and also when the table lacks the campaign's objective, as it
// does after a failed load.
std::shared_ptr<LeagueObjectiveDefinition> KazLeagueManager::GetLeagueObjectiveDefinition() const {
    const auto campaign = CurrentCampaign();
    if (!campaign || !campaign->league) return nullptr;
    for (const auto& objective : objectiveValues())
        if (objective && objective->objectiveId == campaign->league->objectiveId) return objective;
    return nullptr;
}

std::shared_ptr<LeagueGroupDefinition> KazLeagueManager::GetLeagueGroupDefinition() const {
    const std::string game = GameId();
    for (const auto& group : groupValues())
        if (group && group->game == game) return group;
    return nullptr;
}

// The id is ignored: only the current campaign is judged, and none counts as over. CurrentCampaign
// already leaves out ended campaigns, so the time check matters only when the end passes between
// the two clock reads.
bool KazLeagueManager::IsLeagueOver(const std::string&) const {
    const auto campaign = CurrentCampaign();
    return !campaign || campaign->endTime < NowInSeconds();
}

// ---- operations ----------------------------------------------------------------------------------

void KazLeagueManager::Join(JoinCallback callback) {
    const auto campaign = CurrentCampaign();
    auto* kaz = pryl::AppKazManager();
    // A refusal calls back before Join returns, so callers must be ready for the answer inside the
    // call.
    if (!campaign || !campaign->league || !kaz) {
        if (callback) callback(false);
        return;
    }
    if (joinInProgress) {
        engine::Log::Warning("[League] A join is already running");
        if (callback) callback(false);
        return;
    }
    // Set before the request, because KazManagerImpl may answer within the call, as it does for an
    // empty game user id. Set afterwards, the flag would stay up and block later joins.
    joinInProgress = true;
    const std::string leagueId = campaign->league->LeagueId();
    // The request can outlive this manager. The weak copy lets the answer find that out before it
    // touches any member; the caller's callback is then dropped too.
    std::weak_ptr<int> life = alive;
    kaz->JoinLeague(GameUserId().value_or(""), leagueId,
                    [this, life, leagueId, callback](std::shared_ptr<KazJoinLeagueResponse> response) {
                        if (life.expired()) return;
                        joinInProgress = false;
                        // A missing error and an empty error text both mean success; no response
                        // at all is a failure.
                        const bool joined = response && (!response->error || response->error->empty());
                        if (joined) engine::Log::Info("[League] Successfully joined league " + leagueId);
                        else
                            engine::Log::Error("[League] Joining failed: " +
                                               (response ? response->error.value_or("") : std::string("no answer")));
                        if (callback) callback(joined);
                    });
}

void KazLeagueManager::Fetch(FetchCallback callback) {
    const auto* entry = standing();
    auto* kaz = pryl::AppKazManager();
    if (!entry || !entry->currentLeague || !kaz) {
        engine::Log::Error("[League] " + GameUserId().value_or("") + " didn't join any league");
        if (callback) callback(nullptr);
        return;
    }
    // A copy, since the record behind entry can go away while the request runs.
    const KazLeague league = *entry->currentLeague;
    std::weak_ptr<int> life = alive;
    kaz->FetchLeague(league.leagueId.value_or(""), league.userSortKey.value_or(""), league.startSortKey,
                     league.endSortKey, [this, life, league, callback](std::shared_ptr<LeagueTable> table) {
                         if (life.expired()) return;
                         if (!table || table->empty()) {
                             engine::Log::Error("[League] No league data found");
                             if (callback) callback(nullptr);
                             return;
                         }
                         // Read again when the answer arrives, so the search is for the user of
                         // that moment. Without an id no row matches, even one whose own id is
                         // missing.
                         const auto me = GameUserId();
                         const auto row = std::find_if(table->begin(), table->end(), [&](const auto& item) {
                             return me && item.gameuserid == me;
                         });
                         // The placement is the row's index, so it relies on the order of the
                         // answer. It is set before the callback, which can therefore read it. A
                         // failed or empty answer has returned above and keeps the earlier
                         // placement.
                         currentPlayerPlacement =
                             row == table->end() ? -1 : static_cast<std::int32_t>(row - table->begin());
                         engine::Log::Info("[League] Successfully fetched league data for $" +
                                           league.leagueId.value_or(""));
                         if (callback) callback(std::move(table));
                     });
}

// The callback gets null for a refusal or a failure. Otherwise it gets the transactions granted
// with their amounts, plus the old tier, new tier and rank; a skipped reward is absent from the
// list but does not fail the collection.
void KazLeagueManager::CollectReward(CollectCallback callback) {
    const auto gameUserId = GameUserId().value_or("");
    const auto* entry = standing();
    auto* kaz = pryl::AppKazManager();
    if (!entry || !kaz) {
        engine::Log::Error("[League] " + gameUserId + " didn't join any league");
        if (callback) callback(nullptr);
        return;
    }
    if (!entry->currentLeague) {
        if (callback) callback(nullptr);
        return;
    }
    // Two taps: the first collection runs, the second gets nothing.
    if (collectInProgress) {
        engine::Log::Warning("[League] A reward collection is already running");
        if (callback) callback(nullptr);
        return;
    }
    const KazLeague league = *entry->currentLeague;
    const std::string key = ledgerKey(gameUserId, league);
    auto ledger = readLedger();
    if (std::find(ledger.begin(), ledger.end(), key) != ledger.end()) {
        engine::Log::Warning("[League] The reward of league " + league.leagueId.value_or("") +
                             " was collected already");
        if (callback) callback(nullptr);
        return;
    }
    // Raised only after the last early return, since nothing but the answer lowers it again, and
    // before the request, which may be answered within the call.
    collectInProgress = true;
    std::weak_ptr<int> life = alive;
    kaz->CollectLeagueReward(
        gameUserId, league.leagueId.value_or(""), league.userSortKey.value_or(""), league.startSortKey,
        league.endSortKey,
        [this, life, league, key, callback](std::shared_ptr<KazCollectLeagueRewardResponse> response) {
            if (life.expired()) return;
            collectInProgress = false;
            // A failure leaves the ledger untouched, so the player can try again.
            if (!response || (response->error && !response->error->empty())) {
                engine::Log::Error("[League] Issue while collecting reward for league " + league.leagueId.value_or(""));
                if (callback) callback(nullptr);
                return;
            }
            // Read afresh instead of captured: writing back a list from before the request would
            // lose keys added since.
            auto ledger = readLedger();
            if (std::find(ledger.begin(), ledger.end(), key) != ledger.end()) {
                engine::Log::Warning("[League] The reward of league " + league.leagueId.value_or("") +
                                     " was collected already");
                if (callback) callback(nullptr);
                return;
            }
            // Recorded before the grants: a grant is never repeated, whatever comes after it.
            ledger.push_back(key);
            writeLedger(std::move(ledger));
            auto granted = std::make_shared<Rewards>();
            auto* data = pryl::AppTransactions();
            // Each reward stands alone, so one that is skipped or fails does not hold back the
            // rest.
            for (const auto& [transactionId, amount] : response->rewards) {
                if (amount < 1) {
                    engine::Log::Warning("[League] Reward " + transactionId + " without an amount skipped");
                    continue;
                }
                if (!data || !data->ContainsTransactionDefinition(transactionId)) {
                    engine::Log::Error("[League] Unknown reward " + transactionId + " skipped");
                    continue;
                }
                std::shared_ptr<pryl::Transaction> done;
                // Caught per reward, so the others are still granted and the callback still runs.
                // The pointer stays null after an exception, and the check below skips the entry.
                try {
                    done = data->ExecuteTransaction(transactionId, true, false, amount);
                } catch (const std::exception& e) {
                    engine::Log::Error("[League] Reward " + transactionId + " failed: " + e.what());
                }
                if (!done) {
                    engine::Log::Error("[League] Reward " + transactionId + " could not be granted");
                    continue;
                }
                granted->Set(transactionId, amount);
            }
            // These three share the map with the transaction ids, so a reader must not take them
            // for rewards.
            granted->Set("oldTier", response->oldTier);
            granted->Set("newTier", response->tier);
            granted->Set("rank", response->rank);
            if (callback) callback(std::move(granted));
        });
}

}  // namespace kaz
