#pragma once
// The rewarded videos of the screens: the registered offers, the video in
// progress and the reward after it. A component beside the data manager on
// the application object (Of adds it there); the rewards go through the data
// manager's transactions.
//
// A video is remembered in the stored setting "StartedVideo" (the offer's
// RewardId) from just before the show request until the offer is confirmed,
// and the settings are saved at both ends. When the application is killed
// during a video, the id is still stored at the next run: once the data are
// loaded, in the first frame in which an offer with that id is registered
// (and no video runs), it is settled as a successful video. Storing the id
// before the request means that a video that ends inside the request is
// settled with its own outcome, never later as a success.
//
// Confirming a success consumes one unit of the offer's TransactionId (when
// it has one) and buys one "AdsViewed". When either definition is missing
// nothing is executed, the error is logged and the stored id is forgotten,
// so the offer is not called back again every frame. A failure forgets the
// stored id and shows the video-failed info (stored id, transaction id) when
// info popups may show; a failed video whose offer has gone is forgotten too
// (a rebuilt screen must not get it as a success).
//
// Main thread only; the platform manager answers on the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace pryl {

class DataManager;
class IPlatformManager;
class VideoReward;

class VideoRewardManager : public engine::Component {
public:
    static constexpr const char* ADS_VIEWED = "AdsViewed";

    // The manager beside the data manager, added when missing.
    static VideoRewardManager& Of(DataManager& dataManager);
    // The application object's; null without application object or data manager.
    static VideoRewardManager* Instance();

    VideoRewardManager();
    ~VideoRewardManager() override;

    // Adds the offer at the end; an offer with the same RewardId is removed first.
    void RegisterVideoReward(VideoReward& reward);
    // Shows a video for the offer when the platform has one for its
    // placement; false (nothing changes) otherwise. A video still open for
    // another start is settled first as not shown: every start gets one answer.
    bool StartRewardedVideo(VideoReward& reward);
    // Executes the reward, or reports the failure, and forgets the started video.
    void ConfirmVideoReward(bool success, VideoReward& reward);

    // The registered offers, in registration order.
    const std::vector<VideoReward*>& VideoRewards() const { return videoRewards; }
    bool VideoInProgress() const { return videoInProgress; }

    // Settles a video the application was killed in (see above).
    void Update(float deltaTime) override;

    // An offer that goes away leaves every manager (VideoReward's destructor).
    static void ForgetEverywhere(const VideoReward& reward);

private:
    void onAfterVideo(bool success);
    void executeVideoReward(bool success);
    bool registered(const VideoReward* reward) const;
    DataManager* dataManager() const;
    IPlatformManager* platformManager() const;

    std::vector<VideoReward*> videoRewards;
    bool videoInProgress = false;
    // The start the platform's answer belongs to; a replaced start's is dropped.
    std::uint64_t videoRequest = 0;
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);
};

}  // namespace pryl
