#include "sdk/Services.h"

#include <mutex>
#include <utility>

#include "sdk/NullAdMediationSdk.h"
#include "sdk/NullAnalyticsSdk.h"
#include "sdk/NullConsentSdk.h"
#include "sdk/NullLocalNotificationSdk.h"
#include "sdk/NullMeasurementSdk.h"
#include "sdk/NullRemoteConfigSdk.h"

namespace sdk {

namespace {

template <class Interface, class Null>
class Slot {
public:
    Interface& Get() {
        std::lock_guard lock(mutex);
        if (!impl) impl = std::make_shared<Null>();
        return *impl;
    }
    void Set(std::shared_ptr<Interface> next) {
        std::shared_ptr<Interface> previous;
        {
            std::lock_guard lock(mutex);
            previous = std::exchange(impl, next ? std::move(next) : std::make_shared<Null>());
        }
        // The previous implementation goes here, outside the lock.
    }

private:
    std::mutex mutex;
    std::shared_ptr<Interface> impl;
};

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

}  // namespace

AnalyticsSdk& Services::Analytics() { return AnalyticsSlot().Get(); }
MeasurementSdk& Services::Measurement() { return MeasurementSlot().Get(); }
ConsentSdk& Services::Consent() { return ConsentSlot().Get(); }
RemoteConfigSdk& Services::RemoteConfig() { return RemoteConfigSlot().Get(); }
LocalNotificationSdk& Services::LocalNotifications() { return LocalNotificationsSlot().Get(); }
AdMediationSdk& Services::AdMediation() { return AdMediationSlot().Get(); }

void Services::SetAnalytics(std::shared_ptr<AnalyticsSdk> impl) { AnalyticsSlot().Set(std::move(impl)); }
void Services::SetMeasurement(std::shared_ptr<MeasurementSdk> impl) { MeasurementSlot().Set(std::move(impl)); }
void Services::SetConsent(std::shared_ptr<ConsentSdk> impl) { ConsentSlot().Set(std::move(impl)); }
void Services::SetRemoteConfig(std::shared_ptr<RemoteConfigSdk> impl) { RemoteConfigSlot().Set(std::move(impl)); }
void Services::SetLocalNotifications(std::shared_ptr<LocalNotificationSdk> impl) {
    LocalNotificationsSlot().Set(std::move(impl));
}
void Services::SetAdMediation(std::shared_ptr<AdMediationSdk> impl) { AdMediationSlot().Set(std::move(impl)); }

void Services::Reset() {
    SetAnalytics(nullptr);
    SetMeasurement(nullptr);
    SetConsent(nullptr);
    SetRemoteConfig(nullptr);
    SetLocalNotifications(nullptr);
    SetAdMediation(nullptr);
}

}  // namespace sdk
