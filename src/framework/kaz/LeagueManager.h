#pragma once
// The base of the league managers: the questions answered from the current
// season (CurrentCampaign), the objective and the group table, and the season
// clock (UTC). The data manager asks it on every transaction which season the
// execution scores in.
//
// This base knows no player: its answers about the player are the neutral
// ones (none, false, 0) and its operations answer at once with the failure
// value (false, null).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/kaz/ILeagueManager.h"
#include "framework/kaz/KazCampaign.h"
#include "framework/kaz/LeagueGroupDefinition.h"
#include "framework/kaz/LeagueGroupTierReward.h"
#include "framework/kaz/LeagueObjectiveDefinition.h"

namespace kaz {

class LeagueManager : public ILeagueManager {
public:
    // The join window lasts at least this long from a season's start (30 h).
    static constexpr double MinLeagueJoinDuration = 108000;

    std::optional<std::string> GameUserId() const override { return std::nullopt; }
    std::shared_ptr<kaz::KazUser> KazUser() const override { return nullptr; }
    std::string GameId() const override { return {}; }
    bool CanJoin() const override { return false; }
    bool IsJoined() const override { return false; }
    bool RewardAvailable() const override { return false; }
    std::int32_t CurrentTier() const override { return 0; }
    std::int32_t CurrentPlayerPlacement() const override { return 0; }
    void Join(JoinCallback callback) override;
    void Fetch(FetchCallback callback) override;
    void CollectReward(CollectCallback callback) override;
    virtual bool IsLeagueOver(const std::string& /*leagueId*/) const { return false; }
    // The season running or announced; null for none.
    virtual std::shared_ptr<KazCampaign> CurrentCampaign() const = 0;

    // The group's rewards of a tier; null (logged) without a group or for a tier outside it.
    std::shared_ptr<const std::vector<LeagueGroupTierReward>> GetLeagueGroupTierRewards(int tierIndex) const;
    // The reward of a 0-based placement in a tier; null (logged) when there is none.
    std::shared_ptr<const LeagueGroupTierReward> GetLeagueTierRewardByPlacement(int tierIndex, int placement) const;
    // Joined, or an objective exists and the season runs now (start < now < end).
    bool IsLeagueActive() const;
    // Active, and now < start + max(remote "LeagueJoinDuration", 108000); false without a season.
    bool IsLeagueActiveForJoin() const;
    // Seconds to the season's end (negative after it); -1 without a season.
    double GetRemainingLeagueTime() const;
    // Seconds to the season's start; -1 without a season.
    double GetTimeToNextLeague() const;
    // Whole seconds since 1970-01-01 UTC (the engine clock's UTC, truncated).
    static std::int64_t NowInSeconds();
    // "League" + (6 - tier): tier 0 is League6, tier 5 League1.
    static std::string MapTierToLeagueId(int tier);
};

}  // namespace kaz
