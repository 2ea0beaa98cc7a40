#pragma once
// A colour gradient: colour keys at times from 0 to 1, blended linearly;
// before the first key its colour, after the last key its colour.
#include <vector>

#include "engine/Geometry.h"

namespace engine {

struct GradientKey {
    float Time = 0;
    engine::Color Color;
};

class Gradient {
public:
    std::vector<GradientKey> Keys;

    engine::Color Evaluate(float time) const;
};

}  // namespace engine
