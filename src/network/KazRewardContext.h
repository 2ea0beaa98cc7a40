#pragma once
// One VIP rank row of the hub's VIP tab: its number, name key, threshold,
// icon, whether the user has reached it, and its benefits (localisation keys,
// in display order). Tapping it opens the popup "KazVIPReward" on the hub's
// popup manager with the row as its model. Always held by a shared_ptr.
#include <memory>
#include <string>
#include <vector>

#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "network/KazHubLink.h"
#include "network/StringContext.h"

namespace kaz {

class KazRewardContext : public pryl::UpdatedContext, public std::enable_shared_from_this<KazRewardContext> {
public:
    static constexpr const char* PopupName = "KazVIPReward";

    KazRewardContext(bool unlocked, int points, int rank, const std::string& rankName, const std::string& image,
                     const std::vector<std::string>& rewards, KazHubLink hub);

    engine::binding::Property<int> Rank{this, "Rank", 0};
    engine::binding::Property<std::string> RankName{this, "RankName"};
    engine::binding::Property<bool> Unlocked{this, "Unlocked", false};
    engine::binding::Property<std::string> Image{this, "Image"};
    engine::binding::Property<int> RankPoints{this, "RankPoints", 0};
    engine::binding::Collection<std::shared_ptr<pryl::StringContext>> Rewards{this, "Rewards"};

    engine::binding::Command OnOpenReward{this, "OnOpenReward", [this] { openReward(); }};

    void Update(float) override {}

private:
    void openReward();

    KazHubLink hub;
};

}  // namespace kaz
