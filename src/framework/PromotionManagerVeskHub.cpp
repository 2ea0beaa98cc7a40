/*
 * Turns the network's promo campaigns into promotions, walking a copy of the campaign list for
 * each question and answering from the first entry that fits. Starting a promotion goes through
 * one eligibility check, which yields the seconds left in the campaign's window; these are added
 * to the save's own time to give the promotion's end. The other queries do without that check, so
 * they can also answer for campaigns that have not begun or whose transaction is unknown.
 */
#include "framework/PromotionManagerVeskHub.h"

#include "engine/Log.h"
#include "framework/TransactionEngine.h"
#include "framework/SerializedSaveType.h"
#include "framework/kaz/KazCampaign.h"
#include "framework/kaz/KazManager.h"

namespace pryl {

namespace {

// The pointer looks into the campaign and is valid only while the campaign lives unchanged; null
// means that it offers no promotion.
const std::string* promoNameOf(const kaz::KazCampaign& campaign) {
    if (!campaign.IsPromo() || !campaign.promoData->promoName) return nullptr;
    return &*campaign.promoData->promoName;
}

}  // namespace

PromotionManager::Campaigns PromotionManagerVeskHub::campaigns() {
    auto* network = networkManager();
    auto* list = network ? network->Campaigns() : nullptr;
    return list ? *list : Campaigns{};
}

double PromotionManagerVeskHub::shouldShowPromo(const SerializedSaveType& saveType,
                                                const kaz::KazCampaign& campaign) const {
    const std::string* name = promoNameOf(campaign);
    if (!name || !isKnownTransaction(*name)) return 0;
    if (campaign.promoData->onlyOnce && HadPromo(saveType, *name)) return 0;
    return static_cast<double>(campaign.RemainingTime(nowToUnixTime()));
}

std::optional<std::string> PromotionManagerVeskHub::checkForNewPromo(SerializedSaveType& saveType,
                                                                     std::string_view promoProperty) {
    for (const auto& campaign : campaigns()) {
        if (!campaign) continue;
        const double eligible = shouldShowPromo(saveType, *campaign);
        if (eligible <= 0) continue;
        const std::string name = *promoNameOf(*campaign);
        if (!hasProperty(name, promoProperty)) continue;
        engine::Log::Info("Start promo " + name + " with duration " + std::to_string(static_cast<long long>(eligible)));
        if (campaign->campaignid && !campaign->campaignid->empty())
            if (auto* network = networkManager())
                network->TrackEngagementEvent(kaz::EngagementTrackingType::promo_started, {*campaign->campaignid});
        // The end is in save time: at save time 5000 with 600 seconds of the window left, the
        // promotion ends at 5600.
        return startPromo(saveType, name, saveType.LastUpdateTime() + eligible);
    }
    return std::nullopt;
}

std::optional<std::string> PromotionManagerVeskHub::getCampaignId(std::string_view promoName) {
    for (const auto& campaign : campaigns()) {
        if (!campaign) continue;
        const std::string* name = promoNameOf(*campaign);
        // A popup campaign is found by its own id, a promo campaign by its promotion name; the
        // first match ends the search even when it has no id.
        const bool matches = (name && *name == promoName) ||
                             (campaign->IsPopup() && campaign->campaignid && *campaign->campaignid == promoName);
        if (matches) return campaign->campaignid;
    }
    return std::nullopt;
}

double PromotionManagerVeskHub::GetTimeToPromoStart(const SerializedSaveType& saveType, std::string_view promoName) {
    const std::int64_t now = nowToUnixTime();
    for (const auto& campaign : campaigns()) {
        if (!campaign) continue;
        const std::string* name = promoNameOf(*campaign);
        if (!name || *name != promoName) continue;
        if (campaign->promoData->onlyOnce && HadPromo(saveType, *name)) return 0;
        // A campaign of this name that has already begun is passed over, so a later entry can
        // still answer. With now at 1000 and a start of 1600 the result is 600.
        if (now < campaign->startTime) return static_cast<double>(campaign->startTime - now);
    }
    return 0;
}

std::optional<std::string> PromotionManagerVeskHub::GetFirstPromoWithoutTransaction() {
    // Before the definitions are loaded every name would look unknown.
    auto* data = dataManager();
    if (!data || !data->CurrentData) return std::nullopt;
    for (const auto& campaign : campaigns()) {
        if (!campaign) continue;
        const std::string* name = promoNameOf(*campaign);
        if (name && !name->empty() && !isKnownTransaction(*name)) return *name;
    }
    return std::nullopt;
}

}  // namespace pryl
