#include "widgets/LevelShineAnimation.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "widgets/ViewTweens.h"

namespace pryl {

void LevelShineAnimation::OnEnable() {
    gameObject().LocalScale = {0, 0, 0};
    const float wait = 2 + 0.5f * static_cast<float>(gameObject().SiblingIndex());
    timeline = engine().Tweens().Play(
        engine::Sequence().AppendInterval(wait).Append(ViewTweens::Scale(gameObject(), {1, 1, 1}, 0.5f)), this);
}

// Switched off, the growth is only forgotten: it still runs to its end.
void LevelShineAnimation::OnDisable() { timeline = {}; }

void LevelShineAnimation::Update(float deltaTime) { gameObject().LocalEulerAngles.z += RotationSpeed * deltaTime; }

}  // namespace pryl
