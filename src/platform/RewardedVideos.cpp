/*
 * Runs rewarded videos between a caller and the ad provider, and passes offer-wall calls on.
 * ShowAd stores the callback and the placement, mutes the sound and asks the provider; the
 * provider's answer reaches onAfterAd, which reports it, clears that state and then informs the
 * caller. The stored callback doubles as the mark that a request is open, and the request number
 * tells a current answer from an outdated one.
 */
#include "platform/RewardedVideos.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/Json.h"
#include "engine/Log.h"
#include "framework/Tracking.h"
#include "platform/AudioSource.h"

namespace pryl {

namespace {
TrackingParameters placementParameter(const std::optional<std::string>& placement) {
    TrackingParameters parameters;
    parameters.Set("placement", placement.value_or("None"));
    return parameters;
}
}  // namespace

RewardedVideos::RewardedVideos(DefaultProvider defaultProvider) : defaultProvider(std::move(defaultProvider)) {}

void RewardedVideos::StartProvider() {
    // Filled only while null, so a provider from SetProvider stays in use; after
    // SetProvider(nullptr) the next need asks the default function again.
    if (!adProvider) adProvider = &defaultProvider();
}

IAdProvider& RewardedVideos::Provider() {
    StartProvider();
    return *adProvider;
}

bool RewardedVideos::IsAdAvailableForPlacement(const std::optional<std::string>& placement) const {
    return adProvider && adProvider->IsAdAvailableForPlacement(placement);
}

void RewardedVideos::ShowAd(const std::optional<std::string>& placement, AdShownCallback callback) {
    if (currentAdCallback) {
        // Every request gets its one answer: the open one was not shown.
        engine::Log::Warning("Show ad for placement " + placement.value_or("") + " while one for " +
                             adPlacement.value_or("") + " is open: that one is answered as not shown");
        // Must run before the new request is stored, because onAfterAd reports the old placement
        // and empties both fields.
        onAfterAd(false);
    }
    // Callback, placement and number are in place before the provider is asked, since it may
    // answer inside its ShowAd.
    currentAdCallback = std::move(callback);
    adPlacement = placement;
    // If request 5 replaces request 4, a late answer carrying 4 fails the comparison in the lambda
    // below and changes nothing.
    const std::uint64_t request = ++adRequest;
    Tracking::TrackEvent("VideoStarted", placementParameter(placement));
    engine::Log::Info("Show ad for placement " + placement.value_or(""));
    MuteAudioSources(true);
    std::weak_ptr<int> alive = adLifeToken;
    AdShownCallback done = [this, alive, request](bool success) {
        // The token is tested first: once this object is gone, adRequest can no longer be read
        // through the captured pointer.
        if (!alive.expired() && request == adRequest) onAfterAd(success);
    };
    if (placement) {
        Provider().ShowAd(std::move(done), *placement);
    } else {
        Provider().ShowAd(std::move(done));
    }
}

void RewardedVideos::onAfterAd(bool success) {
    if (success) {
        // The analytics need adPlacement, so they come before the reset below.
        Tracking::TrackRewardedVideo(adPlacement.value_or("None"));
    } else {
        Tracking::TrackEvent("VideoFailed", placementParameter(adPlacement));
    }
    // Taken out first: the caller may start the next video from its callback.
    AdShownCallback callback = std::exchange(currentAdCallback, nullptr);
    adPlacement.reset();
    if (callback) callback(success);
    // A video started from the callback keeps the sound off.
    if (!currentAdCallback) MuteAudioSources(false);
}

void RewardedVideos::MuteAudioSources(bool mute) {
    for (AudioSource* source : AudioSource::All()) source->Mute = mute;
}

bool RewardedVideos::ConsumesPremiumAd(const std::optional<std::string>& placement) {
    // A request without placement counts as premium. Named ones must match the list exactly, so
    // "game_screen" does not.
    if (!placement) return true;
    static constexpr std::array<std::string_view, 7> premium{"Game_Screen",      "Item_Store",   "Item_Shop_TimeWarp",
                                                             "Production_Panel", "Market_Panel", "Research_Panel",
                                                             "Offline_Panel"};
    for (auto p : premium)
        if (*placement == p) return true;
    return false;
}

// ---- offer wall ---------------------------------------------------------------------

bool RewardedVideos::IsOfferwallAvailable() { return Provider().IsOfferWallAvailable(); }

void RewardedVideos::OpenOfferwall() {
    Tracking::TrackEvent("OfferwallOpened");
    Provider().OpenOfferWall();
}

void RewardedVideos::FetchOfferwallRewards() { Provider().FetchOfferWallRewards(); }

}  // namespace pryl
