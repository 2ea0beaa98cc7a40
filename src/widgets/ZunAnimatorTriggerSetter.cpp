/*
 * Passes a bound true on as a trigger to Target or, failing that, this object's own animator; with
 * neither, nothing happens.
 */
#include "widgets/ZunAnimatorTriggerSetter.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"

namespace pryl {

void ZunAnimatorTriggerSetter::OnValueChanged(const bool& fire) {
    if (!fire) return;
    auto* animator = Target ? Target : gameObject().GetComponent<engine::Animator>();
    if (animator && animator->Initialized) animator->SetTrigger(AnimatorParameterName);
}

}  // namespace pryl
