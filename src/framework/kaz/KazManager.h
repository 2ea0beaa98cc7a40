#pragma once
// The cross-game network facade, a component of the application object: the
// signed-in network user, the campaigns, a readiness flag, the events screens
// follow, and the network operations. The start-up takes the one on the
// application object (of any subclass) or adds the online implementation,
// KazManagerImpl.
//
// This base is a network that never answers: no user, not ready, no
// campaigns; every operation does nothing and calls no callback, except the
// league operations, which answer their failure value at once.
//
// Main thread only: the events are raised synchronously from the answers, in
// the order the operations document.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/OrderedMap.h"
#include "engine/Signal.h"
#include "framework/kaz/EngagementTrackingType.h"
#include "framework/kaz/KazCampaign.h"
#include "framework/kaz/KazRequests.h"
#include "framework/kaz/KazResponses.h"
#include "framework/kaz/KazTrackingEvent.h"
#include "framework/kaz/KazUser.h"

namespace kaz {

class KazManager : public engine::Component {
public:
    using CampaignList = std::vector<std::shared_ptr<KazCampaign>>;
    using LeagueTable = std::vector<KazFetchLeagueResponseItem>;
    using KazUserCallback = std::function<void(std::shared_ptr<kaz::KazUser>)>;
    using BoolCallback = std::function<void(bool)>;
    using IntCallback = std::function<void(std::int32_t)>;
    using FloatCallback = std::function<void(float)>;
    using JoinLeagueCallback = std::function<void(std::shared_ptr<KazJoinLeagueResponse>)>;
    using FetchLeagueCallback = std::function<void(std::shared_ptr<LeagueTable>)>;
    using CollectLeagueRewardCallback = std::function<void(std::shared_ptr<KazCollectLeagueRewardResponse>)>;

    // The protocol version sent in every request.
    static constexpr const char* VESKHUB_API_VERSION = KazOperationalRequest::VESKHUB_API_VERSION;

    // The signed-in network user, or null.
    const std::shared_ptr<kaz::KazUser>& KazUser() const { return kazUser; }
    // A login has succeeded and no failure was handled since.
    bool KazIsReady() const { return kazIsReady; }
    // The campaigns last fetched, in the back end's order; null before the
    // first list arrived.
    CampaignList* Campaigns() { return campaigns.get(); }

    // ---- operations (the base does nothing) -----------------------------------
    // isRetry: the login follows an authentication failure.
    virtual void Login(bool /*isRetry*/) {}
    // Adds a save slot of this game to the network user; the callback gets the
    // user as the back end now holds it, or null.
    virtual void AddGame(const std::string& /*gameUserId*/, const std::string& /*authToken*/,
                         const std::optional<KazMeta>& /*meta*/, KazUserCallback /*callback*/) {}
    // Reports this game's save slot of the user (id and metadata).
    virtual void UpdateGame(const std::string& /*gameUserId*/,
                            const engine::OrderedMap<std::string, std::string>& /*meta*/) {}
    virtual void DeleteGame(const std::string& /*gameUserId*/) {}
    // Asks the back end for news; a fresh list raises OnKazNewNews.
    virtual void GetNews() {}
    virtual void DeleteKazAccount(BoolCallback /*callback*/) {}
    virtual void RequestConversionValue(float /*adRevenue*/, const std::optional<std::string>& /*iapCurrency*/,
                                        float /*iapRevenue*/, IntCallback /*callback*/) {}
    virtual void RequestPredictionValue(FloatCallback /*callback*/) {}
    virtual void TrackEvent(const std::string& /*eventName*/, const KazAttributes& /*attributes*/) {}
    virtual void TrackEngagementEvent(EngagementTrackingType, const std::vector<std::string>& /*campaignIds*/) {}
    virtual void DeleteLocalCampaigns() {}
    // The league operations of this base answer at once with their failure
    // value (an error text, null), so a caller waiting for the answer is not
    // left waiting.
    virtual void JoinLeague(const std::string& /*gameUserId*/, const std::string& /*leagueId*/,
                            JoinLeagueCallback callback) {
        if (!callback) return;
        auto response = std::make_shared<KazJoinLeagueResponse>();
        response->error = "The network is not available";
        callback(response);
    }
    virtual void FetchLeague(const std::string& /*leagueId*/, const std::string& /*sortKey*/,
                             const std::optional<std::string>& /*startSortKey*/,
                             const std::optional<std::string>& /*endSortKey*/, FetchLeagueCallback callback) {
        if (callback) callback(nullptr);
    }
    virtual void CollectLeagueReward(const std::string& /*gameUserId*/, const std::string& /*leagueId*/,
                                     const std::string& /*sortKey*/, const std::optional<std::string>& /*startSortKey*/,
                                     const std::optional<std::string>& /*endSortKey*/,
                                     CollectLeagueRewardCallback callback) {
        if (callback) callback(nullptr);
    }

    // ---- events ------------------------------------------------------------------
    // A fresh campaign list has arrived.
    engine::Signal<> OnKazNewNews;
    // After each login, with the user.
    engine::Signal<const std::shared_ptr<kaz::KazUser>&> OnKazUserAvailable;
    // The held user was replaced: (user, old user).
    engine::Signal<const std::shared_ptr<kaz::KazUser>&, const std::shared_ptr<kaz::KazUser>&> OnKazUserChanged;

protected:
    void onKazUserAvailable(const std::shared_ptr<kaz::KazUser>& user) { OnKazUserAvailable.Emit(user); }
    void onKazUserChanged(const std::shared_ptr<kaz::KazUser>& user, const std::shared_ptr<kaz::KazUser>& oldUser) {
        OnKazUserChanged.Emit(user, oldUser);
    }
    void onKazNewNews() { OnKazNewNews.Emit(); }

    std::shared_ptr<kaz::KazUser> kazUser;
    bool kazIsReady = false;
    std::shared_ptr<CampaignList> campaigns;
};

}  // namespace kaz
