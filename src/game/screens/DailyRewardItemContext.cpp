/*
 * Resolves a resource id into a title and icon once, at construction, while the collected and VIP
 * states are read again on every Update.
 */
#include "game/screens/DailyRewardItemContext.h"

#include "engine/Log.h"
#include "game/Definitions.h"
#include "game/screens/DailyRewardContext.h"
#include "game/screens/DailyRewardDayContext.h"

namespace qel::display {

DailyRewardItemContext::DailyRewardItemContext(DailyRewardDayContext* day, const std::string& resourceId, int amount,
                                               bool isVip)
    : day(day) {
    // False while the day's constructor is building its lines, since the day's flag still has its
    // default; Update keeps it current afterwards.
    HasBeenCollected = day && day->IsAlreadyClaimed.Get();
    if (const auto* resource = Definitions::RESOURCES.Find(resourceId)) {
        Title = resource->Title;
        Icon = resource->Icon;
    } else {
        // Design data without a display entry: the reward is still paid.
        engine::Log::Error("DailyReward: no resource definition for " + resourceId);
        Title = resourceId;
    }
    // Set whether or not the resource was found, so an unknown reward still shows its amount.
    Amount = amount;
    IsVip = isVip;
}

void DailyRewardItemContext::Update(float) {
    HasBeenCollected = day && day->IsAlreadyClaimed.Get();
    VipReached = !IsVip.Get() || DailyRewardContext::VipRank() > 0;
}

void DailyRewardItemContext::OpenKazVip() {
    if (day) day->OpenKazVip();
}

}  // namespace qel::display
