/*
 * Starts on-device measurement at most once between resets and remembers the start in two atomics
 * that the getters read; readiness is asked of the SDK each time.
 */
#include "platform/GoogleOdmManager.h"

#include <atomic>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/Settings.h"
#include "sdk/Services.h"

namespace pryl {

namespace {
std::atomic<bool> started{false};
std::atomic<double> startedAt{-1.0};
}  // namespace

void GoogleOdmManager::Initialize() {
    // exchange returns the old value, so of several simultaneous callers exactly one goes on.
    if (started.exchange(true)) return;
    startedAt.store(engine::Time::realtimeSinceStartup());
    sdk::Services::Measurement().Initialize();
    engine::Log::Info("On-device measurement started");
}

bool GoogleOdmManager::IsReady() { return sdk::Services::Measurement().IsReady(); }

bool GoogleOdmManager::Initialized() { return started.load(); }

double GoogleOdmManager::InitializedAt() { return startedAt.load(); }

void GoogleOdmManager::SafeDeleteAllSettings() {
    engine::Settings::Main().DeleteAll();
}

void GoogleOdmManager::Reset() {
    // Clears just the two values kept here; the SDK is not stopped, and the next Initialize calls
    // it again.
    started.store(false);
    startedAt.store(-1.0);
}

}  // namespace pryl

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredGoogleOdmManagerReset = engine::ResetRegistry::Add("GoogleOdmManager", [] { pryl::GoogleOdmManager::Reset(); });
}  // namespace
