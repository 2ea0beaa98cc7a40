#pragma once
// A tint for an element of the game screens: red, green, blue and alpha from
// 0 to 1. All 0 means no tint.
#include "engine/JsonFwd.h"

namespace qel::display {

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
    bool operator==(const Color&) const = default;
};

}  // namespace qel::display

JSON_FIELDS(qel::display::Color, r, g, b, a)
