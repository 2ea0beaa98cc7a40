#pragma once
// A curve of keys (time, value, in and out tangents), evaluated by cubic
// Hermite interpolation between neighbouring keys. Outside the keys' range
// the curve holds its first or last value (it does not repeat).
#include <vector>

namespace engine {

struct Keyframe {
    float Time = 0;
    float Value = 0;
    float InTangent = 0;
    float OutTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) : Keys(std::move(keys)) {}
    // Keys at (0, from) and (1, to) with the slope of the straight line.
    static AnimationCurve Linear(float from = 0, float to = 1);

    std::vector<Keyframe> Keys;

    float Evaluate(float time) const;
};

}  // namespace engine
