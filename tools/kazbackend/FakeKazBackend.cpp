/*
 * Plays the back end of a game network on a loopback HTTP server: accounts with game slots,
 * campaigns, leagues and cloud saves, held in memory. A worker thread enters through route, which
 * records the request, uses up a planned fault for its path or else lets handle choose the
 * handler. Handlers and their helpers run while route holds the mutex and must not lock it again,
 * whereas the methods for the controlling program lock it themselves. A condition variable signals
 * arrivals to waiting callers and releases hanging requests. Start has to come before URLs are
 * handed out, because it settles the port.
 */
#include "FakeKazBackend.h"

#include <signal.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <random>
#include <sstream>
#include <string_view>

#include <httplib.h>

#include "engine/Codecs.h"

namespace kazbackend {

namespace {

// Points needed for ranks 1 to 4, in rising order. refreshVip counts how many are reached and uses
// 4 as the top rank, so a change in length has to be made there too.
constexpr std::int32_t RankThresholds[] = {100, 500, 1000, 5000};
// Divides the parts of an uploaded save text. Only the part before its first occurrence is read by
// save.
constexpr std::string_view SaveTextSeparator = "-=|=-";
// Sent with status 200 by a Garbage fault, so a client cannot tell from the status that something
// is wrong and has to notice that the body is not JSON.
constexpr const char* GarbagePage = "<html><body><h1>502 Bad Gateway</h1></body></html>";

// Reads a field without throwing: a body that is no object, a missing key and a value that is no
// string all give "". An id sent as the number 7 therefore counts as absent, and callers need only
// test for empty.
std::string text(const engine::Json& j, const char* key) {
    if (!j.is_object()) return {};
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

engine::Json error(const std::string& message) { return engine::Json{{"errorMessage", message}}; }

// Base64 of the gzip of the text, as the cloud-save back end answers.
std::string zipped(const std::string& plain) { return engine::Base64Encode(engine::GzipCompress(plain).value_or("")); }

// Gives nothing both for text that is not Base64 and for bytes that do not decompress, so the
// caller has a single failure to handle.
std::optional<std::string> unzipped(const std::string& stored) {
    auto bytes = engine::Base64Decode(stored);
    if (!bytes) return std::nullopt;
    return engine::GzipDecompress(*bytes);
}

}  // namespace

// ---- requests ----------------------------------------------------------------------------------

std::optional<std::string> FakeKazBackend::Request::Header(const std::string& name) const {
    // Header names ignore case in HTTP, so "UserId" matches "userid". The lengths are compared
    // first because strncasecmp looks at a given number of characters only; without that check a
    // longer name would match on its beginning. The first match wins.
    for (const auto& [key, value] : Headers)
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), key.size()) == 0) return value;
    return std::nullopt;
}

// An unreadable body becomes JSON null instead of an error. The handlers then see neither an
// object nor an array and answer with their own refusals.
engine::Json FakeKazBackend::Request::Json() const {
    auto parsed = engine::json::Parse(Body);
    return parsed ? *parsed : engine::Json();
}

// ---- life ---------------------------------------------------------------------------------------

FakeKazBackend::FakeKazBackend() : FakeKazBackend(Options{}) {}

// Now is a replaceable clock that gives Unix seconds; by default it reads the system time. All
// time stamps and campaign windows here come from it, so a test can move time by setting it.
FakeKazBackend::FakeKazBackend(Options options)
    : Now([] {
          return static_cast<std::int64_t>(
              std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count());
      }),
      options(std::move(options)) {
    // Indexed by placement, first place at 0. The last entry also serves everyone behind it, so
    // from fourth place on the reward is 50 trophies.
    leagueRewards = {
        engine::Json{{"LeagueTrophies", 300}, {"Premium", 50}},
        engine::Json{{"LeagueTrophies", 200}, {"Premium", 30}},
        engine::Json{{"LeagueTrophies", 100}, {"Premium", 20}},
        engine::Json{{"LeagueTrophies", 50}},
    };
}

// Stopping joins the server thread. Destroying a std::thread that is still joinable would end the
// process.
FakeKazBackend::~FakeKazBackend() { Stop(); }

// Returns true at once if the server exists already. On failure it returns false and describes the
// reason in errorText, which may be null.
bool FakeKazBackend::Start(std::string* errorText) {
    if (server) return true;
    {
        std::lock_guard lock(mutex);
        // Cleared so that the object can be started again after Stop. If it stayed set, every Hang
        // fault would return immediately.
        stopping = false;
    }
    // A client that gives up closes its socket; a late answer must not end the process.
    signal(SIGPIPE, SIG_IGN);
    server = std::make_unique<httplib::Server>();
    // A hanging request keeps its worker thread occupied, so the pool needs spare ones for the
    // requests meant to go on. The server takes over the pool returned here.
    server->new_task_queue = [] { return new httplib::ThreadPool(16); };
    server->set_tcp_nodelay(true);
    // An open keep-alive connection also holds a worker, so idle ones are dropped after a second.
    // This keeps Stop short as well, since it waits for the workers.
    server->set_keep_alive_timeout(1);
    server->set_read_timeout(5, 0);
    server->set_write_timeout(5, 0);
    server->set_payload_max_length(16u * 1024u * 1024u);
    const auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
        route(request, response);
    };
    // The patterns match every path, so unknown ones reach route too: they are recorded, can be
    // given faults and get the 404 of handle.
    server->Get(".*", dispatch);
    server->Post(".*", dispatch);
    server->Put(".*", dispatch);
    // A configured port is used as it is; otherwise the system picks a free one. Both ways end in
    // -1 on failure, which the next check catches.
    port = options.Port > 0 ? (server->bind_to_port("127.0.0.1", options.Port) ? options.Port : -1)
                            : server->bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        if (errorText) {
            *errorText = "cannot listen on 127.0.0.1";
            if (options.Port > 0) errorText->append(":").append(std::to_string(options.Port));
        }
        // The server is dropped again because its mere existence counts as running: a later Start
        // would otherwise return true without listening.
        server.reset();
        port = 0;
        return false;
    }
    // The port was bound above, before the thread exists, so bind errors can still be reported by
    // Start and the number is known when it returns.
    thread = std::thread([this] { server->listen_after_bind(); });
    // Gives the accept loop up to about two seconds, 2000 waits of 1 ms, to come up before Start
    // returns.
    for (int i = 0; i < 2000 && !server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// The order matters: hanging requests are woken first, because the server thread ends only when
// its workers do, and a sleeping one could hold up the join for two minutes. Calling this twice or
// without Start does nothing harmful, as each step checks what is there.
void FakeKazBackend::Stop() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    if (server) server->stop();
    if (thread.joinable()) thread.join();
    // Only after the join, since the thread's function uses this pointer until it returns.
    server.reset();
}

