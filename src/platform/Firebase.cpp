#include "platform/Firebase.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "framework/LocaHelper.h"
#include "sdk/Services.h"

namespace pryl {

Firebase::Firebase() {
    try {
        SetUserProperty("SystemLanguage", LocaHelper::Get2LetterISOCodeFromSystemLanguage());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Tracking Error: ") + e.what());
    }
}

void Firebase::CheckDependencies(std::function<void()> onDependenciesChecked) {
    // The wait ends exactly once, even when the SDK throws after answering.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    auto done = [onDependenciesChecked, answered](const sdk::DependencyCheckResult& result) {
        if (answered->exchange(true)) return;
        if (result.Fault) {
            engine::Log::Error("Exception while checking dependencies " + *result.Fault);
        } else if (result.Status != sdk::DependencyStatus::Available) {
            engine::Log::Error("Could not resolve all Firebase dependencies: " + engine::EnumName(result.Status));
        }
        FirebaseReady.store(result.Ready());
        FirebaseFailed.store(!result.Ready());
        if (onDependenciesChecked) onDependenciesChecked();
    };
    try {
        sdk::Services::Analytics().CheckAndFixDependencies(std::move(done));
    } catch (const std::exception& e) {
        // A check that cannot even start still ends the wait.
        engine::Log::Error(std::string("Exception while checking dependencies ") + e.what());
        if (answered->exchange(true)) return;
        FirebaseReady.store(false);
        FirebaseFailed.store(true);
        if (onDependenciesChecked) onDependenciesChecked();
    }
}

void Firebase::Reset() {
    FirebaseReady.store(false);
    FirebaseFailed.store(false);
}

void Firebase::SetConsent(bool analyticsStorage, bool, bool, bool) { collectionEnabled.store(analyticsStorage); }

// Events reach the analytics SDK once it has an event interface; until then
// the provider takes them and sends nothing.
void Firebase::TrackEvent(const std::string&) {}
void Firebase::TrackEvent(const std::string&, const TrackingParameters&) {}
void Firebase::TrackTransaction(const std::string&, bool, bool, std::int32_t) {}
void Firebase::TrackException(const std::string&, const std::exception*) {}
void Firebase::SetUserProperty(const std::string&, const std::string&) {}

}  // namespace pryl
