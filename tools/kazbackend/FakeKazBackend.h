#pragma once
// An in-memory stand-in of the cross-game network's back end and of the
// cloud-save back end beside it, served over HTTP on 127.0.0.1: for tests
// (in the test's process) and for trying the hub, the save slots, the VIP tab
// and leagues from the host program (the kaz-backend program serves one).
//
//   kazbackend::FakeKazBackend backend;              // nothing runs yet
//   backend.Start();                                 // 127.0.0.1, a free port
//   kaz::KazDataProvider::SetBaseAddress(backend.NetworkBaseUrl());
//   backend.Fail("/live/auth", 503);                 // every later /auth answers 503
//   backend.Hang("/live/collectleaguereward", 1);    // the next one never answers
//
// Routes (bodies are JSON unless said otherwise):
//   POST /live/auth                 the bare array of logins -> the user (a new one when no login is known)
//   POST /live/addsavegame          adds a save slot of the game -> the user
//   POST /live/updatesavegame       the slot's metadata and last login -> the user
//   POST /live/deletesavegame       removes the slot -> the user
//   POST /live/campaigns            -> the campaign list
//   POST /live/delete               deletes the account -> "{}"
//   POST /live/trackevent           recorded -> "{}"
//   POST /live/conversionvalue      -> "0"     POST /live/predictionvalue -> "0"
//   POST /live/joinleague           joins the user's tier group -> the join answer with the user
//   POST /live/fetchleague          -> the rows of the group, best score first
//   POST /live/collectleaguereward  the placement's rewards, the tier moves -> the collect answer
//   POST /qel/register              a new game identity -> Base64 gzip data model {"Base": identity}
//   PUT  /qel/save                  keeps the copy with the highest save count; answers it as
//                                   "Savedata" when it is newer than the upload (the game adopts it)
//   POST /live/index                generic authentication -> "{}"
//   GET  /pictures/<name>.png       a small PNG picture (a campaign popup's pictures)
// The authenticated network routes check kazAuthToken against the user (401
// "auth error" otherwise); the save route checks the "userid" and
// "gameauthtoken" headers (403 "auth error").
//
// A collect of a group already collected answers the same answer again, as a
// back end that lets a client retry after a lost answer would.
//
// VIP: points per user (SetVipPoints; new users get Options::VipPoints); the
// rank and the thresholds follow from the points (100, 500, 1000, 5000).
//
// Faults, per route path, for the next `times` requests (-1: until cleared):
// an HTTP status with a body, an answer that never comes (until Stop or
// ReleaseHanging), or garbage (an HTML page with status 200).
//
// Threads: the server runs on its own threads; every public member may be
// called from any thread.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Json.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace kazbackend {

class FakeKazBackend {
public:
    struct Options {
        // 0: a port the system picks.
        int Port = 0;
        // The stage path of the network routes.
        std::string NetworkPath = "/live";
        // The game prefix in lower case; the cloud-save routes live under "/<prefix>/".
        std::string GamePrefix = "qel";
        // VIP points of a user the back end creates.
        std::int32_t VipPoints = 0;
        // The integrity salt of the save copies it answers (the game's save
        // files' salt: the copy is adopted only when its hash matches).
        std::string IntegritySalt;
    };

    // One request as it arrived.
    struct Request {
        std::string Method;
        std::string Path;
        std::string Body;
        std::vector<std::pair<std::string, std::string>> Headers;
        std::optional<std::string> Header(const std::string& name) const;
        // The body as JSON; null when it is none.
        engine::Json Json() const;
    };

    FakeKazBackend();
    explicit FakeKazBackend(Options options);
    ~FakeKazBackend();
    FakeKazBackend(const FakeKazBackend&) = delete;
    FakeKazBackend& operator=(const FakeKazBackend&) = delete;

    // Binds 127.0.0.1 and serves; false (with the reason) when it cannot.
    bool Start(std::string* error = nullptr);
    // Wakes hanging answers, stops and joins. Idempotent.
    void Stop();
    int Port() const { return port; }

    // "http://127.0.0.1:<port>"
    std::string Url() const;
    // The network client's base address: Url() + the stage path.
    std::string NetworkBaseUrl() const;
    // The cloud-save gateway (its host root; the client adds the prefix).
    std::string CloudSaveGatewayUrl() const { return Url() + "/"; }
    // The auth gateway (the client adds "live/").
    std::string AuthGatewayUrl() const { return Url() + "/"; }

    // ---- content -------------------------------------------------------------
    // The campaign list /campaigns answers (a JSON array).
    void SetCampaigns(engine::Json campaigns);
    void AddCampaign(engine::Json campaign);
    engine::Json Campaigns() const;
    // The maker's other games every user lists.
    void SetCrossPromotions(engine::Json games);
    // A news item, a league season running now and another game to promote,
    // for trying the hub by hand.
    void SeedDemoContent();
    // A popup campaign of single components running now (for a day) that
    // sells the game's transaction `bundle`; its pictures are this back end's
    // (call after Start: the addresses carry the port).
    void AddPopupCampaign(const std::string& hashId, const std::string& bundle, bool openByItself = false);
    // The address of a picture this back end serves.
    std::string PictureUrl(const std::string& name) const;
    // The bytes of a PNG picture of that size (its signature and header).
    static std::string PicturePng(std::uint32_t width, std::uint32_t height);
    // The season id of a league campaign: objectiveId + "_" + seasonIdx.
    static std::string LeagueIdOf(const engine::Json& campaign);

