#pragma once
// Fills an image by a curve of a bound number.
#include "engine/AnimationCurve.h"
#include "engine/Image.h"
#include "engine/binding/ValueSetter.h"

namespace qel::display {

class ImageFillAmountAnimationSetter : public engine::binding::ValueSetter<float> {
public:
    engine::Image* Target = nullptr;
    engine::AnimationCurve Curve;

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const float& value) override {
        if (Target) Target->FillAmount = Curve.Evaluate(value);
    }
};

}  // namespace qel::display
