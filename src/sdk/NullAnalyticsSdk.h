#pragma once
// The analytics SDK of a headless, offline run: every dependency is available.
// Like the real SDK it answers on a task thread (sdk::TaskThreads), so code
// that works here also copes with the phone's threading.
#include "sdk/AnalyticsSdk.h"

namespace sdk {

class NullAnalyticsSdk : public AnalyticsSdk {
public:
    void CheckAndFixDependencies(DependencyCallback done) override;
};

}  // namespace sdk