// Unless a port was configured, its number is known only after Start, so an address built earlier
// does not lead to this server.
std::string FakeKazBackend::Url() const { return "http://127.0.0.1:" + std::to_string(port); }
std::string FakeKazBackend::NetworkBaseUrl() const { return Url() + options.NetworkPath; }

// An empty Now gives 0 instead of the exception that calling an empty std::function throws.
std::int64_t FakeKazBackend::now() const { return Now ? Now() : 0; }

// Joins two 64-bit random numbers in hex, without leading zeros, so the length varies up to 32
// digits. The generator is shared between calls and has no lock of its own; the callers in this
// class run under the mutex.
std::string FakeKazBackend::newToken() {
    static std::mt19937_64 random(std::random_device{}());
    std::ostringstream out;
    out << std::hex << random() << random();
    return out.str();
}

// ---- faults ---------------------------------------------------------------------------------------

void FakeKazBackend::Fail(const std::string& path, int status, std::string body, int times) {
    // There is one fault for each path, and a new one replaces the old. The path is the full
    // request path, including the network prefix. A positive times is counted down by takeFault;
    // zero or less keeps the fault until ClearFaults.
    std::lock_guard lock(mutex);
    faults[path] = Fault{FaultKind::Status, status, std::move(body), times};
}

void FakeKazBackend::Hang(const std::string& path, int times) {
    std::lock_guard lock(mutex);
    // The status 0 is not sent: after its release a hanging request is answered with 504 by route.
    faults[path] = Fault{FaultKind::Hang, 0, {}, times};
}

void FakeKazBackend::Garbage(const std::string& path, int times) {
    std::lock_guard lock(mutex);
    faults[path] = Fault{FaultKind::Garbage, 200, GarbagePage, times};
}

// Affects coming requests only. Those already hanging go on waiting until ReleaseHanging, Stop or
// their time limit.
void FakeKazBackend::ClearFaults() {
    std::lock_guard lock(mutex);
    faults.clear();
}

void FakeKazBackend::ReleaseHanging() {
    {
        std::lock_guard lock(mutex);
        // A counter instead of a flag: each hanging request remembers the number it began with, so
        // this releases the ones waiting now, while a later one takes the new number and waits
        // again. Nothing has to be reset.
        ++releaseGeneration;
    }
    changed.notify_all();
}

// The caller holds the mutex. With times = 2 the first request lowers the count to 1, the second
// lowers it to 0 and removes the entry, and the third is handled normally. The fault is copied
// first because erasing destroys the stored one.
std::optional<FakeKazBackend::Fault> FakeKazBackend::takeFault(const std::string& path) {
    auto it = faults.find(path);
    if (it == faults.end()) return std::nullopt;
    Fault fault = it->second;
    if (it->second.Times > 0 && --it->second.Times == 0) faults.erase(it);
    return fault;
}

// Locks the mutex itself, so route calls it without holding it. The wait gives the mutex up, which
// lets other requests be served meanwhile. After two minutes it returns even if nobody releases
// it.
void FakeKazBackend::hang() {
    std::unique_lock lock(mutex);
    const auto generation = releaseGeneration;
    changed.wait_for(lock, std::chrono::minutes(2),
                     [&] { return stopping || releaseGeneration != generation; });
}

// ---- what arrived -------------------------------------------------------------------------------------

std::vector<FakeKazBackend::Request> FakeKazBackend::Requests(const std::string& path) const {
    // Returns copies, so the caller can look at them without the lock while more requests arrive.
    // An empty path stands for all of them.
    std::lock_guard lock(mutex);
    if (path.empty()) return requests;
    std::vector<Request> matching;
    for (const auto& r : requests)
        if (r.Path == path) matching.push_back(r);
    return matching;
}

std::size_t FakeKazBackend::RequestCount(const std::string& path) const { return Requests(path).size(); }

// True as soon as at least count matching requests have been recorded since the last
// ClearRequests, false if the timeout passes first. It waits for arrival, not for the answer, so a
// request that is hanging counts as well.
bool FakeKazBackend::WaitForRequests(const std::string& path, std::size_t count,
                                     std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] {
        return std::count_if(requests.begin(), requests.end(), [&](const Request& r) {
                   return path.empty() || r.Path == path;
               }) >= static_cast<std::ptrdiff_t>(count);
    });
}

void FakeKazBackend::ClearRequests() {
    std::lock_guard lock(mutex);
    requests.clear();
}

// ---- content ------------------------------------------------------------------------------------------

