// The offer wall of the ad provider: its availability, opening its page in
// the browser, and fetching and booking the rewards the player earned there.
#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "framework/Constants.h"
#include "framework/AppManagers.h"
#include "framework/GameSave.h"
#include "framework/PrylMain.h"
#include "framework/SaveSchedule.h"
#include "framework/SerializedSaveType.h"
#include "framework/Tracking.h"
#include "framework/TransactionEngine.h"
#include "platform/MobileAdProviderBase.h"
#include "platform/OfferWallReward.h"
#include "framework/IPlatformManager.h"

namespace pryl {

namespace {

// The transaction definition that books every reward; the number of executions carries the
// reward's size.
constexpr const char* RewardTransaction = "OfferWallReward";
// Shortens the logged text only; the whole body is still parsed.
constexpr std::size_t LoggedBodyLimit = 2000;

// True for an empty string too, since all_of holds on an empty range. The unsigned char parameter
// matters: isspace is undefined for negative char values.
bool blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// For " ab " first is 1 and last is 2, so substr(1, 2) gives "ab". Text of white space alone
// returns early, because substr would throw on npos.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The paths appended later begin with a slash, so "host//" becomes "host" and then "host/mobile/"
// without a doubled slash.
std::string withoutTrailingSlash(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

std::string encode(const std::string& text) { return engine::Application::PercentEncode(text); }

// The advertising id, only when the player's consent allows sending it.
std::optional<std::string> sendableAdvertisingId(const IPlatformManager& platform) {
    auto* main = PrylMain<>::Instance();
    // Without a PrylMain the consent is unknown, and that counts as no consent.
    if (!main || !main->PlayerProvidedConsent()) return std::nullopt;
    const auto& id = platform.AdvertisingId();
    if (!id || id->empty()) return std::nullopt;
    return id;
}

// Assigning an empty value puts the struct's defaults back, so an address set for one case does
// not stay for the next.
const bool registeredMobileAdProviderOfferWallReset = engine::ResetRegistry::Add(
    "MobileAdProviderBase::OfferWallConfig", [] { MobileAdProviderBase::OfferWallConfig() = {}; });

}  // namespace

MobileAdProviderBase::OfferWallSettings& MobileAdProviderBase::OfferWallConfig() {
    static OfferWallSettings settings;
    return settings;
}

// A platform component on the same game object wins over the one PrylMain holds. The result may be
// null, and offerWallUser tests for that.
IPlatformManager* MobileAdProviderBase::offerWallPlatform() const {
    if (auto* platform = gameObject().GetComponent<IPlatformManager>()) return platform;
    auto* main = PrylMain<>::Instance();
    return main ? main->Platform() : nullptr;
}

std::string MobileAdProviderBase::RevUId() const {
    // Update asks for this every frame, possibly before Constants exists; the empty result then
    // simply means no offer wall.
    if (!Constants::HasInstance()) return {};
    return Constants::Instance().GetRemoteString("RevUOfferwallId", true, false).value_or("");
}

// userId is written only on success, and as the platform gives it, untrimmed. A true result also
// proves that offerWallPlatform is not null at that moment, which both callers that dereference it
// rely on.
bool MobileAdProviderBase::offerWallUser(std::string& userId) const {
    auto* platform = offerWallPlatform();
    if (!platform || !platform->LoggedIn() || blank(platform->UserId())) return false;
    userId = platform->UserId();
    return true;
}

void MobileAdProviderBase::refreshOfferWallAvailability() {
    std::string userId;
    isOfferWallAvailable = !blank(RevUId()) && offerWallUser(userId);
}

// ---- opening and coming back ------------------------------------------------------------

void MobileAdProviderBase::OpenOfferWall() {
    const std::string revUId = RevUId();
    if (blank(revUId)) {
        engine::Log::Warning("MobileAdProvider:: OpenOfferWall called, but revUId is not set.");
        return;
    }
    suspendedForOfferWall = true;
    std::string userId;
    if (!offerWallUser(userId)) return;
    const auto advertisingId = sendableAdvertisingId(*offerWallPlatform());
    // Each value is encoded on its own, so a "&" or "=" inside an id cannot split the query.
    // Without a sendable advertising id the address still ends in "&sid3=" with nothing after it.
    engine::Application::OpenURL(withoutTrailingSlash(OfferWallConfig().PageBaseAddress) + "/mobile/" +
                                 encode(revUId) + "/offers?uid=" + encode(userId) +
                                 "&sid3=" + encode(advertisingId.value_or("")));
}

void MobileAdProviderBase::OnApplicationPause(bool paused) {
    // While the remote id is blank the flag stays set, so a later return to the foreground can
    // still fetch.
    if (paused || !suspendedForOfferWall || blank(RevUId())) return;
    suspendedForOfferWall = false;
    FetchOfferWallRewards();
}

// ---- fetching ------------------------------------------------------------------------------

void MobileAdProviderBase::FetchOfferWallRewards() {
    std::string userId;
    // A call made while a fetch runs is dropped, not queued.
    if (isFetchingOfferwallRewards || !offerWallUser(userId)) return;
    engine::Log::Info("Fetching offerwall rewards for user " + userId);
    std::string prefix;
    if (Constants::HasInstance()) prefix = Constants::Instance().GetString(Constants::Type::GamePrefix).value_or("");
    // The cast to unsigned char keeps toupper defined for characters outside ASCII.
    for (auto& c : prefix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string address = withoutTrailingSlash(OfferWallConfig().RewardBaseAddress) +
                          "/dev/rewards?userid=" + encode(trimmed(userId)) + "&app=" + encode(prefix);
    // The address goes to the log without the advertising id.
    std::string shown = address;
    if (const auto advertisingId = sendableAdvertisingId(*offerWallPlatform())) {
        address += "&advertisingid=" + encode(*advertisingId);
        shown += "&advertisingid=(set)";
    }
    // Set before the start because the routine itself clears it at its end.
    isFetchingOfferwallRewards = true;
    StartRoutine(fetchOfferWallRewards(std::move(address), std::move(shown), userId));
}

// The strings are taken by value so that the coroutine keeps its own copies; references to the
// caller's locals would dangle after the first suspension.
engine::Routine MobileAdProviderBase::fetchOfferWallRewards(std::string address, std::string shown,
                                                            std::string userId) {
    engine::Log::Info("Sending request to: " + shown);
    engine::HttpRequest request;
    request.Method = "GET";
    request.Url = std::move(address);
    request.TimeoutSeconds = OfferWallConfig().TimeoutSeconds;
    auto op = co_await engine::Engine::Instance()->Http().Send(std::move(request));
    // Stays empty after a failed request, which keeps a failure apart from a good answer with an
    // empty body.
    std::optional<std::string> body;
    if (op && op->IsDone() && op->Response().Ok()) {
        body = op->Response().Body;
        engine::Log::Info("HTTP response: " + body->substr(0, LoggedBodyLimit));
    } else {
        std::string error = "no answer";
        if (op && op->IsDone()) {
            const auto& response = op->Response();
            error = response.Error ? *response.Error : "status " + std::to_string(response.Status);
        }
        engine::Log::Error("Error while fetching pending offerwall rewards: " + error);
    }
    // Records are matched against the user id the request was made for, even if the login has
    // changed since.
    if (body) bookOfferWallRewards(*body, userId);
    // Reached after a failed request as well, so that the next fetch is not refused.
    isFetchingOfferwallRewards = false;
}

// ---- booking ---------------------------------------------------------------------------------

void MobileAdProviderBase::bookOfferWallRewards(const std::string& body, const std::string& userId) {
    // An empty answer is not treated as an error: nothing is logged, booked or saved.
    if (body.empty()) return;
    const auto fail = [](const std::string& message) {
        engine::Log::Error("Error while deserializing offerwall reward response: " + message);
    };
    // Tested before parsing, so an oversized answer costs no parse. A body of exactly 1048576
    // bytes still passes.
    if (body.size() > MaxOfferWallAnswerBytes) {
        fail("the answer is larger than " + std::to_string(MaxOfferWallAnswerBytes) + " bytes");
        return;
    }
    std::string parseError;
    const auto answer = engine::json::Parse(body, &parseError);
    if (!answer || !answer->is_array()) {
        // A null answer means the parse failed and parseError says why; otherwise the JSON was
        // valid but of another kind, such as an object.
        fail(answer ? "expected an array" : parseError);
        return;
    }
    engine::Log::Info("Received " + std::to_string(answer->size()) + " pending rewards from Offerwall");
    auto* data = AppTransactions();
    auto* saving = AppSaveSchedule();
    // Each pointer is tested before the next is followed; any null on the way leaves save null and
    // ends in the message below.
    GameSave* save = data && data->CurrentData && data->CurrentData->Savedata
                         ? data->CurrentData->Savedata->FrameworkSave()
                         : nullptr;
    if (!data || !saving || !save) {
        fail("no game is loaded");
        return;
    }
    // Tested once before the loop, so a missing definition gives one error instead of one for each
    // record.
    if (!data->ContainsTransactionDefinition(RewardTransaction)) {
        fail(std::string("no transaction definition ") + RewardTransaction);
        return;
    }
    // A reference into the save itself: an id added in this loop also stops a second record with
    // the same id in the same answer.
    auto& booked = save->OfferWallEventIds;
    int bookedNow = 0;
    for (const auto& record : *answer) {
        std::string reason;
        const auto reward = OfferWallReward::Read(record, userId, reason);
        if (!reward) {
            engine::Log::Warning("Offerwall reward not booked: " + reason);
            continue;
        }
        if (std::find(booked.begin(), booked.end(), reward->EventId) != booked.end()) {
            engine::Log::Warning("Offerwall reward " + reward->EventId + " not booked: booked already");
            continue;
        }
        std::shared_ptr<Transaction> transaction;
        try {
            transaction = data->ExecuteTransaction(RewardTransaction, true, true, reward->Rewards);
        } catch (const std::exception& e) {
            engine::Log::Error("Offerwall reward " + reward->EventId + " could not be booked: " + e.what());
            // The id has not been stored, so the reward can be booked if a later fetch reports it
            // again.
            continue;
        }
        if (!transaction) {
            engine::Log::Error("Offerwall reward " + reward->EventId + " could not be booked");
            continue;
        }
        transaction->Info = reward->EventId;
        // Stored only once the transaction exists. New ids go to the back, which the trimming
        // below relies on: of 503 ids the first 3 are dropped.
        booked.push_back(reward->EventId);
        ++bookedNow;
    }
    // The oldest ids go first: the service stops reporting a reward long before.
    if (booked.size() > MaxBookedOfferWallEvents)
        booked.erase(booked.begin(), booked.end() - static_cast<std::ptrdiff_t>(MaxBookedOfferWallEvents));
    // The bookings and their ids reach the save file together, before the upload.
    if (bookedNow > 0) saving->SyncLocalSave();
    // Runs even when this answer booked nothing new.
    saving->SaveToCloud([](bool local, bool remote) {
        if (local && remote) return;
        engine::Log::Error(std::string("Error while saving to cloud during creation of offerwall transactions. "
                                       "localSuccess / remoteSuccess: ") +
                           (local ? "True" : "False") + "/" + (remote ? "True" : "False"));
    });
}

}  // namespace pryl
