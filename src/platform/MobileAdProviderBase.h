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
#include <cstddef>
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

class IPlatformManager;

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
    // Recomputed every frame of the provider's Update: the remote value
    // "RevUOfferwallId" is set and the player is logged in with a user id.
    bool IsOfferWallAvailable() const override { return isOfferWallAvailable; }
    void ShowAd(AdShownCallback callback) override;
    void ShowAd(AdShownCallback callback, const std::optional<std::string>& placement) override;
    // ---- offer wall (MobileAdProviderOfferWall.cpp) ------------------------------
    // The offer wall's page opens in the browser ("/mobile/<revUId>/offers?uid=
    // <user id>&sid3=<advertising id>"); when the app comes back to the
    // foreground its rewards are fetched from the reward service (GET
    // "/dev/rewards?userid=<trimmed user id>&app=<GAMEPREFIX>" and
    // "&advertisingid=<id>" when there is one) and booked. Values are
    // percent-encoded; the advertising id goes only with the player's consent
    // and never to the log.
    //
    // Booking: only records whose Rewards is a whole number of at least 1,
    // whose UserId is the player's and whose Claimed is false
    // (OfferWallReward::Read); each as the transaction "OfferWallReward"
    // (bought and consumed, its amount Rewards, Info the EventId). Booked
    // EventIds are kept in the save (GameSave::OfferWallEventIds, the newest
    // MaxBookedOfferWallEvents) and a record with a booked id is never booked
    // again; the bookings and their ids reach the local save file together,
    // then a cloud save runs. A record that fails is logged and the others go
    // on; an answer that cannot be read, or a missing definition, books
    // nothing.
    struct OfferWallSettings {
        std::string PageBaseAddress = "https://offerwall.invalid";
        std::string RewardBaseAddress = "https://offerwall-rewards.invalid";
        double TimeoutSeconds = 30;
    };
    // Settings of the product; tests point them at a loopback server.
    static OfferWallSettings& OfferWallConfig();
    static constexpr std::size_t MaxOfferWallAnswerBytes = 1 << 20;
    static constexpr std::size_t MaxBookedOfferWallEvents = 500;
    void OpenOfferWall() override;
    void FetchOfferWallRewards() override;
    // The game's id at the offer-wall service (remote "RevUOfferwallId"); blank: no offer wall.
    std::string RevUId() const;
    bool IsFetchingOfferwallRewards() const { return isFetchingOfferwallRewards; }
    bool SuspendedForOfferWall() const { return suspendedForOfferWall; }
    virtual std::string DefaultRewardedPlacement() const { return DefaultPlacement; }

    void Start() override {}
    void Update(float deltaTime) override;
    // Coming back from the offer wall's page fetches its rewards.
    void OnApplicationPause(bool paused) override;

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
    IPlatformManager* offerWallPlatform() const;
    // The player is logged in with a user id (then in userId).
    bool offerWallUser(std::string& userId) const;
    void refreshOfferWallAvailability();
    engine::Routine fetchOfferWallRewards(std::string address, std::string shown, std::string userId);
    void bookOfferWallRewards(const std::string& body, const std::string& userId);

    void rewardedOnMainThread();
    // Takes the callback out before calling it, so that the callback may
    // start the next request.
    void answer(bool success);
    engine::Routine waitForRewardsCallback(std::uint64_t request);

    bool isAdAvailable = false;
    bool isOfferWallAvailable = false;
    bool isFetchingOfferwallRewards = false;
    bool suspendedForOfferWall = false;
    AdShownCallback adShownCallback;
    // Counts requests, so the wait after a close knows whether its own
    // request is still the one waiting.
    std::uint64_t requestCount = 0;
    std::shared_ptr<SdkEvents> events;
};

}  // namespace pryl
