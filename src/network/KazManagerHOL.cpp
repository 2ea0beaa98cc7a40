/*
 * Fills in the offline network's state in one pass: readiness, the user, then the campaigns. The
 * news signal is raised last, so its handlers find everything in place.
 */
#include "network/KazManagerHOL.h"

#include <cmath>

#include "engine/Json.h"
#include "engine/Settings.h"
#include "framework/PromotionManager.h"

namespace kaz {

std::shared_ptr<KazCampaign> KazManagerHOL::promo(const std::string& promoName, bool onlyOnce,
                                                  std::int64_t startTime, std::int64_t endTime) {
    auto campaign = std::make_shared<KazCampaign>();
    campaign->campaignType = engine::EnumName(CapmaignTypes::Promo);
    campaign->campaignid = "Hardcoded-" + promoName;
    // Both ids come from the name: "StarterPack" gives "Hardcoded-StarterPack".
    campaign->campaignHashId = "Hardcoded-" + promoName;
    campaign->startTime = startTime;
    campaign->endTime = endTime;
    campaign->promoData = std::make_shared<KazPromo>();
    campaign->promoData->promoName = promoName;
    campaign->promoData->onlyOnce = onlyOnce;
    return campaign;
}

void KazManagerHOL::Start() {
    kazIsReady = true;
    kazUser = std::make_shared<kaz::KazUser>();
    kazUser->vip = std::make_shared<KazVIP>();
    kazUser->vip->rank = 4;

    auto& settings = engine::Settings::Main();
    // Written on the first start only; writing it again would restart both timed promotions.
    if (!settings.HasKey(FIRST_START_EPOCH_KEY))
        settings.SetFloat(FIRST_START_EPOCH_KEY, static_cast<float>(pryl::PromotionManager::nowToUnixTime()));
    const float stored = settings.GetFloat(FIRST_START_EPOCH_KEY);
    // A damaged preference counts as a first start now rather than a window at 1970.
    const std::int64_t epoch = std::isfinite(stored) ? static_cast<std::int64_t>(std::trunc(stored))
                                                     : pryl::PromotionManager::nowToUnixTime();

    campaigns = std::make_shared<CampaignList>();
    // Counted from the first start, the starter pack runs from hour 6 to hour 54 (194400 / 3600)
    // and the income promotion from hour 36 to hour 60.
    campaigns->push_back(promo("StarterPack", true, epoch + 21600, epoch + 194400));
    campaigns->push_back(promo("IncomePromo", false, epoch + 129600, epoch + 216000));
    // The announcement ends at the very second the event starts, so one takes over from the other.
    campaigns->push_back(promo("SwordEvent1Announcement", false, 1642040000, 1643472000));
    campaigns->push_back(promo("SwordEvent1", false, 1643472000, 1644508800));
    onKazNewNews();
}

}  // namespace kaz
