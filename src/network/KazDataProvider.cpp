/*
 * Sends network operations as JSON POSTs and hands what comes back to callbacks; event tracking
 * alone reads no answer. The public methods move their arguments into the coroutines above them,
 * which await post, let judge reduce the finished operation to an Outcome, and then, where the
 * body matters, read it as a record, a list or a number. A transport error, a status outside 2xx
 * and a body that cannot be read end in the same failure value for the caller. Campaigns differ by
 * falling back on a stored copy, login by passing on error items. The base address and the
 * time-out are the shared state, read anew for each request.
 */
#include "network/KazDataProvider.h"

#include "engine/Http.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/Text.h"
#include "network/KazCampaignCache.h"
#include "framework/kaz/KazEnvironment.h"
#include "network/KazEventTracking.h"
#include "framework/kaz/KazJsonText.h"
#include "network/KazLeagueRequests.h"
#include "network/KazLoginRequest.h"
#include "platform/CustomWebRequest.h"

namespace kaz {

namespace {

// The setting lives inside a function so that it is built on first use. Code that runs during
// static initialization in another source file can therefore call the accessors without depending
// on initialization order.
std::string& baseAddressSetting() {
    static std::string address = KazDataProvider::DefaultBaseAddress;
    return address;
}

double& timeoutSetting() {
    static double seconds = KazDataProvider::DefaultRequestTimeoutSeconds;
    return seconds;
}

// What an operation makes of an answer.
struct Outcome {
    // Starts as a failure; judge sets it on one path only, so a new early return there stays a
    // failure by default.
    bool Succeeded = false;
    long Status = 0;
    std::string Body;
    // The transport's account of a failure: its error text, or the status line.
    std::string Error;
};

std::string statusLine(long status) {
    std::string_view reason;
    switch (status) {
        case 400: reason = "Bad Request"; break;
        case 401: reason = "Unauthorized"; break;
        case 403: reason = "Forbidden"; break;
        case 404: reason = "Not Found"; break;
        case 409: reason = "Conflict"; break;
        case 429: reason = "Too Many Requests"; break;
        case 500: reason = "Internal Server Error"; break;
        case 502: reason = "Bad Gateway"; break;
        case 503: reason = "Service Unavailable"; break;
        case 504: reason = "Gateway Timeout"; break;
        default: break;
    }
    std::string line = "HTTP/1.1 " + std::to_string(status);
    if (!reason.empty()) line += " " + std::string(reason);
    return line;
}

// Copies everything the routines need out of the operation, which is why they can reset op right
// after the call. A null op, which post returns when there is no engine, becomes a failure with
// status 0 like a lost connection.
Outcome judge(const std::shared_ptr<engine::HttpOperation>& op) {
    Outcome outcome;
    if (!op) {
        outcome.Error = "No request";
        return outcome;
    }
    const auto& response = op->Response();
    // Forced to 0 on a transport error, so that status 0 means "no HTTP answer" throughout. Login
    // relies on this to tell being offline from being refused.
    outcome.Status = response.Error ? 0 : response.Status;
    // Copied for failures too: Login reads error items from a 4xx body, and the failure logs quote
    // it.
    outcome.Body = response.Body;
    if (response.Error) {
        outcome.Error = *response.Error;
    } else if (response.Status < 200 || response.Status > 299) {
        // Only 2xx is an answer: a redirect is not followed, so it carries no record.
        outcome.Error = statusLine(response.Status);
    } else {
        // The body may still be empty here. A 204 succeeds for account deletion, which ignores the
        // body, but an operation that needs a record then fails when it tries to read one.
        outcome.Succeeded = true;
    }
    return outcome;
}

// Not a coroutine: the request goes out during this call, and the routine then waits on the
// operation returned. The path is used up before the return, so a view is enough.
std::shared_ptr<engine::HttpOperation> post(std::string_view path, std::string body) {
    auto* engine = engine::Engine::Instance();
    if (!engine) return nullptr;
    return engine->Http().Send(KazDataProvider::createPostWebRequest(KazDataProvider::OperationUrl(path),
                                                                     std::move(body)));
}

void unreadable(std::string_view operation, const std::string& reason) {
    engine::Log::Warning("KazDataProvider::" + std::string(operation) + " unreadable answer: " + reason);
}

// A success body as a record held by pointer; null when it is not one (or JSON null).
template <class T>
std::shared_ptr<T> readRecord(std::string_view operation, const std::string& body) {
    // Reading into a shared_ptr rather than a T lets JSON null come through as a null pointer, so
    // callers need just one null check for both cases.
    std::shared_ptr<T> record;
    std::string reason;
    if (!json::TryRead(body, record, &reason)) {
        unreadable(operation, reason);
        return nullptr;
    }
    return record;
}

// An empty body gives null, as does one that is not a list of the records.
template <class List>
std::shared_ptr<List> readList(std::string_view operation, const std::string& body) {
    // Returns without a warning, so a caller for whom an empty body is a fault must report it
    // itself, as the campaigns routine does. An empty JSON array is different: it gives a list
    // with no items, not null.
    if (body.empty()) return nullptr;
    List list;
    std::string reason;
    if (!json::TryRead(body, list, &reason)) {
        unreadable(operation, reason);
        return nullptr;
    }
    return std::make_shared<List>(std::move(list));
}

// Accepts the text only when the whole of it is one number that fits N. For an int32, " 42\n"
// gives 42, while "42 ok", "4.5" and "3000000000" give nothing.
template <class N>
std::optional<N> readNumber(std::string_view text) {
    text = engine::Trim(text, " \t\r\n");
    // std::from_chars does not take a leading plus sign, so "+7" would be refused without this
    // step.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    N value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // position must be compared as well; otherwise "12abc" would pass as 12.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // from_chars reads "inf" and "nan" as valid floating-point values; they are refused here so
    // that no caller has to calculate with them.
    if constexpr (std::is_floating_point_v<N>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// A tracking record as it may be logged: without the advertising id.
template <class Event>
std::string loggable(Event event) {
    // The event came in by value, so this clears the copy's id and leaves the record that is sent
    // untouched. A type passed here needs an advertisingId that can be reset.
    event.advertisingId.reset();
    return json::Write(event);
}

// Like the other routines here, takes its parameters by value: they are kept in the coroutine's
// frame and stay valid after the caller has returned. A reference parameter could dangle by the
// time the answer arrives.
engine::Routine loginRoutine(std::vector<AuthenticationLoginMethod> methods, KazDataProvider::UserCallback callback,
                             KazDataProvider::ErrorCallback error) {
    auto body = KazLoginRequest(std::move(methods)).Serialize();
    auto op = co_await post("/auth", std::move(body));
    const Outcome outcome = judge(op);
    // Lets go of the operation before any callback runs; outcome holds its own copies.
    op.reset();
    std::vector<KazErrorResponse> errors;
    if (outcome.Succeeded) {
        // A 2xx answer without a readable user falls through to the failure calls at the end, with
        // errors still empty, and does not log the login error text.
        if (auto user = readRecord<KazUser>("Login", outcome.Body)) {
            callback(std::move(user));
            co_return;
        }
    } else {
        const std::string text =
            "KazDataProvider::Login Error: " + std::to_string(outcome.Status) + " Text: " + outcome.Body;
        // Without a back end (the shipped address names none) the game plays
        // offline as it should: that is no error.
        if (outcome.Status == 0 && engine::IsReservedInvalidHost(KazDataProvider::BaseAddress()))
            engine::Log::Info(text + " (no network back end is set: playing offline)");
        else
            engine::Log::Error(text);
        // Only the 4xx range is expected to carry error items. For a 500 or a lost connection the
        // list stays empty and no attempt is made to read the body.
        if (outcome.Status >= 400 && outcome.Status <= 499) {
            std::string reason;
            if (!json::TryRead(outcome.Body, errors, &reason)) {
                unreadable("Login", reason);
                // A failed read may have filled part of the list; the error callback gets a
                // complete list or an empty one.
                errors.clear();
            }
        }
    }
    // Called without a test, so callback must hold a function, while error may be left out. The
    // order is fixed: the caller learns that there is no user before it gets the error items.
    callback(nullptr);
    if (error) error(errors);
}

// The common ending of the save-slot routines. A failed request and an unreadable 2xx body both
// arrive as null, so the callback cannot tell them apart.
void answerUser(std::string_view operation, const Outcome& outcome, const KazDataProvider::UserCallback& callback) {
    callback(outcome.Succeeded ? readRecord<KazUser>(operation, outcome.Body) : nullptr);
}

// The save-slot records are built when the routine starts: they describe the
// state of that moment.
engine::Routine addGameRoutine(std::string userId, std::string authToken, std::optional<KazMeta> meta,
                               KazDataProvider::UserCallback callback) {
    auto op = co_await post("/addsavegame",
                            json::Write(KazAddGameRequest(std::move(userId), std::move(authToken), std::move(meta))));
    const Outcome outcome = judge(op);
    op.reset();
    answerUser("AddGame", outcome, callback);
}

engine::Routine updateGameRoutine(std::string userId, std::optional<KazMeta> meta,
                                  KazDataProvider::UserCallback callback) {
    auto op = co_await post("/updatesavegame", json::Write(KazUpdateGameRequest(std::move(userId), std::move(meta))));
    const Outcome outcome = judge(op);
    op.reset();
    answerUser("UpdateGame", outcome, callback);
}

engine::Routine deleteGameRoutine(std::string userId, KazDataProvider::UserCallback callback) {
    auto op = co_await post("/deletesavegame", json::Write(KazDeleteGameRequest(std::move(userId))));
    const Outcome outcome = judge(op);
    op.reset();
    answerUser("DeleteGame", outcome, callback);
}

engine::Routine campaignsRoutine(KazDataProvider::CampaignsCallback callback) {
    auto& env = KazEnvironment::Current();
    // Language and transactions version are taken before the wait below, so a change made while
    // waiting does not reach the request. The rest of the record is built after it.
    std::string language = env.LocalizationLanguage();
    const std::int32_t transactionsVersion = KazCampaignsRequest::ParseTransactionsVersion(env.TransactionsVersion());
    // The request describes the loaded save.
    co_await engine::WaitUntil{[] { return KazEnvironment::Current().TimeSinceFirstStart() >= 0; }};
    auto op = co_await post("/campaigns", json::Write(KazCampaignsRequest(std::move(language), transactionsVersion)));
    const Outcome outcome = judge(op);
    op.reset();
    if (outcome.Succeeded) {
        // An empty JSON array counts as a good answer: it is passed to the cache and delivered as
        // a list without campaigns. The fallback below is reached only when no list could be read.
        if (auto list = readList<KazDataProvider::CampaignList>("GetCampaigns", outcome.Body)) {
            // Kept for the next time the back end cannot be reached; the fetch
            // does not wait for it. Only a list that was read replaces the
            // copy on disk: an empty or garbled answer leaves the last good one.
            KazCampaignCache::StartSavingLocalCampaigns(outcome.Body);
            callback(std::move(list));
            co_return;
        }
        // readList stays silent on an empty body, so the warning is given here; for a garbled body
        // it has already been logged.
        if (outcome.Body.empty()) unreadable("GetCampaigns", "empty answer");
    }
    // The loader's callback writes to this variable by reference. That holds because this routine
    // stays suspended, with its frame alive, until the load has finished.
    std::optional<std::string> cached;
    co_await KazCampaignCache::loadLocalCampaigns([&cached](std::optional<std::string> text) { cached = std::move(text); },
                                                  "");
    // The stored text goes through the same reader as a fresh answer, so a damaged copy gives a
    // warning and null rather than a partial list.
    callback(cached ? readList<KazDataProvider::CampaignList>("GetCampaigns", *cached) : nullptr);
}

engine::Routine deleteAccountRoutine(KazDataProvider::BoolCallback callback) {
    auto op = co_await post("/delete", json::Write(KazOperationalRequest()));
    const Outcome outcome = judge(op);
    op.reset();
    callback(outcome.Succeeded);
}

engine::Routine trackEventRoutine(KazText kazId, KazText gameId, std::string eventName,
                                  std::optional<KazAttributes> attributes) {
    // An event that is not trackable ends here: nothing is logged, duplicated or sent.
    if (!KazEventTracking::IsTrackable(eventName)) co_return;
    const KazTrackingEvent event(std::move(kazId), std::move(gameId), eventName, std::move(attributes));
    const auto body = json::Write(event);
    engine::Log::Info("tracking event " + eventName + " with data:\n" + loggable(event));
    // Runs before the request goes out and does not depend on how it ends, so the duplicate is
    // made even when the back end cannot be reached.
    KazEventTracking::DuplicateRevenue(event);
    // The answer is not read: tracking never reports back.
    co_await post("/trackevent", body);
}

// Every way out calls back once. A failed request and an answer that is not a whole int32, such as
// "3.7", both give -1.
engine::Routine conversionRoutine(KazText kazId, KazText gameId, float adRevenue, KazText iapCurrency,
                                  float iapRevenue, KazDataProvider::IntCallback callback) {
    const KazConversionValueRequest request(std::move(kazId), std::move(gameId), "conversion_request", adRevenue,
                                            std::move(iapCurrency), iapRevenue);
    const auto body = json::Write(request);
    engine::Log::Info("requesting conversion value with data:\n" + loggable(request));
    auto op = co_await post("/conversionvalue", body);
    const Outcome outcome = judge(op);
    op.reset();
    if (!outcome.Succeeded) {
        engine::Log::Error("conversion request failed:\n" + outcome.Body);
        callback(-1);
        co_return;
    }
    engine::Log::Info("conversion request response:\n" + outcome.Body);
    // Integer reading is strict: "5" is accepted, "5.0" is not, because the text must end where
    // the digits end.
    const auto value = readNumber<std::int32_t>(outcome.Body);
    if (!value) unreadable("RequestConversionValue", "not a whole number");
    callback(value.value_or(-1));
}

// Follows the same steps as the conversion request but reads a float, so "0.25" and "1e-2" are
// valid answers here.
engine::Routine predictionRoutine(KazText kazId, KazText gameId, KazDataProvider::FloatCallback callback) {
    const KazPredictionValueRequest request(std::move(kazId), std::move(gameId));
    const auto body = json::Write(request);
    engine::Log::Info("requesting prediction value with data:\n" + loggable(request));
    auto op = co_await post("/predictionvalue", body);
    const Outcome outcome = judge(op);
    op.reset();
    if (!outcome.Succeeded) {
        engine::Log::Error("prediction request failed:\n" + outcome.Body);
        callback(-1.0f);
        co_return;
    }
    engine::Log::Info("prediction request response:\n" + outcome.Body);
    const auto value = readNumber<float>(outcome.Body);
    if (!value) unreadable("RequestPredictionValue", "not a number");
    callback(value.value_or(-1.0f));
}

// Makes a response whose other fields keep their defaults, so league callers always get an object
// and look at error instead of testing for null.
template <class Response>
std::shared_ptr<Response> failedResponse(std::string error) {
    auto response = std::make_shared<Response>();
    response->error = std::move(error);
    return response;
}

engine::Routine joinLeagueRoutine(KazJoinLeagueRequest request, KazDataProvider::JoinLeagueCallback callback) {
    // Used in the failure text after the await; a request without a league id simply leaves the
    // name out of the message.
    const std::string leagueId = request.leagueid.value_or("");
    auto op = co_await post("/joinleague", json::Write(request));
    const Outcome outcome = judge(op);
    op.reset();
    std::shared_ptr<KazJoinLeagueResponse> response;
    if (outcome.Succeeded) response = readRecord<KazJoinLeagueResponse>("JoinLeague", outcome.Body);
    // Covers both a failed request and a 2xx body that gave no record. For league "L7" and status
    // 503 the text is "Issue while joining the league L7: HTTP/1.1 503 Service Unavailable".
    if (!response)
        response = failedResponse<KazJoinLeagueResponse>(
            "Issue while joining the league " + leagueId + ": " +
            (outcome.Succeeded ? std::string("the answer could not be read") : outcome.Error));
    callback(std::move(response));
}

engine::Routine fetchLeagueRoutine(KazFetchLeagueRequest request, KazDataProvider::FetchLeagueCallback callback) {
    auto op = co_await post("/fetchleague", json::Write(request));
    const Outcome outcome = judge(op);
    op.reset();
    // The table has no error text, unlike the other league answers: null stands for a failure or
    // an empty body, and a table without rows for an empty JSON array.
    callback(outcome.Succeeded ? readList<KazDataProvider::LeagueTable>("FetchLeague", outcome.Body) : nullptr);
}

engine::Routine collectLeagueRewardRoutine(KazCollectLeagueRewardRequest request,
                                           KazDataProvider::CollectLeagueRewardCallback callback) {
    const std::string leagueId = request.leagueid.value_or("");
    auto op = co_await post("/collectleaguereward", json::Write(request));
    const Outcome outcome = judge(op);
    op.reset();
    std::shared_ptr<KazCollectLeagueRewardResponse> response;
    if (outcome.Succeeded) response = readRecord<KazCollectLeagueRewardResponse>("CollectLeagueReward", outcome.Body);
    // The same rule as for joining: the callback never gets null, and the text tells an unreadable
    // answer from a transport or status failure.
    if (!response)
        response = failedResponse<KazCollectLeagueRewardResponse>(
            "Issue while collecting the league reward for " + leagueId + ": " +
            (outcome.Succeeded ? std::string("the answer could not be read") : outcome.Error));
    callback(std::move(response));
}

}  // namespace

// Returns a reference to the live setting, so a reference that is kept shows later changes; copy
// it to hold on to a value.
const std::string& KazDataProvider::BaseAddress() { return baseAddressSetting(); }

void KazDataProvider::SetBaseAddress(std::string address) {
    baseAddressSetting() = address.empty() ? std::string(DefaultBaseAddress) : std::move(address);
}

double KazDataProvider::RequestTimeoutSeconds() { return timeoutSetting(); }

void KazDataProvider::SetRequestTimeoutSeconds(double seconds) {
    // The isfinite test is needed besides the comparison, because infinity is greater than zero
    // and would otherwise be stored as the limit.
    timeoutSetting() = (std::isfinite(seconds) && seconds > 0) ? seconds : DefaultRequestTimeoutSeconds;
}

std::string KazDataProvider::OperationUrl(std::string_view path) {
    std::string url = BaseAddress();
    while (!url.empty() && url.back() == '/') url.pop_back();
    url += path;
    return url;
}

engine::HttpRequest KazDataProvider::createPostWebRequest(const std::string& url, std::string body) {
    // Starts from the platform's standard request and overrides parts of it; whatever is not set
    // below stays as that request defines it.
    engine::HttpRequest request = pryl::CustomWebRequest::Get(url);
    request.Method = "POST";
    // Assigns the whole header list, so any header the standard request brought along is dropped.
    // Add a further header here, not before this line.
    request.Headers = {{"Content-Type", "application/json"}};
    request.Body = std::move(body);
    // Read while the request is being built, so a changed time-out applies to later requests and
    // not to those already sent.
    request.TimeoutSeconds = RequestTimeoutSeconds();
    return request;
}

// Like the methods below, passes everything to a free coroutine that never touches this object, so
// a routine does not need the provider to stay alive.
engine::Routine KazDataProvider::Login(std::vector<AuthenticationLoginMethod> authenticationLoginMethods,
                                       UserCallback callback, ErrorCallback error) const {
    return loginRoutine(std::move(authenticationLoginMethods), std::move(callback), std::move(error));
}

engine::Routine KazDataProvider::AddGame(std::string userId, std::string authToken, std::optional<KazMeta> meta,
                                         UserCallback callback) const {
    return addGameRoutine(std::move(userId), std::move(authToken), std::move(meta), std::move(callback));
}

engine::Routine KazDataProvider::UpdateGame(std::string userId, std::optional<KazMeta> meta,
                                            UserCallback callback) const {
    return updateGameRoutine(std::move(userId), std::move(meta), std::move(callback));
}

engine::Routine KazDataProvider::DeleteGame(std::string userId, UserCallback callback) const {
    return deleteGameRoutine(std::move(userId), std::move(callback));
}

engine::Routine KazDataProvider::GetCampaigns(CampaignsCallback callback) const {
    return campaignsRoutine(std::move(callback));
}

engine::Routine KazDataProvider::DeleteKazAccount(BoolCallback callback) const {
    return deleteAccountRoutine(std::move(callback));
}

engine::Routine KazDataProvider::TrackEvent(KazText kazId, KazText gameId, std::string eventName,
                                            std::optional<KazAttributes> attributes) const {
    return trackEventRoutine(std::move(kazId), std::move(gameId), std::move(eventName), std::move(attributes));
}

engine::Routine KazDataProvider::RequestConversionValue(KazText kazId, KazText gameId, float adRevenue,
                                                        KazText iapCurrency, float iapRevenue,
                                                        IntCallback callback) const {
    return conversionRoutine(std::move(kazId), std::move(gameId), adRevenue, std::move(iapCurrency), iapRevenue,
                             std::move(callback));
}

engine::Routine KazDataProvider::RequestPredictionValue(KazText kazId, KazText gameId, FloatCallback callback) const {
    return predictionRoutine(std::move(kazId), std::move(gameId), std::move(callback));
}

engine::Routine KazDataProvider::JoinLeague(KazText kazId, KazText gameUserId, KazText name, KazText fcmPushToken,
                                            KazText leagueId, KazText gameId, KazText campaignHashId,
                                            JoinLeagueCallback callback) const {
    // The league requests are built here, when the method is called, whereas the save-slot,
    // campaign and tracking records are built only once their routine runs.
    return joinLeagueRoutine(KazJoinLeagueRequest(std::move(kazId), std::move(gameUserId), std::move(name),
                                                  std::move(fcmPushToken), std::move(leagueId), std::move(gameId),
                                                  std::move(campaignHashId)),
                             std::move(callback));
}

engine::Routine KazDataProvider::FetchLeague(KazText gameId, KazText leagueId, KazText kazId, KazText sortKey,
                                             KazText startSortKey, KazText endSortKey, KazText campaignHashId,
                                             FetchLeagueCallback callback) const {
    return fetchLeagueRoutine(KazFetchLeagueRequest(std::move(gameId), std::move(leagueId), std::move(kazId),
                                                    std::move(sortKey), std::move(startSortKey),
                                                    std::move(endSortKey), std::move(campaignHashId)),
                              std::move(callback));
}

engine::Routine KazDataProvider::CollectLeagueReward(KazText gameId, KazText leagueId, KazText kazId,
                                                     KazText gameuserid, KazText sortKey, KazText startSortKey,
                                                     KazText endSortKey,
                                                     CollectLeagueRewardCallback callback) const {
    return collectLeagueRewardRoutine(
        KazCollectLeagueRewardRequest(std::move(gameId), std::move(leagueId), std::move(kazId),
                                      std::move(gameuserid), std::move(sortKey), std::move(startSortKey),
                                      std::move(endSortKey)),
        std::move(callback));
}

}  // namespace kaz

namespace {
// The back end's address and time-out back to their defaults (tests, between cases).
const bool registeredKazDataProviderReset = engine::ResetRegistry::Add("KazDataProvider.Settings", [] {
    // Goes through the setter, which turns an empty address into the default, so the default is
    // applied in one place.
    kaz::KazDataProvider::SetBaseAddress({});
    kaz::KazDataProvider::SetRequestTimeoutSeconds(kaz::KazDataProvider::DefaultRequestTimeoutSeconds);
});
}  // namespace
