#pragma once
// Plays the "Working" animation while a bound progress moves.
#include "engine/Animator.h"
#include "engine/binding/ValueSetter.h"

namespace qel::display {

class SliderProgressAnimationClipChanger : public engine::binding::ValueSetter<float> {
public:
    engine::Animator* Animator = nullptr;

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const float& value) override {
        if (Animator) Animator->SetBool("Working", value != last);
        last = value;
    }

private:
    float last = 0;
};

}  // namespace qel::display
