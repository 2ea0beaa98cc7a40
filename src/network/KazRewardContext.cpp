/*
 * Copies one rank's values into bound properties, each benefit key becoming a context of its own
 * in the given order; a tap passes the row itself to the hub's popup manager.
 */
#include "network/KazRewardContext.h"

#include "network/KazContext.h"

namespace kaz {

KazRewardContext::KazRewardContext(bool unlocked, int points, int rank, const std::string& rankName,
                                   const std::string& image, const std::vector<std::string>& rewards, KazHubLink hub)
    : hub(std::move(hub)) {
    Unlocked = unlocked;
    RankPoints = points;
    Rank = rank;
    RankName = rankName;
    Image = image;
    for (const auto& key : rewards) Rewards.Add(std::make_shared<pryl::StringContext>(key));
}

void KazRewardContext::openReward() {
    // Looked up on each tap; without hub or popup manager the tap does nothing.
    auto* kaz = hub.Get();
    auto* popups = kaz ? kaz->HubPopupManager() : nullptr;
    if (!popups) return;
    popups->OpenPopup(PopupName, weak_from_this().lock());
}

}  // namespace kaz