    // ---- users -----------------------------------------------------------------
    std::vector<std::string> UserIds() const;
    // The user record as /auth answers it; null when there is none.
    engine::Json User(const std::string& kazId) const;
    void SetVipPoints(const std::string& kazId, std::int32_t points);
    // A row of another player in a league group (tier 0).
    void AddLeagueRival(const std::string& leagueId, const std::string& gameUserId, const std::string& name,
                        double score);
    void SetLeagueScore(const std::string& leagueId, const std::string& gameUserId, double score);
    // Rewards per 0-based placement (transaction id -> amount); the last
    // entry serves every placement after it.
    void SetLeagueRewards(std::vector<engine::Json> rewardsByPlacement);
    // The game identities /qel/register handed out.
    std::vector<std::string> GameUserIds() const;
    // The save count of the copy kept for a game identity; -1 for none.
    std::int64_t StoredSaveCount(const std::string& gameUserId) const;

    // ---- faults --------------------------------------------------------------------
    void Fail(const std::string& path, int status, std::string body = "{\"errorMessage\":\"scripted failure\"}",
              int times = -1);
    void Hang(const std::string& path, int times = -1);
    void Garbage(const std::string& path, int times = -1);
    void ClearFaults();
    // Lets every hanging request end (with a 504).
    void ReleaseHanging();

    // ---- what arrived --------------------------------------------------------------
    // In arrival order; with a path, only those on it.
    std::vector<Request> Requests(const std::string& path = "") const;
    std::size_t RequestCount(const std::string& path = "") const;
    bool WaitForRequests(const std::string& path, std::size_t count, std::chrono::milliseconds timeout) const;
    void ClearRequests();

    // The back end's clock (Unix seconds); the system clock by default.
    std::function<std::int64_t()> Now;

private:
    enum class FaultKind { Status, Hang, Garbage };
    struct Fault {
        FaultKind Kind = FaultKind::Status;
        int Status = 503;
        std::string Body;
        int Times = -1;
    };
    struct LeagueRow {
        std::string GameUserId;
        std::string KazId;
        std::string Name;
        double Score = 0;
        std::int64_t JoinTime = 0;
        std::int32_t Tier = 0;
    };
    struct GameIdentity {
        std::string AuthToken;
        engine::Json Ident;
        std::optional<engine::Json> Transfer;
        std::int64_t SaveCount = -1;
    };
    struct Answer {
        int Status = 200;
        std::string Body;
        std::string ContentType = "application/json";
    };

    void route(const httplib::Request& request, httplib::Response& response);
    // The scripted fault for the path, counted down; none when nothing is scripted.
    std::optional<Fault> takeFault(const std::string& path);
    void hang();
    Answer handle(const std::string& method, const std::string& path, const Request& request);

    Answer picture(const std::string& file) const;
    Answer login(const engine::Json& body);
    Answer addGame(const engine::Json& body);
    Answer updateGame(const engine::Json& body);
    Answer deleteGame(const engine::Json& body);
    Answer deleteAccount(const engine::Json& body);
    Answer joinLeague(const engine::Json& body);
    Answer fetchLeague(const engine::Json& body);
    Answer collectLeagueReward(const engine::Json& body);
    Answer registerIdentity(const engine::Json& body);
    Answer save(const Request& request, const engine::Json& body);

    // The user the authenticated body names, or null (the answer says why).
    engine::Json* authenticated(const engine::Json& body, Answer& refusal);
    engine::Json newUser();
    void refreshVip(engine::Json& user) const;
    engine::Json userAnswer(const engine::Json& user) const;
    std::vector<const LeagueRow*> group(const std::string& leagueId, std::int32_t tier) const;
    engine::Json rewardsFor(std::size_t placement) const;
    std::int32_t seasonOf(const std::string& leagueId) const;
    std::string newToken();
    std::int64_t now() const;

    Options options;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    std::uint64_t releaseGeneration = 0;
    std::map<std::string, Fault> faults;
    std::vector<Request> requests;

    engine::Json campaigns = engine::Json::array();
    engine::Json crossPromotions = engine::Json::array();
    // Network users by id, in creation order.
    std::vector<std::pair<std::string, engine::Json>> users;
    // "<method>:<player id>" -> network user id.
    std::map<std::string, std::string> identities;
    std::map<std::string, std::vector<LeagueRow>> leagues;
    // "<league id>|<game user id>" -> the collect answer once given.
    std::map<std::string, engine::Json> collections;
    std::vector<engine::Json> leagueRewards;
    std::map<std::string, GameIdentity> gameIdentities;
    std::vector<std::string> gameIdentityOrder;
    std::uint64_t counter = 0;
};

}  // namespace kazbackend
