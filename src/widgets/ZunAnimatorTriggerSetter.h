#pragma once
// Fires the trigger AnimatorParameterName of an animation controller when
// the bound flag turns true (and the controller is initialised); false does
// nothing.
#include <string>

#include "engine/binding/ValueSetter.h"

namespace engine {
class Animator;
}

namespace pryl {

class ZunAnimatorTriggerSetter : public engine::binding::ValueSetter<bool> {
public:
    // The controller; the one on this object when unset.
    engine::Animator* Target = nullptr;
    std::string AnimatorParameterName;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const bool& fire) override;
};

}  // namespace pryl
