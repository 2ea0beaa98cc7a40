/*
 * Carries saves, registrations and sign-ins to the back end over HTTP and brings its answers into
 * the player's data model. An operation starts a coroutine that sends a JSON body through a
 * request routine and reports to its callback. Save and registration answers pass through
 * applyAnswer, which updates the model and may hand a server copy of the save to the application
 * object; an auth answer returns to the caller as text. An empty stage address, worked out on
 * first use, means that cloud save is off, and an answer is dropped when the data model it was
 * sent for has been replaced meanwhile.
 */
#include "framework/RemoteDataProvider.h"

#include <cctype>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/Text.h"
#include "framework/Constants.h"
#include "framework/DataManager.h"
#include "framework/DataModel.h"
#include "framework/PrylMain.h"
#include "framework/SaveTransferObject.h"
#include "framework/SerializationHelper.h"
#include "framework/TembricTime.h"
#include "framework/kaz/KazManager.h"
#include "framework/IPlatformManager.h"
#include "framework/Tracking.h"

namespace pryl {

namespace {

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

bool IsAbsoluteHttp(const std::string& address) {
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

// "https://host:port/any/path" -> "https://host:port/".
std::string HostRoot(const std::string& address) {
    const auto scheme = address.find("://");
    if (scheme == std::string::npos) return {};
    // The search starts behind the "://", whose own slashes would otherwise be taken for the start
    // of the path.
    const auto path = address.find('/', scheme + 3);
    return path == std::string::npos ? address + "/" : address.substr(0, path + 1);
}

std::string WithSlash(std::string address) {
    if (!address.empty() && address.back() != '/') address += '/';
    return address;
}

// The answer as text; one pair of enclosing double quotes is removed.
std::string AnswerText(const engine::HttpResponse& response) {
    std::string text = response.Body;
    // The length check keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return text;
}

bool IsErrorAnswer(const engine::HttpResponse& response, const std::string& text) {
    // 201 and 204 are errors too: the back end answers a save with 200 only.
    return response.Error || response.Status != 200 || text == "null" || Contains(text, "errorMessage");
}

std::string TransportDescription(const engine::HttpResponse& response) {
    if (response.Error) return response.ErrorDetail.empty() ? *response.Error : response.ErrorDetail;
    return "HTTP " + std::to_string(response.Status);
}

std::optional<std::string> NonEmpty(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    return text;
}

}  // namespace

// Restores the static settings only. An instance that has already worked out its addresses keeps
// them until RefreshAddresses runs again.
void RemoteDataProvider::ResetSettings() {
    SaveGatewayAddress = "";
    AuthGatewayAddress = "";
    AuthStagePath = "live/";
    RequestTimeoutSeconds = TIMEOUT;
    DataWaitSeconds = 0.25;
}

// ---- set-up ------------------------------------------------------------------

void RemoteDataProvider::ensureAddresses() const {
    if (!addressesKnown) RefreshAddresses();
}

const std::string& RemoteDataProvider::StageUrl() const {
    ensureAddresses();
    return stageUrl;
}

const std::string& RemoteDataProvider::AuthStageUrl() const {
    ensureAddresses();
    return authStageUrl;
}

const std::string& RemoteDataProvider::GameId() const {
    ensureAddresses();
    return gameId;
}

void RemoteDataProvider::RefreshAddresses() const {
    addressesKnown = true;
    auto& configuration = Constants::Instance();
    gameId = configuration.Get(Constants::Type::GamePrefix).value_or("");
    const std::string liveUrl = configuration.Get(Constants::Type::LiveUrl).value_or("");
    stageUrl.clear();
    if (!liveUrl.empty()) {
        // A configured address is used as it is; the route names follow it
        // directly, so it must end with "/".
        if (IsAbsoluteHttp(liveUrl)) stageUrl = WithSlash(liveUrl);
        else engine::Log::Warning("RemoteDataProvider: LiveUrl is not an http or https address; cloud save is off");
    } else if (!SaveGatewayAddress.empty()) {
        if (IsAbsoluteHttp(SaveGatewayAddress)) stageUrl = HostRoot(SaveGatewayAddress) + engine::ToLower(gameId) + "/";
        else engine::Log::Warning("RemoteDataProvider: the save gateway is not an http or https address; cloud save is off");
    }
    authStageUrl.clear();
    if (!AuthGatewayAddress.empty() && IsAbsoluteHttp(AuthGatewayAddress))
        authStageUrl = WithSlash(AuthGatewayAddress) + AuthStagePath;

    if (stageUrl.empty()) engine::Log::Info("Cloud save is not configured: saves stay on this device");
    else engine::Log::Info("Cloud save address: " + stageUrl);
}

// A component on the same game object wins over the application object's manager. The result can
// be null, for instance when neither exists.
pryl::DataManager* RemoteDataProvider::dataManager() const {
    if (auto* own = gameObject().GetComponent<pryl::DataManager>()) return own;
    auto* main = PrylMain<>::Instance();
    return main ? main->DataManager() : nullptr;
}

IPlatformManager* RemoteDataProvider::platformManager() const {
    if (auto* own = gameObject().GetComponent<IPlatformManager>()) return own;
    auto* main = PrylMain<>::Instance();
    return main ? main->Platform() : nullptr;
}

// Without an address no setting can turn cloud save on. With one, the built-in constant switches
// it on only when it is exactly "True"; any other value leaves the decision to the remote flag,
// which is asked for with false.
bool RemoteDataProvider::UseCloudSave() const {
    if (!Available()) return false;
    auto& configuration = Constants::Instance();
    if (configuration.Get(Constants::Type::UseCloudSave) == "True") return true;
    return configuration.GetRemoteBool("UseCloudSave", false, false);
}

// ---- bodies --------------------------------------------------------------------

std::string RemoteDataProvider::createSaveTransferObjectString(const std::string& saveAsZippedString) const {
    SaveTransferObject transfer;
    // The hash covers the zipped text, not the JSON inside it. applyAnswer checks a save from the
    // back end by the same recipe, so the two must change together.
    transfer.Meta.Hash = SerializationHelper::Hash(saveAsZippedString, SerializationHelper::IntegritySalt());
    transfer.Meta.Error = std::nullopt;
    transfer.Meta.RealTimediff = 0;
    transfer.Wrapper = saveAsZippedString;
    return engine::json::Dump(engine::json::ToJson(transfer));
}

std::optional<std::string> RemoteDataProvider::createLeagueJson() const {
    auto* main = PrylMain<>::Instance();
    kaz::KazManager* network = main ? main->KazManager() : nullptr;
    if (!network) network = gameObject().GetComponent<kaz::KazManager>();
    // League data are optional: without a network user, a league list or an entry for this user
    // id, the save body simply leaves them out.
    if (!network || !network->KazUser() || !network->KazUser()->leagues) return std::nullopt;
    auto* platform = platformManager();
    const std::string userId = platform ? platform->UserId() : std::string();
    const auto* league = network->KazUser()->leagues->Find(userId);
    if (!league) return std::nullopt;
    return engine::json::Dump(engine::json::ToJson(*league));
}

// Joins ready-made JSON pieces by hand, so the transfer object and the league are embedded as
// objects, not as quoted strings. The optional league brings its own comma, and Version comes last
// without one, which keeps the body valid with or without a league.
std::string RemoteDataProvider::createSaveBody(const std::string& saveAsZippedString) const {
    std::string body = "{";
    body += "\"SaveJson\": " + createSaveTransferObjectString(saveAsZippedString) + ",";
    if (auto league = createLeagueJson()) body += "\"LeageJson\": " + *league + ",";
    // Written as a JSON string: the same text for every ordinary version, and
    // a version with a quote cannot break the body.
    body += "\"Version\": " + engine::json::Dump(engine::Json(Constants::Instance().GetFullVersion()));
    body += "}";
    return body;
}

std::string RemoteDataProvider::createRegistrationBody(const std::string& deviceId, const std::string& identityId,
                                                       const std::string& userBucket) {
    engine::Json body = engine::Json::object();
    body["PlatformName"] = PrylMain<>::PlatformName;
    body["UserBucket"] = userBucket;
    body["IdentId"] = identityId;
    // The device id travels under the name PushToken, and the identity id under IdentId.
    body["PushToken"] = deviceId;
    body["Version"] = Constants::Instance().GetFullVersion();
    return engine::json::Dump(body);
}

std::string RemoteDataProvider::createAuthBody(const std::string& authMethod, const std::string& playerId,
                                               const std::string& identityId, const std::string& token,
                                               const std::string& gameId) {
    engine::Json body = engine::Json::object();
    body["authMethod"] = authMethod;
    body["playerId"] = playerId;
    body["identity"] = identityId;
    body["token"] = token;
    body["gameId"] = gameId;
    return engine::json::Dump(body);
}

// ---- requests ------------------------------------------------------------------

void RemoteDataProvider::setHeader(engine::HttpRequest& request) const {
    request.Headers.emplace_back("gameid", GameId());
    if (auto* platform = platformManager()) {
        if (!platform->UserId().empty()) request.Headers.emplace_back("userid", platform->UserId());
        if (!platform->GameAuthToken().empty()) request.Headers.emplace_back("gameauthtoken", platform->GameAuthToken());
    }
    auto* main = PrylMain<>::Instance();
    kaz::KazManager* network = main ? main->KazManager() : nullptr;
    if (!network) network = gameObject().GetComponent<kaz::KazManager>();
    if (network && network->KazUser() && !network->KazUser()->id.empty())
        request.Headers.emplace_back("veskhubid", network->KazUser()->id);
    request.Headers.emplace_back("Content-Type", "application/json");
    request.TimeoutSeconds = RequestTimeoutSeconds;
}

engine::HttpRequest RemoteDataProvider::buildRequest(const std::string& url, const std::string& dataString,
                                                     const std::string& type, const std::string& method) const {
    engine::HttpRequest request;
    request.Url = url;
    if (type == "put") {
        request.Method = "PUT";
        request.Body = dataString;
    } else if (type == "post") {
        request.Method = "POST";
        request.Body = dataString;
    } else {
        // An unknown type is logged but the request is still built, as a GET without the body.
        engine::Log::Error("Unknown request method " + type + ": " + method);
        request.Method = "GET";
    }
    setHeader(request);
    return request;
}

// Sends one request, sorts a failure into a message, repeats it once where that may help, and
// applies a good answer to the data model. The arguments are taken by value because the coroutine
// goes on after the caller's own strings may be gone. An Outcome holds the error text, if any, and
// whether an answer was taken.
engine::Routine RemoteDataProvider::sendWebRequestAndHandleError(std::string method, std::string dataString,
                                                                 std::string type, OutcomeCallback resultCallback,
                                                                 bool isRetry) {
    // StageUrl() also fills the cached address, which the request below reads directly from
    // stageUrl.
    if (StageUrl().empty()) {
        if (resultCallback) resultCallback({std::string(NotAvailableError), false});
        co_return;
    }
    // The answer belongs to the data that were current when the request went
    // out; when there were none yet it goes to the first model that comes.
    std::weak_ptr<DataModel> sentFor;
    // An expired weak pointer and one that was never set both lock to null. This flag tells them
    // apart: only a request that had a model can later find that its model was replaced.
    bool hadModel = false;
    if (auto* data = dataManager(); data && data->CurrentData) {
        sentFor = data->CurrentData;
        hadModel = true;
    }

    auto op = gameObject().GetEngine().Http().Send(buildRequest(stageUrl + method, dataString, type, method));
    co_await op;
    const engine::HttpResponse& response = op->Response();
    const std::string text = AnswerText(response);

    if (IsErrorAnswer(response, text)) {
        const long code = response.Status;
        std::string error = "Code " + std::to_string(code) + ": ";
        // Set for failures that may pass by themselves. An integrity violation, a failed
        // authentication and a missing connection are reported after the first attempt.
        bool repeat = false;
        if (code == 409) {
            error += "Savegame integrity violation!";
            Tracking::TrackEvent("Error_409");
        } else if (code == 403 || Contains(text, "auth error")) {
            engine::Log::Error(text);
            error += "Authentication failed!";
            Tracking::TrackEvent("Error_403");
        } else if (code == 500) {
            error += "Unhandled server error!";
            Tracking::TrackEvent("Error_500");
            repeat = true;
        } else if (code != 0 && Contains(text, "Task timed out")) {
            error += "Server timed out. Please try again in a few seconds.";
            Tracking::TrackEvent("Error_timeout");
            repeat = true;
        } else if (code != 0 && Contains(text, "CloudFront")) {
            error += "CloudFront connection problem. Please try again in a few seconds.";
            Tracking::TrackEvent("Error_cloudfront");
            repeat = true;
        } else if (code != 0) {
            // Also takes answers that IsErrorAnswer refuses despite a good status: a 200 with the
            // body null becomes "Code 200: Unhandled response!" followed by the text, and is
            // repeated once.
            error += "Unhandled response!\n" + text;
            Tracking::TrackEvent("Error_unhandled");
            repeat = true;
        } else {
            error += "Local error! Please check your internet connection!";
            // The event is tracked once per stretch without a connection; the flag is cleared when
            // a later answer has been applied to the model.
            if (!noInternetErrorSent) {
                noInternetErrorSent = true;
                Tracking::TrackEvent("Error_0");
            }
            engine::Log::Warning("Cloud save request " + method + " got no answer: " + TransportDescription(response));
            if (TembricTime::HasInstance()) TembricTime::Instance().GetTime();
        }
        // Status 0 has been logged above and is not tracked as an exception, so being offline does
        // not fill the error tracking.
        if (code != 0) {
            engine::Log::Warning("Received error response: " + error);
            Tracking::TrackException(method + ": " + error);
            error += "\n" + TransportDescription(response);
        }
        // The second call runs with isRetry set, so there are at most two requests. It takes over
        // the callback and reports the final outcome, which is why this call returns without
        // reporting; the caller never sees the first error.
        if (repeat && !isRetry) {
            co_await sendWebRequestAndHandleError(std::move(method), std::move(dataString), std::move(type),
                                                  std::move(resultCallback), true);
            co_return;
        }
        if (resultCallback) resultCallback({std::move(error), false});
        co_return;
    }

    // A registration can be answered before the save is loaded: the answer
    // waits for the data model.
    for (;;) {
        // The manager is looked up again in each round, because it may go away while the routine
        // waits. The wait has no limit of its own: it ends when a model appears or no manager is
        // left.
        auto* data = dataManager();
        if (!data) {
            engine::Log::Warning("RemoteDataProvider: no data manager takes the answer to " + method);
            if (resultCallback) resultCallback({std::nullopt, true});
            co_return;
        }
        if (data->CurrentData) break;
        co_await engine::WaitRealtime{DataWaitSeconds};
    }
    auto model = dataManager()->CurrentData;
    // A request sent for model A is dropped when model B is current now, and also when A has been
    // destroyed, since the lock then gives null. Without a model at sending time the check is
    // skipped and the first model takes the answer.
    if (hadModel && sentFor.lock() != model) {
        // The player's data were cleared (new game, user switch) meanwhile:
        // this answer belongs to data that no longer exist.
        engine::Log::Warning("Cloud save answer to " + method + " is ignored: the player's data changed meanwhile");
        if (resultCallback) resultCallback({std::string("Answer ignored: the player's data changed meanwhile"), false});
        co_return;
    }
    auto result = applyAnswer(*model, text);
    noInternetErrorSent = false;
    // True here says that an answer was taken, not that the save went through: the error can still
    // be set, as when the back end sent its own copy of the game.
    if (resultCallback) resultCallback({std::move(result), true});
}

// Unlike the save route, this one makes a single attempt and leaves the data model alone. The
// callback gets the answer's text, or nothing after any failure.
engine::Routine RemoteDataProvider::sendAuthRequestAndHandleError(
    std::string method, std::string dataString, std::string type,
    std::function<void(const std::optional<std::string>&)> resultCallback, bool /*isRetry*/) {
    if (AuthStageUrl().empty()) {
        if (resultCallback) resultCallback(std::nullopt);
        co_return;
    }
    auto op = gameObject().GetEngine().Http().Send(buildRequest(authStageUrl + method, dataString, type, method));
    co_await op;
    const engine::HttpResponse& response = op->Response();
    const std::string text = AnswerText(response);
    if (IsErrorAnswer(response, text)) {
        // Nothing of the request is logged: its body carries the player's token.
        if (response.Status == 400) Tracking::TrackEvent("Error_409");
        else if (response.Status == 500) Tracking::TrackEvent("Error_500");
        if (resultCallback) resultCallback(std::nullopt);
        co_return;
    }
    if (resultCallback) resultCallback(text);
}

// ---- operations ----------------------------------------------------------------

void RemoteDataProvider::SaveToCloud(const std::string& saveAsString, SaveCallback doneCallback) {
    StartRoutine(saveToCloudRoutine(saveAsString, std::move(doneCallback)));
}

void RemoteDataProvider::saveToCloud(const std::string& saveAsString, SaveCallback callback) {
    StartRoutine(saveToCloudRoutine(saveAsString, std::move(callback)));
}

// The callback gets no error when the save was accepted. It also gets none when cloud save is
// switched off, so that counts as done, while a missing address is reported as an error. The
// address is therefore checked first.
engine::Routine RemoteDataProvider::saveToCloudRoutine(std::string saveAsString, SaveCallback callback) {
    if (!Available()) {
        if (callback) callback(std::string(NotAvailableError));
        co_return;
    }
    if (!UseCloudSave()) {
        if (callback) callback(std::nullopt);
        co_return;
    }
    const std::string body = createSaveBody(saveAsString);
    std::optional<std::string> error;
    // The lambda may hold a reference to the local error, because this coroutine stays suspended,
    // with its locals alive, until the request routine has finished.
    co_await sendWebRequestAndHandleError("save", body, "put",
                                          [&error](const Outcome& outcome) { error = outcome.Error; }, false);
    if (callback) callback(error);
}

void RemoteDataProvider::Register(const std::string& deviceId, const std::string& identityId,
                                  const std::string& userBucket, bool /*updateOnly*/, RegisterCallback doneCallback) {
    // The body is built before the routine starts, so the routine does not depend on the caller's
    // strings.
    StartRoutine(registerRoutine(createRegistrationBody(deviceId, identityId, userBucket), std::move(doneCallback)));
}

engine::Routine RemoteDataProvider::registerRoutine(std::string jsonString, RegisterCallback doneCallback) {
    if (!UseCloudSave()) {
        if (doneCallback) doneCallback(std::nullopt, std::nullopt);
        co_return;
    }
    Outcome outcome;
    co_await sendWebRequestAndHandleError("register", std::move(jsonString), "post",
                                          [&outcome](const Outcome& o) { outcome = o; }, false);
    if (!doneCallback) co_return;
    auto* data = dataManager();
    // The ids are not read from the answer's text: the request routine has already applied the
    // answer to the model, and the result is picked up there. An answer without a Base member
    // therefore reports the ids the model held before.
    const auto& ident = outcome.Answered && data && data->CurrentData ? data->CurrentData->Base : nullptr;
    if (!ident) {
        doneCallback(std::nullopt, std::nullopt);
        co_return;
    }
    // Empty ids are turned into none, so the callback only has to test for presence.
    doneCallback(NonEmpty(ident->UserId), NonEmpty(ident->AuthToken));
}

void RemoteDataProvider::DoGenericAuth(const std::string& authMethod, const std::string& playerId,
                                       const std::string& identityId, const std::string& token,
                                       AuthCallback doneCallback) {
    StartRoutine(authRoutine(createAuthBody(authMethod, playerId, identityId, token, GameId()), std::move(doneCallback)));
}

engine::Routine RemoteDataProvider::authRoutine(std::string body, AuthCallback doneCallback) {
    std::optional<std::string> result;
    co_await sendAuthRequestAndHandleError("index", std::move(body), "post",
                                           [&result](const std::optional<std::string>& r) { result = r; }, false);
    // Success needs a non-empty text. A body of just two quote characters loses them in
    // AnswerText, so it arrives as an empty result with false.
    if (doneCallback) doneCallback(result, result && !result->empty());
}

// ---- answers -------------------------------------------------------------------

std::optional<std::string> RemoteDataProvider::updateDataModelFromServerresult(const std::string& resultText) {
    auto* data = dataManager();
    if (!data || !data->CurrentData) {
        engine::Log::Warning("RemoteDataProvider: no data model takes the back end's answer");
        return std::nullopt;
    }
    auto model = data->CurrentData;
    return applyAnswer(*model, resultText);
}

// Returns a text only when a server copy of the save was handed to the application object. Answers
// that cannot be read are logged and give none, just like answers with nothing to report, so a
// caller cannot tell these apart by the result.
std::optional<std::string> RemoteDataProvider::applyAnswer(DataModel& model, const std::string& resultText) {
    // An answer that is not Base64 carries no data for the model and is passed over without a
    // warning.
    if (!SerializationHelper::IsBase64String(resultText)) return std::nullopt;

    std::string reason;
    auto plain = SerializationHelper::Unzip(resultText, &reason);
    std::optional<engine::Json> answer;
    if (plain) answer = engine::json::Parse(*plain, &reason);
    // Valid JSON of another kind, such as a list, is refused here with a reason of its own, since
    // the parser gave none. A JSON null is let through and ends quietly below.
    if (!answer || !(answer->is_object() || answer->is_null())) {
        if (answer) reason = "not a JSON object";
        engine::Log::Warning("Received data can't be deserialized as DataModel: " + reason);
        return std::nullopt;
    }
    if (answer->is_null()) return std::nullopt;

    // Everything is read before anything is applied: an answer that is
    // broken halfway changes nothing.
    std::shared_ptr<IdentData> base;
    std::optional<TransactionList> logged, fromServer;
    std::optional<Inventory> items;
    try {
        // A missing member and a null one are treated alike: the model keeps its current value for
        // that part.
        auto member = [&](const char* name) -> const engine::Json* {
            auto it = answer->find(name);
            return it == answer->end() || it->is_null() ? nullptr : &*it;
        };
        if (auto* j = member("Base")) {
            base = std::make_shared<IdentData>();
            engine::json::FromJson(*j, *base);
        }
        if (auto* j = member("LoggedTransactions")) logged = engine::json::FromJson<TransactionList>(*j);
        if (auto* j = member("TransactionsFromServer")) fromServer = engine::json::FromJson<TransactionList>(*j);
        if (auto* j = member("Items")) items = engine::json::FromJson<Inventory>(*j);
    } catch (const engine::JsonError& e) {
        engine::Log::Warning(std::string("Received data can't be deserialized as DataModel: ") + e.what());
        return std::nullopt;
    }
    // Assigns a new object instead of changing the old one, so whoever still holds the previous
    // Base keeps the old values. These parts stay applied even if the save copy below is refused.
    if (base) model.Base = base;
    if (logged) model.LoggedTransactions = std::move(*logged);
    if (fromServer) model.TransactionsFromServer = std::move(*fromServer);
    if (items) model.SetItems(std::move(*items));

    // The back end's copy of the save, when it sent one.
    auto savedata = answer->find("Savedata");
    if (savedata == answer->end() || savedata->is_null()) return std::nullopt;
    engine::Json transferJson;
    // The save copy may come as a nested object or as a string that itself contains JSON; both end
    // up in transferJson.
    if (savedata->is_string()) {
        const auto& text = savedata->get_ref<const std::string&>();
        if (text.empty()) return std::nullopt;
        auto parsed = engine::json::Parse(text, &reason);
        if (!parsed) {
            engine::Log::Warning("Save from server can't be read: " + reason);
            return std::nullopt;
        }
        transferJson = std::move(*parsed);
    } else {
        transferJson = *savedata;
    }
    SaveTransferObject transfer;
    try {
        engine::json::FromJson(transferJson, transfer);
    } catch (const engine::JsonError& e) {
        engine::Log::Warning(std::string("Save from server can't be read: ") + e.what());
        return std::nullopt;
    }
    if (!transferJson.is_object() || !transfer.Wrapper) {
        engine::Log::Warning("Save from server can't be read: no save text");
        return std::nullopt;
    }
    const std::string hash = SerializationHelper::Hash(*transfer.Wrapper, SerializationHelper::IntegritySalt());
    // A missing hash counts as a wrong one. The check runs on the text as received, before it is
    // unzipped, because that is what the hash was made from.
    if (!transfer.Meta.Hash || hash != *transfer.Meta.Hash) {
        engine::Log::Warning("Wrong save hash from server! " + hash + " vs " + transfer.Meta.Hash.value_or("null"));
        return std::nullopt;
    }
    auto gameJson = SerializationHelper::Unzip(*transfer.Wrapper, &reason);
    if (!gameJson) {
        engine::Log::Warning("Save from server can't be unzipped: " + reason);
        return std::nullopt;
    }
    auto* main = PrylMain<>::Instance();
    if (!main) {
        engine::Log::Warning("Save from server is ignored: no application object takes it");
        return std::nullopt;
    }
    // Only the application object knows the game's save class, so it turns the JSON into a record.
    auto record = main->DeserializeJson(*gameJson);
    if (!record) return std::nullopt;  // the application object has said why

    const double diff = transfer.Meta.RealTimediff;
    if (diff != 0) {
        // The difference is added to the time of the save's last update: 60 and a last update at
        // 1000 set the clock to 1060. Zero means no correction, and a sum that is not finite is
        // ignored.
        const double time = diff + record->LastUpdateTime();
        if (std::isfinite(time) && (TembricTime::HasInstance() || engine::Engine::Instance()))
            TembricTime::Instance().SetTime(time);
    }
    std::optional<std::string> message = NonEmpty(transfer.Meta.Error);
    // The record is moved away here, so the clock correction, which reads its last update time,
    // has to come first.
    main->OnGameReplacedWithServerBackup(transfer.Meta, std::move(record));
    // The caller sees the replacement as a failed save.
    return message ? message : std::optional<std::string>("SyncError");
}

}  // namespace pryl

namespace {
// The back end's addresses and time-outs back to their defaults (tests, between cases).
const bool registeredRemoteDataProviderReset =
    engine::ResetRegistry::Add("RemoteDataProvider.Settings", [] { pryl::RemoteDataProvider::ResetSettings(); });
}  // namespace
