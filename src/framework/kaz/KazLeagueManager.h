#pragma once
// The league manager backed by the network: every answer is computed on each
// read from the network manager's held user, its campaign list and the UTC
// clock; the three operations go through the network manager. The data
// manager makes one when it starts.
//
//   CurrentCampaign: the last league campaign in the list (the back end's
//   order) whose end is after now; a season announced ahead counts.
//   IsJoined: the held user's league standing for this game user has a league.
//   RewardAvailable: joined, and the joined league is not the current season's
//   (by campaign hash id) or the season is over.
//   CurrentTier: the standing's tier, one lower per whole season skipped, never below 0.
//
// The operations answer their callback exactly once: a second Join while one
// runs answers false and sends nothing; a second CollectReward while one runs,
// or one without a joined league, answers null.
//
// Collecting: each reward of the answer is granted through the data manager
// (buy, amount) when the game defines its transaction; an unknown id is
// logged and left out, so the other rewards still arrive. A collection is
// granted once: the collected leagues are kept in the stored setting
// "KazLeagueRewardsCollected", and an answer for one of them (a back end that
// answers a retried request again) grants nothing and answers null.
//
// The design tables "Definitions/kazleagueobjectivesdefinition" and
// "Definitions/kazleaguegroupsdefinition" are read by the constructor; a
// missing or malformed table leaves that table empty with a warning.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/kaz/LeagueManager.h"

namespace kaz {

class KazManager;
struct KazLeagueGeneral;

class KazLeagueManager : public LeagueManager {
public:
    static constexpr const char* ObjectivesTable = "Definitions/kazleagueobjectivesdefinition";
    static constexpr const char* GroupsTable = "Definitions/kazleaguegroupsdefinition";
    static constexpr const char* CollectedSetting = "KazLeagueRewardsCollected";

    KazLeagueManager();

    // The tables the last constructed manager read.
    static const std::vector<std::shared_ptr<LeagueObjectiveDefinition>>& LEAGUE_OBJECTIVE_VALUES();
    static const std::vector<std::shared_ptr<LeagueGroupDefinition>>& LEAGUE_GROUP_VALUES();

    std::shared_ptr<kaz::KazUser> KazUser() const override;
    std::optional<std::string> GameUserId() const override;
    std::string GameId() const override;
    std::shared_ptr<KazCampaign> CurrentCampaign() const override;
    bool IsJoined() const override;
    bool CanJoin() const override;
    bool RewardAvailable() const override;
    std::int32_t CurrentTier() const override;
    std::int32_t CurrentPlayerPlacement() const override;
    std::shared_ptr<LeagueObjectiveDefinition> GetLeagueObjectiveDefinition() const override;
    std::shared_ptr<LeagueGroupDefinition> GetLeagueGroupDefinition() const override;
    bool IsLeagueOver(const std::string& leagueId) const override;

    void Join(JoinCallback callback) override;
    void Fetch(FetchCallback callback) override;
    void CollectReward(CollectCallback callback) override;

    bool JoinInProgress() const { return joinInProgress; }
    bool CollectInProgress() const { return collectInProgress; }

private:
    // The held user's standing for GameUserId; null when there is none.
    const KazLeagueGeneral* standing() const;

    std::int32_t currentPlayerPlacement = -1;
    bool joinInProgress = false;
    bool collectInProgress = false;
    // Answers check it: an answer after this manager is gone is dropped.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace kaz
