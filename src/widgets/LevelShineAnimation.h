#pragma once
// A shine behind a level badge: each time it is switched on it grows from
// nothing after 2 s plus 0.5 s per sibling before it, in 0.5 s; it turns
// about the screen axis at RotationSpeed degrees per second all the while.
#include "engine/Component.h"
#include "engine/Tween.h"

namespace pryl {

class LevelShineAnimation : public engine::Component {
public:
    float RotationSpeed = 10;

    void OnEnable() override;
    void OnDisable() override;
    void Update(float deltaTime) override;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

private:
    engine::TweenHandle timeline;
};

}  // namespace pryl
