#include "sdk/NullAnalyticsSdk.h"

#include <utility>

#include "sdk/TaskThreads.h"

namespace sdk {

void NullAnalyticsSdk::CheckAndFixDependencies(DependencyCallback done) {
    // The task holds only the callback, never this object, so replacing the
    // SDK while the answer is on its way is harmless.
    TaskThreads::Run([done = std::move(done)] {
        if (done) done(DependencyCheckResult{DependencyStatus::Available, std::nullopt});
    });
}

}  // namespace sdk
