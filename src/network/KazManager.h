#pragma once
// The cross-game network facade, a component of the application object: the
// signed-in network user, the campaigns, news, and the game's save slots on
// the network. The start-up takes the one on the application object (of any
// subclass) or adds the online implementation, KazManagerImpl.
//
// This base is a network that never answers: no user, not ready, no
// campaigns; its calls do nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/OrderedMap.h"
#include "engine/Signal.h"
#include "network/EngagementTrackingType.h"
#include "network/KazCampaign.h"
#include "network/KazUser.h"

namespace kaz {

class KazManager : public engine::Component {
public:
    using CampaignList = std::vector<std::shared_ptr<KazCampaign>>;

    // The signed-in network user, or null.
    const std::shared_ptr<kaz::KazUser>& KazUser() const { return kazUser; }
    // Start-up and login have finished.
    bool KazIsReady() const { return kazIsReady; }
    // The campaigns last fetched or read from the cache; null before the
    // first fetch. Sorted in place by the campaign lookups.
    CampaignList* Campaigns() { return campaigns.get(); }

    // Asks the back end for news; the answer raises OnKazNewNews.
    virtual void GetNews() {}
    virtual void TrackEngagementEvent(EngagementTrackingType, const std::vector<std::string>& /*campaignIds*/) {}
    // Reports this game's save slot of the user (id and metadata).
    virtual void UpdateGame(const std::string& /*gameUserId*/,
                            const engine::OrderedMap<std::string, std::string>& /*meta*/) {}

    // A fresh campaign list has arrived.
    engine::Signal<> OnKazNewNews;
    // After each login, with the user.
    engine::Signal<const std::shared_ptr<kaz::KazUser>&> OnKazUserAvailable;
    // The user changed: (user, old user).
    engine::Signal<const std::shared_ptr<kaz::KazUser>&, const std::shared_ptr<kaz::KazUser>&> OnKazUserChanged;

protected:
    std::shared_ptr<kaz::KazUser> kazUser;
    bool kazIsReady = false;
    std::shared_ptr<CampaignList> campaigns;
};

}  // namespace kaz
