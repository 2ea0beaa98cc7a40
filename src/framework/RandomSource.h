#pragma once
// The uniform random source behind local reward rolls. The shared default
// is seeded from the device; tests inject a scripted source.
#include <cstdint>
#include <memory>

namespace pryl {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform in [0, 1], single precision.
    virtual float Value() = 0;
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the
    // range is empty.
    virtual std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive) = 0;

    // The process-wide generator (thread-safe).
    static std::shared_ptr<RandomSource> Shared();
};

}  // namespace pryl
