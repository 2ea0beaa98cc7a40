#pragma once
// The rewarded-video button every offering screen model shares (a building's
// and a route's speed video, the offline x2, the global speed boost, the
// daily reward's video claim, the shop's free character pack, the
// characters' experience video).
//
// Play: with the removal of ads bought (the root's state of the moment, else
// the screen's own copy) the reward comes at once without a video: the
// offer's OnAfterVideo(true), then one unit of its TransactionId when it has
// one, as a watched video would give. Otherwise the offer is registered again
// (several screens may offer under one id; only the offer registered last
// hears the end of the video: the one asking) and the video plays when an ad
// is ready, else after the wait with the root's loading indicator
// (VideoLoadingAnimationHelper: up to 10 s, then the no-ad popup). A failed
// or cancelled video comes back as OnAfterVideo(false) through the video
// reward manager.
//
// Made by the offer (which owns it) after the offer can answer its
// RewardId and Placement; registers the offer at once, so a video the
// application was killed in is settled. The owner ticks it (Update) and
// calls Stop when nothing is left to reward. The root and the offer must
// outlive it.
#include <memory>
#include <string>

#include "engine/binding/Property.h"

namespace pryl {
class VideoLoadingAnimationHelper;
class VideoReward;
}  // namespace pryl

namespace qel::display {

class TurnOffAdsContext;
class WorldMapRoot;

class RewardedVideoOffer {
public:
    using RemoveAdsProperty = engine::binding::Property<std::shared_ptr<TurnOffAdsContext>>;

    // root: may be null (no loading indicator, the screen's own remove-ads
    // copy). ownRemoveAds: the screen's bound remove-ads state.
    RewardedVideoOffer(pryl::VideoReward& offer, WorldMapRoot* root, const RemoveAdsProperty& ownRemoveAds);
    ~RewardedVideoOffer();
    RewardedVideoOffer(const RewardedVideoOffer&) = delete;
    RewardedVideoOffer& operator=(const RewardedVideoOffer&) = delete;

    // The video button.
    void Play();
    // The wait for an ad, when one runs.
    void Update(float elapsed);
    // Ends a wait that runs (the loading indicator goes off); no video comes.
    void Stop();
    // The removal of ads is bought.
    bool AdsRemoved() const;

    pryl::VideoLoadingAnimationHelper& Loading() const { return *loading; }

private:
    void registerOffer();
    void grantWithoutVideo();

    pryl::VideoReward& offer;
    WorldMapRoot* root;
    const RemoveAdsProperty& ownRemoveAds;
    std::unique_ptr<pryl::VideoLoadingAnimationHelper> loading;
};

}  // namespace qel::display
