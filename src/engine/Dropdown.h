#pragma once
// A drop-down list of texts with one selected index. Selecting another index
// raises ValueChanged; SetValueWithoutNotify does not.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Signal.h"

namespace engine {

class Dropdown : public Component {
public:
    Dropdown() = default;
    Dropdown(const Dropdown& o) : Component(o), Options(o.Options), value(o.value) {}

    std::vector<std::string> Options;

    int Value() const { return value; }
    void SetValue(int v) {
        if (v == value) return;
        value = v;
        ValueChanged.Emit(value);
    }
    void SetValueWithoutNotify(int v) { value = v; }
    void ClearOptions() { Options.clear(); }
    void AddOption(std::string text) { Options.push_back(std::move(text)); }
    Signal<int> ValueChanged;

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }

private:
    int value = 0;
};

}  // namespace engine
