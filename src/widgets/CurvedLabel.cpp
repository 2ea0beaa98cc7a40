/*
 * Lays a text along a curve by moving the corners of its character quads. Update compares the
 * label with the state kept by remember and calls bend only on a difference. bend has the label
 * rebuild its mesh first, so that one bend is not added to the last, then rewrites the visible
 * quads and hands them back to the label.
 */
#include "widgets/CurvedLabel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/TextLabel.h"

namespace pryl {

bool CurvedLabel::SameValues(const engine::AnimationCurve& a, const engine::AnimationCurve& b) {
    if (a.Keys.size() != b.Keys.size()) return false;
    for (size_t i = 0; i < a.Keys.size(); ++i)
        if (a.Keys[i].Value != b.Keys[i].Value) return false;
    return true;
}

void CurvedLabel::remember() {
    lastText = label ? label->Text() : std::string();
    lastCurve = VertexCurve;
    lastScale = CurveScale;
}

void CurvedLabel::Awake() {
    label = gameObject().GetComponent<engine::TextLabel>();
    // remember stores the current state just below, so without this mark the first Update could
    // see no difference and leave the text flat.
    if (label) label->MarkPropertiesChanged();
    remember();
}

void CurvedLabel::Update(float /*deltaTime*/) {
    if (!label) {
        label = gameObject().GetComponent<engine::TextLabel>();
        return;
    }
    if (!label->HavePropertiesChanged() && label->Text() == lastText && CurveScale == lastScale &&
        SameValues(VertexCurve, lastCurve))
        return;
    remember();
    bend();
}

void CurvedLabel::bend() {
    label->ForceMeshUpdate();
    auto& chars = label->MutableCharacters();
    if (chars.empty()) return;
    const float left = label->BoundsMinX();
    const float range = label->BoundsMaxX() - left;
    if (!(range > 0)) return;  // nothing visible to spread along the curve
    for (auto& q : chars) {
        if (!q.Visible) continue;
        // The pivot is the middle of the character on its baseline; the quad turns around it.
        const engine::Vector3 o{(q.BottomLeft.x + q.TopRight.x) / 2, q.Baseline, 0};
        const float x0 = (o.x - left) / range;
        // A tiny step along the curve gives the slope as a difference of two values.
        const float x1 = x0 + 0.0001f;
        const float y0 = VertexCurve.Evaluate(x0) * CurveScale;
        const float y1 = VertexCurve.Evaluate(x1) * CurveScale;
        engine::Vector2 t{left + range * x1 - o.x, y1 - y0};
        const float len = t.Length();
        t = len > 0.00001f ? t * (1 / len) : engine::Vector2{};
        const float a = std::acos(std::clamp(t.x, -1.0f, 1.0f)) * 180 / std::numbers::pi_v<float>;
        // acos gives only 0 to 180 degrees, so a falling slope takes the mirrored angle: a step of
        // (0.01, -0.01) has a = 45 and turns by 315, which is 45 clockwise. A level step gives
        // 360, no turn.
        const float angle = (y1 - y0 > 0 ? a : 360 - a) * std::numbers::pi_v<float> / 180;
        const float c = std::cos(angle), s = std::sin(angle);
        for (engine::Vector3* v : {&q.BottomLeft, &q.TopLeft, &q.TopRight, &q.BottomRight}) {
            // Corners are taken relative to the pivot, rotated, then moved back and raised by y0.
            const float x = v->x - o.x, y = v->y - o.y;
            *v = {c * x - s * y + o.x, s * x + c * y + y0 + o.y, v->z};
        }
    }
    label->UpdateVertexData();
}

}  // namespace pryl
