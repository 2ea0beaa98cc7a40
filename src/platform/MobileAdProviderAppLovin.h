#pragma once
// The rewarded-video provider over the ad-mediation SDK (sdk::Services::AdMediation()).
//
// The SDK is started once the consent flow has produced a privacy option,
// with the player's ad-personalisation consent, the do-not-sell flag and,
// for a registered player, the user id. Its ad unit is the local
// configuration's "AndroidAdsRewardedId"; without one (missing, blank or
// "unknown") the SDK still starts but no ad ever loads, so every request
// takes the path of no ad ready. Once started, a rewarded ad is loaded, and
// another after every close and every failed show.
//
// The SDK's events arrive on its threads and reach the provider on the main
// thread (MobileAdProviderBase::SdkEvents).
#include <memory>
#include <optional>
#include <string>

#include "platform/MobileAdProviderBase.h"

namespace pryl {

class MobileAdProviderAppLovin : public MobileAdProviderBase {
public:
    ~MobileAdProviderAppLovin() override;

    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

    // Starts the SDK again at the next frame, with the current user.
    void InvalidateUserId();

    bool SdkInitialized() const { return appLovinInitialized; }
    const std::optional<std::string>& RewardedAdUnitId() const { return rewardedAdUnitId; }

protected:
    bool IsAdReadyForPlacement(const std::optional<std::string>& placement) const override;
    void ShowAdInternal(const std::optional<std::string>& placement) override;
    void LoadNextAd() override;

private:
    class Listener;

    void initialize(bool consent);
    void sdkInitialized();
    void unsubscribe();
    // TCF purposes 3 and 4 (personalised ads profile and selection) both granted.
    static bool personalizationConsent();

    bool initInProgress = false;
    bool appLovinInitialized = false;
    std::optional<std::string> rewardedAdUnitId;
    std::shared_ptr<Listener> listener;
};

}  // namespace pryl
