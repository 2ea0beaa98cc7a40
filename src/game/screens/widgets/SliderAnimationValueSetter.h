#pragma once
// Moves a slider by a curve of a bound number; with FlipKnobOnReturn the
// knob faces the way the slider moves (mirrored when it goes back).
#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Slider.h"
#include "engine/binding/ValueSetter.h"

namespace qel::display {

class SliderAnimationValueSetter : public engine::binding::ValueSetter<float> {
public:
    engine::Slider* Target = nullptr;
    engine::AnimationCurve Curve;
    bool FlipKnobOnReturn = false;
    engine::GameObject* Knob = nullptr;

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const float& value) override {
        const float v = Curve.Evaluate(value);
        if (Target) Target->SetValue(v);
        if (FlipKnobOnReturn && Knob) Knob->LocalScale = v > last ? engine::Vector3{1, 1, 1} : engine::Vector3{-1, 1, 1};
        last = v;
    }

private:
    float last = 0;
};

}  // namespace qel::display
