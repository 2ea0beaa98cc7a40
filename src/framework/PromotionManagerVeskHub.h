#pragma once
// The promotion manager whose promotions are the network's promo campaigns;
// the data manager adds it when the application object has no promotion
// manager.
//
// A promo campaign (type "Promo" with promoData) offers the transaction
// promoData.promoName during its window [startTime, endTime] (Unix seconds of
// the local wall clock). It is eligible while its window runs, the name is a
// known transaction definition and, for onlyOnce, the promotion was never
// had; started, it runs for what is left of the window (counted in save time
// from then on, so a device clock moved later does not stretch it).
//
// The campaigns are the application object's network manager's list, in its
// order; without a network manager or list nothing is offered.
#include <optional>
#include <string>
#include <string_view>

#include "framework/PromotionManager.h"

namespace pryl {

class PromotionManagerVeskHub : public PromotionManager {
public:
    std::optional<std::string> getCampaignId(std::string_view promoName) override;
    std::optional<std::string> checkForNewPromo(SerializedSaveType& saveType, std::string_view promoProperty) override;
    double GetTimeToPromoStart(const SerializedSaveType& saveType, std::string_view promoName) override;
    std::optional<std::string> GetFirstPromoWithoutTransaction() override;

private:
    // Seconds the campaign may still run as a promotion now; 0 when it may not.
    double shouldShowPromo(const SerializedSaveType& saveType, const kaz::KazCampaign& campaign) const;
    // A copy of the network's list: looking up a definition while walking it
    // may sort the network's list in place.
    static Campaigns campaigns();
};

}  // namespace pryl
