#pragma once
// A scroll view: its content's position as fractions, 1 at the top (or the
// right) and 0 at the bottom (or the left). Scrolled raises Scrolled.
#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Signal.h"

namespace engine {

class ScrollRect : public Component {
public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect& o) : Component(o), VerticalNormalizedPosition(o.VerticalNormalizedPosition) {}

    float VerticalNormalizedPosition = 1;
    Signal<Vector2> Scrolled;

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace engine
