#pragma once
// What the game asks of leagues: the season, whether the player has joined,
// may join or has a reward to collect, the tier and the placement, and the
// three league operations. Every operation answers its callback exactly once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/OrderedMap.h"

namespace kaz {

struct KazFetchLeagueResponseItem;
struct KazUser;
struct LeagueGroupDefinition;
struct LeagueObjectiveDefinition;

class ILeagueManager {
public:
    using JoinCallback = std::function<void(bool)>;
    using LeagueTable = std::vector<KazFetchLeagueResponseItem>;
    using FetchCallback = std::function<void(std::shared_ptr<LeagueTable>)>;
    // Transaction id -> amount granted, and "oldTier", "newTier", "rank".
    using Rewards = engine::OrderedMap<std::string, std::int32_t>;
    using CollectCallback = std::function<void(std::shared_ptr<Rewards>)>;

    virtual ~ILeagueManager() = default;

    virtual std::shared_ptr<kaz::KazUser> KazUser() const = 0;
    virtual std::optional<std::string> GameUserId() const = 0;
    virtual std::string GameId() const = 0;
    virtual bool CanJoin() const = 0;
    virtual bool IsJoined() const = 0;
    virtual bool RewardAvailable() const = 0;
    virtual std::int32_t CurrentTier() const = 0;
    virtual std::int32_t CurrentPlayerPlacement() const = 0;
    virtual std::shared_ptr<LeagueObjectiveDefinition> GetLeagueObjectiveDefinition() const = 0;
    virtual std::shared_ptr<LeagueGroupDefinition> GetLeagueGroupDefinition() const = 0;
    virtual void Join(JoinCallback callback) = 0;
    virtual void Fetch(FetchCallback callback) = 0;
    virtual void CollectReward(CollectCallback callback) = 0;
};

}  // namespace kaz