void FakeKazBackend::SetCampaigns(engine::Json list) {
    std::lock_guard lock(mutex);
    // Anything but an array becomes an empty one, because seasonOf walks this value and the
    // campaigns route sends it as it is.
    campaigns = list.is_array() ? std::move(list) : engine::Json::array();
}

void FakeKazBackend::AddCampaign(engine::Json campaign) {
    std::lock_guard lock(mutex);
    campaigns.push_back(std::move(campaign));
}

engine::Json FakeKazBackend::Campaigns() const {
    std::lock_guard lock(mutex);
    return campaigns;
}

void FakeKazBackend::SetCrossPromotions(engine::Json games) {
    std::lock_guard lock(mutex);
    crossPromotions = games.is_array() ? std::move(games) : engine::Json::array();
    // Each account carries its own copy, so the existing ones are updated here. Accounts made
    // later get theirs in newUser.
    for (auto& [id, user] : users) user["crossPromotions"] = crossPromotions;
}

// Joins the objective and the season: "Boosts" with season 1 gives "Boosts_1". A missing or
// non-integer season counts as 0, and a campaign without a league object gives an empty id.
std::string FakeKazBackend::LeagueIdOf(const engine::Json& campaign) {
    if (!campaign.is_object() || !campaign.contains("league") || !campaign["league"].is_object()) return {};
    const auto& league = campaign["league"];
    const auto season = league.contains("seasonIdx") && league["seasonIdx"].is_number_integer()
                            ? league["seasonIdx"].get<std::int64_t>()
                            : 0;
    return text(league, "objectiveId") + "_" + std::to_string(season);
}

std::string FakeKazBackend::PictureUrl(const std::string& name) const { return Url() + "/pictures/" + name + ".png"; }

// Writes only the start of a PNG: the 8-byte signature, then the length, name and 13 data bytes of
// the IHDR chunk, 29 bytes in all. That is enough for code that reads the size; no pixel data
// follow.
std::string FakeKazBackend::PicturePng(std::uint32_t width, std::uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    // The length is passed explicitly because the text begins with zero bytes; without it the
    // string would end before its first character. The same goes for the last five bytes.
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    // PNG stores numbers with the highest byte first, so a width of 64 becomes 00 00 00 40.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
    // Bit depth 8, colour type 6 (RGBA), then compression, filter, interlace.
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
}

// Adds a popup that began a minute ago and runs for one more day, 86400 s. The picture addresses
// are fixed at this moment, so the server has to be started first. AddCampaign takes the lock, so
// it must not be held here.
void FakeKazBackend::AddPopupCampaign(const std::string& hashId, const std::string& bundle, bool openByItself) {
    const std::int64_t t = now();
    AddCampaign({{"campaignHashId", hashId},
                 {"campaignid", hashId},
                 {"startTime", t - 60},
                 {"endTime", t + 86400},
                 {"campaignType", "Popup"},
                 {"popupData",
                  {{"settings", {{"openPopupAfterGameStarted", openByItself}, {"justOneTimeAvailable", true}}},
                   {"title", "Offer of the day"},
                   {"saleBadgeText", "-50%"},
                   {"bundleReference", bundle},
                   {"backgroundImage", PictureUrl("background")},
                   {"frameImage", PictureUrl("frame")},
                   {"timeLeftImage", PictureUrl("timeleft")},
                   {"iconPanelImage", PictureUrl("iconpanel")},
                   {"buttonImage", PictureUrl("button")},
                   {"buttonIcon", PictureUrl("buttonicon")}}}});
}

// Fills an empty back end with one news entry, one league, one promoted game and two rivals. It
// calls the locking methods one after another and therefore takes no lock itself.
void FakeKazBackend::SeedDemoContent() {
    const std::int64_t t = now();
    AddCampaign({{"campaignHashId", "news-welcome-1"},
                 {"campaignid", "news-welcome"},
                 {"startTime", t - 3600},
                 {"endTime", t + 30 * 86400},
                 {"campaignType", "News"},
                 {"newsData",
                  {{"title", "Welcome to the network"},
                   {"text", "Your saves, your VIP rank and the leagues of every game in one place."},
                   {"image", "https://example.invalid/news/welcome.png"},
                   {"callToActions",
                    engine::Json::array({{{"text", "Read more"}, {"link", "webview://example.invalid/news/welcome"}},
                                         {{"text", "Visit"}, {"link", "https://example.invalid/"}}})}}}});
    AddCampaign({{"campaignHashId", "league-boosts-1"},
                 {"campaignid", "league-boosts"},
                 {"startTime", t - 3600},
                 {"endTime", t + 6 * 86400},
                 {"campaignType", "League"},
                 {"league", {{"promoName", "League"}, {"onlyOnce", false}, {"objectiveId", "Boosts"}, {"seasonIdx", 1}}}});
    SetCrossPromotions(engine::Json::array(
        {{{"id", "brask"},
          {"imageUrl", "https://example.invalid/games/brask.png"},
          {"title", {{"English", "Brask"}}},
          {"description", {{"English", "Mine, craft and trade in the mountains."}}},
          {"videoUrl", {{"android", "https://example.invalid/games/brask.mp4"}}},
          {"playableUrl", "https://example.invalid/games/brask/play"},
          {"storeUrl", "market://details?id=com.example.brask"}}}));
    // The id has to equal what LeagueIdOf makes of the league campaign above, objective "Boosts"
    // and season 1. Otherwise the rivals would stand in a league that no player joins.
    AddLeagueRival("Boosts_1", "rival-1", "Mara", 120);
    AddLeagueRival("Boosts_1", "rival-2", "Olek", 40);
}

