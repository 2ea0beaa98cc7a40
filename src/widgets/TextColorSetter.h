#pragma once
// Colours the rich-text label of its object with a bound colour.
#include "engine/Geometry.h"
#include "engine/GameObject.h"
#include "engine/TextLabel.h"
#include "engine/binding/ValueSetter.h"

namespace pryl {

class TextColorSetter : public engine::binding::ValueSetter<engine::Color> {
public:
    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const engine::Color& newValue) override {
        if (auto* label = gameObject().GetComponent<engine::TextLabel>()) label->Tint = newValue;
    }
};

}  // namespace pryl
