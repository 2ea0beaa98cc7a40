#pragma once
// The hub's analytics provider: forwards events to the network manager once
// the network client sends them; until then it takes them and sends nothing.
#include "platform/TrackingProvider.h"

namespace pryl {

class VeskHubTracking : public TrackingProvider {
public:
    VeskHubTracking() = default;

    void TrackEvent(const std::string&) override {}
    void TrackEvent(const std::string&, const TrackingParameters&) override {}
    void TrackTransaction(const std::string&, bool, bool, std::int32_t) override {}
    void TrackException(const std::string&, const std::exception*) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
};

}  // namespace pryl
