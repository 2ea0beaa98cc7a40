/*
 * Instantiates Template under the object and zeroes both offsets, so that a rectangle copy's edges
 * meet its anchors; with no Template nothing is made.
 */
#include "game/screens/widgets/TemplatePlaceholder.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace qel::display {

void TemplatePlaceholder::Start() {
    if (!Template) return;
    engine::GameObject& copy = engine().Instantiate(*Template, &gameObject());
    if (auto* rect = copy.GetComponent<engine::RectTransform>()) {
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
        copy.LocalScale = {1, 1, 1};
    }
}

}  // namespace qel::display
