/*
 * Drives the ad-mediation SDK: Update starts it once a privacy option exists, and sdkInitialized
 * then loads the first ad. SDK callbacks enter through Listener, which posts them to the main
 * thread, apart from the display and reward notices that go straight to the shared SdkEvents. Two
 * flags steer the start: initInProgress holds back a second one while the first is running, and
 * appLovinInitialized ends the attempts. An empty rewardedAdUnitId switches off loading, showing
 * and the ready check alike.
 */
#include "platform/MobileAdProviderAppLovin.h"

#include <algorithm>
#include <cctype>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/Constants.h"
#include "framework/PrylMain.h"
#include "framework/IPlatformManager.h"
#include "platform/PrivacyHelper.h"
#include "sdk/ConsentSdk.h"
#include "sdk/Services.h"

namespace pryl {

// Runs on the SDK's threads: only the reward flag is set here, the rest is
// posted to the main thread.
class MobileAdProviderAppLovin::Listener : public sdk::AdMediationListener {
public:
    explicit Listener(std::shared_ptr<SdkEvents> events) : events(std::move(events)) {}

    void OnSdkInitialized() override {
        post([](MobileAdProviderAppLovin& p) { p.sdkInitialized(); });
    }
    void OnRewardedAdLoaded(const std::string&, const sdk::AdInfo&) override {
        post([](MobileAdProviderAppLovin& p) { p.RewardedVideoAdLoadedEvent(); });
    }
    void OnRewardedAdLoadFailed(const std::string&, const sdk::AdError& error) override {
        // The error is captured by value, because the posted action may run after this callback
        // has returned and its reference is gone.
        post([error](MobileAdProviderAppLovin& p) { p.RewardedVideoAdLoadFailedEvent(error.Code, error.Message); });
    }
    void OnRewardedAdDisplayed(const std::string&, const sdk::AdInfo&) override { events->Opened(); }
    void OnRewardedAdHidden(const std::string&, const sdk::AdInfo&) override {
        post([](MobileAdProviderAppLovin& p) { p.RewardedVideoAdClosedEvent(); });
    }
    void OnRewardedAdDisplayFailed(const std::string&, const sdk::AdError& error, const sdk::AdInfo&) override {
        post([error](MobileAdProviderAppLovin& p) { p.RewardedVideoAdShowFailedEvent(error.Code, error.Message); });
    }
    void OnRewardedAdReceivedReward(const std::string&, const sdk::AdReward& reward, const sdk::AdInfo&) override {
        // Recorded at once rather than posted, so a reward reported before the ad is hidden is
        // already noted when the posted close runs.
        events->Rewarded(reward.Label, reward.Amount);
    }
    void OnAdRevenuePaid(const std::string&, const sdk::AdInfo* info) override {
        // The info can be null, and the pointer is good only during this callback; a copy is kept
        // for the later call, and null is passed on as null.
        std::optional<sdk::AdInfo> copy;
        if (info) copy = *info;
        post([copy](MobileAdProviderAppLovin& p) { p.AdRevenuePaidEvent(copy ? &*copy : nullptr); });
    }

private:
    template <class F>
    void post(F action) {
        events->Post([action = std::move(action)](MobileAdProviderBase& base) {
            // The cast holds because Start builds the listener with the Events() of a
            // MobileAdProviderAppLovin.
            action(static_cast<MobileAdProviderAppLovin&>(base));
        });
    }

