#pragma once
// Draws an object of the world with its shared materials (several for a mesh
// of several parts).
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"

namespace engine {

class Renderer : public Component {
public:
    std::vector<MaterialHandle> SharedMaterials;

    MaterialHandle SharedMaterial() const { return SharedMaterials.empty() ? nullptr : SharedMaterials.front(); }
    void SetSharedMaterial(MaterialHandle m) {
        if (SharedMaterials.empty()) SharedMaterials.push_back(std::move(m));
        else SharedMaterials.front() = std::move(m);
    }

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace engine
