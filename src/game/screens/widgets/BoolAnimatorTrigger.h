#pragma once
// Fires an animation trigger on its object's animation controller each time a
// bound flag turns true.
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/binding/ValueSetter.h"

namespace qel::display {

class BoolAnimatorTrigger : public engine::binding::ValueSetter<bool> {
public:
    std::string Trigger;

    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<BoolAnimatorTrigger>(*this);
        copy->animator = nullptr;
        return copy;
    }

protected:
    void OnValueChanged(const bool& value) override {
        if (!value) return;
        if (!animator) animator = gameObject().GetComponent<engine::Animator>();
        if (animator) animator->SetTrigger(Trigger);
    }

private:
    engine::Animator* animator = nullptr;
};

}  // namespace qel::display
