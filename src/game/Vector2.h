#pragma once
// A two-component screen offset, written as {"x":..,"y":..}.
#include "engine/JsonFwd.h"

namespace qel {

struct Vector2 {
    float x = 0;
    float y = 0;

    bool operator==(const Vector2&) const = default;
};

JSON_FIELDS(Vector2, x, y)

}  // namespace qel
