#pragma once
// The offer-wall tile of the shop: shown while the ad provider has the offer
// wall and the remote flag "ShowOfferwall" is on; while an "IsOfferwallPromo"
// promotion runs, it shows the time left of "OfferwallPromo". Ticked by its
// owner (availability is checked every frame).
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace pryl {

class OfferwallContext : public UpdatedContext {
public:
    OfferwallContext();

    engine::binding::Property<bool> ShowOfferwall{this, "ShowOfferwall", false};
    engine::binding::Property<bool> PromoRunning{this, "PromoRunning", false};
    engine::binding::Property<std::string> TimeUntilNextChange{this, "TimeUntilNextChange"};
    engine::binding::Property<std::string> Description{this, "Description"};
    engine::binding::Command OpenOfferwallCommand{this, "OpenOfferwall", [this] { OpenOfferwall(); }};
    engine::binding::Command FetchOfferwallRewardsCommand{this, "FetchOfferwallRewards",
                                                          [this] { FetchOfferwallRewards(); }};

    void CheckAvailability();
    void Update(float elapsed) override;
    void OpenOfferwall();
    void FetchOfferwallRewards();
};

}  // namespace pryl
