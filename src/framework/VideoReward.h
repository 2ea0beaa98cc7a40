#pragma once
// A screen model's offer of a rewarded video. It registers with the video
// reward manager when it is built (VideoRewardManager::RegisterVideoReward);
// a later offer with the same RewardId replaces it. An offer that goes away
// takes itself off every manager, so a discarded screen model is never
// called back.
#include <optional>
#include <string>

namespace pryl {

class VideoReward {
public:
    VideoReward() = default;
    VideoReward(const VideoReward&) = delete;
    VideoReward& operator=(const VideoReward&) = delete;

    // Unique among registered offers; stored while its video runs.
    virtual std::string RewardId() const = 0;
    // The ad placement handed to the platform manager.
    virtual std::string Placement() const = 0;
    // Consumed once per successful video; none or empty for none (the
    // default: the offer grants its reward in OnAfterVideo).
    virtual std::optional<std::string> TransactionId() const { return std::nullopt; }
    // True: the offer confirms the reward itself (ConfirmVideoReward) after
    // OnAfterVideo, and must guard against OnAfterVideo coming again.
    virtual bool WaitForConfirmation() const { return false; }
    // The video has ended; called before the reward's transaction runs.
    virtual void OnAfterVideo(bool success) = 0;

protected:
    ~VideoReward();
};

}  // namespace pryl
