/*
 * Moves the target between its home and OFFSCREEN_POS, taking the current position itself as the
 * record of whether it is parked.
 */
#include "widgets/ActiveSetterByPositioning.h"

#include "engine/GameObject.h"

namespace pryl {

engine::GameObject& ActiveSetterByPositioning::target() const { return Target ? *Target : gameObject(); }

void ActiveSetterByPositioning::Start() {
    ValueSetter<bool>::Start();
    target().SetActive(true);
}

void ActiveSetterByPositioning::OnValueChanged(const bool& shown) {
    engine::GameObject& go = target();
    const bool parked = go.LocalPosition == OFFSCREEN_POS;
    if (shown && parked) {
        go.LocalPosition = home;
    } else if (!shown && !parked) {
        // Saved only when not parked, so a second false cannot overwrite home with OFFSCREEN_POS.
        home = go.LocalPosition;
        go.LocalPosition = OFFSCREEN_POS;
    }
}

}  // namespace pryl