FakeKazBackend::Answer FakeKazBackend::picture(const std::string& file) const {
    // Names of letters, digits, '-' and '_' only, then ".png".
    const bool named = file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0 &&
                       std::all_of(file.begin(), file.end() - 4, [](unsigned char c) {
                           // The parameter is an unsigned char because std::isalnum is undefined
                           // for negative values, which plain char can hold for bytes above 127.
                           return std::isalnum(c) || c == '-' || c == '_';
                       });
    // At least one character has to precede the ending, so ".png" alone is refused, as is
    // "a/b.png" because of the slash.
    if (!named) return Answer{404, engine::json::Dump(error("no such picture")), "application/json"};
    // Every accepted name gets the same 64 × 64 picture; the name only has to be well formed, not
    // known.
    return Answer{200, PicturePng(64, 64), "image/png"};
}

// ---- users ----------------------------------------------------------------------------------------------

std::vector<std::string> FakeKazBackend::UserIds() const {
    std::lock_guard lock(mutex);
    // The ids come in the order in which the accounts were made, since new ones are appended and
    // deleting keeps the order of the rest.
    std::vector<std::string> ids;
    for (const auto& [id, user] : users) ids.push_back(id);
    return ids;
}

// Returns a copy, so changing it does not touch the account. An unknown id gives JSON null.
engine::Json FakeKazBackend::User(const std::string& kazId) const {
    std::lock_guard lock(mutex);
    for (const auto& [id, user] : users)
        if (id == kazId) return user;
    return nullptr;
}

void FakeKazBackend::SetVipPoints(const std::string& kazId, std::int32_t points) {
    std::lock_guard lock(mutex);
    for (auto& [id, user] : users)
        if (id == kazId) {
            user["vip"]["points"] = points;
            // The rank and its limits are stored, not worked out on reading, so they have to be
            // refreshed whenever the points change.
            refreshVip(user);
        }
}

// Derives the rank from the points. With 600 points two thresholds are reached: rank 2, current
// 500, next 1000. Exactly 100 already gives rank 1. From 5000 on the rank is 4 and the next limit
// is -1, as there is none.
void FakeKazBackend::refreshVip(engine::Json& user) const {
    auto& vip = user["vip"];
    const std::int32_t points = vip.contains("points") ? vip["points"].get<std::int32_t>() : 0;
    std::int32_t rank = 0;
    for (auto threshold : RankThresholds)
        if (points >= threshold) ++rank;
    vip["rank"] = rank;
    // Rank 0 has no threshold below it, and rank - 1 would index before the array.
    vip["pointsCurrentRank"] = rank == 0 ? 0 : RankThresholds[rank - 1];
    vip["pointsNextRank"] = rank >= 4 ? -1 : RankThresholds[rank];
}

// Builds the record but does not store it; login does that. The counter is shared with
// registerIdentity, so account numbers rise but can have gaps.
engine::Json FakeKazBackend::newUser() {
    const std::string id = "kaz-" + std::to_string(++counter);
    engine::Json user = {{"id", id},
                         {"authToken", newToken()},
                         {"identities", engine::Json::array()},
                         {"lastLogin", now()},
                         {"crossPromotions", crossPromotions},
                         {"gameUsers", engine::Json::object()},
                         {"previousKazAccounts", engine::Json::array()},
                         {"vip", {{"points", options.VipPoints}}},
                         {"leagues", engine::Json::object()}};
    refreshVip(user);
    return user;
}

// The record goes out as it is stored, with its authToken: the client needs that token as
// kazAuthToken for the calls checked by authenticated.
engine::Json FakeKazBackend::userAnswer(const engine::Json& user) const { return user; }

// Finds the account whose id and token both match; an empty token is refused even if the stored
// one is empty too. On failure it returns null and fills in refusal. The pointer leads into users
// and is invalid once an account is added or removed.
engine::Json* FakeKazBackend::authenticated(const engine::Json& body, Answer& refusal) {
    const std::string id = text(body, "id");
    const std::string token = text(body, "kazAuthToken");
    for (auto& [userId, user] : users)
        if (userId == id && !token.empty() && text(user, "authToken") == token) return &user;
    refusal = Answer{401, engine::json::Dump(error("auth error"))};
    return nullptr;
}

void FakeKazBackend::AddLeagueRival(const std::string& leagueId, const std::string& gameUserId,
                                    const std::string& name, double score) {
    std::lock_guard lock(mutex);
    // A rival has no network account, stands in tier 0 and joined a minute ago, so with equal
    // scores it ranks above a player who joins now. The league's list is created on first use.
    leagues[leagueId].push_back(LeagueRow{gameUserId, "", name, score, now() - 60, 0});
}

// Changes rows that exist and adds none, so the player has to have joined before a score can be
// set.
void FakeKazBackend::SetLeagueScore(const std::string& leagueId, const std::string& gameUserId, double score) {
    std::lock_guard lock(mutex);
    for (auto& row : leagues[leagueId])
        if (row.GameUserId == gameUserId) row.Score = score;
}

// The first entry is for first place and the last one also for all places behind. An empty list
// makes every reward an empty object.
void FakeKazBackend::SetLeagueRewards(std::vector<engine::Json> rewardsByPlacement) {
    std::lock_guard lock(mutex);
    leagueRewards = std::move(rewardsByPlacement);
}

std::vector<std::string> FakeKazBackend::GameUserIds() const {
    std::lock_guard lock(mutex);
    return gameIdentityOrder;
}

// -1 means that no such identity was registered; otherwise this is the count that belongs to the
// kept save.
std::int64_t FakeKazBackend::StoredSaveCount(const std::string& gameUserId) const {
    std::lock_guard lock(mutex);
    auto it = gameIdentities.find(gameUserId);
    return it == gameIdentities.end() ? -1 : it->second.SaveCount;
}

