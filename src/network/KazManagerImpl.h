#pragma once
// The online network manager: talks to the back end through the
// KazDataProvider on the same object (added when missing).
//
// Login. The platform manager starts a login once all its sign-in providers
// have reported (with the retry flag while it re-collects the logins after an
// authentication failure); besides that, one login per run is started by the
// frame trigger, for the first frame after the platform's own login attempt
// in which the trusted clock works, no user is held and no login runs. A
// fresh login and one retry after it are sent; a second retry is refused
// until the next fresh login.
//
// A successful login holds the user, sets KazIsReady, raises
// OnKazUserAvailable then OnKazUserChanged, and fetches the news. A failed
// one clears KazIsReady, asks the platform manager to retry once per
// authentication failure of a known sign-in method, and reports
// "KazAuthFailed". A user held from an earlier success stays.
//
// Without a configured back end (the shipped address never resolves) every
// login fails quietly, KazIsReady stays false and the start-up's login state
// leaves after its wait.
//
// Requests go out as routines through the main-thread dispatcher and start
// at its next dispatch; answers arrive on the main thread. The held state is
// the main thread's. An answer that comes after this component is gone is
// dropped.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/OrderedMap.h"
#include "engine/Routine.h"
#include "network/KazDataProvider.h"
#include "framework/kaz/KazManager.h"

namespace kaz {

class KazManagerImpl : public KazManager {
public:
    // The sign-in methods after whose authentication failure the login is
    // retried, each with the provider it denotes. Only the keys decide;
    // compared exactly.
    static const engine::OrderedMap<std::string, std::string>& AUTH_PROVIDER_MAPPING();

    void Start() override;
    void Update(float deltaTime) override;

    void Login(bool isRetry) override;
    void AddGame(const std::string& gameUserId, const std::string& authToken, const std::optional<KazMeta>& meta,
                 KazUserCallback callback) override;
    void UpdateGame(const std::string& gameUserId, const engine::OrderedMap<std::string, std::string>& meta) override;
    void DeleteGame(const std::string& gameUserId) override;
    void GetNews() override;
    void DeleteKazAccount(BoolCallback callback) override;
    void RequestConversionValue(float adRevenue, const std::optional<std::string>& iapCurrency, float iapRevenue,
                                IntCallback callback) override;
    void RequestPredictionValue(FloatCallback callback) override;
    void TrackEvent(const std::string& eventName, const KazAttributes& attributes) override;
    void TrackEngagementEvent(EngagementTrackingType engagementTrackingType,
                              const std::vector<std::string>& campaignIds) override;
    void DeleteLocalCampaigns() override;
    void JoinLeague(const std::string& gameUserId, const std::string& leagueId, JoinLeagueCallback callback) override;
    void FetchLeague(const std::string& leagueId, const std::string& sortKey,
                     const std::optional<std::string>& startSortKey, const std::optional<std::string>& endSortKey,
                     FetchLeagueCallback callback) override;
    void CollectLeagueReward(const std::string& gameUserId, const std::string& leagueId, const std::string& sortKey,
                             const std::optional<std::string>& startSortKey,
                             const std::optional<std::string>& endSortKey,
                             CollectLeagueRewardCallback callback) override;

    // The campaign hash id of the league manager's current campaign, or null.
    std::optional<std::string> GetCurrentLeagueCampaignHashId() const;
    // The game prefix in lower case, as the network keys this game.
    const std::string& GameId() const { return gameId; }

protected:
    // The login's error handler: the client calls it after every failed login.
    void handleKazErrors(const std::vector<KazErrorResponse>& errors);

private:
    // Start's set-up; also done by the first operation when that comes before
    // Start (the platform manager may log in during the frame both start).
    void setUp();
    void run(engine::Routine routine);
    void onLoginCompleted(const std::shared_ptr<kaz::KazUser>& user);
    // Replaces the held user and raises OnKazUserChanged.
    void replaceUser(std::shared_ptr<kaz::KazUser> user);
    std::optional<std::string> heldUserId() const;

    bool setUpDone = false;
    KazDataProvider* kazDataProvider = nullptr;
    std::string gameId;
    bool kazLoginInProgress = false;
    std::int32_t triedLogins = 0;
    bool loginAfterReconnect = false;
    // Answers check it: one that arrives after this component is gone is dropped.
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);
};

}  // namespace kaz
