#pragma once
// The hub's VIP tab for one network user: the user's points, the current and
// the next rank with their icons, a progress bar (all points against the next
// threshold) and the four rank rows. Ranks are 1 to 4; 0 is no rank yet.
//
// What the back end may send that the tables do not cover is shown soundly:
// a user without a VIP record stands at rank 0 with no points (the next
// threshold is rank 1's); a rank below 0 counts as 0 and one above 4 as 4;
// a next threshold of 0 or below (other than -1, the top rank's) shows a full
// bar instead of an infinite or undefined one. Each is logged as a warning.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "network/KazHubTabContext.h"
#include "network/KazRewardContext.h"

namespace kaz {

class KazVIPContext : public KazHubTabContext {
public:
    static constexpr int RankCount = 4;
    static constexpr const char* InstructionsPopupName = "KazVIPInstructions";

    struct RankEntry {
        int Threshold;
        const char* Icon;
        std::vector<std::string> Benefits;
        std::vector<std::string> BraskBenefits;
    };

    KazVIPContext(std::shared_ptr<KazUser> user, KazHubLink hub);

    engine::binding::Property<int> CurrentPoints{this, "CurrentPoints", 0};
    engine::binding::Property<int> LastLevelPoints{this, "LastLevelPoints", 0};
    engine::binding::Property<int> NextLevelPoints{this, "NextLevelPoints", 0};
    engine::binding::Property<bool> NextDisplayed{this, "NextDisplayed", false};
    engine::binding::Property<double> LevelProgress{this, "LevelProgress", 0.0};
    engine::binding::Property<std::string> LastImage{this, "LastImage"};
    engine::binding::Property<std::string> NextImage{this, "NextImage"};
    engine::binding::Property<bool> ShowFirstIcon{this, "ShowFirstIcon", false};
    engine::binding::Collection<std::shared_ptr<KazRewardContext>> Rewards{this, "Rewards"};

    engine::binding::Command OpenVipInstructions{this, "OpenVipInstructions", [this] { openInstructions(); }};

    void SetKazUser(std::shared_ptr<KazUser> user);

    // The four ranks, rank 1 first.
    static const std::array<RankEntry, RankCount>& Ranks();

private:
    void openInstructions();
};

}  // namespace kaz
