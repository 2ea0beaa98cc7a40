#pragma once
// Colours a text label with one of two colours by a bound flag.
#include "engine/Geometry.h"
#include "engine/TextLabel.h"
#include "engine/binding/ValueSetter.h"

namespace qel::display {

class TextDependencyColorSetter : public engine::binding::ValueSetter<bool> {
public:
    engine::TextLabel* Target = nullptr;
    engine::Color TrueColor;
    engine::Color FalseColor;

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const bool& value) override {
        if (Target) Target->Tint = value ? TrueColor : FalseColor;
    }
};

}  // namespace qel::display
