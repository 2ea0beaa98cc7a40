/*
 * Implements the shared random source as one Mersenne Twister behind a mutex, seeded once from the
 * device and created on first use.
 */
#include "framework/RandomSource.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>

namespace pryl {

namespace {

class DeviceSeededRandom : public RandomSource {
public:
    DeviceSeededRandom() : generator(std::random_device{}()) {}

    float Value() override {
        // Each draw changes the generator's state, so concurrent callers must take turns.
        std::lock_guard lock(mutex);
        // Closed interval, as the engine's Random.value.
        float v = std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 2.0f))(generator);
        return std::min(v, 1.0f);
    }

    std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive) override {
        if (maxExclusive <= minInclusive) return minInclusive;
        std::lock_guard lock(mutex);
        // The distribution includes its upper bound, hence the minus one: Range(1, 7) yields 1 to
        // 6.
        return std::uniform_int_distribution<std::int32_t>(minInclusive, maxExclusive - 1)(generator);
    }

private:
    std::mutex mutex;
    std::mt19937 generator;
};

}  // namespace

std::shared_ptr<RandomSource> RandomSource::Shared() {
    static std::shared_ptr<RandomSource> shared = std::make_shared<DeviceSeededRandom>();
    return shared;
}

}  // namespace pryl
