/*
 * Signs the player in to the network and hands the save slot, news, league and value requests to
 * the data provider, each as a routine on the main-thread dispatcher. Update starts a login once
 * the platform's own has begun; a successful one stores the user, raises the user signals and then
 * fetches the campaigns. Later answers that bring a user replace the held one, whose id goes out
 * with many of the requests. An answer can arrive after this component is gone, so the callbacks
 * check a weak copy of lifeToken before anything else.
 */
#include "network/KazManagerImpl.h"

#include "engine/GameObject.h"
#include "engine/Text.h"
#include "framework/AppManagers.h"
#include "network/KazCampaignCache.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "engine/Profile.h"
#include "engine/Settings.h"
#include "framework/Constants.h"
#include "framework/TransactionEngine.h"
#include "framework/MainThreadDispatcher.h"
#include "framework/PrylMain.h"
#include "framework/TembricTime.h"
#include "network/KazCampaignCache.h"
#include "network/KazContext.h"
#include "network/KazPopupContext.h"
#include "framework/kaz/LeagueManager.h"
#include "platform/KazAuthProvider.h"
#include "platform/PlatformManager.h"
#include "framework/Tracking.h"

namespace kaz {

namespace {

// Wraps a caller's callback so that an empty one is simply not called.
template <class Callback, class Value>
void answer(const Callback& callback, Value&& value) {
    if (callback) callback(std::forward<Value>(value));
}

// The text of an error detail, as a tracking key.
std::string detailText(const engine::Json& value) {
    // A string is taken bare, because dump() would put quotes into the key. Other values become
    // their JSON text, so the number 12 gives the key 12.
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

}  // namespace

// Built on the first call. handleKazErrors uses the keys to tell whether a failed sign-in method
// is one it knows.
const engine::OrderedMap<std::string, std::string>& KazManagerImpl::AUTH_PROVIDER_MAPPING() {
    static const engine::OrderedMap<std::string, std::string> mapping = [] {
        engine::OrderedMap<std::string, std::string> m;
        m.Set("steam", "Steam");
        m.Set("google", "Google+");
        m.Set("joogle", "Google Play Games");
        m.Set("gamecenter", "GameCenter");
        m.Set("facebook", "Facebook");
        m.Set("email", "Email");
        return m;
    }();
    return mapping;
}

// ---- start and the frame trigger ---------------------------------------------------------

void KazManagerImpl::Start() {
    // A login asked for earlier in this frame has already set up.
    if (!setUpDone) kazUser = nullptr;
    setUp();
}

// Runs once, for whichever comes first: Start or an operation, since the operations call it
// themselves. The flag goes up before the work, so a call that leads back here returns at once.
void KazManagerImpl::setUp() {
    if (setUpDone) return;
    setUpDone = true;
    // The root's hub is the network's screen model.
    KazContext::InstallHubModels();
    KazPopupContext::InstallPromotionPopups();
    // The requests go through this pointer, which is why each operation calls setUp before it
    // builds its routine.
    kazDataProvider = &gameObject().GetOrAddComponent<KazDataProvider>();
    auto& settings = engine::Settings::Main();
    std::optional<std::string> prefix;
    // A prefix in the settings wins over the one from the constants. It is lower-cased once here,
    // because gameId then serves both as the key of the user's save slots and as the game's name
    // in requests.
    if (settings.HasKey("GamePrefix")) prefix = settings.GetString("GamePrefix");
    else prefix = pryl::Constants::Instance().GetRemoteString("GamePrefix", false, true);
    gameId = engine::ToLower(prefix.value_or(""));
}

void KazManagerImpl::Update(float) {
    // No clock: treated as a failed one (the trigger needs a trusted time).
    if (!pryl::TembricTime::HasInstance() || pryl::TembricTime::Instance().failed) return;
    // The last flag keeps this to one login: after a failure no login is running and there may be
    // no user, so without it the next frame would start another.
    if (kazLoginInProgress || kazUser || loginAfterReconnect) return;
    auto* platform = pryl::AppPlatformManager();
    if (!platform || !platform->LoginStarted) return;
    kazIsReady = false;
    loginAfterReconnect = true;
    Login(false);
}

void KazManagerImpl::run(engine::Routine routine) {
    pryl::MainThreadDispatcher::ExecuteCoroutineOnMainThread(std::move(routine));
}

// No user gives no value rather than an empty text, so requests that can go out without a sign-in
// show the difference.
std::optional<std::string> KazManagerImpl::heldUserId() const {
    if (!kazUser) return std::nullopt;
    return kazUser->id;
}

// The new user is already held when the signal is raised, so a handler that asks the manager sees
// the same user it was given. The old one is kept alive until the handlers are done.
void KazManagerImpl::replaceUser(std::shared_ptr<kaz::KazUser> user) {
    auto oldUser = std::exchange(kazUser, std::move(user));
    onKazUserChanged(kazUser, oldUser);
}

// ---- login -------------------------------------------------------------------------------

void KazManagerImpl::Login(bool isRetry) {
    setUp();
    // Allows one retry per login. Login(false) resets the count and raises it to 1, a first retry
    // raises it to 2, and a second retry is turned away here.
    if (isRetry && triedLogins >= 2) return;
    if (!isRetry) triedLogins = 0;
    // Set before the routine is handed over, so an answer that comes at once still has the last
    // word on the flag.
    kazLoginInProgress = true;
    ++triedLogins;
    std::vector<AuthenticationLoginMethod> logins;
    // Without a platform the list stays empty and the login is still sent.
    if (auto* platform = pryl::AppPlatformManager()) logins = platform->GetAuthenticationLoginMethods();
    std::weak_ptr<int> alive = lifeToken;
    run(kazDataProvider->Login(
        std::move(logins),
        [this, alive](std::shared_ptr<kaz::KazUser> user) {
            if (alive.expired()) return;
            onLoginCompleted(user);
        },
        [this, alive](const std::vector<KazErrorResponse>& errors) {
            if (alive.expired()) return;
            handleKazErrors(errors);
        }));
    engine::Log::Info("KAZ - Started Login Routine");
}

void KazManagerImpl::onLoginCompleted(const std::shared_ptr<kaz::KazUser>& user) {
    // A failed login is followed by the error handler.
    if (!user) return;
    auto oldUser = std::exchange(kazUser, user);
    // The flags are settled before the signals, so handlers see a finished login. The news is
    // fetched last and relies on the user being held.
    kazLoginInProgress = false;
    kazIsReady = true;
    // The handlers get their own reference: one may replace the held user.
    const auto delivered = kazUser;
    onKazUserAvailable(delivered);
    onKazUserChanged(delivered, oldUser);
    GetNews();
}

void KazManagerImpl::handleKazErrors(const std::vector<KazErrorResponse>& errors) {
    // Reset even for an empty list, since the login has ended either way. Only after that does the
    // list decide whether there is something to retry or report.
    kazIsReady = false;
    kazLoginInProgress = false;
    if (errors.empty()) return;
    // The failed attempt's number: a retry started below counts on from it.
    const std::int32_t attempt = triedLogins;
    for (const auto& error : errors) {
        // A retry needs all three: the authentication error code, a method given as text, and a
        // method from the mapping. The skips concern the retry only; every error is still reported
        // below.
        if (error.errorCode != KazErrorCodes::AUTH_FAILED) continue;
        const auto* method = error.errorData.Find("authMethod");
        if (!method || !method->is_string()) continue;
        if (!AUTH_PROVIDER_MAPPING().Contains(method->get<std::string>())) continue;
        if (auto* platform = pryl::AppPlatformManager()) platform->RetryLoginAfterAuthFail();
    }
    pryl::TrackingParameters data;
    data.Set("attempt", attempt);
    for (std::size_t i = 0; i < errors.size(); ++i) {
        // Numbered by position, so two errors give errorMessage0 and errorMessage1. A missing
        // message is sent as null, which keeps the numbering complete.
        const std::string key = "errorMessage" + std::to_string(i);
        if (!data.Contains(key))
            data.Set(key, errors[i].errorMessage ? engine::Json(*errors[i].errorMessage) : engine::Json(nullptr));
        for (const auto& [name, value] : errors[i].errorData) {
            // The detail's value becomes the key, not its name: authMethod with the value google
            // is reported as google = true. Equal values appear once, and the check keeps a detail
            // from overwriting an entry already there, such as the attempt number.
            const std::string text = detailText(value);
            if (!data.Contains(text)) data.Set(text, true);
        }
    }
    pryl::Tracking::TrackEvent("KazAuthFailed", data);
}

// ---- save slots ----------------------------------------------------------------------------

void KazManagerImpl::AddGame(const std::string& gameUserId, const std::string& authToken,
                             const std::optional<KazMeta>& meta, KazUserCallback callback) {
    setUp();
    // Each refusal in this method answers null before it returns, so a caller hears back without
    // any request being sent.
    if (gameUserId.empty() || authToken.empty()) {
        engine::Log::Info("KazManager::AddGame gameUserId or authToken null, aborting...");
        answer(callback, nullptr);
        return;
    }
    if (!kazUser) {
        engine::Log::Info("KazManager::AddGame No KazUser loaded, aborting...");
        answer(callback, nullptr);
        return;
    }
    // Only this game's slots are searched; the same id listed under another game does not stop the
    // request.
    if (const auto* slots = kazUser->gameUsers.Find(gameId)) {
        const bool listed =
            std::any_of(slots->begin(), slots->end(), [&](const KazGame& slot) { return slot.id == gameUserId; });
        if (listed) {
            engine::Log::Info("KazManager::AddGame Already found game with user " + gameUserId +
                              " when trying to add game to KAZ user, skipping...");
            answer(callback, nullptr);
            return;
        }
    }
    std::weak_ptr<int> alive = lifeToken;
    run(kazDataProvider->AddGame(gameUserId, authToken, meta,
                                 [this, alive, callback](std::shared_ptr<kaz::KazUser> user) {
                                     if (alive.expired()) return;
                                     if (!user) {
                                         answer(callback, nullptr);
                                         return;
                                     }
                                     // Not done through replaceUser, because the caller is to be
                                     // answered before the change is announced. The new user is
                                     // held by then, so both see it.
                                     auto oldUser = std::exchange(kazUser, user);
                                     answer(callback, user);
                                     onKazUserChanged(user, oldUser);
                                 }));
}

void KazManagerImpl::UpdateGame(const std::string& gameUserId, const engine::OrderedMap<std::string, std::string>& meta) {
    // Dropped, not queued, when the player is not ready on the network. A failed login also clears
    // the ready flag, so a user still held from before is not enough.
    if (!kazIsReady || !kazUser) return;
    setUp();
    std::weak_ptr<int> alive = lifeToken;
    run(kazDataProvider->UpdateGame(gameUserId, meta, [this, alive](std::shared_ptr<kaz::KazUser> user) {
        // A null answer keeps the held user and raises no signal.
        if (alive.expired() || !user) return;
        replaceUser(std::move(user));
    }));
}

void KazManagerImpl::DeleteGame(const std::string& gameUserId) {
    // Follows the same path as UpdateGame: nothing is sent before a finished login, and the user
    // in the answer takes the place of the held one.
    if (!kazIsReady || !kazUser) return;
    setUp();
    std::weak_ptr<int> alive = lifeToken;
    run(kazDataProvider->DeleteGame(gameUserId, [this, alive](std::shared_ptr<kaz::KazUser> user) {
        if (alive.expired() || !user) return;
        replaceUser(std::move(user));
    }));
}

// ---- news and the account -------------------------------------------------------------------

void KazManagerImpl::GetNews() {
    if (!kazUser) return;
    setUp();
    std::weak_ptr<int> alive = lifeToken;
    run(kazDataProvider->GetCampaigns([this, alive](std::shared_ptr<CampaignList> list) {
        // A failed or empty fetch keeps the campaigns there are.
        if (alive.expired() || !list) return;
        // The list is replaced whole, and the old one may be freed here. A pointer obtained from
        // Campaigns() must therefore not be kept across a fetch.
        campaigns = std::move(list);
        onKazNewNews();
    }));
}

void KazManagerImpl::DeleteLocalCampaigns() {
    if (!kazUser) return;
    // The cache and the list are dropped before the new fetch is asked for. Until that brings a
    // list, and also if it fails, Campaigns() gives null.
    KazCampaignCache::DeleteLocalCampaigns();
    campaigns = nullptr;
    GetNews();
}

void KazManagerImpl::DeleteKazAccount(BoolCallback callback) {
    if (!kazUser) return;
    setUp();
    std::weak_ptr<int> alive = lifeToken;
    run(kazDataProvider->DeleteKazAccount([alive, callback](bool success) {
        if (alive.expired()) return;
        // A deleted account must not be the one the next login asks for.
        if (success) pryl::KazAuthProvider::ForgetAccount();
        answer(callback, success);
    }));
}

// ---- values and tracking ----------------------------------------------------------------------

void KazManagerImpl::RequestConversionValue(float adRevenue, const std::optional<std::string>& iapCurrency,
                                            float iapRevenue, IntCallback callback) {
    // No user is required here: without one the request goes out with no user id.
    setUp();
    std::weak_ptr<int> alive = lifeToken;
    run(kazDataProvider->RequestConversionValue(heldUserId(), gameId, adRevenue, iapCurrency, iapRevenue,
                                                [alive, callback](std::int32_t value) {
                                                    // The callback uses nothing of the manager, so it
                                                    // captures the token alone. The check still keeps a
                                                    // late answer from reaching a caller after the
                                                    // component is gone.
                                                    if (alive.expired()) return;
                                                    answer(callback, value);
                                                }));
}

void KazManagerImpl::RequestPredictionValue(FloatCallback callback) {
    setUp();
    std::weak_ptr<int> alive = lifeToken;
    run(kazDataProvider->RequestPredictionValue(heldUserId(), gameId, [alive, callback](float value) {
        if (alive.expired()) return;
        answer(callback, value);
    }));
}

// Sent without a callback, so neither a result nor a failure comes back to the caller, and no
// token is needed.
void KazManagerImpl::TrackEvent(const std::string& eventName, const KazAttributes& attributes) {
    setUp();
    run(kazDataProvider->TrackEvent(heldUserId(), gameId, eventName, attributes));
}

void KazManagerImpl::TrackEngagementEvent(EngagementTrackingType engagementTrackingType,
                                          const std::vector<std::string>& campaignIds) {
    // The ids travel as one JSON array in a single attribute, so several campaigns make one event,
    // named after the enum value.
    KazAttributes attributes;
    attributes.Set("campaignIds", engine::Json(campaignIds));
    TrackEvent(engine::EnumName(engagementTrackingType), attributes);
}

// ---- leagues ------------------------------------------------------------------------------------

std::optional<std::string> KazManagerImpl::GetCurrentLeagueCampaignHashId() const {
    // Having no transactions, no league manager, no current campaign or no hash id in it all give
    // no value; the league requests are sent regardless.
    auto* data = pryl::AppTransactions();
    if (!data || !data->LeagueManager()) return std::nullopt;
    const auto campaign = data->LeagueManager()->CurrentCampaign();
    return campaign ? campaign->campaignHashId : std::nullopt;
}

void KazManagerImpl::JoinLeague(const std::string& gameUserId, const std::string& leagueId,
                                JoinLeagueCallback callback) {
    // The game user id is checked first, so that message wins when both are empty. The refusal is
    // shaped like a back end answer with an error, which lets KazLeagueManager::Join treat both
    // alike.
    const char* refusal = gameUserId.empty() ? "gameuserid is null or empty!"
                          : leagueId.empty() ? "leagueId is null or empty!"
                                             : nullptr;
    if (refusal) {
        auto response = std::make_shared<KazJoinLeagueResponse>();
        response->error = refusal;
        answer(callback, response);
        return;
    }
    setUp();
    auto* platform = pryl::AppPlatformManager();
    // Both are optional extras: without a platform they stay unset and the join still goes out.
    std::optional<std::string> name;
    std::optional<std::string> pushToken;
    if (platform) {
        name = platform->GetPlayerName();
        pushToken = platform->DeviceId();
    }
    std::weak_ptr<int> alive = lifeToken;
    run(kazDataProvider->JoinLeague(
        heldUserId(), gameUserId, name, pushToken, leagueId, gameId, GetCurrentLeagueCampaignHashId(),
        [this, alive, callback](std::shared_ptr<KazJoinLeagueResponse> response) {
            if (alive.expired()) return;
            if (response) {
                const bool failed = response->error && !response->error->empty();
                // The user is replaced only on success and only if the answer brings one. This
                // comes before the callback, so IsJoined reads the new league record when the
                // caller hears of the join.
                if (!failed && response->kazUser) replaceUser(response->kazUser);
                if (failed) engine::Log::Error(*response->error);
            }
            answer(callback, response);
        }));
}

void KazManagerImpl::FetchLeague(const std::string& leagueId, const std::string& sortKey,
                                 const std::optional<std::string>& startSortKey,
                                 const std::optional<std::string>& endSortKey, FetchLeagueCallback callback) {
    // KazLeagueManager passes missing keys on as empty text, and this is where they are stopped.
    // The start and end keys may be missing and are handed on as they are.
    if (leagueId.empty() || sortKey.empty()) {
        answer(callback, nullptr);
        return;
    }
    setUp();
    std::weak_ptr<int> alive = lifeToken;
    run(kazDataProvider->FetchLeague(gameId, leagueId, heldUserId(), sortKey, startSortKey, endSortKey,
                                     GetCurrentLeagueCampaignHashId(),
                                     [alive, callback](std::shared_ptr<LeagueTable> table) {
                                         if (alive.expired()) return;
                                         answer(callback, std::move(table));
                                     }));
}

void KazManagerImpl::CollectLeagueReward(const std::string& gameUserId, const std::string& leagueId,
                                         const std::string& sortKey, const std::optional<std::string>& startSortKey,
                                         const std::optional<std::string>& endSortKey,
                                         CollectLeagueRewardCallback callback) {
    // KazLeagueManager::CollectReward takes this null like a failed request: it lowers its running
    // flag and records nothing in the ledger.
    if (leagueId.empty() || sortKey.empty()) {
        answer(callback, nullptr);
        return;
    }
    setUp();
    std::weak_ptr<int> alive = lifeToken;
    run(kazDataProvider->CollectLeagueReward(
        gameId, leagueId, heldUserId(), gameUserId, sortKey, startSortKey, endSortKey,
        [this, alive, callback](std::shared_ptr<KazCollectLeagueRewardResponse> response) {
            if (alive.expired()) return;
            // An answer without a user keeps the held one: the league flow
            // needs a user afterwards.
            if (response && (!response->error || response->error->empty()) && response->kazUser)
                kazUser = response->kazUser;
            // Called once the new user is held, so whoever grants the rewards already reads the
            // updated league record. The user is set directly above, without a change signal.
            answer(callback, response);
        }));
}

}  // namespace kaz
