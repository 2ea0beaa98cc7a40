#pragma once
// Shows a building's animations (the child "Animations" of its parent) only
// while the building's screen model is there and the building is unlocked.
// Both are looked for at start and every frame until found.
#include <memory>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace qel::display {

class BuildingContext;

class BuildingAnimationActiveSetter : public engine::Component {
public:
    void Start() override;
    void Update(float deltaTime) override;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<BuildingAnimationActiveSetter>(); }

private:
    void find();

    engine::GameObject* animations = nullptr;
    std::weak_ptr<BuildingContext> building;
};

}  // namespace qel::display
