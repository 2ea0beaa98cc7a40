/*
 * Builds a graphic's vertices and puts off repeated rebuild requests to the end of the frame.
 * SetVerticesDirty queues one callback, guarded by a flag; the callback runs RebuildMesh, which
 * passes one vector through PopulateMesh and then the modifiers.
 */
#include "engine/Graphic.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

void Graphic::SetMaterial(MaterialHandle value) {
    material = std::move(value);
    ++materialChanges;
}

void Graphic::SetVerticesDirty() {
    if (rebuildPending) return;
    rebuildPending = true;
    engine().AtEndOfFrame(
        [this] {
            // Cleared before the rebuild, so a modifier that calls SetVerticesDirty meanwhile
            // queues another rebuild.
            rebuildPending = false;
            RebuildMesh();
        },
        this);
}

void Graphic::RebuildMesh() {
    mesh.clear();
    PopulateMesh(mesh);
    for (auto& c : gameObject().Components())
        if (!c->Destroyed() && c->Enabled)
            if (auto* modifier = dynamic_cast<MeshModifier*>(c.get())) modifier->ModifyMesh(mesh);
    ++meshRebuilds;
}

Rect Graphic::DrawRect() const {
    if (const auto* rect = gameObject().GetComponent<RectTransform>()) return rect->LocalRect();
    return {-50, -50, 100, 100};
}

void Graphic::PopulateMesh(std::vector<UIVertex>& vertices) const {
    const Rect r = DrawRect();
    const float l = r.x, b = r.y, rt = r.x + r.width, t = r.y + r.height;
    // Clockwise from the lower left: the default rectangle gives (-50, -50), (-50, 50), (50, 50),
    // (50, -50).
    vertices.push_back({{l, b, 0}, Tint, {0, 0}, {}});
    vertices.push_back({{l, t, 0}, Tint, {0, 1}, {}});
    vertices.push_back({{rt, t, 0}, Tint, {1, 1}, {}});
    vertices.push_back({{rt, b, 0}, Tint, {1, 0}, {}});
}

}  // namespace engine
