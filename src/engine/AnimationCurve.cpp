/*
 * Evaluates a curve by finding the two neighbouring keys around a time and blending their values
 * and tangents. The search expects keys in ascending time; nothing here sorts them.
 */
#include "engine/AnimationCurve.h"

#include <cstddef>

namespace engine {

AnimationCurve AnimationCurve::Linear(float from, float to) {
    const float slope = to - from;
    return AnimationCurve({{0, from, slope, slope}, {1, to, slope, slope}});
}

float AnimationCurve::Evaluate(float time) const {
    if (Keys.empty()) return 0;
    if (Keys.size() == 1 || time <= Keys.front().Time) return Keys.front().Value;
    if (time >= Keys.back().Time) return Keys.back().Value;
    // Starting at 1 means there is always a key before the one found.
    std::size_t i = 1;
    while (i < Keys.size() && Keys[i].Time < time) ++i;
    const Keyframe& a = Keys[i - 1];
    const Keyframe& b = Keys[i];
    const float dt = b.Time - a.Time;
    if (dt <= 0) return b.Value;
    const float t = (time - a.Time) / dt;
    const float t2 = t * t, t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    // Tangents are slopes per unit of time, so they are scaled by the gap between the keys.
    // Linear(0, 10) at 0.5 gives 0 + 1.25 + 5 - 1.25 = 5, on the straight line.
    return h00 * a.Value + h10 * dt * a.OutTangent + h01 * b.Value + h11 * dt * b.InTangent;
}

}  // namespace engine
