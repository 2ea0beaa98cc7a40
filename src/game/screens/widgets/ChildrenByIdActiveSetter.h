#pragma once
// The base of the map's region and zone views: every frame, each direct child
// of its object is active exactly when its name is the id of the screen model
// of Holder. The children are collected once, and again after the component
// is switched off and on; without a model of the right kind nothing changes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
namespace binding {
class Context;
class ContextHolder;
}  // namespace binding
}  // namespace engine

namespace qel::display {

class ChildrenByIdActiveSetter : public engine::Component {
public:
    engine::binding::ContextHolder* Holder = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Update(float deltaTime) override;

protected:
    // The id of the model, or nullopt when it is another kind of model.
    virtual std::optional<std::string> IdOf(const engine::binding::Context& model) const = 0;

private:
    std::vector<engine::GameObject*> children;
    bool collected = false;
    std::shared_ptr<engine::binding::Context> model;
};

}  // namespace qel::display
