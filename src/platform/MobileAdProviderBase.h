#pragma once
// What every rewarded-video provider over a mobile ad SDK shares: the request
// with its one callback, the end-of-video protocol and the revenue report.
// A derived class talks to its SDK through the three abstract operations and
// feeds the SDK's events into the protected handlers.
//
// End of a video (the SDK's events, handled on the main thread):
//   opened          the reward flag is cleared (on the SDK's thread, so a
//                   reward that follows is never lost to it)
//   rewarded        the flag is set at once (on the SDK's thread) and the
//                   main thread answers the request with true
//   closed          no ad is loaded any more; the provider waits up to 1 s of
//                   real time for the reward, answers false when none came,
//                   and loads the next ad
//   show failed     the error path, then the next ad is loaded
// The error path answers with the remote flag "NoVideoErrors" (true: the
// player is rewarded although no ad was seen) and reports "ad_failed_error".
// Each request is answered once; a request replaced by a newer one is never
// answered. The wait after a close answers only the request it was started
// for, so a new request made during the wait is not failed by the old ad.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "platform/IAdProvider.h"
#include "sdk/AdMediationSdk.h"

namespace pryl {

class MobileAdProviderBase : public engine::Component, public IAdProvider {
public:
    static constexpr const char* DefaultPlacement = "DefaultRewardedVideo";
    // Real seconds the provider waits after a close for a late reward, and its step.
    static constexpr float RewardWaitLimit = 1.0f;
    static constexpr float RewardWaitStep = 0.1f;

    // Where the revenue of each paid impression goes after its analytics
    // event (revenue in US dollars, placement, region text). The attribution
    // set-up connects here; unset, the revenue is only tracked.
    using AdRevenueReceiver = std::function<void(float revenue, const std::optional<std::string>& placement,
                                                 const std::string& geo)>;
    static AdRevenueReceiver& OnAdRevenue();

    MobileAdProviderBase();
    ~MobileAdProviderBase() override;

    bool IsAdAvailable() const override { return isAdAvailable; }
    // The same test as a show; the placement does not change the answer.
    bool IsAdAvailableForPlacement(const std::optional<std::string>& placement) const override;
    bool IsOfferWallAvailable() const override { return isOfferWallAvailable; }
    void ShowAd(AdShownCallback callback) override;
    void ShowAd(AdShownCallback callback, const std::optional<std::string>& placement) override;
    // The offer wall is not part of this build.
    void OpenOfferWall() override {}
    void FetchOfferWallRewards() override {}
    virtual std::string DefaultRewardedPlacement() const { return DefaultPlacement; }

    void Start() override {}
    void Update(float deltaTime) override;
    void OnApplicationPause(bool) override {}

    // A request waits for its answer.
    bool RequestRunning() const { return static_cast<bool>(adShownCallback); }
    bool RewardForLastAdReceived() const { return events->RewardReceived(); }

protected:
    // The SDK's side of the provider, safe to call from any thread and to
    // outlive the provider: events posted to the main thread after the
    // provider has gone are dropped there.
    class SdkEvents : public std::enable_shared_from_this<SdkEvents> {
    public:
        explicit SdkEvents(MobileAdProviderBase* owner) : owner(owner) {}
        // Any thread: runs the action on the main thread while the provider lives.
        void Post(std::function<void(MobileAdProviderBase&)> action);
        // Any thread: the ad is on screen; its reward has not come yet.
        void Opened();
        // Any thread: the SDK granted the reward of the ad being shown.
        void Rewarded(const std::string& label, int amount);
        bool RewardReceived() const { return rewardReceived.load(); }
        void SetRewardReceived(bool value) { rewardReceived.store(value); }
        // Main thread, when the provider goes.
        void Detach() { owner = nullptr; }

    private:
        std::atomic<bool> rewardReceived{false};
        // Read and written on the main thread only.
        MobileAdProviderBase* owner;
    };

    virtual bool IsAdReadyForPlacement(const std::optional<std::string>& placement) const = 0;
    virtual void ShowAdInternal(const std::optional<std::string>& placement) = 0;
    virtual void LoadNextAd() = 0;

    const std::shared_ptr<SdkEvents>& Events() const { return events; }
    void SetOfferWallAvailable(bool value) { isOfferWallAvailable = value; }

    // The SDK's events on the main thread (opened and rewarded go through
    // SdkEvents, which sets the reward flag where the SDK reports).
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAdShowFailedEvent(int code, const std::string& message);
    void RewardedVideoAdLoadFailedEvent(int code, const std::string& message);
    void RewardedVideoAdLoadedEvent();
    void AdRevenuePaidEvent(const sdk::AdInfo* info);
    // Answers the request with "NoVideoErrors" and reports the failure; no
    // request, nothing. code -1: the SDK gave none.
    void AdRewardOnError(int code, const std::string& message);

private:
    void rewardedOnMainThread();
    // Takes the callback out before calling it, so that the callback may
    // start the next request.
    void answer(bool success);
    engine::Routine waitForRewardsCallback(std::uint64_t request);

    bool isAdAvailable = false;
    bool isOfferWallAvailable = false;
    AdShownCallback adShownCallback;
    // Counts requests, so the wait after a close knows whether its own
    // request is still the one waiting.
    std::uint64_t requestCount = 0;
    std::shared_ptr<SdkEvents> events;
};

}  // namespace pryl
