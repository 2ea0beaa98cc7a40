#pragma once
// Where the platform layer finds the vendor SDKs. One slot per SDK; each holds
// the null default until something else is installed, so the game runs
// headless and offline. Tests install fakes (tests/support/SdkFakes.h) before
// the managers start and call Reset() when they end.
//
// Ask for the SDK each time it is needed rather than keeping the reference:
// installing another implementation drops the previous one. Install and reset
// on the main thread, while no SDK call is under way.
#include <memory>

#include "sdk/AdMediationSdk.h"
#include "sdk/AnalyticsSdk.h"
#include "sdk/AppLinkSdk.h"
#include "sdk/AttributionSdk.h"
#include "sdk/ConsentSdk.h"
#include "sdk/LocalNotificationSdk.h"
#include "sdk/MeasurementSdk.h"
#include "sdk/PushMessagingSdk.h"
#include "sdk/RemoteConfigSdk.h"
#include "sdk/SocialSdk.h"
#include "sdk/StoreSdk.h"

namespace sdk {

class Services {
public:
    static AnalyticsSdk& Analytics();
    static MeasurementSdk& Measurement();
    static ConsentSdk& Consent();
    // Remote configuration (the configuration's fetches); shared_from_this()
    // keeps it alive for a fetch that is still on its way.
    static RemoteConfigSdk& RemoteConfig();
    // Local notifications (reminders scheduled when the app leaves).
    static LocalNotificationSdk& LocalNotifications();
    // Ad mediation (rewarded videos and their revenue).
    static AdMediationSdk& AdMediation();
    // The store's in-app purchase service.
    static StoreSdk& Store();
    // Push messaging (the device's push token, messages of the back end).
    static PushMessagingSdk& Push();
    // Links into the app: launch URL, links while running, the deferred link.
    static AppLinkSdk& AppLinks();
    // The social network's app events and purchase events.
    static SocialSdk& Social();
    // Attribution (app starts, purchases, the deferred deep link).
    static AttributionSdk& Attribution();

    // nullptr puts the null default back (a fresh one).
    static void SetAnalytics(std::shared_ptr<AnalyticsSdk> impl);
    static void SetMeasurement(std::shared_ptr<MeasurementSdk> impl);
    static void SetConsent(std::shared_ptr<ConsentSdk> impl);
    static void SetRemoteConfig(std::shared_ptr<RemoteConfigSdk> impl);
    static void SetLocalNotifications(std::shared_ptr<LocalNotificationSdk> impl);
    static void SetAdMediation(std::shared_ptr<AdMediationSdk> impl);
    static void SetStore(std::shared_ptr<StoreSdk> impl);
    static void SetPush(std::shared_ptr<PushMessagingSdk> impl);
    static void SetAppLinks(std::shared_ptr<AppLinkSdk> impl);
    static void SetSocial(std::shared_ptr<SocialSdk> impl);
    static void SetAttribution(std::shared_ptr<AttributionSdk> impl);

    // Every slot back to a fresh null default.
    static void Reset();
};

}  // namespace sdk
