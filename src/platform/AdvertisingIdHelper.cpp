/*
 * Holds one fetcher for the whole process behind a mutex; a reset hook, registered at start-up,
 * clears it.
 */
#include "platform/AdvertisingIdHelper.h"

#include <exception>
#include <mutex>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"

namespace pryl {

namespace {
std::mutex fetcherMutex;
AdvertisingIdHelper::Fetcher fetcher;
}  // namespace

std::string AdvertisingIdHelper::GetAdvertisingId() {
    Fetcher current;
    {
        // The lock covers only the copy. The fetcher runs outside it, so a slow one blocks nobody
        // and one that calls SetFetcher doesn't deadlock.
        std::lock_guard lock(fetcherMutex);
        current = fetcher;
    }
    if (!current) return {};
    try {
        return current();
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("AdvertisingIdHelper::GetAdvertisingId failed: ") + e.what());
        return {};
    }
}

void AdvertisingIdHelper::SetFetcher(Fetcher f) {
    // A fetch already under way finishes with its own copy of the old fetcher.
    std::lock_guard lock(fetcherMutex);
    fetcher = std::move(f);
}

}  // namespace pryl

namespace {
// No advertising id until the platform sets a fetcher again (tests, between cases).
const bool registeredAdvertisingIdHelperReset =
    engine::ResetRegistry::Add("AdvertisingIdHelper.Fetcher", [] { pryl::AdvertisingIdHelper::SetFetcher(nullptr); });
}  // namespace
