#pragma once
// The social network's analytics provider. It keeps the events that arrive
// before its SDK is ready; without an SDK on this build they stay queued
// (bounded) and nothing is sent.
#include <deque>
#include <mutex>
#include <string>

#include "platform/TrackingProvider.h"

namespace pryl {

class Facebook : public TrackingProvider {
public:
    static constexpr std::size_t MaxPendingEvents = 100;

    Facebook() = default;

    void TrackEvent(const std::string& eventId) override;
    void TrackEvent(const std::string& eventId, const TrackingParameters& parameters) override;
    void TrackTransaction(const std::string&, bool, bool, std::int32_t) override {}
    void TrackException(const std::string&, const std::exception*) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}

    std::size_t PendingEvents() const;

private:
    mutable std::mutex mutex;
    std::deque<std::string> pendingEvents;
};

}  // namespace pryl
