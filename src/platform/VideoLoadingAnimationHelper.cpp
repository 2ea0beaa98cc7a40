/*
 * Plays a rewarded video, or polls for an ad frame by frame until one is ready, the time runs out
 * or the clock has failed. LoadAndPlayVideo either starts the video or sets the waiting flag;
 * UpdateLoading does nothing until that flag is set. Both ways out of a wait go through
 * ResetLoading, which clears the flag, hides the indicator and refills the timer for the next try.
 */
#include "platform/VideoLoadingAnimationHelper.h"

#include <memory>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/GameContext.h"
#include "framework/GenericPopupContext.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "framework/TembricTime.h"
#include "framework/VideoReward.h"
#include "framework/VideoRewardManager.h"
#include "framework/IPlatformManager.h"

namespace pryl {

VideoLoadingAnimationHelper::VideoLoadingAnimationHelper(GameContext* gameContext, VideoReward& videoReward,
                                                         std::string placement)
    : Placement(std::move(placement)), gameContext(gameContext), videoReward(videoReward) {}

// A missing root or platform counts as no ad, so the wait then runs its course and ends in the
// popup.
bool VideoLoadingAnimationHelper::adAvailable() const {
    auto* main = PrylMain<>::Instance();
    auto* platform = main ? main->Platform() : nullptr;
    return platform && platform->IsAdAvailableForPlacement(Placement);
}

void VideoLoadingAnimationHelper::startVideo() {
    if (auto* videos = VideoRewardManager::Instance()) videos->StartRewardedVideo(videoReward);
}

void VideoLoadingAnimationHelper::LoadAndPlayVideo() {
    if (adAvailable()) {
        startVideo();
    } else {
        StartWaitingForVideo();
    }
}

// The timer is not touched here, so a second tap during a wait does not prolong it.
void VideoLoadingAnimationHelper::StartWaitingForVideo() {
    waitForVideoAvailable = true;
    if (gameContext) gameContext->IsLoading = true;
}

void VideoLoadingAnimationHelper::ResetLoading() {
    waitForVideoAvailable = false;
    if (gameContext) gameContext->IsLoading = false;
    waitTimer = waitingUpperLimit;
}

void VideoLoadingAnimationHelper::UpdateLoading(float) {
    if (!waitForVideoAvailable) return;
    if (adAvailable()) {
        // Reset comes first: with the flag still set, the next frame could start the video again.
        ResetLoading();
        startVideo();
        return;
    }
    waitTimer -= engine::Time::unscaledDeltaTime();
    const bool clockFailed = TembricTime::HasInstance() && TembricTime::Instance().failed;
    // The limit must be passed, not just reached: with frames of 0.5 s the twentieth brings the
    // timer to 0 and the twenty-first ends the wait. The ad check above runs first, so an ad that
    // turns up on the last frame still plays.
    if (waitTimer < 0 || clockFailed) {
        ResetLoading();
        showNoAdPopup();
    }
}

void VideoLoadingAnimationHelper::showNoAdPopup() {
    PopupManager* popups = gameContext ? gameContext->PopupManager() : nullptr;
    if (!popups && PrylMain<>::Instance()) popups = PrylMain<>::Instance()->PopupManager();
    if (!popups) {
        engine::Log::Warning("VideoLoadingAnimationHelper: no popup manager to say no ad is available");
        return;
    }
    popups->OpenPopup(GenericPopupContext::PopupName,
                      std::make_shared<GenericPopupContext>(popups, "GenericNoAdAvailableTitle",
                                                            "GenericNoAdAvailableText"));
}

}  // namespace pryl
