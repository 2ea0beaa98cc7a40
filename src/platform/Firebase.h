#pragma once
// The app-analytics provider over the analytics SDK (sdk::Services), and the
// start-up's check of that SDK's dependencies.
//
// Events go out in the SDK's own form: ids cut to their first 40 characters,
// typed parameters (integers, floating numbers, texts; booleans as 1 or 0; an
// event with a parameter of any other type is not sent at all), the SDK's
// standard events for the activation steps, and user properties for the
// language, the game progress and watched videos. Consent switches the SDK's
// collection with analytics storage and sets its four consent types.
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

#include "framework/TrackingProvider.h"

namespace pryl {

class Firebase : public TrackingProvider {
public:
    static constexpr std::size_t MaxEventIdLength = 40;
    // Exception texts of 100 characters or more are cut to 99.
    static constexpr std::size_t MaxExceptionLength = 99;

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
    static bool FirebaseDependenciesLoading() { return !FirebaseReady.load() && !FirebaseFailed.load(); }
    // Both flags back to false (a new run in the same process: tests).
    static void Reset();

    void SetUserId(const std::string& id) override;
    void SetConsent(bool analyticsStorage, bool adStorage, bool userData, bool adPersonalization) override;
    // The last consent's analytics storage (collection is on until told otherwise).
    bool CollectionEnabled() const { return collectionEnabled.load(); }

    void TrackException(const std::string& message, const std::exception* e) override;
    void TrackEvent(const std::string& eventId) override;
    void TrackEvent(const std::string& eventId, const TrackingParameters& parameters) override;
    void TrackLinearProgress(const std::string& lastStep) override;
    void TrackTransaction(const std::string& transactionId, bool buy, bool consume, std::int32_t amount) override;
    void TrackAdRevenueTransaction(std::int32_t cents) override;
    void TrackAdRevenueAggregationByCountTransaction(float usd) override;
    void TrackAdRevenueAggregationByCentTransaction(float usd) override;
    void TrackRewardedVideo(const std::string& placement) override;
    void TrackOpenedStore(const std::string& referrer) override;
    void TrackClickIAPButton(const std::string& transactionId, const std::string& referrer) override;
    void TrackPurchaseFlowFinished(bool success, const std::string& referrer) override;
    void TrackPurchaseValidationDone(bool success, const std::string& transactionId, const std::string& currency,
                                     std::int32_t valueInCent, const std::string& referrer) override;
    void TrackTutorialCompleted() override;
    void TrackUserActivated() override;
    void TrackActivatedUserRetained() override;
    void TrackActivatedUserHooked() override;
    void SetUserProperty(const std::string& key, const std::string& value) override;

    // The first n characters (UTF-8 code points) of text.
    static std::string FirstCharacters(const std::string& text, std::size_t n);

private:
    std::atomic<bool> collectionEnabled{true};
};

}  // namespace pryl
