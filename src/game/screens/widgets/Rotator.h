#pragma once
// Turns its object about the screen axis at RotationSpeed degrees a second.
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace qel::display {

class Rotator : public engine::Component {
public:
    float RotationSpeed = 5;

    void Update(float deltaTime) override { gameObject().LocalEulerAngles.z += RotationSpeed * deltaTime; }

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }
};

}  // namespace qel::display
