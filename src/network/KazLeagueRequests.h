#pragma once
// The league requests of the network back end. They carry no network token.
// Each is set whole by its constructor and not changed afterwards.
#include <optional>
#include <string>

#include "framework/kaz/KazJson.h"

namespace kaz {

// /joinleague
struct KazJoinLeagueRequest {
    KazText id;  // the network user id
    KazText gameuserid;
    KazText name;          // the player's display name
    KazText fcmpushtoken;  // the device id
    KazText leagueid;
    KazText app;             // the game id
    KazText campaignhashid;  // the current league campaign's, or null

    KazJoinLeagueRequest() = default;
    KazJoinLeagueRequest(KazText id, KazText gameuserid, KazText name, KazText fcmpushtoken, KazText leagueid,
                         KazText app, KazText campaignhashid)
        : id(std::move(id)),
          gameuserid(std::move(gameuserid)),
          name(std::move(name)),
          fcmpushtoken(std::move(fcmpushtoken)),
          leagueid(std::move(leagueid)),
          app(std::move(app)),
          campaignhashid(std::move(campaignhashid)) {}
};
KAZ_JSON_FIELDS(KazJoinLeagueRequest, id, gameuserid, name, fcmpushtoken, leagueid, app, campaignhashid)

// /fetchleague
struct KazFetchLeagueRequest {
    KazText app;
    KazText leagueid;
    KazText kazid;  // the network user id
    KazText sortkey;
    KazText startsortkey;
    KazText endsortkey;
    KazText campaignhashid;

    KazFetchLeagueRequest() = default;
    KazFetchLeagueRequest(KazText app, KazText leagueid, KazText kazid, KazText sortkey, KazText startsortkey,
                          KazText endsortkey, KazText campaignhashid)
        : app(std::move(app)),
          leagueid(std::move(leagueid)),
          kazid(std::move(kazid)),
          sortkey(std::move(sortkey)),
          startsortkey(std::move(startsortkey)),
          endsortkey(std::move(endsortkey)),
          campaignhashid(std::move(campaignhashid)) {}
};
KAZ_JSON_FIELDS(KazFetchLeagueRequest, app, leagueid, kazid, sortkey, startsortkey, endsortkey, campaignhashid)

// /collectleaguereward
struct KazCollectLeagueRewardRequest {
    KazText app;
    KazText leagueid;
    KazText id;  // the network user id
    KazText gameuserid;
    KazText sortkey;
    KazText startsortkey;
    KazText endsortkey;

    KazCollectLeagueRewardRequest() = default;
    KazCollectLeagueRewardRequest(KazText app, KazText leagueid, KazText id, KazText gameuserid, KazText sortkey,
                                  KazText startsortkey, KazText endsortkey)
        : app(std::move(app)),
          leagueid(std::move(leagueid)),
          id(std::move(id)),
          gameuserid(std::move(gameuserid)),
          sortkey(std::move(sortkey)),
          startsortkey(std::move(startsortkey)),
          endsortkey(std::move(endsortkey)) {}
};
KAZ_JSON_FIELDS(KazCollectLeagueRewardRequest, app, leagueid, id, gameuserid, sortkey, startsortkey, endsortkey)

// Defined by the back end; no operation sends it yet.
struct KazUpdateLeagueRequest {
    KazText leagueid;
    KazText sortkey;
    double score = 0;

    KazUpdateLeagueRequest() = default;
    KazUpdateLeagueRequest(KazText leagueId, KazText sortkey, double score)
        : leagueid(std::move(leagueId)), sortkey(std::move(sortkey)), score(score) {}
};
KAZ_JSON_FIELDS(KazUpdateLeagueRequest, leagueid, sortkey, score)

// Defined by the back end; no operation sends it yet.
struct KazMergeRequest {
    KazText gameId;
    KazText keepId;
    KazText mergeId;

    KazMergeRequest() = default;
    KazMergeRequest(KazText gameId, KazText keepId, KazText mergeId)
        : gameId(std::move(gameId)), keepId(std::move(keepId)), mergeId(std::move(mergeId)) {}
};
KAZ_JSON_FIELDS(KazMergeRequest, gameId, keepId, mergeId)

}  // namespace kaz