// ---- routing ------------------------------------------------------------------------------------------------

void FakeKazBackend::route(const httplib::Request& request, httplib::Response& response) {
    Request recorded;
    recorded.Method = request.method;
    recorded.Path = request.path;
    recorded.Body = request.body;
    // The skipped four are added to the header list by httplib itself. Leaving them out keeps the
    // record to what the client sent.
    for (const auto& [name, value] : request.headers)
        if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT")
            recorded.Headers.emplace_back(name, value);

    std::optional<Fault> fault;
    {
        // Recording and taking the fault share one lock, so two requests that arrive together
        // cannot both use up the last turn of a fault.
        std::lock_guard lock(mutex);
        requests.push_back(recorded);
        fault = takeFault(request.path);
    }
    // Wakes WaitForRequests before the answer is worked out, so even a request that is about to
    // hang is seen to have arrived.
    changed.notify_all();

    Answer answer;
    if (fault && fault->Kind == FaultKind::Hang) {
        // Called without the mutex. Holding it here would block all other requests, and
        // ReleaseHanging as well.
        hang();
        answer = Answer{504, engine::json::Dump(error("released"))};
    } else if (fault) {
        answer = Answer{fault->Status, fault->Body,
                        fault->Kind == FaultKind::Garbage ? "text/html" : "application/json"};
    } else {
        // The lock is held for the whole handler, so requests change the state one at a time. A
        // handler that called a locking method such as Campaigns or User would wait for itself.
        std::lock_guard lock(mutex);
        answer = handle(request.method, request.path, recorded);
    }
    response.status = answer.Status;
    response.set_content(answer.Body, answer.ContentType);
}

FakeKazBackend::Answer FakeKazBackend::handle(const std::string& method, const std::string& path,
                                              const Request& request) {
    // Parsed once for all routes. Routes that do not look at the body work with any content.
    const engine::Json body = request.Json();
    const std::string network = options.NetworkPath;
    const std::string saves = "/" + options.GamePrefix + "/";
    // "/pictures/" has 10 characters, so "/pictures/frame.png" leaves "frame.png".
    if (method == "GET" && path.rfind("/pictures/", 0) == 0) return picture(path.substr(10));
    if (method == "POST" && path == network + "/auth") return login(body);
    if (method == "POST" && path == network + "/addsavegame") return addGame(body);
    if (method == "POST" && path == network + "/updatesavegame") return updateGame(body);
    if (method == "POST" && path == network + "/deletesavegame") return deleteGame(body);
    if (method == "POST" && path == network + "/campaigns") return Answer{200, engine::json::Dump(campaigns)};
    if (method == "POST" && path == network + "/delete") return deleteAccount(body);
    // Accepted without being stored. A test can still see the event in the recorded requests.
    if (method == "POST" && path == network + "/trackevent") return Answer{200, "{}"};
    if (method == "POST" && (path == network + "/conversionvalue" || path == network + "/predictionvalue"))
        return Answer{200, "0", "text/plain"};
    if (method == "POST" && path == network + "/joinleague") return joinLeague(body);
    if (method == "POST" && path == network + "/fetchleague") return fetchLeague(body);
    if (method == "POST" && path == network + "/collectleaguereward") return collectLeagueReward(body);
    if (method == "POST" && path == network + "/index") return Answer{200, "{}"};
    // The cloud-save routes lie under the game prefix, not under the network path.
    if (method == "POST" && path == saves + "register") return registerIdentity(body);
    if (method == "PUT" && path == saves + "save") return save(request, body);
    return Answer{404, engine::json::Dump(error("No route for " + method + " " + path))};
}

// ---- accounts and slots ----------------------------------------------------------------------------------------

FakeKazBackend::Answer FakeKazBackend::login(const engine::Json& body) {
    // The body is a list of sign-in methods. They are tried in order, the first that leads to an
    // account decides, and if none does a new account is made. An empty list therefore makes one
    // too.
    if (!body.is_array()) return Answer{400, "[]"};
    std::string kazId;
    for (const auto& method : body) {
        const std::string name = text(method, "authMethod");
        const std::string player = text(method, "authPlayerId");
        if (name.empty() || player.empty()) continue;
        // Here the player id is the account id itself and has to come with the account's token. A
        // wrong token ends the login with 400 even if later methods would match. An unknown id is
        // passed over, and the next method gets its turn.
        if (name == "kaz") {
            for (auto& [id, user] : users)
                if (id == player) {
                    if (text(user, "authToken") != text(method, "authToken")) {
                        engine::Json failure = engine::Json::array(
                            {{{"errorCode", "AUTH_FAILED"},
                              {"errorMessage", "the network token is not valid"},
                              {"errorData", {{"authMethod", "kaz"}}}}});
                        return Answer{400, engine::json::Dump(failure)};
                    }
                    kazId = id;
                }
        } else if (auto it = identities.find(name + ":" + player); it != identities.end() && kazId.empty()) {
            kazId = it->second;
        }
        if (!kazId.empty()) break;
    }
    if (kazId.empty()) {
        // The id is read out before the record is moved into the list, because afterwards the
        // moved-from value no longer holds it.
        auto created = newUser();
        kazId = text(created, "id");
        users.emplace_back(kazId, std::move(created));
    }
    // Looked up only now, because adding an account can move the stored ones. It does find one:
    // deleteAccount removes the sign-ins together with their account, so no kept sign-in leads
    // nowhere.
    engine::Json* user = nullptr;
    for (auto& [id, u] : users)
        if (id == kazId) user = &u;
    // Every sign-in of this login now leads to the account.
    for (const auto& method : body) {
        const std::string name = text(method, "authMethod");
        const std::string player = text(method, "authPlayerId");
        if (name.empty() || player.empty() || name == "kaz") continue;
        // emplace reports whether the key was new, so logging in again with the same method does
        // not list its name a second time.
        if (identities.emplace(name + ":" + player, kazId).second) (*user)["identities"].push_back(name);
    }
    (*user)["lastLogin"] = now();
    return Answer{200, engine::json::Dump(userAnswer(*user))};
}

