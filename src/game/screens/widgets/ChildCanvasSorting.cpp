/*
 * The base order is sampled only at takeBase, while the sibling index is read every frame, so
 * reordering siblings shows without re-enabling.
 */
#include "game/screens/widgets/ChildCanvasSorting.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"

namespace qel::display {

void ChildCanvasSorting::takeBase() {
    if (auto* canvas = gameObject().GetComponentInParent<engine::Canvas>()) baseOrder = canvas->SortingOrder;
}

void ChildCanvasSorting::Update(float) {
    // With base 10, sibling index 2 gives 8.
    if (OwnCanvas) OwnCanvas->SortingOrder = baseOrder - gameObject().SiblingIndex();
}

}  // namespace qel::display
