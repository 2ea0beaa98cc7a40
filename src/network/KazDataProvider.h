#pragma once
// The client of the network back end: one HTTPS POST with a JSON body per
// operation, its answer handed to a callback. It holds no account state; the
// network manager decides when to call it and with which identifiers.
//
// Every operation returns a routine and sends nothing until the routine is
// started (the caller starts it, usually through the main-thread
// dispatcher). A started routine calls its callback exactly once, when the
// answer has been judged, with the answer or the operation's failure value:
// null, false, -1, an empty list, or a response whose error text is set.
// Nothing throws out of an operation and nothing is retried here. A routine
// stopped before its answer (its owner destroyed) does not call back: the
// owner is going away with it.
//
// A request fails when no HTTP answer arrived (no route, no name, refused,
// broken secure channel, time-out) or when the status is not 2xx (redirects
// are not followed, so a 3xx carries no record); a 2xx answer is read as the
// operation's record, and an answer that cannot be read as one counts as a
// failure too (with a warning naming the reason, never the answer's content).
//
// The body is the UTF-8 JSON text, the only header "Content-Type:
// application/json": the operations that need the user's network token carry
// it inside the body. Certificates are always verified (engine HTTP).
//
// Settings: the back end's base address (its path ends in the stage "/live")
// and the request time-out. The shipped base address is a reserved name that
// never resolves, so the game runs offline until a real one is configured.
// Neither is ever logged.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Http.h"
#include "engine/Routine.h"
#include "framework/kaz/AuthenticationLoginMethod.h"
#include "framework/kaz/KazCampaign.h"
#include "framework/kaz/KazRequests.h"
#include "framework/kaz/KazResponses.h"
#include "framework/kaz/KazTrackingEvent.h"
#include "framework/kaz/KazUser.h"

namespace kaz {

class KazDataProvider : public engine::Component {
public:
    static constexpr const char* DefaultBaseAddress = "https://kaz.invalid/live";
    static constexpr double DefaultRequestTimeoutSeconds = 30.0;
    static constexpr const char* LOCAL_CAMPAIGNS = "campaigns.dat";
    static constexpr const char* LOCAL_CAMPAIGNS_HASH = "campaigns.dat.hash";

    // The base address every operation's path is appended to.
    static const std::string& BaseAddress();
    // An empty address puts the default back.
    static void SetBaseAddress(std::string address);
    // Seconds a request may take, connecting included; then it fails as a
    // connection error (status 0).
    static double RequestTimeoutSeconds();
    // Zero, negative or non-finite puts the default back.
    static void SetRequestTimeoutSeconds(double seconds);

    using CampaignList = std::vector<std::shared_ptr<KazCampaign>>;
    using LeagueTable = std::vector<KazFetchLeagueResponseItem>;
    using UserCallback = std::function<void(std::shared_ptr<KazUser>)>;
    using ErrorCallback = std::function<void(const std::vector<KazErrorResponse>&)>;
    using CampaignsCallback = std::function<void(std::shared_ptr<CampaignList>)>;
    using BoolCallback = std::function<void(bool)>;
    using IntCallback = std::function<void(std::int32_t)>;
    using FloatCallback = std::function<void(float)>;
    using JoinLeagueCallback = std::function<void(std::shared_ptr<KazJoinLeagueResponse>)>;
    using FetchLeagueCallback = std::function<void(std::shared_ptr<LeagueTable>)>;
    using CollectLeagueRewardCallback = std::function<void(std::shared_ptr<KazCollectLeagueRewardResponse>)>;

    // /auth with the bare array of logins. Success: the user. Failure: the
    // error "KazDataProvider::Login Error: <status> Text: <body>", then
    // callback(null), then error (when given) with the 4xx answer's error
    // items, or an empty list for any other failure or an unreadable answer.
    engine::Routine Login(std::vector<AuthenticationLoginMethod> authenticationLoginMethods, UserCallback callback,
                          ErrorCallback error = nullptr) const;
    // /addsavegame, /updatesavegame, /deletesavegame: the user as the back end
    // now holds it, or null.
    engine::Routine AddGame(std::string userId, std::string authToken, std::optional<KazMeta> meta,
                            UserCallback callback) const;
    engine::Routine UpdateGame(std::string userId, std::optional<KazMeta> meta, UserCallback callback) const;
    engine::Routine DeleteGame(std::string userId, UserCallback callback) const;
    // /campaigns once a save is loaded: the list. A failure, or an answer that
    // is not a campaign list (empty, HTML, ...), delivers the cached list of
    // the last good answer instead, or null without one; only a list that was
    // read replaces the cache.
    engine::Routine GetCampaigns(CampaignsCallback callback) const;
    // /delete: true for any 2xx answer (the body is not read).
    engine::Routine DeleteKazAccount(BoolCallback callback) const;
    // /trackevent, sent and forgotten.
    engine::Routine TrackEvent(KazText kazId, KazText gameId, std::string eventName,
                               std::optional<KazAttributes> attributes) const;
    // /conversionvalue: the answer as a whole number, or -1.
    engine::Routine RequestConversionValue(KazText kazId, KazText gameId, float adRevenue, KazText iapCurrency,
                                           float iapRevenue, IntCallback callback) const;
    // /predictionvalue: the answer as a number, or -1.
    engine::Routine RequestPredictionValue(KazText kazId, KazText gameId, FloatCallback callback) const;
    // /joinleague: the answer, or a response with only error set.
    engine::Routine JoinLeague(KazText kazId, KazText gameUserId, KazText name, KazText fcmPushToken,
                               KazText leagueId, KazText gameId, KazText campaignHashId,
                               JoinLeagueCallback callback) const;
    // /fetchleague: the rows (null for an empty answer), or null.
    engine::Routine FetchLeague(KazText gameId, KazText leagueId, KazText kazId, KazText sortKey,
                                KazText startSortKey, KazText endSortKey, KazText campaignHashId,
                                FetchLeagueCallback callback) const;
    // /collectleaguereward: the answer, or a response with only error set.
    engine::Routine CollectLeagueReward(KazText gameId, KazText leagueId, KazText kazId, KazText gameuserid,
                                        KazText sortKey, KazText startSortKey, KazText endSortKey,
                                        CollectLeagueRewardCallback callback) const;

    // The request of every operation: POST, the body, "Content-Type:
    // application/json", the time-out setting, no redirects followed.
    static engine::HttpRequest createPostWebRequest(const std::string& url, std::string body);
    // BaseAddress() + path.
    static std::string OperationUrl(std::string_view path);
};

}  // namespace kaz
