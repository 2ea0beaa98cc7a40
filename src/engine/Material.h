#pragma once
// What a graphic or renderer is drawn with: a shader name, a render queue,
// and named shader values. Materials are shared by handle; Copy makes an
// instance of its own.
#include <memory>
#include <optional>
#include <string>

#include "engine/OrderedMap.h"
#include "engine/Sprite.h"

namespace engine {

class Material {
public:
    explicit Material(std::string shader = {}) : Shader(std::move(shader)) {}

    std::string Name;
    std::string Shader;
    int RenderQueue = 2000;
    TextureHandle MainTexture;

    void SetFloat(const std::string& name, float value) { values.Set(name, value); }
    std::optional<float> GetFloat(const std::string& name) const {
        if (const float* v = values.Find(name)) return *v;
        return std::nullopt;
    }
    bool HasFloat(const std::string& name) const { return values.Contains(name); }

    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

private:
    OrderedMap<std::string, float> values;
};

using MaterialHandle = std::shared_ptr<Material>;

}  // namespace engine
