#pragma once
// The ad-mediation SDK: rewarded videos from several ad networks behind one
// ad unit id, and the revenue of each shown ad.
//
// The SDK reports through listeners, from threads of its own: initialised,
// rewarded ad loaded, load failed, displayed, hidden, display failed, reward
// received and revenue paid. A listener only sets flags or hands work to the
// main thread. Listeners are held by shared_ptr, so one removed while an event
// is on its way stays alive until that event has been delivered.
#include <memory>
#include <optional>
#include <string>

namespace sdk {

// What the SDK knows of an ad; each text may be missing.
struct AdInfo {
    std::optional<std::string> AdUnitId;
    std::optional<std::string> NetworkName;
    // The ad format ("REWARDED").
    std::optional<std::string> AdFormat;
    // The ad network's own placement.
    std::optional<std::string> NetworkPlacement;
    // The placement the game asked for.
    std::optional<std::string> Placement;
    std::optional<std::string> RevenuePrecision;
    // US dollars; negative when the SDK does not know it.
    double Revenue = -1;
};

struct AdError {
    int Code = 0;
    std::string Message;
};

struct AdReward {
    std::string Label;
    int Amount = 0;
};

class AdMediationListener {
public:
    virtual ~AdMediationListener() = default;
    virtual void OnSdkInitialized() = 0;
    virtual void OnRewardedAdLoaded(const std::string& adUnitId, const AdInfo& info) = 0;
    virtual void OnRewardedAdLoadFailed(const std::string& adUnitId, const AdError& error) = 0;
    virtual void OnRewardedAdDisplayed(const std::string& adUnitId, const AdInfo& info) = 0;
    virtual void OnRewardedAdHidden(const std::string& adUnitId, const AdInfo& info) = 0;
    virtual void OnRewardedAdDisplayFailed(const std::string& adUnitId, const AdError& error, const AdInfo& info) = 0;
    virtual void OnRewardedAdReceivedReward(const std::string& adUnitId, const AdReward& reward,
                                            const AdInfo& info) = 0;
    // info is null when the SDK has nothing to tell about the impression.
    virtual void OnAdRevenuePaid(const std::string& adUnitId, const AdInfo* info) = 0;
};

class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;

    virtual void AddListener(std::shared_ptr<AdMediationListener> listener) = 0;
    virtual void RemoveListener(const std::shared_ptr<AdMediationListener>& listener) = 0;

    // Privacy settings, given before Initialize.
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Starts the SDK; OnSdkInitialized follows (once per call).
    virtual void Initialize() = 0;

    // Loads a rewarded ad for the unit; OnRewardedAdLoaded or OnRewardedAdLoadFailed follows.
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    // A loaded rewarded ad of the unit waits to be shown.
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    // Shows the loaded ad under the placement name (none: no placement);
    // displayed, reward, hidden (or display failed) and revenue follow.
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::optional<std::string>& placement) = 0;
};

}  // namespace sdk
