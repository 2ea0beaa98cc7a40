/*
 * Finds the colour at a time by scanning the keys in order, which only works when they are sorted
 * by ascending time; no keys gives opaque white.
 */
#include "engine/Gradient.h"

#include <cmath>

namespace engine {

Color Gradient::Evaluate(float time) const {
    if (Keys.empty()) return {};
    if (!std::isfinite(time)) time = 0;
    if (time <= Keys.front().Time) return Keys.front().Color;
    if (time >= Keys.back().Time) return Keys.back().Color;
    for (size_t i = 1; i < Keys.size(); ++i) {
        const GradientKey& a = Keys[i - 1];
        const GradientKey& b = Keys[i];
        if (time <= b.Time) {
            const float span = b.Time - a.Time;
            // Keys at 0.2 and 0.6 with time 0.3 blend by 0.25.
            return span <= 0 ? b.Color : Lerp(a.Color, b.Color, (time - a.Time) / span);
        }
    }
    return Keys.back().Color;
}

}  // namespace engine
