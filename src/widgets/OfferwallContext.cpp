/*
 * Recomputes the tile's state in one pass, CheckAvailability, run by the constructor and by each
 * Update, so a new tile is filled before its first tick. The two commands go straight to the
 * platform manager and do nothing without one.
 */
#include "widgets/OfferwallContext.h"

#include "framework/AppManagers.h"
#include "framework/Constants.h"
#include "framework/LocaHelper.h"
#include "framework/PromotionFacade.h"
#include "framework/PrylMain.h"
#include "platform/PlatformManager.h"

namespace pryl {

OfferwallContext::OfferwallContext() { CheckAvailability(); }

void OfferwallContext::Update(float) { CheckAvailability(); }

void OfferwallContext::CheckAvailability() {
    auto* p = AppPlatformManager();
    // The remote flag is asked only when there is an offer wall to show.
    const bool available = p && p->IsOfferwallAvailable();
    ShowOfferwall = available && Constants::Instance().GetRemoteBool("ShowOfferwall", true, false);
    auto* promotions = PromotionFacade::Instance();
    // True only with a non-null promotions, which the block below relies on when it asks for the
    // time left.
    PromoRunning = ShowOfferwall && promotions && promotions->GetCurrentPromo("IsOfferwallPromo").has_value();
    if (PromoRunning) {
        // Set before the description, which is built from this text. Once no promotion runs, the
        // last time stays in place.
        TimeUntilNextChange = LocaHelper::AsTimeString(promotions->GetRemainingPromoTime("OfferwallPromo"), true,
                                                       false, false);
        Description = LocaHelper::TranslateOrKey("OfferwallPromoDescription") + "<br>" +
                      LocaHelper::FormatTranslated("SpecialOfferEndsIn", {TimeUntilNextChange.Get()});
    } else {
        Description = LocaHelper::TranslateOrKey("OfferwallDescription");
    }
}

void OfferwallContext::OpenOfferwall() {
    if (auto* p = AppPlatformManager()) p->OpenOfferwall();
}

void OfferwallContext::FetchOfferwallRewards() {
    if (auto* p = AppPlatformManager()) p->FetchOfferwallRewards();
}

}  // namespace pryl
