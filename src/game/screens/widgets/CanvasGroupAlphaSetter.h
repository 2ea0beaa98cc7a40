#pragma once
// Fades a canvas group by a bound alpha.
#include "engine/CanvasGroup.h"
#include "engine/binding/ValueSetter.h"

namespace qel::display {

class CanvasGroupAlphaSetter : public engine::binding::ValueSetter<float> {
public:
    engine::CanvasGroup* Target = nullptr;

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const float& value) override {
        if (Target) Target->Alpha = value;
    }
};

}  // namespace qel::display
