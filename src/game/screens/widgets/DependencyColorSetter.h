#pragma once
// Tints an image with one of two colours by a bound flag.
#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/binding/ValueSetter.h"

namespace qel::display {

class DependencyColorSetter : public engine::binding::ValueSetter<bool> {
public:
    engine::Image* TargetImage = nullptr;
    engine::Color TrueColor;
    engine::Color FalseColor;

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const bool& value) override {
        if (TargetImage) TargetImage->Tint = value ? TrueColor : FalseColor;
    }
};

}  // namespace qel::display