FakeKazBackend::Answer FakeKazBackend::addGame(const engine::Json& body) {
    Answer refusal;
    auto* user = authenticated(body, refusal);
    if (!user) return refusal;
    const std::string game = text(body, "gameId");
    const std::string slotId = text(body, "userId");
    if (game.empty() || slotId.empty()) return Answer{400, engine::json::Dump(error("gameId and userId needed"))};
    // Indexing creates missing entries as null, and the next line turns that into an empty list.
    // The reference points into the account, so pushing a slot below changes the stored record.
    auto& slots = (*user)["gameUsers"][game];
    if (!slots.is_array()) slots = engine::Json::array();
    // Adding a slot that is already there succeeds and changes nothing, so a client may repeat the
    // call. Its token, time and meta stay as they were.
    for (const auto& slot : slots)
        if (text(slot, "id") == slotId) return Answer{200, engine::json::Dump(userAnswer(*user))};
    engine::Json meta = body.contains("meta") && body["meta"].is_object() ? body["meta"] : engine::Json::object();
    // lastlogin is kept as text here, unlike the account's lastLogin, which is a number.
    // updateGame writes it as text too.
    slots.push_back({{"id", slotId},
                     {"authToken", text(body, "authToken")},
                     {"lastlogin", std::to_string(now())},
                     {"meta", meta}});
    return Answer{200, engine::json::Dump(userAnswer(*user))};
}

FakeKazBackend::Answer FakeKazBackend::updateGame(const engine::Json& body) {
    Answer refusal;
    auto* user = authenticated(body, refusal);
    if (!user) return refusal;
    auto& slots = (*user)["gameUsers"][text(body, "gameId")];
    if (!slots.is_array()) slots = engine::Json::array();
    // The new meta replaces the old one as a whole; nothing is merged. Without a meta object only
    // the time is refreshed. An unknown slot changes no slot and is still answered with 200.
    for (auto& slot : slots)
        if (text(slot, "id") == text(body, "userId")) {
            if (body.contains("meta") && body["meta"].is_object()) slot["meta"] = body["meta"];
            slot["lastlogin"] = std::to_string(now());
        }
    return Answer{200, engine::json::Dump(userAnswer(*user))};
}

FakeKazBackend::Answer FakeKazBackend::deleteGame(const engine::Json& body) {
    Answer refusal;
    auto* user = authenticated(body, refusal);
    if (!user) return refusal;
    auto& slots = (*user)["gameUsers"][text(body, "gameId")];
    if (slots.is_array()) {
        // Copies the slots to keep, in their order, instead of erasing while walking the list. If
        // the id is not there, the list comes out the same and the answer is still 200.
        engine::Json kept = engine::Json::array();
        for (const auto& slot : slots)
            if (text(slot, "id") != text(body, "userId")) kept.push_back(slot);
        slots = std::move(kept);
    }
    return Answer{200, engine::json::Dump(userAnswer(*user))};
}

FakeKazBackend::Answer FakeKazBackend::deleteAccount(const engine::Json& body) {
    Answer refusal;
    auto* user = authenticated(body, refusal);
    if (!user) return refusal;
    // Copied before the erase, because user points into the list that is about to change.
    const std::string id = text(*user, "id");
    users.erase(std::remove_if(users.begin(), users.end(), [&](const auto& entry) { return entry.first == id; }),
                users.end());
    // Removes the sign-ins that led to the account. If they stayed, the next login would find the
    // id of an account that is gone instead of making a new one. erase returns the following
    // element, as the erased iterator may not be advanced.
    for (auto it = identities.begin(); it != identities.end();)
        it = it->second == id ? identities.erase(it) : std::next(it);
    return Answer{200, "{}"};
}

// ---- leagues ------------------------------------------------------------------------------------------------------

std::int32_t FakeKazBackend::seasonOf(const std::string& leagueId) const {
    // A known campaign decides the season. Otherwise it is read from the id: "Boosts_3" gives 3,
    // while "Boosts" and "Boosts_x" give 0. The last underscore counts, since the objective may
    // contain some itself.
    for (const auto& campaign : campaigns)
        if (LeagueIdOf(campaign) == leagueId) return campaign["league"].value("seasonIdx", 0);
    const auto underscore = leagueId.rfind('_');
    if (underscore == std::string::npos) return 0;
    try {
        return std::stoi(leagueId.substr(underscore + 1));
    } catch (const std::exception&) {
        return 0;
    }
}

// Lists the rows of one tier, best score first and, with equal scores, the earlier joiner first.
// The position in this list is the placement used for rewards. The pointers lead into the league
// and are valid only until a row is added.
std::vector<const FakeKazBackend::LeagueRow*> FakeKazBackend::group(const std::string& leagueId,
                                                                     std::int32_t tier) const {
    std::vector<const LeagueRow*> rows;
    auto it = leagues.find(leagueId);
    if (it == leagues.end()) return rows;
    for (const auto& row : it->second)
        if (row.Tier == tier) rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(), [](const LeagueRow* a, const LeagueRow* b) {
        if (a->Score != b->Score) return a->Score > b->Score;
        return a->JoinTime < b->JoinTime;
    });
    return rows;
}

