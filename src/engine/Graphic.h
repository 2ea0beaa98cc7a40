#pragma once
// Something of the interface that would be drawn: a colour, a material, and
// the mesh it would hand to the renderer (four vertices of its rectangle,
// unless a derived graphic makes others). Nothing is drawn here; the mesh is
// kept so that effects which rewrite vertices can be checked.
//
// SetVerticesDirty asks for a rebuild at the end of the frame (once, however
// often it is asked); RebuildMesh does it at once. A rebuild makes the
// graphic's own vertices, then lets every enabled mesh modifier on the same
// object rewrite them, in the order the components were added.
#include <vector>

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Material.h"

namespace engine {

struct UIVertex {
    Vector3 Position;
    Color Tint;
    Vector2 Uv0;
    Vector4 Uv1;
    bool operator==(const UIVertex&) const = default;
};

// A component that rewrites the mesh of the graphic on its object.
class MeshModifier {
public:
    virtual ~MeshModifier() = default;
    virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;
};

class Graphic : public Component {
public:
    Graphic() = default;
    Graphic(const Graphic& o) : Component(o), Tint(o.Tint), RaycastTarget(o.RaycastTarget), material(o.material) {}

    Color Tint;
    bool RaycastTarget = true;

    // Null: the default material.
    const MaterialHandle& GetMaterial() const { return material; }
    void SetMaterial(MaterialHandle value);
    // The material drawing uses: the one set, or a derived graphic's choice.
    virtual MaterialHandle MaterialForRendering() const { return material; }

    // The rectangle its own mesh fills, in local units: its RectTransform's,
    // or 100 by 100 around the pivot without one.
    Rect DrawRect() const;

    void SetVerticesDirty();
    void RebuildMesh();
    const std::vector<UIVertex>& Mesh() const { return mesh; }
    int MeshRebuilds() const { return meshRebuilds; }
    int MaterialChanges() const { return materialChanges; }

protected:
    // The graphic's own vertices, before the modifiers.
    virtual void PopulateMesh(std::vector<UIVertex>& vertices) const;

private:
    MaterialHandle material;
    std::vector<UIVertex> mesh;
    bool rebuildPending = false;
    int meshRebuilds = 0;
    int materialChanges = 0;
};

}  // namespace engine
