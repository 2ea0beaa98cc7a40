#pragma once
// A random source that answers scripted values in turn, so reward rolls are
// deterministic. When a script runs out, Value answers 0 and Range its minimum.
#include <cstdint>
#include <deque>

#include "framework/RandomSource.h"

namespace testsupport {

class ScriptedRandomSource : public pryl::RandomSource {
public:
    std::deque<float> Values;
    std::deque<std::int32_t> Indices;
    int ValueCalls = 0;
    int RangeCalls = 0;

    float Value() override {
        ++ValueCalls;
        if (Values.empty()) return 0.0f;
        float v = Values.front();
        Values.pop_front();
        return v;
    }
    std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive) override {
        ++RangeCalls;
        if (Indices.empty() || maxExclusive <= minInclusive) return minInclusive;
        std::int32_t v = Indices.front();
        Indices.pop_front();
        return v;
    }
};

}  // namespace testsupport
