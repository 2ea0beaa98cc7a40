#pragma once
// Rewarded videos and the offer wall of the platform manager: analytics
// around each request ("VideoStarted", then the rewarded video or
// "VideoFailed"; "OfferwallOpened"), the game's sound muted while an ad runs,
// and the one answer to each caller.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/IAdProvider.h"

namespace pryl {

class RewardedVideos {
public:
    // The provider used while none is set (the component on the manager's object).
    using DefaultProvider = std::function<IAdProvider&()>;
    explicit RewardedVideos(DefaultProvider defaultProvider);

    // The set provider, else the default one (fetched at the first need).
    IAdProvider& Provider();
    // Not owned; null goes back to the default one.
    void SetProvider(IAdProvider* provider) { adProvider = provider; }
    void StartProvider();
    // The provider has an ad to show now; false before there is a provider.
    bool IsAdAvailableForPlacement(const std::optional<std::string>& placement) const;
    // Reports "VideoStarted", mutes every audio source and asks the provider
    // for a video (without placement: its default one). The callback gets the
    // outcome exactly once, on the main thread; it may come inside this call
    // when no ad can be shown. A request still open is answered as not shown.
    void ShowAd(const std::optional<std::string>& placement, AdShownCallback callback);
    // Sets the mute flag of every audio source in the scene.
    static void MuteAudioSources(bool mute);
    // The placements that used up a premium ad; nothing in this game asks it.
    static bool ConsumesPremiumAd(const std::optional<std::string>& placement);

    bool IsOfferwallAvailable();
    // Reports "OfferwallOpened", then opens the provider's offer wall.
    void OpenOfferwall();
    void FetchOfferwallRewards();

private:
    // The provider's end of the video: analytics, the caller's callback, unmute.
    void onAfterAd(bool success);

    DefaultProvider defaultProvider;
    IAdProvider* adProvider = nullptr;
    AdShownCallback currentAdCallback;
    std::optional<std::string> adPlacement;
    // Answers from a provider that outlives this object see it expired.
    std::shared_ptr<int> adLifeToken = std::make_shared<int>(0);
    // Which request the provider's answer is for: an answer for a request
    // already answered (replaced by a newer one) is dropped.
    std::uint64_t adRequest = 0;
};

}  // namespace pryl
