/*
 * Reacts only to a true flag with a Target set, and moves the view's vertical position, where 1 is
 * the top and 0.5 the middle.
 */
#include "widgets/ScrollMapTrigger.h"

#include "engine/Engine.h"
#include "engine/ScrollRect.h"

namespace pryl {

void ScrollMapTrigger::OnValueChanged(const bool& trigger) {
    if (!trigger || !Target) return;
    engine::ScrollRect* view = Target;
    if (!firstTrigger) {
        view->VerticalNormalizedPosition = 0.5f;
        return;
    }
    // Cleared only once a scroll really starts, so a trigger without a Target leaves the slow
    // first scroll for later.
    firstTrigger = false;
    view->VerticalNormalizedPosition = 1;
    engine().Tweens().Play({.From = 1,
                            .To = 0.5f,
                            .Duration = 0.75f,
                            .OnUpdate = [view](float v) { view->VerticalNormalizedPosition = v; },
                            .OnComplete = {},
                            .Easing = engine::Ease::OutCubic},
                           this);
}

}  // namespace pryl
