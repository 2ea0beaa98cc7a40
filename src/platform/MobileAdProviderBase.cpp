/*
 * Carries one rewarded-video request from ShowAd to its answer and reports what a paid impression
 * earned. SDK events go through SdkEvents to the main thread, where the handlers run if the
 * provider still exists. Two pieces of state link the steps: the reward flag, set at once where
 * the SDK reports, and the stored callback, taken on the main thread by whichever comes first of
 * reward, error or the end of the wait after a close. The request counter ties that wait to the
 * request it was started for.
 */
#include "platform/MobileAdProviderBase.h"

#include <cmath>
#include <utility>

#include "engine/Log.h"
#include "engine/Numerics.h"
#include "engine/ResetRegistry.h"
#include "framework/Constants.h"
#include "framework/MainThreadDispatcher.h"
#include "framework/Tracking.h"

namespace pryl {

// A function-local static is built on first use, so code that runs during static initialisation in
// another file can already reach it. The reference lets a caller connect by plain assignment.
MobileAdProviderBase::AdRevenueReceiver& MobileAdProviderBase::OnAdRevenue() {
    static AdRevenueReceiver receiver;
    return receiver;
}

// Held by shared_ptr because Post calls shared_from_this, which throws unless a shared_ptr owns
// the object.
MobileAdProviderBase::MobileAdProviderBase() : events(std::make_shared<SdkEvents>(this)) {}

// Actions still queued keep the SdkEvents object alive; after this they find no owner and do
// nothing.
MobileAdProviderBase::~MobileAdProviderBase() { events->Detach(); }

// ---- the SDK's side ------------------------------------------------------------

void MobileAdProviderBase::SdkEvents::Post(std::function<void(MobileAdProviderBase&)> action) {
    // The owner is tested when the action runs, not when it is posted, because the provider may go
    // in between.
    MainThreadDispatcher::ExecuteOnMainThread([self = shared_from_this(), action = std::move(action)] {
        if (self->owner) action(*self->owner);
    });
}

void MobileAdProviderBase::SdkEvents::Opened() {
    rewardReceived.store(false);
    Post([](MobileAdProviderBase& provider) { provider.RewardedVideoAdOpenedEvent(); });
}

void MobileAdProviderBase::SdkEvents::Rewarded(const std::string& label, int amount) {
    engine::Log::Info("MobileAdProvider:: The ad was successfully shown. Reward " + label + " " +
                      std::to_string(amount));
    // Set before the post, so a wait after a close sees the reward even while the posted answer is
    // still queued.
    rewardReceived.store(true);
    Post([](MobileAdProviderBase& provider) { provider.rewardedOnMainThread(); });
}

// ---- requests --------------------------------------------------------------------

bool MobileAdProviderBase::IsAdAvailableForPlacement(const std::optional<std::string>& placement) const {
    return IsAdReadyForPlacement(placement);
}

void MobileAdProviderBase::ShowAd(AdShownCallback callback) { ShowAd(std::move(callback), DefaultRewardedPlacement()); }

void MobileAdProviderBase::ShowAd(AdShownCallback callback, const std::optional<std::string>& placement) {
    // One answer per request: a request still open when the next one comes
    // was not shown.
    if (adShownCallback) answer(false);
    adShownCallback = std::move(callback);
    // A wait started for an earlier ad now finds a different number. If ad 1 closed and request 2
    // starts during the wait, the wait ends with 1 against 2 and leaves request 2 alone.
    ++requestCount;
    // A reward that came late for the previous ad must not answer this one.
    events->SetRewardReceived(false);
    if (IsAdReadyForPlacement(placement)) {
        ShowAdInternal(placement);
    } else {
        engine::Log::Error("MobileAdProvider:: ShowAd called but no video is ready!");
        // The empty message is reported as "No fail event triggered". Depending on the remote flag
        // the caller can still hear true here.
        AdRewardOnError(-1, "");
    }
}

void MobileAdProviderBase::Update(float) { refreshOfferWallAvailability(); }

void MobileAdProviderBase::answer(bool success) {
    // Reward, error and timed-out wait may all arrive for one request; the first takes the
    // callback and the later ones stop here.
    if (!adShownCallback) return;
    // exchange leaves the member definitely empty, which a plain move of a std::function does not
    // promise; RequestRunning reads it.
    AdShownCallback callback = std::exchange(adShownCallback, nullptr);
    callback(success);
}

void MobileAdProviderBase::rewardedOnMainThread() { answer(true); }

// ---- the end of a video -------------------------------------------------------------

void MobileAdProviderBase::RewardedVideoAdOpenedEvent() {
    engine::Log::Info("MobileAdProvider::RewardedVideoAdOpenedEvent");
}

void MobileAdProviderBase::RewardedVideoAdClosedEvent() {
    engine::Log::Info("MobileAdProvider::RewardedVideoAdClosedEvent");
    // Cleared before LoadNextAd, so a loaded event raised during that call is not overwritten.
    isAdAvailable = false;
    StartRoutine(waitForRewardsCallback(requestCount));
    LoadNextAd();
}

engine::Routine MobileAdProviderBase::waitForRewardsCallback(std::uint64_t request) {
    engine::Log::Info("MobileAdProvider:: Ad closed, waiting for rewards callback");
    float waited = 0;
    // Ten steps of 0.1 reach the limit. The sum counts steps, not measured time, so slow frames
    // make the true wait longer than the logged one.
    while (!events->RewardReceived() && waited < RewardWaitLimit) {
        co_await engine::WaitRealtime{RewardWaitStep};
        waited += RewardWaitStep;
    }
    const bool rewarded = events->RewardReceived();
    engine::Log::Warning("MobileAdProvider:: Waited " + engine::num::FormatInvariant(waited) +
                         " seconds, rewardForLastAdReceived = " + (rewarded ? "True" : "False"));
    // With a reward nothing is answered here, because the action posted by Rewarded does it.
    if (!rewarded && request == requestCount) answer(false);
}

void MobileAdProviderBase::RewardedVideoAdShowFailedEvent(int code, const std::string& message) {
    engine::Log::Error("MobileAdProvider:: Ad failed. Code " + std::to_string(code) + ": " + message);
    AdRewardOnError(code, message);
    LoadNextAd();
}

void MobileAdProviderBase::RewardedVideoAdLoadFailedEvent(int code, const std::string& message) {
    engine::Log::Error("MobileAdProvider:: Rewarded video ad failed to load. Code " + std::to_string(code) + ": " +
                       message);
    // An open request is not answered by a failed load, and no new load is started from here.
    isAdAvailable = false;
}

void MobileAdProviderBase::RewardedVideoAdLoadedEvent() {
    engine::Log::Info("MobileAdProvider:: Rewarded video ad loaded successfully.");
    isAdAvailable = true;
}

void MobileAdProviderBase::AdRewardOnError(int code, const std::string& message) {
    if (!adShownCallback) return;
    const bool rewardAnyway = Constants::Instance().GetRemoteBool("NoVideoErrors", true, false);
    answer(rewardAnyway);
    TrackingParameters parameters;
    parameters.Set("code", code);
    parameters.Set("description", message.empty() ? std::string("No fail event triggered") : message);
    Tracking::TrackEvent("ad_failed_error", parameters);
}

// ---- revenue -------------------------------------------------------------------------

void MobileAdProviderBase::AdRevenuePaidEvent(const sdk::AdInfo* info) {
    auto text = [](const std::optional<std::string>& value) { return value.value_or(""); };
    // An unknown (negative) or non-finite revenue counts as none: it must not
    // reach the revenue sums.
    double revenue = info ? info->Revenue : 0.0;
    // The finite test is needed besides the sign test: NaN < 0 is false, so NaN would pass the
    // second test alone.
    if (!std::isfinite(revenue) || revenue < 0) revenue = 0.0;
    std::optional<std::string> placement = info ? info->Placement : std::nullopt;

    TrackingParameters parameters;
    parameters.Set("adNetwork", info ? text(info->NetworkName) : "");
    parameters.Set("adUnit", info ? text(info->AdFormat) : "");
    parameters.Set("instanceName", info ? text(info->NetworkPlacement) : "");
    parameters.Set("placement", text(placement));
    parameters.Set("precision", info ? text(info->RevenuePrecision) : "");
    parameters.Set("revenue", revenue);
    parameters.Set("conversionValue", 0);
    Tracking::TrackEvent("ad_revenue", parameters);

    // Gets the same cleaned revenue as the event, narrowed to float, and 0 when info is null. An
    // empty std::function would throw when called, hence the test.
    if (auto& receiver = OnAdRevenue()) receiver(static_cast<float>(revenue), placement, "");
}

}  // namespace pryl

namespace {
// Ad revenue reaches no attribution until a set-up connects again (tests, between cases).
const bool registeredMobileAdProviderBaseReset =
    engine::ResetRegistry::Add("MobileAdProviderBase.OnAdRevenue",
                               [] { pryl::MobileAdProviderBase::OnAdRevenue() = nullptr; });
}  // namespace
