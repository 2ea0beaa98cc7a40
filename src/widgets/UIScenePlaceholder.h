#pragma once
// Splices a separately built screen into the scene at start: a copy of
// Template goes under this object, stretched over it and bound to the model
// of SceneContextHolder; then, for each of Parents, the children of the
// copy's child of the same name move under that parent (from the last to the
// first, each becoming the last child: they end up in reverse order).
#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
namespace binding {
class ContextHolder;
}
}  // namespace engine

namespace pryl {

class UIScenePlaceholder : public engine::Component {
public:
    engine::binding::ContextHolder* SceneContextHolder = nullptr;
    engine::GameObject* Template = nullptr;
    std::vector<engine::GameObject*> Parents;

    void Start() override;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }
};

}  // namespace pryl
