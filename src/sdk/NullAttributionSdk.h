#pragma once
// The attribution SDK of a headless, offline run: it takes every report and
// never answers the deferred deep link (no attribution data).
#include "sdk/AttributionSdk.h"

namespace sdk {

class NullAttributionSdk : public AttributionSdk {
public:
    void Init(const std::string&) override {}
    void OptOutParams(const std::vector<std::string>&) override {}
    void OptOut() override {}
    void Connect() override {}
    void GetDeeplink(DeeplinkCallback) override {}
    void Transaction(const std::string&, const std::string&, int, double) override {}
};

}  // namespace sdk
