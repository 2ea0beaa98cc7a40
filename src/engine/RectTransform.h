#pragma once
// The rectangle of an interface object, laid out in its parent's rectangle:
// anchors (fractions of the parent's rectangle), a pivot (a fraction of its
// own), the size beyond the anchors' span (SizeDelta) and the pivot's offset
// from the anchors (the anchored position). The object's local position is
// the one truth: the anchored position and the offsets are read from it and
// written into it.
//
// Its size is the parent's size times the anchors' span plus SizeDelta; a
// root canvas of the screen is the screen's size in canvas units (pixels
// divided by the canvas's scale factor). Without a parent rectangle the
// parent counts as an empty rectangle at the origin.
#include "engine/Component.h"
#include "engine/Geometry.h"

namespace engine {

class RectTransform : public Component {
public:
    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 SizeDelta{100, 100};

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    // The lower left and upper right corners relative to the anchors.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    enum class Axis { Horizontal = 0, Vertical = 1 };
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    Vector2 Size() const;
    // In local units, relative to the pivot.
    Rect LocalRect() const;

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }

private:
    Vector2 anchorReference() const;
};

}  // namespace engine
