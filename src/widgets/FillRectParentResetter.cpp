/*
 * Zeroes the size delta after a change of parent; without a RectTransform nothing happens.
 */
#include "widgets/FillRectParentResetter.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace pryl {

void FillRectParentResetter::OnTransformParentChanged() {
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) rect->SizeDelta = {0, 0};
}

}  // namespace pryl
