/*
 * Derives league answers from the current season, the objective and the group table, which it asks
 * for again on each query. Time questions compare the season's start and end with NowInSeconds.
 * Reward lookups narrow from group to tier to placement and return pointers that share ownership
 * of the whole group definition.
 */
#include "framework/kaz/LeagueManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/Constants.h"

namespace kaz {

namespace {

// Longer text is cut to 159 characters. A pattern with a single %d ignores b.
std::string formatted(const char* pattern, int a, int b = 0) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

}  // namespace

// Calls back before returning, so the caller's continuation runs inside this call. An empty
// callback is accepted, here and in the two operations below.
void LeagueManager::Join(JoinCallback callback) {
    if (callback) callback(false);
}

void LeagueManager::Fetch(FetchCallback callback) {
    if (callback) callback(nullptr);
}

void LeagueManager::CollectReward(CollectCallback callback) {
    if (callback) callback(nullptr);
}

// Falls back to the system clock while no engine exists. A non-finite time becomes 0, because
// converting it to an integer is undefined.
std::int64_t LeagueManager::NowInSeconds() {
    double utc = 0;
    if (auto* engine = engine::Engine::Instance()) utc = engine->GetClock().UtcNowSeconds();
    else utc = engine::SystemClock().UtcNowSeconds();
    return std::isfinite(utc) ? static_cast<std::int64_t>(std::trunc(utc)) : 0;
}

std::string LeagueManager::MapTierToLeagueId(int tier) { return "League" + std::to_string(6 - tier); }

bool LeagueManager::IsLeagueActive() const {
    const std::int64_t now = NowInSeconds();
    // Tested before the objective and the season, so a joined player counts as active even when
    // both are absent.
    if (IsJoined()) return true;
    if (!GetLeagueObjectiveDefinition()) return false;
    const auto campaign = CurrentCampaign();
    // Both bounds are exclusive: a season from 100 to 200 is active from 101 to 199.
    return campaign && campaign->startTime < now && now < campaign->endTime;
}

bool LeagueManager::IsLeagueActiveForJoin() const {
    if (!IsLeagueActive()) return false;
    // A joined player is active without a season; there is no window to join then.
    const auto campaign = CurrentCampaign();
    if (!campaign) return false;
    double window = MinLeagueJoinDuration;
    if (pryl::Constants::HasInstance()) {
        const double remote = pryl::Constants::Instance().GetRemoteDouble("LeagueJoinDuration", false, false);
        // The remote value can only lengthen the window: 3600 still gives 108000, 200000 gives
        // 200000.
        if (std::isfinite(remote)) window = std::max(remote, MinLeagueJoinDuration);
    }
    return static_cast<double>(NowInSeconds()) < static_cast<double>(campaign->startTime) + window;
}

// One second past the end the result is also -1, the same value as without a season.
double LeagueManager::GetRemainingLeagueTime() const {
    const auto campaign = CurrentCampaign();
    return campaign ? static_cast<double>(campaign->endTime - NowInSeconds()) : -1.0;
}

double LeagueManager::GetTimeToNextLeague() const {
    const auto campaign = CurrentCampaign();
    return campaign ? static_cast<double>(campaign->startTime - NowInSeconds()) : -1.0;
}

std::shared_ptr<const std::vector<LeagueGroupTierReward>> LeagueManager::GetLeagueGroupTierRewards(
    int tierIndex) const {
    const auto group = GetLeagueGroupDefinition();
    if (!group) {
        engine::Log::Error("LeagueGroupDefinition not found. Returning null.");
        return nullptr;
    }
    if (tierIndex < 0 || static_cast<std::size_t>(tierIndex) >= group->tierRewards.size()) {
        engine::Log::Error(formatted("Tier index %d is out of range. Returning null.", tierIndex));
        return nullptr;
    }
    // Shares the group definition's lifetime.
    return std::shared_ptr<const std::vector<LeagueGroupTierReward>>(group, &group->tierRewards[tierIndex]);
}

std::shared_ptr<const LeagueGroupTierReward> LeagueManager::GetLeagueTierRewardByPlacement(int tierIndex,
                                                                                           int placement) const {
    const auto rewards = GetLeagueGroupTierRewards(tierIndex);
    // A tier that the call above refused is logged a second time here, now as missing rewards.
    if (!rewards || rewards->empty()) {
        engine::Log::Error(formatted("No rewards found for tier index %d. Returning null.", tierIndex));
        return nullptr;
    }
    if (placement < 0 || static_cast<std::size_t>(placement) >= rewards->size()) {
        engine::Log::Error(
            formatted("Placement index %d is out of range for tier index %d. Returning null.", placement, tierIndex));
        return nullptr;
    }
    // The pointer shares ownership with rewards, and through it with the group, so the entry stays
    // valid for as long as the caller holds it.
    return std::shared_ptr<const LeagueGroupTierReward>(rewards, &(*rewards)[placement]);
}

}  // namespace kaz
