#pragma once
// An on/off switch. Setting IsOn to another value raises ValueChanged.
#include "engine/Component.h"
#include "engine/Signal.h"

namespace engine {

class Toggle : public Component {
public:
    Toggle() = default;
    Toggle(const Toggle& o) : Component(o), isOn(o.isOn) {}

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value) {
        if (value == isOn) return;
        isOn = value;
        ValueChanged.Emit(isOn);
    }
    Signal<bool> ValueChanged;

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }

private:
    bool isOn = false;
};

}  // namespace engine
