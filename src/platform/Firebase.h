#pragma once
// The app-analytics provider, and the start-up's check of the analytics
// SDK's dependencies (through sdk::Services).
#include <atomic>
#include <functional>

#include "platform/TrackingProvider.h"

namespace pryl {

class Firebase : public TrackingProvider {
public:
    // Sets the user property "SystemLanguage" to the device's two-letter
    // language code; a failure is logged and ignored.
    Firebase();

    // Asks the SDK to check and repair its dependencies. When the check ends
    // (possibly on a task thread) FirebaseReady and FirebaseFailed are set and
    // onDependenciesChecked is called, whatever the outcome. The callback must
    // only set flags.
    static void CheckDependencies(std::function<void()> onDependenciesChecked);
    // The dependencies are available; remote configuration fetches only then.
    static inline std::atomic<bool> FirebaseReady{false};
    static inline std::atomic<bool> FirebaseFailed{false};
    // Both flags back to false (a new run in the same process: tests).
    static void Reset();

    // Analytics collection follows the player's analytics-storage consent;
    // the SDK collects until told otherwise.
    void SetConsent(bool analyticsStorage, bool adStorage, bool userData, bool adPersonalization) override;
    bool CollectionEnabled() const { return collectionEnabled.load(); }

    void TrackEvent(const std::string& eventId) override;
    void TrackEvent(const std::string& eventId, const TrackingParameters& parameters) override;
    void TrackTransaction(const std::string& transactionId, bool buy, bool consume, std::int32_t amount) override;
    void TrackException(const std::string& message, const std::exception* e) override;
    void SetUserProperty(const std::string& key, const std::string& value) override;

private:
    std::atomic<bool> collectionEnabled{true};
};

}  // namespace pryl
