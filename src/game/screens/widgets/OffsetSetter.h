/*
 * Passes each new bound vector unchanged to the RectTransform, which is looked up on the object
 * again at each change; an object without one is left alone.
 */
#pragma once
// Places its object at a bound anchored position.
#include "engine/GameObject.h"
#include "engine/Geometry.h"
#include "engine/RectTransform.h"
#include "engine/binding/ValueSetter.h"

namespace qel::display {

class OffsetSetter : public engine::binding::ValueSetter<engine::Vector2> {
public:
    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const engine::Vector2& value) override {
        if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(value);
    }
};

}  // namespace qel::display