    std::shared_ptr<SdkEvents> events;
};

MobileAdProviderAppLovin::~MobileAdProviderAppLovin() { unsubscribe(); }

void MobileAdProviderAppLovin::Start() {
    MobileAdProviderBase::Start();
    if (listener) return;
    listener = std::make_shared<Listener>(Events());
    sdk::Services::AdMediation().AddListener(listener);
}

void MobileAdProviderAppLovin::OnDestroy() { unsubscribe(); }

void MobileAdProviderAppLovin::unsubscribe() {
    // Reached from both OnDestroy and the destructor; the second call finds no listener and does
    // nothing.
    if (!listener) return;
    sdk::Services::AdMediation().RemoveListener(listener);
    listener.reset();
}

void MobileAdProviderAppLovin::Update(float deltaTime) {
    if (!appLovinInitialized) {
        // While the SDK waits for the privacy option or is still starting, the base update is
        // skipped too. In the frame that calls initialize it already runs.
        if (!PrivacyHelper::GetPrivacyOption() || initInProgress) return;
        initialize(personalizationConsent());
    }
    MobileAdProviderBase::Update(deltaTime);
}

void MobileAdProviderAppLovin::InvalidateUserId() {
    appLovinInitialized = false;
    SetOfferWallAvailable(false);
}

bool MobileAdProviderAppLovin::personalizationConsent() {
    const std::string purposes = engine::Settings::Shared().GetString(sdk::ConsentSdk::PurposeConsentsKey, "");
    // Purpose n sits at index n - 1, so "0011" grants both and "1101" lacks purpose 3. The length
    // check makes a missing key, read as an empty string, count as no consent.
    return purposes.size() >= 4 && purposes[2] == '1' && purposes[3] == '1';
}

void MobileAdProviderAppLovin::initialize(bool consent) {
    initInProgress = true;
    auto& adSdk = sdk::Services::AdMediation();
    // Consent, do-not-sell and user id are set before Initialize below, so the SDK has them when
    // it starts.
    adSdk.SetHasUserConsent(consent);
    // Nothing in the game asks for the do-not-sell setting.
    adSdk.SetDoNotSell(false);

    // A platform manager on the same game object is preferred to the application's.
    IPlatformManager* platform = gameObject().GetComponent<IPlatformManager>();
    if (!platform && PrylMain<>::Instance()) platform = PrylMain<>::Instance()->Platform();
    if (platform && !platform->IsGuest()) adSdk.SetUserId(platform->UserId());

    std::string unit = Constants::Instance().Get(Constants::Type::AndroidAdsRewardedId).value_or("unknown");
    // all_of is true for an empty string, so that counts as blank too. The parameter is unsigned
    // char because isspace is undefined for negative values.
    const bool blank = std::all_of(unit.begin(), unit.end(), [](unsigned char c) { return std::isspace(c); });
    if (blank || unit == "unknown") {
        // Cleared explicitly, since a repeated start may find a unit left from the one before.
        rewardedAdUnitId.reset();
    } else {
        rewardedAdUnitId = unit;
    }
    adSdk.Initialize();
}

void MobileAdProviderAppLovin::sdkInitialized() {
    initInProgress = false;
    appLovinInitialized = true;
    engine::Log::Info("MobileAdProvider:: AppLovin SDK is initialized");
    if (rewardedAdUnitId) sdk::Services::AdMediation().LoadRewardedAd(*rewardedAdUnitId);
}

bool MobileAdProviderAppLovin::IsAdReadyForPlacement(const std::optional<std::string>&) const {
    return rewardedAdUnitId && sdk::Services::AdMediation().IsRewardedAdReady(*rewardedAdUnitId);
}

void MobileAdProviderAppLovin::ShowAdInternal(const std::optional<std::string>& placement) {
    if (!rewardedAdUnitId) return;
    const bool blank = !placement || std::all_of(placement->begin(), placement->end(),
                                                 [](unsigned char c) { return std::isspace(c); });
    // A placement of spaces only is passed on as none, the same as a missing one.
    sdk::Services::AdMediation().ShowRewardedAd(*rewardedAdUnitId, blank ? std::nullopt : placement);
}

void MobileAdProviderAppLovin::LoadNextAd() {
    if (rewardedAdUnitId) sdk::Services::AdMediation().LoadRewardedAd(*rewardedAdUnitId);
}

}  // namespace pryl
