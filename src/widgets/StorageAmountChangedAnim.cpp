/*
 * Compares each amount with the one kept and plays two scale tweens in a row when they differ.
 * Amounts 0, 5, 5, 3 bump twice, at the first 5 and at 3.
 */
#include "widgets/StorageAmountChangedAnim.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "widgets/ViewTweens.h"

namespace pryl {

void StorageAmountChangedAnim::OnValueChanged(const double& amount) {
    if (amount == last) return;
    last = amount;
    engine().Tweens().Play(engine::Sequence()
                               .Append(ViewTweens::Scale(gameObject(), {1.2f, 1.2f, 1.2f}, 0.3f))
                               .Append(ViewTweens::Scale(gameObject(), {1, 1, 1}, 0.1f)),
                           this);
}

}  // namespace pryl
