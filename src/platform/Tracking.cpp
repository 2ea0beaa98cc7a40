/*
 * Fans each analytics call out to the registered providers, working on a copy of the list taken
 * under the lock. The list and its mutex are function-local statics, created at first use, so
 * registration does not depend on the initialization order of other globals.
 */
#include "platform/Tracking.h"

#include <mutex>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace pryl {

namespace {

std::mutex& providersMutex() {
    static std::mutex m;
    return m;
}

std::vector<std::shared_ptr<TrackingProvider>>& providerList() {
    static std::vector<std::shared_ptr<TrackingProvider>> list;
    return list;
}

template <class Call>
void forEachProvider(Call call) {
    // The copy's shared pointers keep every provider alive through the loop, even if the list is
    // cleared meanwhile. A provider added during a call takes part from the next call on. Holding
    // the non-recursive mutex here instead would deadlock a provider that tracks something itself.
    for (auto& provider : Tracking::Providers()) {
        try {
            call(*provider);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Tracking Error: ") + e.what());
        } catch (...) {
            engine::Log::Error("Tracking Error: unknown failure");
        }
    }
}

}  // namespace

void Tracking::AddTrackingProvider(std::shared_ptr<TrackingProvider> provider) {
    // Null is dropped here because forEachProvider dereferences without a check. Duplicates are
    // kept, so a provider added twice gets each call twice.
    if (!provider) return;
    std::lock_guard lock(providersMutex());
    providerList().push_back(std::move(provider));
}

void Tracking::ClearTrackingProviders() {
    std::lock_guard lock(providersMutex());
    providerList().clear();
}

std::vector<std::shared_ptr<TrackingProvider>> Tracking::Providers() {
    std::lock_guard lock(providersMutex());
    return providerList();
}

void Tracking::TrackEvent(const std::string& eventId) {
    forEachProvider([&](TrackingProvider& p) { p.TrackEvent(eventId); });
}

void Tracking::TrackEvent(const std::string& eventId, const TrackingParameters& parameters) {
    forEachProvider([&](TrackingProvider& p) { p.TrackEvent(eventId, parameters); });
}

void Tracking::TrackException(const std::string& message, const std::exception* e) {
    forEachProvider([&](TrackingProvider& p) { p.TrackException(message, e); });
}

void Tracking::TrackTransaction(const std::string& transactionId, bool buy, bool consume, std::int32_t amount) {
    forEachProvider([&](TrackingProvider& p) { p.TrackTransaction(transactionId, buy, consume, amount); });
}

void Tracking::SetUserProperty(const std::string& key, const std::string& value) {
    forEachProvider([&](TrackingProvider& p) { p.SetUserProperty(key, value); });
}

void Tracking::SendNextTenCentRevenue() {
    auto& settings = engine::Settings::Main();
    const std::int32_t pending = settings.GetInt(TEN_CENT_REVENUE_KEY, 0);
    // One call reports at most one unit: a stored 3 sends one event and leaves 2, so the caller
    // has to come back for the rest.
    if (pending <= 0) return;
    TrackEvent("TenCentRevenue");
    settings.SetInt(TEN_CENT_REVENUE_KEY, pending - 1);
}

void Tracking::UpdateFirstAndUniqueDayTracking(double) {}

}  // namespace pryl
