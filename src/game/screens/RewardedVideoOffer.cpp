/*
 * Decides at each press whether a reward comes at once or through a video. Play asks AdsRemoved
 * first; a yes grants directly and leaves the loading helper alone, a no registers the offer again
 * and hands over to the helper. The helper's waitForVideoAvailable flag is the shared state:
 * Update and Stop act while it is set and do nothing otherwise.
 */
#include "game/screens/RewardedVideoOffer.h"

#include "engine/Log.h"
#include "framework/TransactionEngine.h"
#include "framework/VideoReward.h"
#include "framework/VideoRewardManager.h"
#include "game/screens/ScreenData.h"
#include "game/screens/TurnOffAdsContext.h"
#include "game/screens/WorldMapRoot.h"
#include "platform/VideoLoadingAnimationHelper.h"

namespace qel::display {

RewardedVideoOffer::RewardedVideoOffer(pryl::VideoReward& offer, WorldMapRoot* root,
                                       const RemoveAdsProperty& ownRemoveAds)
    : offer(offer),
      root(root),
      ownRemoveAds(ownRemoveAds),
      loading(std::make_unique<pryl::VideoLoadingAnimationHelper>(root ? root->FrameworkContext() : nullptr, offer,
                                                                 offer.Placement())) {
    registerOffer();
}

RewardedVideoOffer::~RewardedVideoOffer() = default;

void RewardedVideoOffer::registerOffer() {
    if (auto* videos = pryl::VideoRewardManager::Instance()) videos->RegisterVideoReward(offer);
}

bool RewardedVideoOffer::AdsRemoved() const {
    // The root's state now: a prestige gives the root a new remove-ads model.
    auto removeAds = root ? root->RemoveAds() : nullptr;
    // The screen's own copy counts when the root or its model is null, not when the root's model
    // says not bought.
    if (!removeAds) removeAds = ownRemoveAds.Get();
    return removeAds && removeAds->Bought.Get();
}

void RewardedVideoOffer::Play() {
    if (AdsRemoved()) {
        grantWithoutVideo();
        return;
    }
    registerOffer();
    loading->LoadAndPlayVideo();
}

void RewardedVideoOffer::grantWithoutVideo() {
    // The callback runs before TransactionId is read, so the id is the one the offer gives after
    // it; an offer without an id ends here.
    offer.OnAfterVideo(true);
    const auto transaction = offer.TransactionId();
    if (!transaction || transaction->empty()) return;
    auto* data = LoadedTransactions();
    if (data && data->ContainsTransactionDefinition(*transaction)) data->ExecuteTransaction(*transaction, false, true, 1);
    else engine::Log::Warning("Rewarded video: no transaction definition " + *transaction);
}

void RewardedVideoOffer::Update(float elapsed) {
    if (loading->waitForVideoAvailable) loading->UpdateLoading(elapsed);
}

void RewardedVideoOffer::Stop() {
    if (loading->waitForVideoAvailable) loading->ResetLoading();
}

}  // namespace qel::display
