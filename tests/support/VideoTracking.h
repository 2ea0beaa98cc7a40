/*
 * Turns analytics calls into text lines that a test can read back in order. Building VideoTracking
 * registers its provider with the tracking facade; events and rewarded-video reports then pass
 * through one locked append, and the readers return copies. Its destructor clears the facade's
 * whole provider list, so a provider that a test added beside this one goes too.
 */
#pragma once
// Records what the rewarded-video code reports to analytics: events as
// "<id> <json parameters>" and rewarded-video counts as "RewardedVideo <placement>".
// Installed in the facade for its life.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "framework/Tracking.h"

namespace testsupport {

class VideoTrackingProvider : public pryl::TrackingProvider {
public:
    void TrackEvent(const std::string& eventId) override { record(eventId); }
    void TrackEvent(const std::string& eventId, const pryl::TrackingParameters& parameters) override {
        record(eventId + " " + engine::json::Dump(engine::json::ToJson(parameters)));
    }
    void TrackTransaction(const std::string&, bool, bool, std::int32_t) override {}
    void TrackException(const std::string&, const std::exception*) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void TrackRewardedVideo(const std::string& placement) override { record("RewardedVideo " + placement); }

    std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex);
        return calls;
    }
    // Calls whose text starts with the prefix.
    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> out;
        // Takes no lock here: Calls() locks and copies, and holding the non-recursive mutex around
        // that call would deadlock. The loop walks the copy, so lines recorded meanwhile are
        // missed, not raced.
        for (auto& c : Calls())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    void Clear() {
        std::lock_guard lock(mutex);
        calls.clear();
    }

private:
    void record(std::string line) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(line));
    }
    mutable std::mutex mutex;
    std::vector<std::string> calls;
};

struct VideoTracking {
    // Provider is declared further down but is already built here, since member initializers run
    // before the constructor body.
    VideoTracking() { pryl::Tracking::AddTrackingProvider(Provider); }
    ~VideoTracking() { pryl::Tracking::ClearTrackingProviders(); }
    VideoTracking(const VideoTracking&) = delete;
    VideoTracking& operator=(const VideoTracking&) = delete;
    std::shared_ptr<VideoTrackingProvider> Provider = std::make_shared<VideoTrackingProvider>();
};

}  // namespace testsupport
