#pragma once
// An analytics provider that records every call as one text line, for tests
// that check what was reported. Register it with RecordingTracking, which
// clears the facade's providers when it ends.
//
//   testsupport::RecordingTracking tracking;
//   ...
//   EXPECT_EQ(tracking.Provider->Calls, (std::vector<std::string>{"Transaction Gem buy=1 consume=0 amount=1"}));
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/Tracking.h"

namespace testsupport {

class RecordingTrackingProvider : public pryl::TrackingProvider {
public:
    // "Event <id>", "Event <id> {json parameters}", "Transaction <id> buy=<0|1> consume=<0|1> amount=<n>",
    // "Exception <message>", "UserProperty <key>=<value>".
    std::vector<std::string> Calls() const;
    // When set, every call throws std::runtime_error with this text after recording it.
    std::string ThrowText;

    void TrackEvent(const std::string& eventId) override;
    void TrackEvent(const std::string& eventId, const pryl::TrackingParameters& parameters) override;
    void TrackTransaction(const std::string& transactionId, bool buy, bool consume, std::int32_t amount) override;
    void TrackException(const std::string& message, const std::exception* e) override;
    void SetUserProperty(const std::string& key, const std::string& value) override;

private:
    void record(std::string line);
    mutable std::mutex mutex;
    std::vector<std::string> calls;
};

// Installs one recording provider in the facade and clears the facade at the end.
struct RecordingTracking {
    RecordingTracking();
    ~RecordingTracking();
    RecordingTracking(const RecordingTracking&) = delete;
    RecordingTracking& operator=(const RecordingTracking&) = delete;
    std::shared_ptr<RecordingTrackingProvider> Provider;
};

}  // namespace testsupport
