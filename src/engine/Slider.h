#pragma once
// A slider between MinValue and MaxValue. A new value is clamped into the
// range; a change raises ValueChanged.
#include <algorithm>

#include "engine/Component.h"
#include "engine/Signal.h"

namespace engine {

class Slider : public Component {
public:
    Slider() = default;
    Slider(const Slider& o) : Component(o), MinValue(o.MinValue), MaxValue(o.MaxValue), value(o.value) {}

    float MinValue = 0;
    float MaxValue = 1;

    float Value() const { return value; }
    void SetValue(float v) {
        v = std::clamp(v, std::min(MinValue, MaxValue), std::max(MinValue, MaxValue));
        if (v == value) return;
        value = v;
        ValueChanged.Emit(value);
    }
    Signal<float> ValueChanged;

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }

private:
    float value = 0;
};

}  // namespace engine
