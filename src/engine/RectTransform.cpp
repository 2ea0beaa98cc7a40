/*
 * Computes interface rectangles on demand from anchors, pivot and SizeDelta, with no size cached.
 * Size climbs the parents until it meets a screen canvas or an object without a parent rectangle,
 * while the position methods convert between the stored local position and anchor-relative values
 * through anchorReference. Moving one offset changes SizeDelta and position together, so the
 * opposite corner stays put.
 */
#include "engine/RectTransform.h"

#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/GameObject.h"

namespace engine {

Vector2 RectTransform::Size() const {
    if (const auto* canvas = gameObject().GetComponent<Canvas>();
        canvas && canvas->IsRootCanvas() && canvas->RenderMode != Canvas::Mode::WorldSpace) {
        // A scale factor of zero or less counts as 1, which avoids a division by zero.
        const float f = canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
        return {static_cast<float>(Device::ScreenWidth()) / f, static_cast<float>(Device::ScreenHeight()) / f};
    }
    Vector2 parentSize;
    if (const GameObject* parent = gameObject().Parent())
        if (const auto* rect = parent->GetComponent<RectTransform>()) parentSize = rect->Size();
    // A parent 800 wide, anchors 0.25 to 0.75 and SizeDelta.x 100 give 800 * 0.5 + 100 = 500.
    return {parentSize.x * (AnchorMax.x - AnchorMin.x) + SizeDelta.x,
            parentSize.y * (AnchorMax.y - AnchorMin.y) + SizeDelta.y};
}

Rect RectTransform::LocalRect() const {
    const Vector2 size = Size();
    return {-Pivot.x * size.x, -Pivot.y * size.y, size.x, size.y};
}

// Finds the point that the pivot's fraction marks within the anchors' span, in the parent's local
// units. With parent x -400, width 800, anchors 0 to 0.5 and pivot 0.5, x is -400 + 800 * 0.25 =
// -200.
Vector2 RectTransform::anchorReference() const {
    Rect parentRect;
    if (const GameObject* parent = gameObject().Parent())
        if (const auto* rect = parent->GetComponent<RectTransform>()) parentRect = rect->LocalRect();
    return {parentRect.x + parentRect.width * (AnchorMin.x + (AnchorMax.x - AnchorMin.x) * Pivot.x),
            parentRect.y + parentRect.height * (AnchorMin.y + (AnchorMax.y - AnchorMin.y) * Pivot.y)};
}

Vector2 RectTransform::AnchoredPosition() const {
    const Vector3 local = gameObject().LocalPosition;
    return Vector2{local.x, local.y} - anchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    const Vector2 at = anchorReference() + value;
    gameObject().LocalPosition.x = at.x;
    gameObject().LocalPosition.y = at.y;
}

Vector2 RectTransform::OffsetMin() const {
    const Vector2 a = AnchoredPosition();
    return {a.x - SizeDelta.x * Pivot.x, a.y - SizeDelta.y * Pivot.y};
}

Vector2 RectTransform::OffsetMax() const {
    const Vector2 a = AnchoredPosition();
    return {a.x + SizeDelta.x * (1 - Pivot.x), a.y + SizeDelta.y * (1 - Pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 change = value - OffsetMin();
    const Vector2 a = AnchoredPosition();
    // With pivot 0.5 and a change of 10, the size shrinks by 10 and the position moves by 5, so
    // the upper right corner keeps its place.
    SizeDelta = SizeDelta - change;
    SetAnchoredPosition({a.x + change.x * (1 - Pivot.x), a.y + change.y * (1 - Pivot.y)});
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 change = value - OffsetMax();
    const Vector2 a = AnchoredPosition();
    SizeDelta = SizeDelta + change;
    SetAnchoredPosition({a.x + change.x * Pivot.x, a.y + change.y * Pivot.y});
}

// Solves the formula in Size for SizeDelta: a size of 500 with 400 from the anchors' span stores
// 100. The local position is untouched, so the rectangle grows or shrinks around its pivot.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parentSize;
    if (const GameObject* parent = gameObject().Parent())
        if (const auto* rect = parent->GetComponent<RectTransform>()) parentSize = rect->Size();
    if (axis == Axis::Horizontal) SizeDelta.x = size - parentSize.x * (AnchorMax.x - AnchorMin.x);
    else SizeDelta.y = size - parentSize.y * (AnchorMax.y - AnchorMin.y);
}

}  // namespace engine
