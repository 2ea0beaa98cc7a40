#pragma once
// The answer records of the network back end that are not users or
// campaigns. Read only: the client never writes them to the wire.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/OrderedMap.h"
#include "framework/kaz/KazJson.h"
#include "framework/kaz/KazUser.h"

namespace kaz {

enum class KazErrorCodes { AUTH_FAILED = 0, UNKNOWN_AUTH_PROVIDER = 1 };

}  // namespace kaz

JSON_ENUM_NAMES(kaz::KazErrorCodes, AUTH_FAILED, UNKNOWN_AUTH_PROVIDER)

namespace kaz {

// One element of the /auth error array.
struct KazErrorResponse {
    // The member name is the wire form; the number is accepted too.
    KazErrorCodes errorCode = KazErrorCodes::AUTH_FAILED;
    std::optional<std::string> errorMessage;
    // Details; the manager reads "authMethod".
    engine::OrderedMap<std::string, engine::Json> errorData;
};
KAZ_JSON_FIELDS(KazErrorResponse, errorCode, errorMessage, errorData)

struct KazJoinLeagueResponse {
    std::optional<std::string> leagueId;
    std::optional<std::string> userSortKey;
    std::optional<std::string> startSortKey;
    std::optional<std::string> endSortKey;
    std::optional<std::string> tier;
    std::shared_ptr<KazUser> kazUser;
    // Empty or absent on success.
    std::optional<std::string> error;
};
KAZ_JSON_FIELDS(KazJoinLeagueResponse, leagueId, userSortKey, startSortKey, endSortKey, tier, kazUser, error)

// One row of a league table, in the back end's order.
struct KazFetchLeagueResponseItem {
    double score = 0;
    // A second score of the back end; the game does not read it.
    double tempscore = 0;
    std::optional<std::string> leagueid;
    // Tier, join time and game user id joined by "_" ("2_1646656800_47651").
    std::optional<std::string> tier_jointimestamp_gameuserid;
    std::optional<std::string> gameuserid;
    std::optional<std::string> name;
    // Unix seconds as text.
    std::optional<std::string> jointimestamp;
    std::optional<std::string> error;
};
KAZ_JSON_FIELDS(KazFetchLeagueResponseItem, score, tempscore, leagueid, tier_jointimestamp_gameuserid, gameuserid,
                name, jointimestamp, error)

struct KazCollectLeagueRewardResponse {
    std::optional<std::string> leagueid;
    std::int32_t oldTier = 0;
    // The new tier.
    std::int32_t tier = 0;
    std::int32_t rank = 0;
    std::shared_ptr<KazUser> kazUser;
    // Transaction id -> amount.
    engine::OrderedMap<std::string, std::int32_t> rewards;
    std::optional<std::string> error;
};
KAZ_JSON_FIELDS(KazCollectLeagueRewardResponse, leagueid, oldTier, tier, rank, kazUser, rewards, error)

// Defined by the back end; no operation reads it yet.
struct KazUpdateLeagueResponse {
    std::optional<std::string> leagueId;
    std::optional<std::string> sortKey;
    double score = 0;
};
KAZ_JSON_FIELDS(KazUpdateLeagueResponse, leagueId, sortKey, score)

}  // namespace kaz
