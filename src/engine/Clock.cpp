#include "engine/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

SystemClock::SystemClock() : start(SteadySeconds()) {}

double SystemClock::RealtimeSinceStartup() const { return SteadySeconds() - start; }

double SystemClock::UtcNowSeconds() const {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::int64_t SystemClock::LocalUtcOffsetSeconds() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    // The local fields read as if they were UTC, minus the true UTC instant.
    return static_cast<std::int64_t>(timegm(&local) - now);
}

}  // namespace engine
