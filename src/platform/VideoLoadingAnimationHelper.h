#pragma once
// Owned by a screen model that offers a rewarded video: plays the video at
// once when an ad is ready, else shows the root's loading indicator and waits
// up to 10 s of unscaled frame time for one. No ad in that time (or at once
// when the trusted clock has failed): the "Generic" popup with
// "GenericNoAdAvailableTitle" / "GenericNoAdAvailableText".
//
// The owner calls UpdateLoading every frame; the reward comes later through
// the offer's OnAfterVideo (VideoRewardManager). The root screen model and the
// offer must outlive the helper (the owner is the offer).
#include <optional>
#include <string>

namespace pryl {

class GameContext;
class VideoReward;

class VideoLoadingAnimationHelper {
public:
    static constexpr float WaitingUpperLimit = 10.0f;

    // gameContext may be null (no loading indicator, no popup manager of its own).
    VideoLoadingAnimationHelper(GameContext* gameContext, VideoReward& videoReward, std::string placement);

    std::string Placement;
    // Waiting for an ad to become ready.
    bool waitForVideoAvailable = false;

    void LoadAndPlayVideo();
    // elapsed is the game's; the wait counts the frame's unscaled time.
    void UpdateLoading(float elapsed);
    void ResetLoading();

    float WaitTimer() const { return waitTimer; }

private:
    void StartWaitingForVideo();
    bool adAvailable() const;
    void startVideo();
    void showNoAdPopup();

    GameContext* gameContext;
    VideoReward& videoReward;
    float waitingUpperLimit = WaitingUpperLimit;
    float waitTimer = WaitingUpperLimit;
};

}  // namespace pryl
