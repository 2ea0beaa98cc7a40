#pragma once
// Places its object at (0, bound height), whatever its x was.
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/binding/ValueSetter.h"

namespace qel::display {

class YOffsetSetter : public engine::binding::ValueSetter<double> {
public:
    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const double& value) override {
        if (auto* rect = gameObject().GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({0, static_cast<float>(value)});
    }
};

}  // namespace qel::display
