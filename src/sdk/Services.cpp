/*
 * Keeps one process-wide holder per vendor SDK and hands out whichever implementation is installed
 * in it. A getter or setter of Services goes to its accessor function, which owns a static Slot,
 * and the Slot does the work under its own mutex. An empty slot makes its null implementation on
 * the first Get, so callers have no null to check for. Reset runs the setters with nullptr, and
 * the registration at the end hands that Reset to engine::ResetRegistry.
 */
#include "sdk/Services.h"

#include <mutex>
#include <utility>

#include "engine/ResetRegistry.h"
#include "sdk/NullAdMediationSdk.h"
#include "sdk/NullAnalyticsSdk.h"
#include "sdk/NullAppLinkSdk.h"
#include "sdk/NullAttributionSdk.h"
#include "sdk/NullConsentSdk.h"
#include "sdk/NullLocalNotificationSdk.h"
#include "sdk/NullMeasurementSdk.h"
#include "sdk/NullPushMessagingSdk.h"
#include "sdk/NullRemoteConfigSdk.h"
#include "sdk/NullSocialSdk.h"
#include "sdk/NullStoreSdk.h"

namespace sdk {

namespace {

// Null must derive from Interface and be constructible without arguments, since Get and Set both
// build one themselves.
template <class Interface, class Null>
class Slot {
public:
    Interface& Get() {
        // Without the lock, two threads making the first call could each build a default, and one
        // would drop the object the other had just been handed. The lock ends with the call and
        // does not cover use of the returned reference.
        std::lock_guard lock(mutex);
        if (!impl) impl = std::make_shared<Null>();
        return *impl;
    }
    void Set(std::shared_ptr<Interface> next) {
        // Declared outside the inner block so that it outlives the lock_guard. std::mutex is not
        // recursive: a destructor that came back to this slot while the lock was held could not
        // take it again.
        std::shared_ptr<Interface> previous;
        {
            std::lock_guard lock(mutex);
            previous = std::exchange(impl, next ? std::move(next) : std::make_shared<Null>());
        }
        // The previous implementation goes here, outside the lock.
    }

private:
    std::mutex mutex;
    // Empty only until the first Get or Set; Set swaps a null argument for a new Null before
    // storing it.
    std::shared_ptr<Interface> impl;
};

// Built on the first call, and only once even when several threads arrive together, so the slot
// also works for code that runs during static initialisation. The accessors below follow the same
// pattern.
Slot<AnalyticsSdk, NullAnalyticsSdk>& AnalyticsSlot() {
    static Slot<AnalyticsSdk, NullAnalyticsSdk> slot;
    return slot;
}
Slot<MeasurementSdk, NullMeasurementSdk>& MeasurementSlot() {
    static Slot<MeasurementSdk, NullMeasurementSdk> slot;
    return slot;
}
Slot<ConsentSdk, NullConsentSdk>& ConsentSlot() {
    static Slot<ConsentSdk, NullConsentSdk> slot;
    return slot;
}
Slot<RemoteConfigSdk, NullRemoteConfigSdk>& RemoteConfigSlot() {
    static Slot<RemoteConfigSdk, NullRemoteConfigSdk> slot;
    return slot;
}

Slot<LocalNotificationSdk, NullLocalNotificationSdk>& LocalNotificationsSlot() {
    static Slot<LocalNotificationSdk, NullLocalNotificationSdk> slot;
    return slot;
}

Slot<AdMediationSdk, NullAdMediationSdk>& AdMediationSlot() {
    static Slot<AdMediationSdk, NullAdMediationSdk> slot;
    return slot;
}

Slot<StoreSdk, NullStoreSdk>& StoreSlot() {
    static Slot<StoreSdk, NullStoreSdk> slot;
    return slot;
}

Slot<PushMessagingSdk, NullPushMessagingSdk>& PushSlot() {
    static Slot<PushMessagingSdk, NullPushMessagingSdk> slot;
    return slot;
}

Slot<AppLinkSdk, NullAppLinkSdk>& AppLinksSlot() {
    static Slot<AppLinkSdk, NullAppLinkSdk> slot;
    return slot;
}

Slot<SocialSdk, NullSocialSdk>& SocialSlot() {
    static Slot<SocialSdk, NullSocialSdk> slot;
    return slot;
}

Slot<AttributionSdk, NullAttributionSdk>& AttributionSlot() {
    static Slot<AttributionSdk, NullAttributionSdk> slot;
    return slot;
}

}  // namespace

// The slot keeps ownership: the reference lasts until the next Set on that slot, or longer if
// someone else shares the object.
AnalyticsSdk& Services::Analytics() { return AnalyticsSlot().Get(); }
MeasurementSdk& Services::Measurement() { return MeasurementSlot().Get(); }
ConsentSdk& Services::Consent() { return ConsentSlot().Get(); }
RemoteConfigSdk& Services::RemoteConfig() { return RemoteConfigSlot().Get(); }
LocalNotificationSdk& Services::LocalNotifications() { return LocalNotificationsSlot().Get(); }
AdMediationSdk& Services::AdMediation() { return AdMediationSlot().Get(); }
StoreSdk& Services::Store() { return StoreSlot().Get(); }
PushMessagingSdk& Services::Push() { return PushSlot().Get(); }
AppLinkSdk& Services::AppLinks() { return AppLinksSlot().Get(); }
SocialSdk& Services::Social() { return SocialSlot().Get(); }
AttributionSdk& Services::Attribution() { return AttributionSlot().Get(); }

void Services::SetAnalytics(std::shared_ptr<AnalyticsSdk> impl) { AnalyticsSlot().Set(std::move(impl)); }
void Services::SetMeasurement(std::shared_ptr<MeasurementSdk> impl) { MeasurementSlot().Set(std::move(impl)); }
void Services::SetConsent(std::shared_ptr<ConsentSdk> impl) { ConsentSlot().Set(std::move(impl)); }
void Services::SetRemoteConfig(std::shared_ptr<RemoteConfigSdk> impl) { RemoteConfigSlot().Set(std::move(impl)); }
void Services::SetLocalNotifications(std::shared_ptr<LocalNotificationSdk> impl) {
    LocalNotificationsSlot().Set(std::move(impl));
}
void Services::SetAdMediation(std::shared_ptr<AdMediationSdk> impl) { AdMediationSlot().Set(std::move(impl)); }
void Services::SetStore(std::shared_ptr<StoreSdk> impl) { StoreSlot().Set(std::move(impl)); }
void Services::SetPush(std::shared_ptr<PushMessagingSdk> impl) { PushSlot().Set(std::move(impl)); }
void Services::SetAppLinks(std::shared_ptr<AppLinkSdk> impl) { AppLinksSlot().Set(std::move(impl)); }
void Services::SetSocial(std::shared_ptr<SocialSdk> impl) { SocialSlot().Set(std::move(impl)); }
void Services::SetAttribution(std::shared_ptr<AttributionSdk> impl) { AttributionSlot().Set(std::move(impl)); }

// Each slot is locked and swapped by itself, so partway through some SDKs are null again while
// others are still installed. A slot added later needs its own line here, or its SDK outlives the
// reset.
void Services::Reset() {
    SetAnalytics(nullptr);
    SetMeasurement(nullptr);
    SetConsent(nullptr);
    SetRemoteConfig(nullptr);
    SetLocalNotifications(nullptr);
    SetAdMediation(nullptr);
    SetStore(nullptr);
    SetPush(nullptr);
    SetAppLinks(nullptr);
    SetSocial(nullptr);
    SetAttribution(nullptr);
}

}  // namespace sdk

namespace {
// The installed SDKs go back to the null defaults (tests, between cases).
const bool registeredServicesReset = engine::ResetRegistry::Add("sdk::Services", [] { sdk::Services::Reset(); });
}  // namespace