engine::Json FakeKazBackend::rewardsFor(std::size_t placement) const {
    if (leagueRewards.empty()) return engine::Json::object();
    // Placements past the end get the last entry: with four entries, placement 7 uses index 3.
    return leagueRewards[std::min(placement, leagueRewards.size() - 1)];
}

FakeKazBackend::Answer FakeKazBackend::joinLeague(const engine::Json& body) {
    const std::string kazId = text(body, "id");
    const std::string gameUserId = text(body, "gameuserid");
    const std::string leagueId = text(body, "leagueid");
    engine::Json* user = nullptr;
    for (auto& [id, u] : users)
        if (id == kazId) user = &u;
    if (!user || gameUserId.empty() || leagueId.empty())
        return Answer{400, engine::json::Dump(engine::Json{{"error", "unknown user or league"}})};
    // The standing is kept for each game user, so one account can play with several saves, each
    // with its own tier.
    auto& standing = (*user)["leagues"][gameUserId];
    if (!standing.is_object()) standing = {{"currentLeague", nullptr}, {"tier", 0}, {"lastPlayedSeason", 0}};
    const std::int32_t tier = standing.value("tier", 0);
    auto& rows = leagues[leagueId];
    // Joining again finds the old row and keeps its score, join time and tier, so the sort key
    // handed out stays the same.
    auto row = std::find_if(rows.begin(), rows.end(), [&](const LeagueRow& r) { return r.GameUserId == gameUserId; });
    if (row == rows.end()) {
        rows.push_back(LeagueRow{gameUserId, kazId, text(body, "name"), 0, now(), tier});
        // push_back may move the rows, which makes the old iterator invalid, so it is taken again
        // from the end.
        row = std::prev(rows.end());
    }
    // The key has the form tier_joinTime_gameUserId. fetchLeague reads the tier from its front,
    // and the table repeats the same form, so a client can find its own row. Changing the order
    // has to be done in all three places.
    const std::string sortKey =
        std::to_string(row->Tier) + "_" + std::to_string(row->JoinTime) + "_" + gameUserId;
    // The start and end keys enclose a tier when compared as text: after "0_" come digits, and '~'
    // sorts behind every digit.
    engine::Json league = {{"gameId", text(body, "app")},
                           {"leagueId", leagueId},
                           {"userSortKey", sortKey},
                           {"startSortKey", std::to_string(row->Tier) + "_0"},
                           {"endSortKey", std::to_string(row->Tier) + "_~"},
                           {"campaignHashId", body.contains("campaignhashid") ? body["campaignhashid"] : nullptr}};
    // collectLeagueReward pays only for the league noted here, so a game user has one open league
    // at a time and joining another replaces it.
    standing["currentLeague"] = league;
    standing["lastPlayedSeason"] = seasonOf(leagueId);
    // Built after the standing was changed, so kazUser already shows the joined league. The tier
    // is text in this answer but a number in that of collectLeagueReward.
    engine::Json answer = {{"leagueId", leagueId},
                           {"userSortKey", league["userSortKey"]},
                           {"startSortKey", league["startSortKey"]},
                           {"endSortKey", league["endSortKey"]},
                           {"tier", std::to_string(row->Tier)},
                           {"kazUser", userAnswer(*user)},
                           {"error", nullptr}};
    return Answer{200, engine::json::Dump(answer)};
}

FakeKazBackend::Answer FakeKazBackend::fetchLeague(const engine::Json& body) {
    const std::string leagueId = text(body, "leagueid");
    const std::string sortKey = text(body, "sortkey");
    // Only the part before the first underscore is used: both "1_0" and a full key of tier 1 ask
    // for tier 1. A key that does not start with a number makes stoi throw and is answered with
    // 400.
    const auto underscore = sortKey.find('_');
    std::int32_t tier = 0;
    try {
        tier = std::stoi(sortKey.substr(0, underscore));
    } catch (const std::exception&) {
        return Answer{400, engine::json::Dump(engine::Json{{"error", "bad sort key"}})};
    }
    engine::Json table = engine::Json::array();
    // The rows come in order of placement. An unknown league or an empty tier gives an empty list,
    // not an error.
    for (const auto* row : group(leagueId, tier))
        table.push_back({{"score", row->Score},
                         {"tempscore", 0},
                         {"leagueid", leagueId},
                         {"tier_jointimestamp_gameuserid",
                          std::to_string(row->Tier) + "_" + std::to_string(row->JoinTime) + "_" + row->GameUserId},
                         {"gameuserid", row->GameUserId},
                         {"name", row->Name},
                         {"jointimestamp", std::to_string(row->JoinTime)},
                         {"error", nullptr}});
    return Answer{200, engine::json::Dump(table)};
}

