/*
 * Derives all that the VIP tab shows from one user record. The constructor and later updates share
 * SetKazUser, which stores the user, sets the points and the progress, and then rebuilds the
 * reward rows and picks the two icons from the fixed table in Ranks. The instructions popup is
 * reached separately, through the hub link.
 */
#include "network/KazVIPContext.h"

#include <algorithm>

#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/kaz/KazUser.h"
#include "network/KazContext.h"

namespace kaz {

namespace {

constexpr const char* BraskPrefix = "brask";

// The prefix must match exactly, with no lower-casing first; without constants or a prefix the
// ordinary benefits are shown.
bool braskBenefits() {
    return pryl::Constants::HasInstance() &&
           pryl::Constants::Instance().GetRemoteString("GamePrefix", false, true) ==
               std::optional<std::string>(BraskPrefix);
}

}  // namespace

// Rank n sits at index n - 1, so rank 3 is ranks[2]. The table is built on the first call and
// shared after that, so references into it stay valid.
const std::array<KazVIPContext::RankEntry, KazVIPContext::RankCount>& KazVIPContext::Ranks() {
    static const std::array<RankEntry, RankCount> ranks = {{
        {100, "VIP/VIP_Icon_Rank_1_Bronze_512", {"KazRank1Benefit1", "KazRank1Benefit2"},
         {"AltKazRank1Benefit1", "AltKazRank1Benefit2", "AltKazRank1Benefit3"}},
        {500, "VIP/VIP_Icon_Rank_2_Silver_512", {"KazRank2Benefit1", "KazRank2Benefit2"},
         {"AltKazRank2Benefit1", "KazRank2Benefit2"}},
        {1000, "VIP/VIP_Icon_Rank_3_Gold_512", {"KazRank3Benefit1", "KazRank3Benefit2"},
         {"AltKazRank3Benefit1", "KazRank3Benefit2"}},
        {5000, "VIP/VIP_Icon_Rank_4_Platinum_512", {"KazRank4Benefit1"}, {"AltKazRank4Benefit1", "KazRank4Benefit1"}},
    }};
    return ranks;
}

// The base gets a copy and the move comes only in the body; moved earlier, the user would be null
// in SetKazUser and show as having no rank.
KazVIPContext::KazVIPContext(std::shared_ptr<KazUser> user, KazHubLink hub) : KazHubTabContext(user, std::move(hub)) {
    SetKazUser(std::move(user));
}

void KazVIPContext::SetKazUser(std::shared_ptr<KazUser> user) {
    StoreUser(user);
    const auto& ranks = Ranks();
    KazVIP vip;
    if (user && user->vip) {
        vip = *user->vip;
    } else {
        engine::Log::Warning("KazVIPContext: the network user has no VIP record; shown as no rank yet");
        vip.pointsNextRank = ranks[0].Threshold;
    }
    int rank = vip.rank;
    // The icon choice below indexes the table with this value, so it must be within 0 to 4 from
    // here on: 7 becomes 4 and -2 becomes 0.
    if (rank < 0 || rank > RankCount) {
        engine::Log::Warning("KazVIPContext: VIP rank " + std::to_string(rank) + " is outside 0 to " +
                             std::to_string(RankCount) + "; shown as the nearest");
        rank = std::clamp(rank, 0, RankCount);
    }

    CurrentPoints = vip.points;
    LastLevelPoints = vip.pointsCurrentRank;
    NextLevelPoints = vip.pointsNextRank;
    NextDisplayed = NextLevelPoints.Get() != -1;
    // Tested before the check for 0 or below, which would otherwise catch -1 as well and log a
    // warning for every top-rank user.
    if (!NextDisplayed) {
        LevelProgress = 1.0;
    } else if (NextLevelPoints.Get() <= 0) {
        // No threshold to measure against: the next rank counts as reached.
        engine::Log::Warning("KazVIPContext: next VIP threshold " + std::to_string(NextLevelPoints.Get()) +
                             "; the bar is shown full");
        LevelProgress = 1.0;
    } else {
        // Measured from zero and not from the current rank's threshold: 750 points towards 1000
        // give 0.75. Without the casts the integer division would give 0.
        LevelProgress = static_cast<double>(CurrentPoints.Get()) / static_cast<double>(NextLevelPoints.Get());
    }

    Rewards.Clear();
    ShowFirstIcon = true;
    const bool brask = braskBenefits();
    for (int number = 1; number <= RankCount; ++number) {
        const auto& entry = ranks[static_cast<std::size_t>(number - 1)];
        // The first argument marks the ranks reached: at rank 2 it is true for rows 1 and 2 and
        // false for 3 and 4.
        Rewards.Add(std::make_shared<KazRewardContext>(number <= rank, entry.Threshold, number,
                                                       "KazRank" + std::to_string(number), entry.Icon,
                                                       brask ? entry.BraskBenefits : entry.Benefits, Hub()));
    }
    if (rank == 0) {
        ShowFirstIcon = false;
        LastImage = std::string();
        NextImage = ranks[0].Icon;
    } else if (rank == RankCount) {
        // The top rank has no entry after it, and ranks[4] would be past the end, so both icons
        // are its own.
        LastImage = ranks[RankCount - 1].Icon;
        NextImage = ranks[RankCount - 1].Icon;
    } else {
        // The current rank is at rank - 1 and the next at rank: rank 2 shows the silver icon, then
        // the gold one.
        LastImage = ranks[static_cast<std::size_t>(rank - 1)].Icon;
        NextImage = ranks[static_cast<std::size_t>(rank)].Icon;
    }
}

void KazVIPContext::openInstructions() {
    auto* kaz = Hub().Get();
    auto* popups = kaz ? kaz->HubPopupManager() : nullptr;
    if (popups) popups->OpenPopup(InstructionsPopupName, nullptr);
}

}  // namespace kaz
