#pragma once
// The random draws of the feedback animations: whole numbers from
// [lower, upper) and reals from [lower, upper], from a source tests replace.
#include <cstdint>
#include <memory>

#include "framework/RandomSource.h"

namespace pryl {

class FeedbackRandom {
public:
    FeedbackRandom() : source(RandomSource::Shared()) {}
    explicit FeedbackRandom(std::shared_ptr<RandomSource> s) : source(std::move(s)) {}

    std::int32_t Whole(std::int32_t lower, std::int32_t upper) { return source->Range(lower, upper); }
    float Real(float lower, float upper) { return lower + source->Value() * (upper - lower); }

private:
    std::shared_ptr<RandomSource> source;
};

}  // namespace pryl