FakeKazBackend::Answer FakeKazBackend::collectLeagueReward(const engine::Json& body) {
    const std::string kazId = text(body, "id");
    const std::string gameUserId = text(body, "gameuserid");
    const std::string leagueId = text(body, "leagueid");
    const std::string key = leagueId + "|" + gameUserId;
    // A reward is worked out once for each league and game user. A repeated call gets the stored
    // answer, so a client that lost the first one sees the same result and does not move up
    // another tier.
    if (auto done = collections.find(key); done != collections.end())
        return Answer{200, engine::json::Dump(done->second)};
    engine::Json* user = nullptr;
    for (auto& [id, u] : users)
        if (id == kazId) user = &u;
    // Refusals come with status 200 and a text in "error", so a client has to read that field.
    // They are not stored, and the call can be tried again later.
    if (!user) return Answer{200, engine::json::Dump(engine::Json{{"error", "unknown user"}})};
    auto& standing = (*user)["leagues"][gameUserId];
    if (!standing.is_object() || !standing["currentLeague"].is_object() ||
        text(standing["currentLeague"], "leagueId") != leagueId)
        return Answer{200, engine::json::Dump(engine::Json{{"error", "no league to collect"}})};
    const std::int32_t oldTier = standing.value("tier", 0);
    const auto rows = group(leagueId, oldTier);
    // Counts from 0. A player who is not in the group runs to the end of the list and is placed
    // behind everyone. With the demo rivals at 120 and 40 a player with 0 points gets placement 2,
    // which keeps the old tier.
    std::size_t placement = 0;
    while (placement < rows.size() && rows[placement]->GameUserId != gameUserId) ++placement;
    // The first two of a group move up a tier (at most tier 5).
    const std::int32_t newTier = placement < 2 ? std::min(oldTier + 1, 5) : oldTier;
    standing["tier"] = newTier;
    // Closes the league before the answer is built, so the kazUser inside it already shows the new
    // tier and no open league.
    standing["currentLeague"] = nullptr;
    engine::Json answer = {{"leagueid", leagueId},
                           {"oldTier", oldTier},
                           {"tier", newTier},
                           {"rank", static_cast<std::int32_t>(placement)},
                           {"kazUser", userAnswer(*user)},
                           {"rewards", rewardsFor(placement)},
                           {"error", nullptr}};
    collections[key] = answer;
    return Answer{200, engine::json::Dump(answer)};
}

// ---- cloud save --------------------------------------------------------------------------------------------------------

FakeKazBackend::Answer FakeKazBackend::registerIdentity(const engine::Json& body) {
    // Game ids are numbers above 10000 written as text, so they differ from the "kaz-" ids even
    // though both use the same counter.
    const std::string userId = std::to_string(10000 + ++counter);
    GameIdentity identity;
    identity.AuthToken = newToken();
    // Kept with the identity because save sends the same object back as "Base". Its AuthToken is
    // the one that save expects in the gameauthtoken header.
    identity.Ident = {{"PushToken", text(body, "PushToken")},
                      {"AuthToken", identity.AuthToken},
                      {"UserId", userId},
                      {"IdentId", text(body, "IdentId")},
                      {"GameId", options.GamePrefix},
                      {"UserBucket", body.is_object() && body.contains("UserBucket") ? body["UserBucket"]
                                                                                      : engine::Json("Default")},
                      {"Platform", text(body, "PlatformName")},
                      {"TransactionVersion", nullptr},
                      {"CreationTime", now()}};
    // Taken before the identity is moved into the map in the next line, which leaves the local one
    // empty.
    engine::Json model = {{"Base", identity.Ident}};
    gameIdentities[userId] = std::move(identity);
    gameIdentityOrder.push_back(userId);
    return Answer{200, zipped(engine::json::Dump(model)), "text/plain"};
}

FakeKazBackend::Answer FakeKazBackend::save(const Request& request, const engine::Json& body) {
    // The sender is named by headers, not by the body. A missing header counts as "", and an
    // unknown user gets the same 403 as a wrong token.
    const std::string userId = request.Header("userid").value_or("");
    auto it = gameIdentities.find(userId);
    if (it == gameIdentities.end() || request.Header("gameauthtoken").value_or("") != it->second.AuthToken)
        return Answer{403, "auth error", "text/plain"};
    GameIdentity& identity = it->second;
    if (!body.is_object() || !body.contains("SaveJson") || !body["SaveJson"].is_object())
        return Answer{400, engine::json::Dump(error("no SaveJson"))};
    // The upload's save text: the save root is its first part.
    const auto plain = unzipped(text(body["SaveJson"], "Wrapper"));
    if (!plain) return Answer{400, engine::json::Dump(error("the save text is not Base64 gzip"))};
    // Without a separator the position is npos and the whole text is taken as the root.
    const auto cut = plain->find(SaveTextSeparator);
    auto root = engine::json::Parse(std::string_view(*plain).substr(0, cut));
    // Indexing a missing "Wrapper" gives null, which is no object, so that case is refused here as
    // well.
    if (!root || !root->is_object() || !(*root)["Wrapper"].is_object())
        return Answer{400, engine::json::Dump(error("the save root is not readable"))};
    // The count at the root goes first, then the one inside the wrapper, then 0.
    const std::int64_t saveCount = root->value("SaveCount", (*root)["Wrapper"].value("SaveCount", std::int64_t{0}));

    engine::Json model = {{"Base", identity.Ident}};
    // Only a strictly newer kept copy wins. With 7 kept, an upload of 5 is not stored and the kept
    // save goes back as "Savedata", while an upload of 7 or more replaces it. The first upload is
    // stored whatever its count.
    if (identity.Transfer && identity.SaveCount > saveCount) {
        // The kept copy is newer: the game adopts it.
        model["Savedata"] = *identity.Transfer;
    } else {
        // Compressed once and used twice, since the hash has to cover exactly the text that is
        // stored and later sent.
        const std::string wrapper = zipped(engine::json::Dump((*root)["Wrapper"]));
        identity.Transfer = engine::Json{
            {"Meta", {{"Hash", engine::Md5Hex(wrapper + options.IntegritySalt)}, {"Error", nullptr}, {"RealTimediff", 0}}},
            {"Wrapper", wrapper}};
        // Changes together with the kept save, so the comparison above refers to the copy that
        // would be sent back.
        identity.SaveCount = saveCount;
    }
    // If the upload was stored, the answer holds only "Base". The presence of "Savedata" is what
    // tells the client to take over another save.
    return Answer{200, zipped(engine::json::Dump(model)), "text/plain"};
}

}  // namespace kazbackend
