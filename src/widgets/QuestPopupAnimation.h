#pragma once
// The quest popup's entrance, each time it is switched on and whenever the
// space key goes down: its parts back at normal size, then the headline
// punches out (TargetScale, 0.5 s), the glitter fires "Anim", and the unlock
// type, the unlock text and the collect part punch one after another. A new
// entrance stops the one before, so the parts never keep an enlarged size.
#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Tween.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace pryl {

class QuestPopupAnimation : public engine::Component {
public:
    engine::GameObject* Headline = nullptr;
    engine::GameObject* UnlockType = nullptr;
    engine::GameObject* UnlockText = nullptr;
    engine::GameObject* Collect = nullptr;
    engine::Animator* Glitter = nullptr;
    engine::GameObject* CollectButton = nullptr;
    engine::Vector3 TargetScale{1.1f, 1.1f, 1.1f};

    void Start() override;
    void OnEnable() override;
    void Update(float deltaTime) override;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

private:
    void play();

    engine::TweenHandle timeline;
};

}  // namespace pryl
