/*
 * Announces initialisation and answers each load or show with a failure, inside the call. The
 * mutex guards the listener list, the only state.
 */
#include "sdk/NullAdMediationSdk.h"

#include <algorithm>

namespace sdk {

void NullAdMediationSdk::AddListener(std::shared_ptr<AdMediationListener> listener) {
    if (!listener) return;
    std::lock_guard lock(mutex);
    listeners.push_back(std::move(listener));
}

void NullAdMediationSdk::RemoveListener(const std::shared_ptr<AdMediationListener>& listener) {
    std::lock_guard lock(mutex);
    // One call removes every entry for this listener, even one added twice.
    std::erase(listeners, listener);
}

// Events go to this copy with the mutex released, so a listener may add or remove listeners from
// its callback without deadlocking.
std::vector<std::shared_ptr<AdMediationListener>> NullAdMediationSdk::snapshot() const {
    std::lock_guard lock(mutex);
    return listeners;
}

void NullAdMediationSdk::Initialize() {
    for (const auto& l : snapshot()) l->OnSdkInitialized();
}

void NullAdMediationSdk::LoadRewardedAd(const std::string& adUnitId) {
    for (const auto& l : snapshot()) l->OnRewardedAdLoadFailed(adUnitId, {NoFillCode, "No fill"});
}

void NullAdMediationSdk::ShowRewardedAd(const std::string& adUnitId, const std::optional<std::string>& placement) {
    AdInfo info;
    info.AdUnitId = adUnitId;
    info.Placement = placement;
    for (const auto& l : snapshot()) l->OnRewardedAdDisplayFailed(adUnitId, {NoFillCode, "No ad loaded"}, info);
}

}  // namespace sdk
